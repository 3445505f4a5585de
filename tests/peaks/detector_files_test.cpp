// The peak search on measured gamma-ray spectra (tests/fixtures/analysers, from the becquerel
// project's test samples; see the README there): an HPGe spectrum in Ortec's binary CHN form
// and two NaI(Tl) spectra in IAEA SPE text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "peaks/peak_search.h"

namespace {

const std::string kSpectra = std::string(VELDMARK_FIXTURES) + "/analysers/";

// CHN: a 32-byte header (int16 -1 first, the channel count as int16 at offset 30), then one
// little-endian int32 count per channel.
std::vector<double> ReadChn(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto int16At = [&](size_t at) { return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8); };
  if (bytes.size() < 32 || int16At(0) != -1) return {};
  const size_t channels = static_cast<size_t>(int16At(30));
  if (bytes.size() < 32 + 4 * channels) return {};
  std::vector<double> counts;
  for (size_t i = 0; i < channels; ++i) {
    uint32_t v = 0;
    for (size_t b = 0; b < 4; ++b) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[32 + 4 * i + b])) << (8 * b);
    counts.push_back(static_cast<int32_t>(v));
  }
  return counts;
}

// SPE: after the line "$DATA:" a line "first last", then one count a line.
std::vector<double> ReadSpe(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line) && line.rfind("$DATA:", 0) != 0) {
  }
  int first = 0, last = -1;
  if (!std::getline(in, line) || !(std::istringstream(line) >> first >> last)) return {};
  std::vector<double> counts;
  double v = 0;
  for (int i = first; i <= last && in >> v; ++i) counts.push_back(v);
  return counts;
}

PeakSearchResult Search(const std::vector<double>& counts) {
  std::vector<double> x(counts.size());
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
  return SearchPeaks(PointSpan<double>{x, counts});
}

TEST(DetectorSpectra, HpgeLinesWithinOneKeV) {
  const std::vector<double> counts = ReadChn(kSpectra + "HalfMoonBay.CHN");
  ASSERT_EQ(counts.size(), 4096u);
  const PeakSearchResult r = Search(counts);
  ASSERT_EQ(r.status, PeakSearchStatus::Found);
  auto keV = [](double channel) { return -0.2097135 + 0.7189929 * channel; };
  // K-40 (weak: some 50 counts a channel over 20), Bi-214, Tl-208, Pb-214, annihilation.
  for (double line : {1460.8, 609.3, 583.2, 352.0, 511.0}) {
    int near = 0;
    for (const Peak& p : r.peaks) near += std::abs(keV(p.channel) - line) <= 1.0;
    EXPECT_EQ(near, 1) << line << " keV";
  }
}

TEST(DetectorSpectra, NaIStrongestPeaksFoundWhole) {
  // The largest maxima of the counts smoothed by a Gaussian of 2 channels (scipy's
  // gaussian_filter1d and find_peaks, by prominence) and a half-width of about 2 sigma of
  // those peaks: exactly one peak each, none split in two.
  struct Case {
    const char* file;
    std::vector<double> maxima;
    double halfWidth;
  };
  const Case cases[] = {
      {"digibase.spe", {18, 107, 185, 210, 229}, 10},
      {"nai_detector.spe", {55, 724}, 30},
  };
  for (const Case& c : cases) {
    const std::vector<double> counts = ReadSpe(kSpectra + c.file);
    ASSERT_GT(counts.size(), 1000u) << c.file;
    const PeakSearchResult r = Search(counts);
    ASSERT_EQ(r.status, PeakSearchStatus::Found) << c.file;
    for (double m : c.maxima) {
      int near = 0;
      for (const Peak& p : r.peaks) near += std::abs(p.channel - m) <= c.halfWidth;
      EXPECT_EQ(near, 1) << c.file << " channel " << m;
    }
  }
}

}  // namespace
