// The first line, its detection and the data lines of every text format on any bytes (the
// first byte is the Separator setting, the rest is the file). Reading always comes to the
// end, and the quick reading of plain "X Y" lines gives exactly what the whitespace reader
// gives by its rules, number for number and line for line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "convert/import.h"

namespace {

struct Reading {
  std::vector<DataPoint> points;
  bool bad = false;
  int64_t line = 0, saturated = 0;
};

// Formats 0 and 1 by the rules alone: two numbers, then the rest of the line.
Reading ByTheRules(ImportReader& in) {
  Reading r;
  while (!in.AtEnd()) {
    DataPoint pt;
    if (in.ReadInteger(pt.x) == ImportReader::Token::Bad ||
        in.ReadInteger(pt.y) == ImportReader::Token::Bad) {
      r.bad = true;
      break;
    }
    in.SkipLine();
    r.points.push_back(pt);
  }
  r.line = in.Line();
  r.saturated = in.Saturated();
  return r;
}

Reading InBatches(ImportReader& in, ImportFormat format, char separator) {
  Reading r;
  std::array<DataPoint, 7> batch;  // small, so batches end in every kind of place
  for (;;) {
    bool bad = false;
    const size_t n = ReadDataLines(format, in, separator, batch, bad);
    r.points.insert(r.points.end(), batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(n));
    if (bad) {
      r.bad = true;
      break;
    }
    if (n < batch.size()) break;
  }
  r.line = in.Line();
  r.saturated = in.Saturated();
  return r;
}

bool Same(const Reading& a, const Reading& b) {
  if (a.bad != b.bad || a.line != b.line || a.saturated != b.saturated || a.points.size() != b.points.size())
    return false;
  for (size_t i = 0; i < a.points.size(); ++i)
    if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char separator = static_cast<char>(data[0]);
  const std::span<const unsigned char> text(data + 1, size - 1);

  ImportReader in;
  in.OpenMemory(text);
  const std::string first = in.ReadLine(255);
  if (first.size() > 255) std::abort();
  switch (DetectImportFormat(first, separator)) {
    case ImportFormat::Veldmark:
      if (first != "MOLVIRA") std::abort();
      break;
    case ImportFormat::Blank:
    case ImportFormat::Separated:
      if (first.empty()) std::abort();
      break;
    case ImportFormat::Lotus:
    case ImportFormat::Unknown: break;
    default: std::abort();
  }

  for (const ImportFormat format : {ImportFormat::Veldmark, ImportFormat::Blank}) {
    ImportReader a, b;
    a.OpenMemory(text);
    b.OpenMemory(text);
    if (format == ImportFormat::Veldmark) {
      a.ReadLine(255);
      b.ReadLine(255);
    }
    if (!Same(InBatches(a, format, separator), ByTheRules(b))) std::abort();
  }

  // Format 2 never fails, and reads one line per point.
  ImportReader c;
  c.OpenMemory(text);
  const Reading r = InBatches(c, ImportFormat::Separated, separator);
  if (r.bad || r.points.size() > text.size() + 1) std::abort();
  return 0;
}
