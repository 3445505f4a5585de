#pragma once
// A spectrum as a multichannel analyser's own file holds it, before the program takes it in:
// any number of channels, counts as reals (so 32-bit counts and real-valued ones both fit),
// and what the file says about the measurement.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// Files of more channels than this are refused: analysers give 16,384 at most, and the limit
// keeps a reader's memory bounded whatever a file declares.
constexpr size_t MaxDetectorChannels = 65536;

// energy = offset + slope * channel + quadratic * channel^2 (keV).
struct EnergyCalibration {
  double offset = 0;
  double slope = 0;
  double quadratic = 0;
};

struct DetectorSpectrum {
  std::string format;          // "IAEA SPE", "Ortec CHN", ... (DetectorFormatName)
  int first_channel = 0;       // the channel number of counts[0]
  std::vector<double> counts;  // never empty, every count finite and >= 0
  std::optional<double> live_time, real_time;  // seconds
  std::optional<EnergyCalibration> calibration;
};

// A reader's answer: the spectrum, or one line that says what is wrong with the file.
class [[nodiscard]] DetectorRead {
 public:
  DetectorRead(DetectorSpectrum spectrum) : result_(std::move(spectrum)) {}  // NOLINT: implicit
  static DetectorRead Failure(std::string message) { return DetectorRead(Error{std::move(message)}); }

  bool ok() const { return std::holds_alternative<DetectorSpectrum>(result_); }
  // Only when ok().
  const DetectorSpectrum& spectrum() const { return std::get<DetectorSpectrum>(result_); }
  DetectorSpectrum& spectrum() { return std::get<DetectorSpectrum>(result_); }
  // Empty when ok().
  const std::string& error() const {
    static const std::string none;
    return ok() ? none : std::get<Error>(result_).message;
  }

 private:
  struct Error {
    std::string message;
  };
  explicit DetectorRead(Error e) : result_(std::move(e)) {}
  std::variant<DetectorSpectrum, Error> result_;
};

// The bytes of a file as text, for the readers of text formats.
inline std::string_view AsText(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Why these counts cannot be a spectrum ("negative count -3 at channel 17"; channels named
// from first_channel), or nothing when they can.
std::optional<std::string> CountsProblem(std::span<const double> counts, int first_channel);

// A calibration only when it makes energy depend on the channel: files write all zeros
// (or no slope) for "not calibrated".
std::optional<EnergyCalibration> UsableCalibration(EnergyCalibration c);
