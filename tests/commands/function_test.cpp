#include "commands/function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "files/config.h"
#include "harness.h"
#include "model/formula.h"
#include "platform/text_reader.h"
#include "kit/kit.h"

namespace {

// Puts a selection and parameters A, B, ... in place, with the length a configuration
// reader would find; every other parameter is 0.
void SetFunction(Program& p, std::string_view selection, std::initializer_list<double> parameters = {}) {
  ModelState& m = p.Model;
  m.FunctionSelection = std::string(selection);
  m.FunctionSelection.resize(SelectionSize, ' ');
  m.SelectionLength = static_cast<int16_t>(selection.size());
  m.ParameterTable.fill(0.0);
  int k = 1;
  for (double v : parameters) m.ParameterTable[k++] = v;
}

const double e = std::numbers::e;

// Any content of the 15 cells, any length, even a selection string of the wrong size:
// values, counts and texts stay in their bounds. Run it under the sanitizers (with
// _GLIBCXX_ASSERTIONS the array and string subscripts are checked too).
TEST(CompositeFunction, RandomCellsNeverLeaveTheirBounds) {
  std::mt19937 rng(7);
  // Mostly codes in the code cells (three-parameter ones most, so that eight terms overrun
  // the 20 parameters) and operators in the others; now and then any byte at all.
  const std::string codes = "5675672342U0 9", ops = "+-*/+-*/x ";
  std::uniform_int_distribution<size_t> code(0, codes.size() - 1), op(0, ops.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255), length(-3, 20), size(0, 20), coin(0, 3), die(0, 7);
  std::uniform_real_distribution<double> value(-100, 100);
  Session s;
  ModelState& m = s.p.Model;
  for (int trial = 0; trial < 20000; ++trial) {
    std::string cells(static_cast<size_t>(die(rng) == 0 ? size(rng) : SelectionSize), ' ');
    for (size_t i = 0; i < cells.size(); ++i) {
      cells[i] = die(rng) == 0 ? static_cast<char>(byte(rng)) : i % 2 == 0 ? codes[code(rng)] : ops[op(rng)];
    }
    m.FunctionSelection = cells;
    m.SelectionLength = static_cast<int16_t>(coin(rng) == 0 ? SelectionSize : length(rng));
    for (int k = 1; k <= 20; ++k) m.ParameterTable[k] = coin(rng) == 0 ? 0.0 : value(rng);
    const double x = value(rng) * 10;
    EvaluateFunction(s.p, x);
    EXPECT_GE(m.ParameterCount, 0);
    EXPECT_LE(m.ParameterCount, 20);
    BuildFormulaText(s.p);
    EXPECT_LE(m.FormulaText.size(), MaxFormulaText);
    EXPECT_LE(m.ParameterCount, 20);
    EXPECT_EQ(m.FunctionSelection.size(), static_cast<size_t>(SelectionSize));
    s.Keys("x");  // for the operator prompt, when the length lets AppendTerm ask
    const int16_t before = m.SelectionLength;
    AppendTerm(s.p, '6');
    EXPECT_LE(m.SelectionLength, std::max<int16_t>(before, 9));
    DeleteLastTerm(s.p);
  }
}

// --- The Function menu, driven by keys through the main loop ---

constexpr const char* kFunctionMenu = "{Right}{Right}{Right}{Right}";

std::string Config(char defaultOp) {
  std::string cfg = TestConfig();
  cfg.replace(cfg.find("\r\n+,\r\n") + 2, 1, 1, defaultOp);
  return cfg;
}

TEST(FunctionMenu, BuildsAndDeletesTerms) {
  Session s;
  // Gaussian (no operator asked), Constant with "+", Linear with "/", then Delete last.
  s.Run(std::string(kFunctionMenu) + "G{Enter}C{Enter}+L{Enter}/");
  EXPECT_EQ(s.p.Model.FunctionSelection, "6+2/3" + std::string(10, ' '));
  EXPECT_EQ(s.p.Model.SelectionLength, 5);
  s.Loop("D{Enter}");
  EXPECT_EQ(s.p.Model.FunctionSelection.substr(0, 3), "6+2");
  EXPECT_EQ(s.p.Model.SelectionLength, 3);
  EXPECT_EQ(s.Text(1, 17, 38), " y = A*exp(-0.5*((x-B)/C)^2) + D .    ");
  s.Loop("{Enter}{Enter}");
  EXPECT_EQ(s.p.Model.SelectionLength, 0);
  EXPECT_EQ(s.Row(17), " y = " + std::string(75, ' '));
}

TEST(FunctionMenu, AppendingToAFullSelectionChangesNothingAndAsksNothing) {
  Session s;
  s.Configure();
  SetFunction(s.p, "2+3*4-5/6");
  AppendTerm(s.p, '7');  // no key is queued: a prompt would end the run here
  EXPECT_EQ(s.p.Model.FunctionSelection, "2+3*4-5/6      ");
  EXPECT_EQ(s.p.Model.SelectionLength, 9);
  SetFunction(s.p, "");
  AppendTerm(s.p, '2');
  EXPECT_EQ(s.p.Model.FunctionSelection.substr(0, 1), "2");
  EXPECT_EQ(s.p.Model.SelectionLength, 1);
  // A dangling operator from a hand-edited file gives way to the asked one.
  SetFunction(s.p, "2*");
  s.Keys("-");
  AppendTerm(s.p, '3');
  EXPECT_EQ(s.p.Model.FunctionSelection.substr(0, 4), "2-3 ");
  EXPECT_EQ(s.p.Model.SelectionLength, 3);
}

TEST(FunctionMenu, DeleteLastTerm) {
  const std::pair<int16_t, int16_t> cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {5, 3}, {9, 7}, {-4, 0}};
  for (const auto& [before, after] : cases) {
    Session s;
    SetFunction(s.p, "2+3*4-5/6");
    s.p.Model.SelectionLength = before;
    DeleteLastTerm(s.p);
    EXPECT_EQ(s.p.Model.SelectionLength, after) << before;
    EXPECT_EQ(s.p.Model.FunctionSelection, "2+3*4-5/6      ");  // the cells keep their characters
  }
}

