/*
 * Gives ReadSpe short texts and checks the counts, times and calibration, or the exact refusal.
 * The first line of $DATA: names the first and last channel, both included, and so fixes how many
 * counts must follow. Two sections can supply a calibration, and the tests settle which one is
 * used.
 */
#include "data/readers/spe_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SpeReader, ReadsCountsTimesAndCalibration) {
  const DetectorRead r = ReadSpe(
      "$SPEC_ID:\r\nshort one\r\n$MEAS_TIM:\r\n9.5 10\r\n$DATA:\r\n3 6\r\n  1\r\n2.5\r\n 0\r\n7\r\n"
      "$ROI:\r\n0\r\n$ENER_FIT:\r\n1.0 2.0\r\n$MCA_CAL:\r\n3\r\n1.5E+000 2.5E-001 1.0E-004 keV\r\n");
  ASSERT_TRUE(r.ok()) << r.error();
  const DetectorSpectrum& s = r.spectrum();
  EXPECT_EQ(s.format, "IAEA SPE");
  EXPECT_EQ(s.first_channel, 3);
  // "3 6" declares 6 - 3 + 1 = 4 channels. The counts end where $ROI: begins, so the 0 below that
  // heading is not taken for a fifth.
  EXPECT_EQ(s.counts, (std::vector<double>{1, 2.5, 0, 7}));
  EXPECT_EQ(*s.live_time, 9.5);
  EXPECT_EQ(*s.real_time, 10);
  // $MCA_CAL: has the quadratic term, so it wins over $ENER_FIT:.
  EXPECT_DOUBLE_EQ(s.calibration->offset, 1.5);
  EXPECT_DOUBLE_EQ(s.calibration->slope, 0.25);
  EXPECT_DOUBLE_EQ(s.calibration->quadratic, 1e-4);
}

TEST(SpeReader, FallsBackToEnerFitWhenMcaCalIsZero) {
  // Coefficients that are all zero count as no calibration, so $ENER_FIT: is used although
  // $MCA_CAL: is present and comes later.
  const DetectorRead r = ReadSpe("$DATA:\n0 1\n5 6\n$ENER_FIT:\n-1 0.5\n$MCA_CAL:\n3\n0 0 0\n");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.spectrum().counts, (std::vector<double>{5, 6}));  // several counts on a line too
  EXPECT_DOUBLE_EQ(r.spectrum().calibration->offset, -1);
  EXPECT_DOUBLE_EQ(r.spectrum().calibration->slope, 0.5);
  EXPECT_FALSE(r.spectrum().live_time);
}

TEST(SpeReader, RefusesBadFilesWithOneClearText) {
  // Too few and too many counts are both refused. A word, or a number beyond the range of a double
  // such as 1e999, is reported by line and text; nan does read as a number and is refused
  // afterwards by channel.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"$SPEC_ID:\nx\n", "IAEA SPE: no $DATA: section"},
      {"$DATA:\n0 4095\n1\n2\n", "truncated IAEA SPE: 4096 channels declared, 2 present"},
      {"$DATA:\n0 4000000000\n1\n", "IAEA SPE: more than 65536 channels declared"},
      {"$DATA:\n0 1\n1\n2\n3\n", "IAEA SPE: more counts than the 2 declared"},
      {"$DATA:\n5 2\n1\n", "IAEA SPE: $DATA: must start with the first and last channel"},
      {"$DATA:\n\n1\n", "IAEA SPE: $DATA: must start with the first and last channel"},
      {"$DATA:\n0 2\n1\nten\n3\n", "IAEA SPE: line 4: \"ten\" is not a count"},
      {"$DATA:\n10 12\n1\n-2\n3\n", "IAEA SPE: negative count at channel 11"},
      {"$DATA:\n0 1\nnan\n3\n", "IAEA SPE: count at channel 0 is not a number"},
      {"$DATA:\n0 1\n1e999\n3\n", "IAEA SPE: line 3: \"1e999\" is not a count"},
  };
  for (const auto& c : cases) {
    const DetectorRead r = ReadSpe(c.text);
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error(), c.error) << c.text;
  }
}

}  // namespace
