#include "model/formula.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

void SetFunction(ModelState& m, std::string_view selection) {
  m.FunctionSelection = std::string(selection);
  m.FunctionSelection.resize(SelectionSize, ' ');
  m.SelectionLength = static_cast<int16_t>(selection.size());
}

const std::string kGauss = "A*exp(-0.5*((x-B)/C)^2)";

// The Gaussian term on the three letters from first on.
std::string Gauss(char first) {
  std::string t = kGauss;
  t[0] = first;
  t[15] = static_cast<char>(first + 1);
  t[18] = static_cast<char>(first + 2);
  return t;
}

TEST(FormulaText, TermsOperatorsAndLetters) {
  struct Case {
    const char* selection;
    std::string text;
    int count;
  } cases[] = {
      {"6+3", kGauss + " + D*(x-E) .", 5},
      {"2", "A .", 1},
      {"3*7", "A*(x-B)*C*Sin(D*x + E) .", 5},
      {"", "", 0},
      {"4-5/2", "A*(x-B)^2 - C*exp((x-D)/E)/F .", 6},
      {"2/2*2-2+2", "A/B*C - D + E .", 5},
      {"2x2", "A - B .", 2},           // another operator character subtracts, and says so
      {"2+9+2", "A + 0 + B .", 2},     // no code: a term of 0 without parameters
      {"2+", "A .", 1},                // a dangling operator has no term
      {"U02", "((AB)^x)*exp(-AB)/(x!)", 2},
      {"U04", "(A^x)*exp(-A)/(x!)", 1},
      {"U07", "", 1},
  };
  for (const Case& c : cases) {
    ModelState m;
    SetFunction(m, c.selection);
    m.FormulaText = "stale";
    BuildFormulaText(m);
    EXPECT_EQ(m.FormulaText, c.text) << c.selection;
    EXPECT_EQ(m.ParameterCount, c.count) << c.selection;
  }
}

TEST(FormulaText, LongSelectionsAreCutAt140) {
  ModelState m;
  SetFunction(m, "6+6+6+6+6");
  BuildFormulaText(m);
  const std::string five = Gauss('A') + " + " + Gauss('D') + " + " + Gauss('G') + " + " + Gauss('J') + " + " + Gauss('M') + " .";
  EXPECT_EQ(m.FormulaText, five);
  EXPECT_EQ(five.size(), 129u);
  // Eight Gaussians (a hand-edited file): six fit the 20 parameters, the rest are 0.
  SetFunction(m, "6+6+6+6+6+6+6+6");
  BuildFormulaText(m);
  const std::string eight = five.substr(0, 127) + " + " + Gauss('P') + " + 0 + 0 .";
  EXPECT_EQ(m.FormulaText, eight.substr(0, 140));
  EXPECT_EQ(m.ParameterCount, 18);
}

TEST(FormulaText, ReadsAndChangesNoParameter) {
  ModelState m;
  SetFunction(m, "5+6");
  BuildFormulaText(m);
  EXPECT_EQ(m.ParameterTable[3], 0);  // zero widths are replaced only by evaluating
  EXPECT_EQ(m.ParameterTable[6], 0);
}

}  // namespace