TEST(FunctionMenu, OperatorPromptOffersAndTakesTheDefault) {
  struct Case {
    char defaultOp;
    const char* key;
    char expected;
  } cases[] = {
      {'*', "+", '+'}, {'*', "{Enter}", '*'}, {'*', "x", '*'}, {'+', "/", '/'}, {'-', "*", '*'}, {'/', "-", '-'},
  };
  for (const Case& c : cases) {
    Session s(Config(c.defaultOp));
    s.Configure();
    s.Keys(c.key);
    EXPECT_EQ(AskOperation(s.p), c.expected) << c.defaultOp << c.key;
    // The operator was on display for 6 x DelayUnit over the default.
    ASSERT_EQ(s.backend.pauses.size(), 1u);
    EXPECT_EQ(s.PauseRow(0, 13).substr(19, 26), std::string(" Operation (+,-,*,/) ? : ") + c.expected);
    EXPECT_EQ(s.Row(13), std::string(80, ' '));  // closed
  }
  Session s(Config('*'));
  s.Run(std::string(kFunctionMenu) + "C{Enter}C{Enter}");
  // Waiting for the key: the default under the cursor, in the popup's blue on grey.
  EXPECT_EQ(s.Text(20, 13, 27), " Operation (+,-,*,/) ? : * ");
  EXPECT_EQ(s.con.CursorCol(), 45);
  EXPECT_EQ(s.con.CursorRow(), 13);
  EXPECT_EQ(s.Fg(21, 13), Blue);
  EXPECT_EQ(s.Bg(21, 13), LightGrey);
}

