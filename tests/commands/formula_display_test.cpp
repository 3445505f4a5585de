/*
 * Checks what the main screen shows for a chosen function, the formula on rows 17 and 18 and the
 * parameter values in two columns, and how the parameter editor changes those values. The tests
 * build a Shown, which writes a selection and parameters straight into the model and then drives
 * the program by keys to the Function menu. They read text, colours and cursor back from the
 * screen, or send more keys to the same session and look at the model.
 */
#include "commands/function.h"

#include <gtest/gtest.h>

#include "harness.h"
#include "kit/kit.h"

namespace {

constexpr const char* kFunctionMenu = "{Right}{Right}{Right}{Right}";

// The cells are padded with blanks to SelectionSize while SelectionLength keeps the unpadded
// count: "6+3" gives length 3. The parameters are left as they are.
void SetFunction(Program& p, std::string_view selection) {
  p.Model.FunctionSelection = std::string(selection);
  p.Model.FunctionSelection.resize(SelectionSize, ' ');
  p.Model.SelectionLength = static_cast<int16_t>(selection.size());
}

const std::string kGauss = "A*exp(-0.5*((x-B)/C)^2)";

// The Gaussian term on the three letters from first on.
std::string Gauss(char first) {
  std::string t = kGauss;
  // The offsets 0, 15 and 18 are where A, B and C stand in kGauss, so they must move with any
  // change to that text. Gauss('D') gives D*exp(-0.5*((x-E)/F)^2).
  t[0] = first;
  t[15] = static_cast<char>(first + 1);
  t[18] = static_cast<char>(first + 2);
  return t;
}

// The main screen with the Function menu open, for a function and its parameters.
struct Shown {
  explicit Shown(std::string_view selection, std::initializer_list<double> parameters = {}) {
    s.Configure();
    SetFunction(s.p, selection);
    // Parameters count from 1: A is entry 1 of the table.
    int k = 1;
    for (double v : parameters) s.p.Model.ParameterTable[k++] = v;
    s.Loop(kFunctionMenu);
  }
  Session s;
};

TEST(FormulaDisplay, FormulaAndParametersOnTheMainScreen) {
  Shown f("6+3", {2.5, 1e-20, -0.0004, 1234.5678, -3});
  Session& s = f.s;
  // The full 80 columns are compared: 5 for the label, 23 for the Gaussian, 12 for the linear term
  // with its closing dot, 40 blanks.
  EXPECT_EQ(s.Row(17), " y = " + kGauss + " + D*(x-E) ." + std::string(40, ' '));
  EXPECT_EQ(s.Row(18), std::string(80, ' '));
  EXPECT_EQ(s.Text(10, 4, 10), "A : 2.500 ");
  EXPECT_EQ(s.Text(10, 5, 10), "B : 0.000 ");
  EXPECT_EQ(s.Text(10, 6, 10), "C : 0.000 ");   // -0.0004 rounds to no digit: no sign
  EXPECT_EQ(s.Text(10, 7, 13), "D : 1234.568 ");
  EXPECT_EQ(s.Text(10, 8, 11), "E : -3.000 ");
  // Row 9 would hold F, but 6+3 uses only five parameters.
  EXPECT_EQ(s.Text(10, 9, 10), std::string(10, ' '));
  EXPECT_EQ(s.Fg(2, 17), LightCyan);
  EXPECT_EQ(s.Bg(2, 17), Black);
  EXPECT_EQ(s.Fg(10, 4), LightCyan);
  // The menu is drawn over it as always.
  EXPECT_EQ(s.Text(32, 4, 11), "Value      ");
}

TEST(FormulaDisplay, FiveGaussiansTakeTwoLinesAndBothColumns) {
  std::initializer_list<double> values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  Shown f("6+6+6+6+6", values);
  Session& s = f.s;
  const std::string text = Gauss('A') + " + " + Gauss('D') + " + " + Gauss('G') + " + " + Gauss('J') + " + " + Gauss('M') + " .";
  EXPECT_EQ(s.Row(17), " y = " + text.substr(0, 70) + std::string(5, ' '));
  EXPECT_EQ(s.Row(18), "     " + text.substr(70) + std::string(16, ' '));
  for (int i = 1; i <= 10; ++i) {
    const std::string want = std::string(1, static_cast<char>('A' + i - 1)) + " : " + std::to_string(i) + ".000";
    EXPECT_EQ(s.Text(10, 3 + i, static_cast<int>(want.size())), want) << i;
  }
  // K, the eleventh parameter, starts the right column at row 11 - 7 = 4, level with A.
  for (int i = 11; i <= 15; ++i) {
    const std::string want = std::string(1, static_cast<char>('A' + i - 1)) + " : " + std::to_string(i) + ".000";
    EXPECT_EQ(s.Text(60, i - 7, static_cast<int>(want.size()) + 1), want + " ") << i;
  }
  EXPECT_EQ(s.Text(60, 9, 10), std::string(10, ' '));
}

TEST(FormulaDisplay, EmptyAndUserFunctions) {
  {
    Shown f("");
    EXPECT_EQ(f.s.Row(17), " y = " + std::string(75, ' '));
    EXPECT_EQ(f.s.Text(10, 4, 5), "     ");
  }
  {
    Shown f("U02", {1.5, 2});
    EXPECT_EQ(f.s.Text(1, 17, 28), " y = ((AB)^x)*exp(-AB)/(x!) ");
    EXPECT_EQ(f.s.Text(10, 4, 10), "A : 1.500 ");
    EXPECT_EQ(f.s.Text(10, 5, 10), "B : 2.000 ");
    EXPECT_EQ(f.s.Text(10, 6, 3), "   ");
  }
  {
    Shown f("U04", {3});
    EXPECT_EQ(f.s.Text(10, 4, 10), "A : 3.000 ");
    EXPECT_EQ(f.s.Text(10, 5, 3), "   ");
  }
  {
    // No formula text appears for this number, yet parameter A is still listed.
    Shown f("U09", {3});
    EXPECT_EQ(f.s.Row(17), " y = " + std::string(75, ' '));
    EXPECT_EQ(f.s.Text(10, 4, 10), "A : 3.000 ");
  }
}

TEST(FormulaDisplay, AValueTooLongForItsRowStopsAtTheScreenEdge) {
  // Parameter K stands at column 60; 1E34 in fixed form would wrap over parameter B.
  Shown f("6+6+6+3", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1e34});
  EXPECT_EQ(f.s.Text(60, 4, 5), "K : 9");  // 1E34 is 9999999999999999455752309870428160 in binary
  // The digits start at column 64, so 17 of the 34 fit up to column 80.
  EXPECT_NE(f.s.Text(80, 4, 1), " ");
  EXPECT_EQ(f.s.Text(10, 5, 10), "B : 2.000 ");
  EXPECT_EQ(f.s.Text(1, 5, 9), std::string(9, ' '));
}

