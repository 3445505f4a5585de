#pragma once
// The conversion of a text input into a spectrum file, shared by Convert > Import and
// Bin-Import and the batch convert: the point lines, formatted straight into the output,
// and the rule that the file appears only when every line was read and written.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "convert/import.h"
#include "platform/atomic_writer.h"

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

// One point line of the spectrum file, formatted straight into the output buffer.
[[gnu::always_inline]] inline void WritePoint(dosfs::AtomicWriter& out, int16_t x, int16_t y) {
  using conversion_detail::PutInt16;
  char* const start = out.Room(32);
  char* end = PutInt16(start, x);
  *end++ = ' ';
  end = PutInt16(end, y);
  *end++ = '\r';
  *end++ = '\n';
  out.Advance(static_cast<size_t>(end - start));
}

// What a conversion tells while it runs: every point of a Bin-Import group as it is
// written, and now and then that it has read on.
class ConversionSink {
 public:
  virtual ~ConversionSink() = default;
  virtual void Group(int16_t /*x*/, int16_t /*y*/) {}
  virtual void Progress() {}
};

struct ConversionOutcome {
  int64_t points = 0;     // point lines written
  int64_t badLine = 0;    // the line that did not read; 0 when all did
  int64_t saturated = 0;  // numbers and group totals cut to the 16-bit range
  std::string readError;  // the input could not be read to its end
  std::string writeError;  // the output could not be committed
};

// The data lines of in, from where it stands, in the final format, as points of out (whose
// header is already written): each line one point (bin 0), or each group of bin lines one
// point at the middle of its first and last X with the total of its Y; a last group of
// fewer lines is dropped.
ConversionOutcome ConvertDataLines(ImportReader& in, ImportFormat format, char separator, int bin,
                                   dosfs::AtomicWriter& out, ConversionSink& sink);

// The end of a conversion: the file appears only when every line was read and written, so
// a cut-short file never stands in for a whole one and an older file of that name stays.
// Fills in readError and writeError.
void FinishConversion(ImportReader& in, dosfs::AtomicWriter& out, ConversionOutcome& o);
