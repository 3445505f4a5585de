// The data lines of a text import read from a file, which comes in pieces, against the same
// lines read from memory, which are one piece: for formats 0, 1 and 2 they give the same
// points, the same bad line, line count and cut numbers, wherever a piece ends in the text
// (in a number, between CR and LF, in the middle of a plain "X Y" line), and the same again
// after a rewind. Byte 1 is the Separator setting, byte 2 says how far into the text the
// first piece ends, byte 3 the format; the rest is the text. In the file a line of blanks
// in front of the text fills the first piece up; in memory a line of 255 blanks stands for
// it, which every format reads the same way (a first line is cut at 255 characters).
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/convert_files.h"
#include "convert/import.h"
#include "input_file.h"

namespace {

// The size of the pieces ImportFile reads a file in.
constexpr size_t kPiece = size_t{1} << 18;

struct Reading {
  std::string first;
  std::vector<DataPoint> points;
  bool bad = false;
  int64_t line = 0, saturated = 0;
};

Reading Read(ImportReader& in, ImportFormat format, char separator) {
  Reading r;
  if (format == ImportFormat::Veldmark) r.first = in.ReadLine(255);
  std::array<DataPoint, 5> batch;  // small, so batches end in every kind of place too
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
  if (a.first != b.first || a.bad != b.bad || a.line != b.line || a.saturated != b.saturated ||
      a.points.size() != b.points.size())
    return false;
  for (size_t i = 0; i < a.points.size(); ++i)
    if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size - 3 >= kPiece) return 0;
  static InputFile file;
  static std::string inFile, inMemory;
  const char separator = static_cast<char>(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  const size_t into = data[1] < text.size() ? data[1] : text.size();
  constexpr ImportFormat kFormats[] = {ImportFormat::Veldmark, ImportFormat::Blank, ImportFormat::Separated};
  const ImportFormat format = kFormats[data[2] % 3];

  inFile.assign(kPiece - into - 1, ' ');
  inFile += '\n';
  inFile += text;
  file.Write(inFile.data(), inFile.size());
  inMemory.assign(255, ' ');
  inMemory += '\n';
  inMemory += text;

  ImportReader memory;
  ImportFile fromFile;
  memory.OpenMemory({reinterpret_cast<const unsigned char*>(inMemory.data()), inMemory.size()});
  if (!fromFile.Open(file.Path()).empty()) std::abort();
  const Reading expected = Read(memory, format, separator);
  if (!Same(Read(fromFile, format, separator), expected)) std::abort();
  if (!fromFile.Rewind() || !Same(Read(fromFile, format, separator), expected)) std::abort();
  if (!fromFile.ReadError().empty()) std::abort();
  return 0;
}