TEST(ParameterEditor, StepsThroughTheValuesWithEnter) {
  Shown f("6+3", {1, 2, 3, 4, 5});
  Session& s = f.s;
  // The first Enter opens Value, the second keeps A, "3" replaces B, and the last three keep C, D
  // and E.
  s.Loop("{Enter}{Enter}3{Enter}{Enter}{Enter}{Enter}");
  const auto& t = s.p.Model.ParameterTable;
  EXPECT_EQ(t[1], 1);
  EXPECT_EQ(t[2], 3);
  EXPECT_EQ(t[3], 3);
  EXPECT_EQ(t[4], 4);
  EXPECT_EQ(t[5], 5);
  EXPECT_EQ(s.Text(10, 5, 10), "B : 3.000 ");  // the next pass shows the new value
  EXPECT_EQ(s.p.Model.ParameterCount, 5);
}

TEST(ParameterEditor, EntriesStandOnTheValuesInYellow) {
  // Four Gaussians: twelve parameters, the last two at the right.
  const std::initializer_list<double> values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Opens Value, sets A to 7 and keeps B to J with nine bare Enters, so the editor then waits at
  // K.
  const std::string toK = "{Enter}7{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";
  {
    Shown f("6+6+6+6", values);
    f.s.Loop("{Enter}7");
    // The entry starts at column 14, right after "A : ", and one character has been typed.
    EXPECT_EQ(f.s.con.CursorCol(), 15);
    EXPECT_EQ(f.s.con.CursorRow(), 4);
    EXPECT_EQ(f.s.Text(10, 4, 5), "A : 7");
    EXPECT_EQ(f.s.Fg(14, 4), Yellow);
  }
  {
    Shown f("6+6+6+6", values);
    f.s.Loop(toK + "x");
    EXPECT_EQ(f.s.con.CursorCol(), 65);  // K: column 64, row 4
    EXPECT_EQ(f.s.con.CursorRow(), 4);
  }
  Shown f("6+6+6+6", values);
  Session& s = f.s;
  s.Loop(toK + "x{Enter}-1.5E2{Enter}");
  const auto& t = s.p.Model.ParameterTable;
  EXPECT_EQ(t[1], 7);
  EXPECT_EQ(t[2], 2);
  EXPECT_EQ(t[11], 11);  // "x" does not read: the value stays
  EXPECT_EQ(t[12], -150);
  EXPECT_EQ(t[13], 0);   // not in use, not asked
  EXPECT_EQ(s.Text(60, 5, 12), "L : -150.000");
  // Yellow marks only the entry being typed; once the editor is done the value is back in the
  // display colour.
  EXPECT_EQ(s.Fg(60, 5), LightCyan);
}

TEST(ParameterEditor, NothingToEditForAnEmptySelection) {
  Shown f("");
  f.s.Loop("{Enter}");  // Value returns at once: the next key is the main loop's
  EXPECT_EQ(f.s.p.Shell.CurrentMenu, 5);
  EXPECT_EQ(f.s.Row(17), " y = " + std::string(75, ' '));
}

}  // namespace
