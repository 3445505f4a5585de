/*
 * Checks how the events of a spectrum are dealt at random to several files, the line written for a
 * channel and the progress in percent.
 */
#include "output/subfiles.h"

#include <gtest/gtest.h>

namespace {

TEST(DealCount, EveryEventGoesToTheFileItsDrawNames) {
  const struct {
    int16_t count;
    int files;
  } cases[] = {{0, 3}, {1, 1}, {7, 1}, {250, 2}, {1000, 10}, {32767, 4}};
  for (const auto& t : cases) {
    // A second generator with the same seed repeats the draws one event at a time. Shares are kept
    // from index 1, hence the + 1 on a draw that starts at 0. The equal Next values at the end
    // show that no draw was skipped or added, which would change every later number.
    RandomGenerator rng, same;
    rng.Seed(9);
    same.Seed(9);
    SubFileShares want{};
    for (int e = 0; e < t.count; ++e) ++want[same.Random(static_cast<uint32_t>(t.files)) + 1];
    const SubFileShares shares = DealCount(rng, t.count, t.files);
    EXPECT_EQ(shares, want) << t.count << " / " << t.files;
    int32_t total = 0;
    for (int k = 1; k <= t.files; ++k) total += shares[static_cast<size_t>(k)];
    EXPECT_EQ(total, t.count);
    EXPECT_EQ(rng.Next(), same.Next()) << "as many draws as events";
  }
}

TEST(SubFileLine, ChannelBlankShare) {
  EXPECT_EQ(SubFileLine(12, 0), "12 0\r\n");
  EXPECT_EQ(SubFileLine(-32768, 32767), "-32768 32767\r\n");
}

// Halves round up: 1 of 8 is 12.5 and gives 13.
TEST(SubFiles, Progress) {
  const struct {
    int j, count, percent;
  } cases[] = {{400, 420, 95}, {420, 420, 100}, {1, 420, 0}, {1, 8, 13}, {3, 8, 38}, {1, 3, 33}, {2, 3, 67}};
  for (const auto& t : cases) EXPECT_EQ(SubFileProgress(t.j, t.count), t.percent) << t.j << "/" << t.count;
}


}  // namespace
