// The readers on measured spectra: the figures each file is known to hold, and the same
// measurement read from its different files, channel by channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "data/readers/read_detector.h"
#include "reader_bytes.h"

namespace {

// What one fixture must give, with times in seconds. An empty optional is a check too: the reader
// must leave that value out.
struct MeasuredFile {
  const char* name;
  DetectorFormat format;
  int first_channel;
  size_t channels;
  double total;
  std::optional<double> live, real;
  std::optional<EnergyCalibration> calibration;
};

// googletest finds this by the type of its argument and prints the file name in messages; without
// it the parameter would appear as raw bytes.
void PrintTo(const MeasuredFile& f, std::ostream* os) { *os << f.name; }

// A failed read is recorded as a test failure but does not stop the caller, which goes on with an
// empty spectrum.
DetectorSpectrum ReadFixture(const std::string& name) {
  const Bytes bytes = SpectrumFixture(name);
  DetectorRead r = ReadDetectorFile(bytes);
  EXPECT_TRUE(r.ok()) << name << ": " << r.error();
  return r.ok() ? r.spectrum() : DetectorSpectrum{};
}

class MeasuredFiles : public testing::TestWithParam<MeasuredFile> {};

TEST_P(MeasuredFiles, GiveTheirChannelsTotalTimesAndCalibration) {
  const MeasuredFile& f = GetParam();
  const Bytes bytes = SpectrumFixture(f.name);
  // SpectrumFixture gives empty bytes for a file it cannot open, so this stops the test with the
  // file's name before the other checks fail confusingly.
  ASSERT_FALSE(bytes.empty()) << f.name;
  EXPECT_EQ(DetectDetectorFormat(bytes), f.format);
  const DetectorSpectrum s = ReadFixture(f.name);
  EXPECT_EQ(s.format, DetectorFormatName(f.format));
  EXPECT_EQ(s.first_channel, f.first_channel);
  EXPECT_EQ(s.counts.size(), f.channels);
  // Exact comparison works for whole counts, since a double holds whole sums up to 2^53 without
  // rounding.
  EXPECT_EQ(std::accumulate(s.counts.begin(), s.counts.end(), 0.0), f.total);
  // Must be an ASSERT: if only one side had a value, the code below would dereference an empty
  // optional.
  ASSERT_EQ(s.live_time.has_value(), f.live.has_value());
  if (f.live) {
    EXPECT_NEAR(*s.live_time, *f.live, 0.005);
  }
  ASSERT_EQ(s.real_time.has_value(), f.real.has_value());
  if (f.real) {
    EXPECT_NEAR(*s.real_time, *f.real, 0.005);
  }
  ASSERT_EQ(s.calibration.has_value(), f.calibration.has_value());
  if (f.calibration) {
    EXPECT_NEAR(s.calibration->offset, f.calibration->offset, 1e-6);
    EXPECT_NEAR(s.calibration->slope, f.calibration->slope, 1e-6);
    // The quadratic term needs its own tolerance: the expected 2.98586e-7 is so small that 1e-6
    // would accept a term of zero.
    EXPECT_NEAR(s.calibration->quadratic, f.calibration->quadratic, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, MeasuredFiles,
    testing::Values(
        MeasuredFile{"HalfMoonBay.cnf", DetectorFormat::Cnf, 1, 4096, 683658, 841.42, 849.51,
                     EnergyCalibration{-0.2097135, 0.7189929, 0}},
        MeasuredFile{"HalfMoonBay.CHN", DetectorFormat::Chn, 0, 4096, 683658, 841.42, 849.50,
                     EnergyCalibration{-0.21, 0.718993, 0}},
        MeasuredFile{"HalfMoonBay.n42", DetectorFormat::N42, 0, 4096, 683658, 841.42, 849.51,
                     EnergyCalibration{-0.21, 0.718993, 0}},
        MeasuredFile{"Alcatraz14.CHN", DetectorFormat::Chn, 0, 8192, 132978, 900.00, 905.42,
                     EnergyCalibration{0.578332, 0.374436, 2.98586e-7}},
        MeasuredFile{"Alcatraz14.n42", DetectorFormat::N42, 0, 8192, 132978, 900.00, 905.42,
                     EnergyCalibration{0.578332, 0.374436, 2.98586e-7}},
        // Its calibration sections are all zeros: no calibration.
        MeasuredFile{"digibase.spe", DetectorFormat::Spe, 0, 1024, 892301, 296, 300, std::nullopt},
        MeasuredFile{"nai_detector.spe", DetectorFormat::Spe, 0, 1001, 398163, 3600, 3600, std::nullopt}),
    [](const testing::TestParamInfo<MeasuredFile>& info) {
      // googletest does not allow a dot in a parameter name. The extension stays in the name, as
      // HalfMoonBay_CHN, which keeps the files of one measurement apart.
      std::string n = info.param.name;
      for (char& c : n)
        if (c == '.') c = '_';
      return n;
    });

// The count of a channel by its number; 0 outside the file's channels.
double CountAt(const DetectorSpectrum& s, long channel) {
  const long i = channel - s.first_channel;
  return i >= 0 && i < static_cast<long>(s.counts.size()) ? s.counts[static_cast<size_t>(i)] : 0.0;
}

// Channel numbers where a and b differ, over the channels of both.
std::vector<long> Differences(const DetectorSpectrum& a, const DetectorSpectrum& b) {
  std::vector<long> out;
  // The range runs from the lower start to the higher end. For channels 1 to 4096 against 0 to
  // 4095 it covers 0 to 4096, and the channel that one side lacks counts as 0 there, so it differs
  // only if the other side has counts in it.
  const long first = std::min(a.first_channel, b.first_channel);
  const long end = std::max(a.first_channel + static_cast<long>(a.counts.size()),
                            b.first_channel + static_cast<long>(b.counts.size()));
  for (long ch = first; ch < end; ++ch)
    if (CountAt(a, ch) != CountAt(b, ch)) out.push_back(ch);
  return out;
}

TEST(MeasuredFiles, OneMeasurementGivesTheSameCountsFromEveryFormat) {
  const DetectorSpectrum cnf = ReadFixture("HalfMoonBay.cnf"), chn = ReadFixture("HalfMoonBay.CHN");
  // The CNF file numbers its channels from 1 and the CHN file from 0, so the two are compared by
  // channel number, not by index. The pairs below both start at 0 and can be compared as plain
  // vectors.
  EXPECT_EQ(Differences(cnf, chn), std::vector<long>{});
  EXPECT_EQ(ReadFixture("HalfMoonBay.n42").counts, chn.counts);
  EXPECT_EQ(ReadFixture("Alcatraz14.n42").counts, ReadFixture("Alcatraz14.CHN").counts);
}

}  // namespace
