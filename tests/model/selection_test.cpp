/*
 * Checks how selection text becomes cells and a length, and how terms and parameters are counted
 * from them. Counting and parsing leave the model untouched; ReadSelection writes the tidied cells
 * and a current parse back into it.
 */
#include "model/selection.h"

#include <gtest/gtest.h>

#include <string>

#include "model/formula.h"

namespace {

TEST(SetSelection, TheTextAsTheConfigurationStoresIt) {
  struct Case {
    std::string text, cells;
    int length;
  } cases[] = {
      {"6+2", "6+2            ", 3},
      {"U02", "U02            ", 3},
      {"", "               ", 0},
      {"2+3*4-5/6+7*2+2", "2+3*4-5/6+7*2+2", 15},
      {"2+3*4-5/6+7*2+2+6", "2+3*4-5/6+7*2+2", 15},  // cut to the 15 cells
      {"6 +2", "6 +2           ", 1},                  // the cells before the first blank
  };
  for (const Case& c : cases) {
    ModelState m;
    // A stale length, so the empty text passes only if SetSelection really stores 0.
    m.SelectionLength = 9;
    SetSelection(m, c.text);
    EXPECT_EQ(m.FunctionSelection, c.cells) << c.text;
    EXPECT_EQ(m.SelectionLength, c.length) << c.text;
  }
}

TEST(ParameterCount, TermsOrUserFunctionOfAConstModel) {
  // Eight Gaussians need three parameters each: six take 18 of the 20, a seventh would need 21, so
  // the last two add none.
  struct Case {
    const char* text;
    int count;
  } cases[] = {
      {"", 0}, {"2", 1}, {"3*7", 5}, {"6+3", 5}, {"9+3", 2}, {"6+6+6+6+6+6+6+6", 18},
      {"U01", 2}, {"U03", 2}, {"U04", 1}, {"U09", 1},
  };
  for (const Case& c : cases) {
    ModelState m;
    SetSelection(m, c.text);
    EXPECT_EQ(ParameterCount(m), c.count) << c.text;
    EXPECT_FALSE(m.Parsed.valid) << c.text;  // nothing was kept
  }
}

TEST(ParseSelection, CellsBeyondTheLengthCountAsBlanks) {
  ModelState m;
  m.FunctionSelection = "2+3*4-5/6";  // nine cells, not fifteen
  m.SelectionLength = 3;
  const ParsedSelection s = ParseSelection(m);
  EXPECT_EQ(std::string(s.cells.begin(), s.cells.end()), "2+3            ");
  EXPECT_EQ(s.terms, 2);
  // One for the constant, two for the linear term.
  EXPECT_EQ(s.parameterCount, 3);
  EXPECT_EQ(m.FunctionSelection, "2+3*4-5/6");  // the model is as it was
  // Only reading it into the model tidies the cells.
  ReadSelection(m);
  EXPECT_EQ(m.FunctionSelection, "2+3            ");
  EXPECT_TRUE(ParseIsCurrent(m));
}

TEST(ParameterLetter, AForTheFirst) {
  EXPECT_EQ(ParameterLetter(1), 'A');
  EXPECT_EQ(ParameterLetter(4), 'D');
  // Numbering starts at 1, so the last parameter, 20, lies 19 letters after A.
  EXPECT_EQ(ParameterLetter(20), 'T');
}

}  // namespace
