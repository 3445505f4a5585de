// A value and its error rounded as physicists write them.
#include "common/measured.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatMeasured, TheErrorsThreeHighestDigitsSetThePlace) {
  const struct {
    double value, error;
    const char* text;
  } cases[] = {
      {991.969, 6.76289, "992 +- 7"},
      {200.132, 0.0884, "200.13 +- 0.09"},
      {3.14159, 0.0123, "3.142 +- 0.012"},
      {1234.5, 0.997, "1234.5 +- 1.0"},
      {5, 0.651, "5.0 +- 0.7"},
      {20.111, 0.296228, "20.11 +- 0.30"},      // 296: two digits
      {20.111, 0.354, "20.11 +- 0.35"},         // the last of two digits
      {20.111, 0.355, "20.1 +- 0.4"},           // the first of one
      {20.111, 0.949, "20.1 +- 0.9"},           // the last of one
      {20.111, 0.95, "20.1 +- 1.0"},            // the first rounded up
      {-0.5, 0.1, "-0.50 +- 0.10"},
      {-0.004, 0.3, "0.00 +- 0.30"},            // no sign on a value rounded to 0
      {12345.6, 234, "12350 +- 230"},
      {48000, 6200, "48000 +- 6000"},
      {1e-14, 2e-15, "1e-14 +- 2e-15"},         // beyond the fixed form's decimals
  };
  for (const auto& c : cases) EXPECT_EQ(FormatMeasured(c.value, c.error), c.text) << c.value << " " << c.error;
}

TEST(FormatMeasured, AnErrorThatIsNoneLeavesBothAsTheyAre) {
  EXPECT_EQ(FormatMeasured(991.969, 0), "991.969 +- 0");
  EXPECT_EQ(FormatMeasured(1.5, -2), "1.5 +- -2");
}

}  // namespace
