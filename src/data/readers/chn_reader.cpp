#include "data/readers/chn_reader.h"

#include <cstdint>
#include <string>

#include "data/readers/detect.h"
#include "data/readers/little_endian.h"

namespace {

constexpr size_t kHeaderSize = 32;
// The header's times count 20 ms ticks; divided, not multiplied by 0.02 (no exact binary
// fraction), the seconds come out as the nearest double: 42071 ticks are 841.42 s.
constexpr double kTicksPerSecond = 50;
constexpr int16_t kTrailerOld = -101, kTrailerNew = -102;
// The trailer's tag, a reserved word and the three calibration coefficients.
constexpr size_t kTrailerCalibrationEnd = 2 + 2 + 3 * 4;

// The older trailer holds only offset and slope; the newer one adds the quadratic term.
std::optional<EnergyCalibration> TrailerCalibration(std::span<const std::byte> trailer) {
  if (trailer.size() < kTrailerCalibrationEnd) return std::nullopt;
  const int16_t tag = ReadI16(trailer, 0);
  if (tag != kTrailerOld && tag != kTrailerNew) return std::nullopt;
  EnergyCalibration c{ReadF32(trailer, 4), ReadF32(trailer, 8), 0};
  if (tag == kTrailerNew) c.quadratic = ReadF32(trailer, 12);
  return UsableCalibration(c);
}

}  // namespace

DetectorRead ReadChn(std::span<const std::byte> bytes) {
  const std::string name(DetectorFormatName(DetectorFormat::Chn));
  if (!LooksLikeChn(bytes)) return DetectorRead::Failure(name + ": not a CHN file (it must start with FF FF)");
  if (bytes.size() < kHeaderSize)
    return DetectorRead::Failure("truncated " + name + ": " + std::to_string(bytes.size()) + " bytes, the header alone has " +
                                 std::to_string(kHeaderSize));
  const int32_t real = ReadI32(bytes, 8), live = ReadI32(bytes, 12);
  const int16_t first = ReadI16(bytes, 28), declared = ReadI16(bytes, 30);
  if (declared <= 0) return DetectorRead::Failure(name + ": bad channel count " + std::to_string(declared));
  if (real < 0 || live < 0) return DetectorRead::Failure(name + ": negative measurement time");

  const auto channels = static_cast<size_t>(declared);
  const size_t present = (bytes.size() - kHeaderSize) / 4;
  if (present < channels)
    return DetectorRead::Failure("truncated " + name + ": " + std::to_string(channels) + " channels declared, " +
                                 std::to_string(present) + " present");

  DetectorSpectrum s;
  s.format = name;
  s.first_channel = first;
  s.counts.resize(channels);
  for (size_t i = 0; i < channels; ++i) s.counts[i] = ReadI32(bytes, kHeaderSize + 4 * i);
  if (const auto problem = CountsProblem(s.counts, first)) return DetectorRead::Failure(name + ": " + *problem);
  s.real_time = real / kTicksPerSecond;
  s.live_time = live / kTicksPerSecond;
  s.calibration = TrailerCalibration(bytes.subspan(kHeaderSize + 4 * channels));
  return s;
}
