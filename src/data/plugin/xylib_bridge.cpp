#include "data/readers/xylib_bridge.h"

#include <xylib/xylib.h>

#include <charconv>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "data/readers/memory_stream.h"

namespace {

const xylib::FormatInfo* Format(const char* name) {
  // The C lookup hands out the C base of the C++ description it keeps.
  return static_cast<const xylib::FormatInfo*>(xylib_get_format_by_name(name));
}

std::optional<double> MetaNumber(const xylib::MetaData& meta, const std::string& key) {
  if (!meta.has_key(key)) return std::nullopt;
  const std::string& text = meta.get(key);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

DetectorRead FromBlock(const xylib::Block& block, std::string_view format_name) {
  const std::string prefix = std::string(format_name) + ": ";
  const int columns = block.get_column_count();
  if (columns < 1) return DetectorRead::Failure(prefix + "no counts in the file");
  const xylib::Column& y = block.get_column(columns);
  const int n = y.get_point_count();
  if (n <= 0) return DetectorRead::Failure(prefix + "no counts in the file");
  if (static_cast<size_t>(n) > MaxDetectorChannels)
    return DetectorRead::Failure(prefix + std::to_string(n) + " channels, more than " +
                                 std::to_string(MaxDetectorChannels));

  DetectorSpectrum s;
  s.format = std::string(format_name);
  // xylib's energies (and the calibrations in these files) number the first count channel 1:
  // the same measurement in a CHN file has it at channel 1 there too, behind an empty 0.
  s.first_channel = 1;
  s.counts.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) s.counts.push_back(y.get_value(i));
  if (const auto problem = CountsProblem(s.counts, s.first_channel)) return DetectorRead::Failure(prefix + *problem);
  s.live_time = MetaNumber(block.meta, "live time (s)");
  s.real_time = MetaNumber(block.meta, "real time (s)");
  const auto c0 = MetaNumber(block.meta, "energy calib 0"), c1 = MetaNumber(block.meta, "energy calib 1"),
             c2 = MetaNumber(block.meta, "energy calib 2");
  if (c0 && c1) s.calibration = UsableCalibration({*c0, *c1, c2.value_or(0)});
  return s;
}

}  // namespace

// xylib writes its warnings ("Energy Calibration not found") straight to stderr, where they
// would land on the program's screen. This definition takes the place of its own (which is
// why it stays visible in a library whose other names are hidden): what matters about a file
// comes back as the result or its error text.
namespace xylib::util {
__attribute__((visibility("default"))) void warn(const char*, ...) {}
}  // namespace xylib::util

bool XylibAccepts(const char* xylib_format, std::span<const std::byte> bytes) {
  const xylib::FormatInfo* fi = Format(xylib_format);
  if (!fi) return false;
  MemoryStream in(bytes);
  try {
    return xylib::check_format(fi, in, nullptr);
  } catch (const std::exception&) {
    return false;
  }
}

DetectorRead XylibRead(const char* xylib_format, std::string_view format_name, std::span<const std::byte> bytes) {
  const std::string prefix = std::string(format_name) + ": ";
  MemoryStream in(bytes);
  std::unique_ptr<xylib::DataSet> data;
  try {
    data.reset(xylib::load_stream(in, xylib_format));
  } catch (const std::exception& e) {
    return DetectorRead::Failure(prefix + "not readable (" + e.what() + ")");
  }
  if (!data || data->get_block_count() < 1) return DetectorRead::Failure(prefix + "no spectrum in the file");
  return FromBlock(*data->get_block(0), format_name);
}
