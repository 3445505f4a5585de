#pragma once
// The conversion of a text input into the text of a spectrum file, shared by the Convert
// menu and the batch convert: the point lines, formatted into a buffer that goes to the
// caller's ByteSink piece by piece, the grouping of Bin-Import, the lines of Make X-Data and
// Make Y-Data, and the names of converted files.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "convert/import.h"

namespace conversion_detail {

// "0000" to "9999", the first digit in the low byte.
inline constexpr std::array<uint32_t, 10000> kDigitQuads = [] {
  std::array<uint32_t, 10000> t{};
  for (uint32_t i = 0; i < 10000; ++i) {
    const uint32_t d[4] = {i / 1000, i / 100 % 10, i / 10 % 10, i % 10};
    t[i] = ('0' + d[0]) | ('0' + d[1]) << 8 | ('0' + d[2]) << 16 | ('0' + d[3]) << 24;
  }
  return t;
}();

// The plain decimal form of a 16-bit value (the form of FormatInt) at out, which must have
// room for 9 bytes; returns the end. This runs twice for every line of inputs of any size,
// so it makes the five digits at once and drops the leading zeros by a shift instead of
// looping digit by digit.
[[gnu::always_inline]] inline char* PutInt16(char* out, int16_t value) {
  *out = '-';
  out += value < 0;
  const unsigned u = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  uint64_t w = uint64_t{'0' + u / 10000} | uint64_t{kDigitQuads[u % 10000]} << 8;
  const int length = 1 + (u >= 10) + (u >= 100) + (u >= 1000) + (u >= 10000);
  w >>= 8 * (5 - length);
  std::memcpy(out, &w, 8);
  return out + length;
}

}  // namespace conversion_detail

// The middle of a group's first and last X: first + Round((last - first) / 2), the half
// rounded away from zero, in whole numbers (it lies between the two, so it fits).
inline int16_t GroupMiddle(int16_t first, int16_t last) {
  const int d = last - first;
  return static_cast<int16_t>(first + (d + (d > 0) - (d < 0)) / 2);
}

// The converted file's text: the header and the point lines, gathered in a buffer and handed
// to the sink whenever it fills up, so that formatting a line costs no call.
class PointLines {
 public:
  explicit PointLines(ByteSink& sink) : sink_(sink) {}
  PointLines(const PointLines&) = delete;
  PointLines& operator=(const PointLines&) = delete;

  // The header line, "MOLVIRA".
  void Header() { Write("MOLVIRA\r\n"); }
  void Write(std::string_view text);
  // One point line: X, one blank, Y, CR LF.
  [[gnu::always_inline]] void Point(int16_t x, int16_t y) {
    using conversion_detail::PutInt16;
    if (buffer_.size() - used_ < kLongestLine) Flush();
    char* const start = buffer_.data() + used_;
    char* end = PutInt16(start, x);
    *end++ = ' ';
    end = PutInt16(end, y);
    *end++ = '\r';
    *end++ = '\n';
    used_ += static_cast<size_t>(end - start);
  }
  // Hands what is gathered to the sink.
  void Flush();

 private:
  // Two numbers of six characters, the blank and the line end, and the three bytes that
  // PutInt16 may write past its number.
  static constexpr size_t kLongestLine = 32;
  ByteSink& sink_;
  std::array<char, size_t{1} << 16> buffer_;
  size_t used_ = 0;
};

// What a conversion tells while it runs: every point of a Bin-Import group as it is
// written, and now and then that it has read on.
class ConversionSink {
 public:
  virtual ~ConversionSink() = default;
  virtual void Group(int16_t /*x*/, int16_t /*y*/) {}
  virtual void Progress() {}
  // The text is converted up to this byte of the input.
  virtual void ReadTo(int64_t /*bytes*/) {}
};

struct ConversionOutcome {
  int64_t points = 0;     // point lines written
  int64_t badLine = 0;    // the line that did not read; 0 when all did
  int64_t saturated = 0;  // numbers and group totals cut to the 16-bit range
  std::string readError;  // the input could not be read to its end
  std::string writeError;  // the output could not be committed (the caller's to fill in)
  // Every line was read: the output is whole and may replace a file of its name.
  bool Complete() const { return badLine == 0 && readError.empty(); }
};

// The data lines of in, from where it stands, in the final format, as point lines of out
// (whose header is already written): each line one point (bin 0), or each group of bin
// lines one point at the middle of its first and last X with the total of its Y; a last
// group of fewer lines is dropped. Flushes out at the end.
ConversionOutcome ConvertDataLines(ImportReader& in, ImportFormat format, char separator, int bin, PointLines& out,
                                   ConversionSink& sink);

enum class MakeMode { YData, XData };

// Make Y-Data (every number read an X, with value as its Y) or Make X-Data (every number
// read a Y, X counting up from 0 by the step value): the first number of each line of in,
// the rest of the line skipped, as point lines of out. Flushes out at the end.
ConversionOutcome MakeDataLines(ImportReader& in, MakeMode mode, int16_t value, PointLines& out);

// The name of a converted file: the input name up to and including its first "." followed
// by extension, or fixedName when the input already has that extension (the text after the
// first ".", or the first three characters of a name without one; letter case ignored).
std::string ConvertedName(std::string_view inputName, std::string_view extension, std::string_view fixedName);
