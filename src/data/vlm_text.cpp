#include "data/vlm_text.h"

#include <optional>
#include <utility>

#include "common/numbers.h"

namespace {

bool ReadHeader(TextScanner& in) {
  std::string header;
  for (int i = 0; i < 7; ++i) {
    const int ch = in.ReadChar();
    if (ch < 0) break;
    header += static_cast<char>(ch);
  }
  return header == "MOLVIRA";
}

// The next point: two numbers, the rest of the line skipped. Ok with the point, or
// BadNumber with the line of the number that did not read.
SpectrumReadResult ReadPoint(TextScanner& in, int16_t& x, int16_t& y) {
  const int line = in.LineNumber();
  const auto xv = ParseInt16(in.ReadToken());
  if (!xv) return {SpectrumReadStatus::BadNumber, line};
  const int yLine = in.LineNumber();
  const std::string yText = in.ReadToken();
  const auto yv = yText.empty() ? std::optional<int16_t>(0) : ParseInt16(yText);
  if (!yv) return {SpectrumReadStatus::BadNumber, yLine};
  in.SkipLine();
  x = *xv;
  y = *yv;
  return {SpectrumReadStatus::Ok};
}

}  // namespace

SpectrumReadResult ParseSpectrum(TextScanner& in, SpectrumData& spectrum) {
  if (!ReadHeader(in)) return {SpectrumReadStatus::BadHeader};
  SpectrumData read;
  int count = 0;
  // Blank lines at the end give no extra point: only a number starts one.
  while (count < MaxPoints && !in.SeekEof()) {
    ++count;
    const SpectrumReadResult r = ReadPoint(in, read.XData[count], read.YData[count]);
    if (r.status != SpectrumReadStatus::Ok) return r;
  }
  read.PointCount = static_cast<int16_t>(count);
  spectrum = read;
  // The rest is not read into the spectrum, only counted, so that the user can be told.
  int64_t total = count;
  for (int16_t x = 0, y = 0; !in.SeekEof() && ReadPoint(in, x, y).status == SpectrumReadStatus::Ok;) ++total;
  SpectrumReadResult ok{SpectrumReadStatus::Ok};
  ok.filePoints = total;
  return ok;
}

SpectrumReadResult ParseAllSpectrumPoints(TextScanner& in, std::vector<int16_t>& x, std::vector<int16_t>& y) {
  if (!ReadHeader(in)) return {SpectrumReadStatus::BadHeader};
  std::vector<int16_t> xs, ys;
  while (!in.SeekEof()) {
    int16_t px = 0, py = 0;
    const SpectrumReadResult r = ReadPoint(in, px, py);
    if (r.status != SpectrumReadStatus::Ok) return r;
    xs.push_back(px);
    ys.push_back(py);
  }
  SpectrumReadResult ok{SpectrumReadStatus::Ok};
  ok.filePoints = static_cast<int64_t>(xs.size());
  x = std::move(xs);
  y = std::move(ys);
  return ok;
}

SpectrumReadResult ParseSpectrumText(std::string_view text, SpectrumData& spectrum) {
  TextInMemory in(text);
  return ParseSpectrum(in, spectrum);
}

std::string FormatSpectrumFile(const SpectrumData& spectrum) {
  std::string out = "MOLVIRA\r\n";
  for (int i = 1; i <= spectrum.PointCount; ++i)
    out += FormatInt(spectrum.XData[i]) + " " + FormatInt(spectrum.YData[i]) + "\r\n";
  return out;
}