TEST(FunctionMenu, UserNumberPrompt) {
  struct Case {
    const char* typed;
    const char* cells;
  } cases[] = {
      {"3", "U03"}, {"12", "U12"}, {"123", "U12"}, {"-5", "U0-"}, {"0", "U00"}, {"99", "U99"},
      // The lowest number is a number like any other, in either notation.
      {"-32768", "U0-"}, {"$8000", "U0-"},
  };
  for (const Case& c : cases) {
    Session s;
    s.Run(std::string(kFunctionMenu) + "U{Enter}" + c.typed + "{Enter}");
    EXPECT_EQ(s.p.Model.FunctionSelection, c.cells + std::string(12, ' ')) << c.typed;
    EXPECT_EQ(s.p.Model.SelectionLength, 3) << c.typed;
  }
  Session s;
  s.Run(std::string(kFunctionMenu) + "U{Enter}4");
  EXPECT_EQ(s.Text(20, 17, 27), " Number of selection ? : 4 ");
  // Enter alone, or an entry that does not read, keeps the function there was.
  for (const char* typed : {"", "x", "40000"}) {
    Session t;
    t.Configure();
    SetFunction(t.p, "6+2");
    t.Loop(std::string(kFunctionMenu) + "U{Enter}" + typed + "{Enter}");
    EXPECT_EQ(t.p.Model.FunctionSelection.substr(0, 4), "6+2 ") << typed;
    EXPECT_EQ(t.p.Model.SelectionLength, 3) << typed;
  }
}

TEST(FunctionMenu, AUserFunctionOutlivesDeleteLast) {
  Session s;
  s.Run(std::string(kFunctionMenu) + "U{Enter}2{Enter}D{Enter}");
  EXPECT_EQ(s.p.Model.SelectionLength, 1);
  // The pass after Delete last has shown the formula: user function 2 is still in force.
  EXPECT_EQ(s.Text(1, 17, 28), " y = ((AB)^x)*exp(-AB)/(x!) ");
  SetFunction(s.p, "U02");
  s.p.Model.SelectionLength = 1;
  s.p.Model.ParameterTable[1] = 2;
  s.p.Model.ParameterTable[2] = 1;
  EXPECT_DOUBLE_EQ(EvaluateFunction(s.p, 2), 4 / (e * e) / 2);
  // Appending writes the operator and the code into cells 2 and 3: "+2" reads as 2.
  s.Loop("C{Enter}+");
  EXPECT_EQ(s.p.Model.FunctionSelection.substr(0, 4), "U+2 ");
  EXPECT_EQ(s.p.Model.SelectionLength, 3);
  EXPECT_EQ(s.p.Model.FormulaText, "((AB)^x)*exp(-AB)/(x!)");
  // Only a new first term ends the user form.
  s.Loop("D{Enter}D{Enter}");
  EXPECT_EQ(s.p.Model.FormulaText, "((AB)^x)*exp(-AB)/(x!)");
  s.Loop("G{Enter}");
  EXPECT_EQ(s.p.Model.FunctionSelection, std::string("6").append(14, ' '));
  EXPECT_EQ(s.p.Model.FormulaText, "A*exp(-0.5*((x-B)/C)^2) .");
}

// --- The configuration file keeps the function ---

TEST(FunctionConfiguration, RoundTripKeepsSelectionAndParametersExactly) {
  // Every value a user can type (nine characters at most) or the file can hold (eleven
  // significant digits) comes back as the same number.
  const std::array<double, 20> values = {2.5,     -0.0025, 1e-20,  0.001,   123456.789, -7,       0,
                                         1e34,    -1e34,   0.1,    1.0 / 8, 3.1415926536, 99999999, -1.23456789e-7,
                                         6.02e23, 42,      -0.5,   1e-300,  12345678901.0, 7.77};
  for (const char* selection : {"2+3*4-5/6", "U02", "", "6", "U+2"}) {
    Session s;
    s.Configure();
    SetFunction(s.p, selection);
    for (int k = 1; k <= 20; ++k) s.p.Model.ParameterTable[k] = values[static_cast<size_t>(k - 1)];
    const std::string text = FormatConfiguration(s.p);
    Session back;  // its own folder from here on
    WriteFile("back.cfg", text);
    TextReader in;
    ASSERT_TRUE(in.Open("back.cfg"));
    ParseConfiguration(in, back.p);
    EXPECT_EQ(back.p.Model.FunctionSelection, s.p.Model.FunctionSelection) << selection;
    EXPECT_EQ(back.p.Model.SelectionLength, s.p.Model.SelectionLength) << selection;
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(back.p.Model.ParameterTable[k], s.p.Model.ParameterTable[k]) << k;
    EXPECT_EQ(EvaluateFunction(back.p, 3.5), EvaluateFunction(s.p, 3.5)) << selection;
  }
}

}  // namespace
