// An analyser's spectrum as the points of a converted file: rounding, grouping, windows of
// channels, and the counts a spectrum file cannot hold.
#include "convert/detector_conversion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

DetectorSpectrum Spectrum(int first, std::vector<double> counts) {
  DetectorSpectrum s;
  s.format = "Ortec CHN";
  s.first_channel = first;
  s.counts = std::move(counts);
  return s;
}

std::vector<std::pair<int, int>> Pairs(const DetectorPoints& p) {
  std::vector<std::pair<int, int>> out;
  for (const DataPoint& pt : p.points) out.emplace_back(pt.x, pt.y);
  return out;
}

using Points = std::vector<std::pair<int, int>>;

TEST(DetectorPoints, OneAChannelWithRealsRoundedHalfAwayFromZero) {
  // 2.5 gives 3, where rounding to even would give 2, and 32766.5 gives 32767, the largest count a
  // point can hold.
  const DetectorPoints p = DetectorSpectrumPoints(Spectrum(5, {0, 0.5, 1.49, 2.5, 32767, 32766.5}), 0);
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(Pairs(p), (Points{{5, 0}, {6, 1}, {7, 1}, {8, 3}, {9, 32767}, {10, 32767}}));
}

TEST(DetectorPoints, GroupsAsBinImportDoes) {
  // Channels 1..7, BIN 3: (2, 1+2+3) and (5, 4+5+6); the seventh channel is dropped. With
  // BIN 2 the middle of 1 and 2 is 1.5, rounded to 2.
  const DetectorSpectrum s = Spectrum(1, {1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(Pairs(DetectorSpectrumPoints(s, 3)), (Points{{2, 6}, {5, 15}}));
  EXPECT_EQ(Pairs(DetectorSpectrumPoints(s, 2)), (Points{{2, 3}, {4, 7}, {6, 11}}));
  // A group of one channel is its own middle and total, so BIN 1 equals no grouping.
  EXPECT_EQ(Pairs(DetectorSpectrumPoints(s, 1)), Pairs(DetectorSpectrumPoints(s, 0)));
  // Each count is rounded before it is added: 0.5 + 0.5 is 2, not 1.
  EXPECT_EQ(Pairs(DetectorSpectrumPoints(Spectrum(0, {0.5, 0.5}), 2)), (Points{{1, 2}}));
}

TEST(DetectorPoints, ACountAbove32767GivesNoPointsAndItsChannel) {
  // Channels 1 and 3 are both too large: the first is reported, and the good counts of channels 0
  // and 2 are withheld too.
  const DetectorPoints plain = DetectorSpectrumPoints(Spectrum(0, {1, 40000, 2, 50000}), 0);
  EXPECT_TRUE(plain.points.empty());
  ASSERT_TRUE(plain.countTooLargeAt.has_value());
  EXPECT_EQ(*plain.countTooLargeAt, 1);
  // The limit applies after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768 and
  // does not.
  EXPECT_FALSE(DetectorSpectrumPoints(Spectrum(0, {32767.4}), 0).countTooLargeAt);
  // An empty optional is not equal to 0, so this tells channel 0 from no channel.
  EXPECT_EQ(DetectorSpectrumPoints(Spectrum(0, {32767.5}), 0).countTooLargeAt, 0);
  // After grouping: channels 10..13 by 2 give totals 30000 and 40000, the second at 13.
  const DetectorPoints grouped = DetectorSpectrumPoints(Spectrum(10, {10000, 20000, 20000, 20000}), 2);
  EXPECT_TRUE(grouped.points.empty());
  EXPECT_EQ(grouped.countTooLargeAt, 13);
}

TEST(DetectorPoints, AWindowOfChannelsCountsTheMissingOnesZero) {
  const DetectorSpectrum s = Spectrum(1, {7, 8, 9});  // channels 1..3
  EXPECT_EQ(Pairs(DetectorSpectrumPoints(s, 0, ChannelWindow{0, 2})), (Points{{0, 0}, {1, 7}, {2, 8}}));
  EXPECT_EQ(Pairs(DetectorSpectrumPoints(s, 0, ChannelWindow{3, 4})), (Points{{3, 9}, {4, 0}}));
  // Channels 1 and 2 give 7 + 8 = 15 at 1.5, rounded to 2; channel 3 is left as a short group and
  // dropped.
  EXPECT_EQ(Pairs(DetectorSpectrumPoints(s, 2, ChannelWindow{1, 3})), (Points{{2, 15}}));
  // A window that misses the file altogether is an error, not six points of zero.
  const DetectorPoints none = DetectorSpectrumPoints(s, 0, ChannelWindow{4, 9});
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.error, "no channel of 4..9 in the file (channels 1..3)");
}

TEST(DetectorPoints, ChannelsBeyondTheSpectrumFileAreRefused) {
  // Three channels from 32766 end at 32768, one past the limit, and the two that would fit are
  // refused with it.
  const DetectorPoints p = DetectorSpectrumPoints(Spectrum(32766, {1, 2, 3}), 0);
  EXPECT_TRUE(p.points.empty());
  EXPECT_EQ(p.error, "channels 32766..32768 do not fit a spectrum file (-32768..32767)");
}

TEST(DetectorSummary, FormatChannelsAndLiveTime) {
  DetectorSpectrum s = Spectrum(0, std::vector<double>(4094, 1.0));
  s.format = "IAEA SPE";
  EXPECT_EQ(DetectorSummary(s), "IAEA SPE spectrum : 4094 channels");
  // Until a live time is set, the summary ends at the channel count; 299.5 is then shown as a
  // whole 300.
  s.live_time = 299.5;
  EXPECT_EQ(DetectorSummary(s), "IAEA SPE spectrum : 4094 channels, live 300 s");
}

}  // namespace
