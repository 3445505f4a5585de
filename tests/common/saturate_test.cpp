/*
 * Checks that Saturate16 limits a 64-bit value to -32768..32767, at run time over a table and once
 * at compile time.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "common/numbers.h"

namespace {

TEST(Saturate16Test, ClampsAtBothEndsAndKeepsEverythingBetween) {
  struct Case {
    int64_t value;
    int16_t expected;
  };
  // Cut to its low 16 bits, 65535 would be -1.
  const Case cases[] = {
      {0, 0},           {-1, -1},          {32767, 32767},   {-32768, -32768},
      {32768, 32767},   {-32769, -32768},  {65535, 32767},   {-65536, -32768},  // no wrap
      {INT64_MAX, 32767}, {INT64_MIN, -32768},
  };
  for (const Case& c : cases) EXPECT_EQ(Saturate16(c.value), c.expected) << c.value;
  static_assert(Saturate16(40000) == 32767);  // usable in constant expressions
}

}  // namespace
