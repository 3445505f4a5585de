/*
 * Gives ReadHeadedText short texts and compares the spectrum or the exact error. Lines before the
 * first numeric one are the header; after it, one column holds counts numbered from 0, and two
 * columns hold channel and count. Blank lines, # remarks and lines of bare separators may stand
 * among the numbers, but other words there are refused.
 */
#include "data/readers/headed_text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HeadedTextReader, ReadsOneOrTwoColumnsAfterAHeader) {
  const struct {
    std::string text;
    int first_channel;
    std::vector<double> counts;
  } cases[] = {
      {"# counts\n5\n0\n12\n", 0, {5, 0, 12}},
      {"Sample 7, detector B\nchannel;counts\n100;4\n101;5.5\n\n102;6\n", 100, {4, 5.5, 6}},
      {"10, 1\r\n11,\t2\r\n# a remark\r\n,;\r\n12 3", 10, {1, 2, 3}},
      {"\xEF\xBB\xBF" "0\t1.5e2\n1\t+2\n", 0, {150, 2}},
  };
  for (const auto& c : cases) {
    const DetectorRead r = ReadHeadedText(c.text);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error();
    EXPECT_EQ(r.spectrum().format, "headed text");
    EXPECT_EQ(r.spectrum().first_channel, c.first_channel) << c.text;
    EXPECT_EQ(r.spectrum().counts, c.counts) << c.text;
    EXPECT_FALSE(r.spectrum().live_time);
  }
}

TEST(HeadedTextReader, RefusesBadFilesWithOneClearText) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "headed text: no lines of numbers"},
      {"# only a header\nchannel count\n", "headed text: no lines of numbers"},
      {"1 2 3\n", "headed text: line 1 has more than two numbers; one (count) or two (channel, count) are read"},
      {"0 5\n1 6\n3 7\n", "headed text: line 3: channel 2 expected, channels count up by one"},
      {"0.5 5\n", "headed text: line 1: the channel must be a whole number >= 0"},
      {"0 5\n1\n", "headed text: line 2 has 1 numbers, the lines before it 2"},
      {"head\n1\n2\nend of data\n", "headed text: line 4 is not a line of numbers"},
      {"1\n-4\n", "headed text: negative count at channel 1"},
      {"1\ninf\n", "headed text: count at channel 1 is not a number"},
  };
  for (const auto& c : cases) {
    const DetectorRead r = ReadHeadedText(c.text);
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error(), c.error) << c.text;
  }
}

TEST(HeadedTextReader, StopsAtTheChannelLimitWhateverTheFileLength) {
  std::string text;
  // The loop includes the limit itself, so the text has one line too many: 65537 counts against
  // 65536.
  for (size_t i = 0; i <= MaxDetectorChannels; ++i) text += "1\n";
  const DetectorRead r = ReadHeadedText(text);
  EXPECT_EQ(r.error(), "headed text: more than 65536 channels");
}

}  // namespace
