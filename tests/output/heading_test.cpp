/*
 * Checks how text is fitted to the view: a long heading loses its end and long typed text its
 * start, with a mark character in place of what is cut.
 */
#include "output/heading.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HeadingOnView, LongLinesEndInTheMarkAtColumn70) {
  const std::string l70(70, 'a'), l71(71, 'b'), l140(140, 'c');
  EXPECT_EQ(HeadingOnView(""), "");
  EXPECT_EQ(HeadingOnView(l70), l70);
  // At 71 characters the mark takes column 70, so two characters go, not one.
  EXPECT_EQ(HeadingOnView(l71), std::string(69, 'b') + '\x1a');
  EXPECT_EQ(HeadingOnView(l140), std::string(69, 'c') + '\x1a');
}

TEST(TypedOnView, SixtyNineCharactersFitThenTheStartScrollsOut) {
  std::string typed;
  for (int i = 0; i < 100; ++i) typed += static_cast<char>('0' + i % 10);
  EXPECT_EQ(TypedOnView(""), "");
  EXPECT_EQ(TypedOnView(typed.substr(0, 69)), typed.substr(0, 69));
  // 70 characters: the mark, then the last 68.
  EXPECT_EQ(TypedOnView(typed.substr(0, 70)), '\x1b' + typed.substr(2, 68));
  // The digits repeat every ten places, so a cut off by one shows: of 100 characters, 32 to 99
  // stay.
  EXPECT_EQ(TypedOnView(typed), '\x1b' + typed.substr(32, 68));
  EXPECT_EQ(TypedOnView(typed).size(), 69u);
}

}  // namespace
