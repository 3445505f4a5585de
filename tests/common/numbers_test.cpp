/*
 * Checks the rounding, writing and reading of numbers against tables of exact results. The rules
 * that run through them are that halves round away from zero, that a value out of range is clamped
 * when rounding but refused when reading, and that a width pads on the left without cutting
 * digits. Many inputs sit just beside a limit or a half, where an almost correct method would give
 * a different answer. The last test repeats some calls under a decimal-comma locale, which is
 * state of the whole process and has to be put back afterwards.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

// NaN is equal to nothing, itself included, so it serves here only as an input; the expected side
// is a number or a text.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(RoundingTest, HalvesGoAwayFromZero) {
  struct Case {
    double value;
    int64_t expected;
  };
  const Case cases[] = {
      {2.5, 3},   {-2.5, -3}, {0.5, 1},  {-0.5, -1}, {1.5, 2}, {2.4999, 2}, {-1.4, -1},
      {0.0, 0},   {-0.0, 0},
      // The largest double below 0.5: adding 0.5 and flooring would give 1.
      {0.49999999999999994, 0},
      // 2^52 + 1: adding 0.5 here rounds to 2^52 + 2 in binary.
      {4503599627370497.0, 4503599627370497},
      {kNaN, 0},  {1e30, INT64_MAX}, {-1e30, INT64_MIN},
  };
  // Values beyond 64 bits stop at the nearest limit and NaN gives 0. A plain cast of such values
  // to an integer would be undefined in C++.
  for (const Case& c : cases) EXPECT_EQ(RoundHalfAway(c.value), c.expected) << c.value;
}

// Quotients worked out in whole numbers: an exact half rounds away from zero even where the
// same quotient in binary falls just short of it (1 - 17/40 is 0.57499... there).
TEST(RoundingTest, WholeNumberQuotients) {
  struct Case {
    int64_t part, whole, percent;
  };
  const Case cases[] = {
      {23, 40, 58}, {9, 40, 23}, {3, 40, 8},  {13, 40, 33}, {1, 8, 13}, {1, 3, 33},     {2, 3, 67},
      {0, 7, 0},    {7, 7, 100}, {1, 200, 1}, {1, 201, 0},  {-1, 8, -13}, {-23, 40, -58}, {419, 420, 100},
  };
  // 1 of 200 is exactly half a percent and rounds up to 1, while 1 of 201 falls just below and
  // gives 0. Negative parts mirror the positive ones: -1 of 8 is -12.5 % and becomes -13.
  for (const Case& c : cases) EXPECT_EQ(RoundedPercent(c.part, c.whole), c.percent) << c.part << "/" << c.whole;
  EXPECT_EQ(RoundedQuotient(15 * 11, 22), 8);  // 7.5
  EXPECT_EQ(RoundedQuotient(-165, 22), -8);
  // 164 / 22 is about 7.45, just under the half that 165 / 22 hits exactly.
  EXPECT_EQ(RoundedQuotient(164, 22), 7);
}

// The two forms part near the limits. -32768.9 truncates to -32768, which fits, but rounds to
// -32769 and has to be clamped. 32767.5 rounds to 32768 and is clamped back to 32767.
TEST(RoundingTest, SixteenBitFormsClamp) {
  struct Case {
    double value;
    int16_t rounded;
    int16_t truncated;
  };
  const Case cases[] = {
      {2.9, 3, 2},
      {-2.9, -3, -2},
      {-2.5, -3, -2},
      {32767.4, 32767, 32767},
      {32767.5, 32767, 32767},
      {40000.0, 32767, 32767},
      {-32768.9, -32768, -32768},
      {-1e9, -32768, -32768},
      {kInf, 32767, 32767},
      {-kInf, -32768, -32768},
      {kNaN, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToInt16(c.value), c.rounded) << c.value;
    EXPECT_EQ(TruncToInt16(c.value), c.truncated) << c.value;
  }
}

// The width is a minimum: 123456 in width 3 keeps all six digits, and a negative width acts as
// none. INT64_MIN is included because its magnitude does not fit in an int64_t, so negating it
// first would overflow.
TEST(FormatIntTest, PlainOrRightAlignedAndNeverCut) {
  EXPECT_EQ(FormatInt(0), "0");
  EXPECT_EQ(FormatInt(-5), "-5");
  EXPECT_EQ(FormatInt(42, 5), "   42");
  EXPECT_EQ(FormatInt(-42, 5), "  -42");
  EXPECT_EQ(FormatInt(123456, 3), "123456");
  EXPECT_EQ(FormatInt(7, -3), "7");
  EXPECT_EQ(FormatInt(INT64_MIN), "-9223372036854775808");
}

// Rounding goes by the value the double really holds, not by its decimal spelling. 0.125 is stored
// exactly, so it is a true half and goes up to 0.13; 2.675 is stored slightly lower and gives
// 2.67. Decimals outside 0 to 11 are brought to the nearer end of that range.
TEST(FormatFixedTest, RoundsTheExactBinaryValueHalvesAway) {
  struct Case {
    double value;
    int decimals;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {0.125, 2, 0, "0.13"},   // exact half in binary: printf's half-even would give 0.12
      {-0.125, 2, 0, "-0.13"},
      {2.675, 2, 0, "2.67"},   // stored as 2.67499999...
      {1.005, 2, 0, "1.00"},   // stored as 1.00499999...
      {9.995, 2, 0, "9.99"},
      {9.9951, 2, 0, "10.00"},  // the carry adds a digit
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {0.0, 0, 0, "0"},
      {0.0, 3, 0, "0.000"},
      {0.04, 1, 0, "0.0"},
      {0.05, 1, 0, "0.1"},     // stored as 0.05000000000000000277
      {1e-20, 2, 0, "0.00"},
      {123.456, 3, 10, "   123.456"},
      {-1.5, 1, 6, "  -1.5"},
      {-1234.5, 1, 3, "-1234.5"},
      {1.0 / 3, 11, 0, "0.33333333333"},
      {1.0 / 3, 12, 0, "0.33333333333"},  // more than 11 decimals are 11
      {2.5, -1, 0, "3"},                  // fewer than none are none
      {0x1p70, 1, 0, "1180591620717411303424.0"},  // 2^70: every integer digit is exact
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals, c.width), c.expected)
        << c.value << " with " << c.decimals << " decimals";
  }
}

// The sign depends on the rounded digits and is settled before padding: -0.4 without decimals in
// width 3 is two blanks and a 0. -0.005 keeps its sign because it rounds to -0.01.
TEST(FormatFixedTest, ValuesRoundingToZeroHaveNoMinusSign) {
  EXPECT_EQ(FormatFixed(-0.001, 2), "0.00");
  EXPECT_EQ(FormatFixed(-0.0, 1), "0.0");
  EXPECT_EQ(FormatFixed(-0.4, 0, 3), "  0");
  EXPECT_EQ(FormatFixed(-0.005, 2), "-0.01");  // stored as -0.005000000000000000104
}

// The buffer needed grows with the value. 1e300 has 301 digits before the point, and ".00" adds 3.
// The lowest double needs a sign, 309 digits, and a point with 11 decimals, 322 characters in all.
TEST(FormatFixedTest, HugeAndNonFiniteValuesAreWrittenWhole) {
  std::string huge = FormatFixed(1e300, 2);
  ASSERT_EQ(huge.size(), 301u + 3u);
  // The exact binary value of 1e300 begins with these digits.
  EXPECT_EQ(huge.substr(0, 24), "100000000000000005250476");
  EXPECT_EQ(huge.substr(huge.size() - 3), ".00");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::max(), 11).size(), 1u + 309u + 12u);

  EXPECT_EQ(FormatFixed(kNaN, 2, 6), "   NaN");
  EXPECT_EQ(FormatFixed(kInf, 2), "Inf");
  EXPECT_EQ(FormatFixed(-kInf, 2, 5), " -Inf");
}

// The 17 characters are a blank or minus sign, one digit, the point, ten decimals, E, the
// exponent's sign and two exponent digits. NaN and the infinities are right-aligned to the same
// 17. Negative zero is written without its minus sign.
TEST(FormatRealTest, SeventeenCharactersOfElevenSignificantDigits) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {1.0, " 1.0000000000E+00"},
      {-0.0025, "-2.5000000000E-03"},
      {0.0, " 0.0000000000E+00"},
      {-0.0, " 0.0000000000E+00"},
      {1.0 / 3, " 3.3333333333E-01"},
      {123456.789, " 1.2345678900E+05"},
      {9.99999999995, " 1.0000000000E+01"},   // rounds into the next power
      {100000000005.0, " 1.0000000001E+11"},  // an exact half: away from zero
      {-100000000005.0, "-1.0000000001E+11"},
      {100000000015.0, " 1.0000000002E+11"},
      {2.2250738585072014e-308, " 2.2250738585E-308"},
      {1e300, " 1.0000000000E+300"},  // three exponent digits make it 18 characters
      {std::numeric_limits<double>::max(), " 1.7976931349E+308"},
      {5e-324, " 4.9406564584E-324"},
      {kNaN, "              NaN"},
      {kInf, "              Inf"},
      {-kInf, "             -Inf"},
  };
  // 100000000005 separates the rounding rules: its eleventh digit is 0 with an exact half after
  // it, so rounding half to even would keep the 0, while rounding away from zero gives 1.
  for (const Case& c : cases) EXPECT_EQ(FormatReal(c.value), c.expected) << c.value;
}

// Without a sign, up to four hex digits are taken as the 16 bits themselves, so $FFFF reads as -1
// and $8000 as -32768. Decimal text has to fit the range. Blanks may lead but not follow, and a
// long run of digits must be refused instead of wrapping round to some number that fits.
TEST(ParseIntTest, SixteenBit) {
  struct Case {
    const char* text;
    std::optional<int16_t> expected;
  };
  const Case cases[] = {
      {"0", 0},          {"123", 123},      {"   -42", -42},     {"+7", 7},
      {"000012", 12},    {"32767", 32767},  {"-32768", -32768},  {"32768", std::nullopt},
      {"-32769", std::nullopt},             {"99999999999999999999999", std::nullopt},
      {"$ff", 255},      {"$FF", 255},      {" $1F", 31},        {"$7FFF", 32767},
      {"$FFFF", -1},     {"$8000", -32768}, {"$10000", std::nullopt},
      {"$00001", std::nullopt},  // more than four hex digits
      // A sign makes the hex digits a magnitude that must fit.
      {"-$10", -16},     {"-$8000", -32768}, {"+$10", 16},       {"-$8001", std::nullopt},
      {"+$FFFF", std::nullopt},
      {"", std::nullopt},    {"   ", std::nullopt}, {"+", std::nullopt},  {"-", std::nullopt},
      {"$", std::nullopt},   {"-$", std::nullopt},  {"$G", std::nullopt}, {"$-1", std::nullopt},
      {"12a", std::nullopt}, {"1 2", std::nullopt}, {"12 ", std::nullopt},
      {"\x1b", std::nullopt}, {"1\x1b", std::nullopt}, {"--1", std::nullopt},
      {"0x10", std::nullopt}, {"1.0", std::nullopt}, {"$ 1", std::nullopt},
      {"\t5", std::nullopt},  // only blanks are skipped
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt16(c.text), c.expected) << '"' << c.text << '"';
}

// The rules of the 16-bit form with eight hex digits: $80000000 is the bit pattern of INT32_MIN,
// and -$80000000 reaches the same value as a magnitude with a sign.
TEST(ParseIntTest, ThirtyTwoBit) {
  struct Case {
    const char* text;
    std::optional<int32_t> expected;
  };
  const Case cases[] = {
      {"  100000", 100000},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$12345678", 0x12345678},
      {"$100000000", std::nullopt},
      {"-$80000000", INT32_MIN},
      {"-$80000001", std::nullopt},
      {"12 ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt32(c.text), c.expected) << '"' << c.text << '"';
}

// The results are compared for exact equality, so reading has to give the nearest double and not
// merely a close one.
TEST(ParseRealTest, AcceptsTheUsualNotation) {
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"5.", 5.0},          {".5", 0.5},       {"1.5E3", 1500.0},  {"1.5e-3", 0.0015},
      {"-0.25", -0.25},     {"2E+05", 200000.0}, {"  3", 3.0},     {"+4.5", 4.5},
      {"0", 0.0},           {"0.1", 0.1},      {"2.675", 2.675},   {"007", 7.0},
      {"3.14159265358979323846264338327950288", 3.141592653589793},
      {"1E-999", 0.0},  // below the smallest double: the nearest value is zero
      {"4.9406564584124654E-324", 5e-324},
      // The default real form of the largest real lies just above it, and reads as it.
      {"1.7976931349E+308", std::numeric_limits<double>::max()},
      {"-1.7976931349E+308", -std::numeric_limits<double>::max()},
  };
  for (const Case& c : cases) {
    std::optional<double> read = ParseReal(c.text);
    // An assertion that ends the test, because the next line reads the optional's value.
    ASSERT_TRUE(read.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(*read, c.expected) << '"' << c.text << '"';
  }
}

// Several of these, such as "inf", "nan", "0x1p3" and "1.5 ", would be accepted at least in part
// by strtod. The last two lie barely above 1.7976931349E+308, the one spelling past the largest
// double that is still read, so that exception must stay narrow. The twenty-digit exponent must
// not overflow while it is being read.
TEST(ParseRealTest, RejectsEverythingElse) {
  const char* cases[] = {"",     "  ",    "+",     "-",     ".",      "e5",   "1e",
                         "1e+",  "inf",   "-inf",  "nan",   "0x1p3",  "1,5",  "1.5 ",
                         "1..5", "1.5.2", "--1",   "1e5.5", "\x1b",   " - 1", "$10",
                         "1E999", "-1E999", "1E99999999999999999999", "1.797693135E+308",
                         "1.79769313490001E+308"};
  for (const char* text : cases) EXPECT_EQ(ParseReal(text), std::nullopt) << '"' << text << '"';
}

// A decimal-comma locale must change neither reading nor writing. Only locales the
// machine has can be tried; the C locale run above covers the rest.
TEST(FormatSignificantTest, SixDigitsAtMostAndTheExponentFormBeyond) {
  struct Case {
    double value;
    int digits;
    const char* expected;
  };
  // Trailing zeros are dropped, so 2.5 stays "2.5". 123456.7 still fits six digits as 123457,
  // while 1234567 needs seven and switches to the exponent form.
  const Case cases[] = {
      {1234.5678, 6, "1234.57"},     {2.5, 6, "2.5"},       {-0.0884576123, 6, "-0.0884576"},
      {991.9694765, 5, "991.97"},    {0.000012345, 6, "1.2345e-05"}, {123456.7, 6, "123457"},
      {1234567.0, 6, "1.23457e+06"}, {0.0, 6, "0"},         {1e-20, 6, "1e-20"},
      {kNaN, 6, "NaN"},              {-kInf, 6, "-Inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatSignificant(c.value, c.digits), c.expected) << c.value;
}

TEST(NumbersLocaleTest, DecimalCommaLocaleChangesNothing) {
  const char* saved = std::setlocale(LC_ALL, nullptr);
  // The returned text belongs to the C library and a later setlocale call may overwrite it, so it
  // is copied before the loop changes the locale.
  std::string restore = saved ? saved : "C";
  bool found = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
    // A null result means the locale is not installed and the current one stays in force, so
    // nothing needs restoring if every name fails and the test is skipped.
    if (std::setlocale(LC_ALL, name)) {
      found = true;
      break;
    }
  }
  if (!found) GTEST_SKIP() << "no decimal-comma locale installed";
  // EXPECT checks let the test go on after a failure, so the restoring call at the end is still
  // reached. An ASSERT here could return early and leave the comma locale to the tests that
  // follow.
  EXPECT_EQ(ParseReal("1.5"), 1.5);
  EXPECT_EQ(ParseReal("1,5"), std::nullopt);
  EXPECT_EQ(FormatFixed(0.125, 2), "0.13");
  EXPECT_EQ(FormatReal(-0.0025), "-2.5000000000E-03");
  EXPECT_EQ(FormatSignificant(-0.0025, 6), "-0.0025");
  std::setlocale(LC_ALL, restore.c_str());
}

}  // namespace
