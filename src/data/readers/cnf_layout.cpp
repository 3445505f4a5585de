#include "data/readers/cnf_layout.h"

#include <algorithm>
#include <cstdint>

#include "data/readers/little_endian.h"

namespace {

constexpr size_t kHeaderSize = 112;  // the file header; the block records follow it
constexpr size_t kRecordSize = 48;

struct Offsets {
  // As xylib holds them: signed 32-bit, so an offset of 2 GiB or more is negative.
  int64_t acquisition = 0, sample = 0, efficiency = 0, encoding = 0, channels = 0;
};

unsigned At(std::span<const std::byte> b, size_t i) { return std::to_integer<unsigned>(b[i]); }

Offsets FindBlocks(std::span<const std::byte> b) {
  Offsets o;
  for (size_t p = kHeaderSize; p + kRecordSize < b.size(); p += kRecordSize) {
    const unsigned b1 = At(b, p + 1), b2 = At(b, p + 2);
    if ((b1 != 0x20 || b2 != 0x01) && b1 != 0 && b2 != 0) break;
    const uint32_t offset = ReadU32(b, p + 10);
    const int64_t as_held = static_cast<int32_t>(offset);
    switch (At(b, p)) {
      case 0: (o.acquisition == 0 ? o.acquisition : o.encoding) = as_held; break;
      case 1: if (o.sample == 0) o.sample = as_held; break;
      case 2: if (o.efficiency == 0) o.efficiency = as_held; break;
      case 5:
        if (o.channels == 0 && uint64_t{offset} + 1 < b.size() && At(b, offset) == 0x05 && At(b, offset + 1) == 0x20)
          o.channels = as_held;
        break;
      default: break;
    }
    if (o.acquisition != 0 && o.sample != 0 && o.efficiency != 0 && o.channels != 0) break;
  }
  if (o.encoding == 0) o.encoding = o.acquisition;
  return o;
}

// True when bytes [from, from + length) lie inside the file.
bool Inside(int64_t from, int64_t length, size_t size) {
  return from >= 0 && length >= 0 && from + length <= static_cast<int64_t>(size);
}

}  // namespace

std::optional<std::string> CnfLayoutProblem(std::span<const std::byte> b) {
  const Offsets o = FindBlocks(b);
  const size_t size = b.size();
  if (o.sample < 0) return "the sample block lies outside the file";
  // The acquisition block: its record, 128 bytes of parameters, the "PHA" entry with the
  // channel count.
  if (!Inside(o.acquisition, 48 + 128 + 14 + 1, size)) return "the acquisition block lies outside the file";
  const auto acq = static_cast<size_t>(o.acquisition);
  const int64_t calibration_at = ReadU16(b, acq + 34), times_at = ReadU16(b, acq + 36);
  // Start, real and live time, 8 bytes each.
  if (!Inside(o.acquisition + 48 + times_at + 1, 3 * 8 + 1, size)) return "the measurement times lie outside the file";
  // Three calibration coefficients 36 bytes into the calibration entry, tried at two places.
  if (!Inside(o.encoding + 48 + 32, 48, size) || !Inside(o.encoding + 48 + 32 + calibration_at, 48, size))
    return "the energy calibration lies outside the file";
  const int64_t channels = int64_t{ReadU16(b, acq + 48 + 128 + 10)} * 256;
  if (channels < 256 || channels > 16384) return std::to_string(channels) + " channels, not 256 to 16384";
  if (o.channels <= 0) return "no channel data block";
  if (!Inside(o.channels, 512 + 4 * channels, size)) {
    const int64_t present = std::max<int64_t>(0, (static_cast<int64_t>(size) - o.channels - 512) / 4);
    return "truncated: " + std::to_string(channels) + " channels declared, " + std::to_string(present) + " present";
  }
  return std::nullopt;
}
