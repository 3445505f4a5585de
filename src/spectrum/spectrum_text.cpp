/*
 * Reads and writes the spectrum's text form: a MOLVIRA header, then a channel and a count per
 * line. Points are stored from index 1, in both directions.
 */
#include "spectrum/spectrum_text.h"

#include <optional>

#include "common/numbers.h"

SpectrumReadResult ParseSpectrum(TextScanner& in, SpectrumData& spectrum) {
  std::string header;
  for (int i = 0; i < 7; ++i) {
    const int ch = in.ReadChar();
    if (ch < 0) break;
    header += static_cast<char>(ch);
  }
  if (header != "MOLVIRA") return {SpectrumReadStatus::BadHeader};

  // Points gather in a local copy, so a bad header or number leaves the caller's spectrum
  // untouched.
  SpectrumData read;
  int count = 0;
  // Blank lines at the end give no extra point: only a number starts one.
  while (count < MaxPoints && !in.SeekEof()) {
    const int line = in.LineNumber();
    const auto x = ParseInt16(in.ReadToken());
    if (!x) return {SpectrumReadStatus::BadNumber, line};
    // Taken before the token is read, so that the error names the line where the count was looked
    // for.
    const int yLine = in.LineNumber();
    const std::string yText = in.ReadToken();
    // A missing count is taken as 0, but one that ParseInt16 refuses ends the reading.
    const auto y = yText.empty() ? std::optional<int16_t>(0) : ParseInt16(yText);
    if (!y) return {SpectrumReadStatus::BadNumber, yLine};
    ++count;
    read.XData[count] = *x;
    read.YData[count] = *y;
    // Whatever follows the two numbers on the line is ignored.
    in.SkipLine();
  }
  read.PointCount = static_cast<int16_t>(count);
  spectrum = read;
  return {SpectrumReadStatus::Ok};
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
