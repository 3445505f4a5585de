#include "model/function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "model/formula.h"
#include "model/selection.h"

namespace {

// Puts a selection and parameters A, B, ... in place, with the length a configuration
// reader would find; every other parameter is 0.
void SetFunction(ModelState& m, std::string_view selection, std::initializer_list<double> parameters = {}) {
  m.FunctionSelection = std::string(selection);
  m.FunctionSelection.resize(SelectionSize, ' ');
  m.SelectionLength = static_cast<int16_t>(selection.size());
  m.ParameterTable.fill(0.0);
  int k = 1;
  for (double v : parameters) m.ParameterTable[k++] = v;
}

double ValueOf(std::string_view selection, std::initializer_list<double> parameters, double x,
               int* parameterCount = nullptr) {
  ModelState m;
  SetFunction(m, selection, parameters);
  const double v = EvaluateModel(m, x);
  if (parameterCount) *parameterCount = m.ParameterCount;
  return v;
}

const double e = std::numbers::e;

TEST(CompositeFunction, TermsOperatorsAndGuards) {
  struct Case {
    const char* selection;
    std::initializer_list<double> parameters;
    double x, expected;
    int parameterCount;
  } cases[] = {
      {"", {7}, 3, 0, 0},                                   // no term: 0
      {"2", {5}, -123.5, 5, 1},
      {"3", {2, 1}, 4.5, 7, 2},                              // 2 * (4.5 - 1)
      {"4", {2, 1}, 2.5, 4.5, 2},                            // 2 * 1.5^2
      {"5", {3, 1, 2}, 5, 3 * e * e, 3},                     // 3 * exp((5 - 1) / 2)
      {"5", {2, 0, 1}, -80, 0, 3},                           // |exponent| 80: beyond the guard
      {"5", {2, 0, 1}, 79.5, 2 * std::exp(79.5), 3},
      {"6", {4, 10, 2}, 14, 4 / (e * e), 3},                // exponent -0.5 * 2^2
      {"6", {3, 0, 1}, 12, 3 * std::exp(-72.0), 3},
      {"6", {3, 0, 1}, 13, 0, 3},                            // exponent -84.5
      {"7", {2, 0.5, 1}, 3, 2 * std::sin(2.5), 3},
      {"3+4", {2, 1, 3, 0}, 2, 14, 4},                       // 2 * 1 + 3 * 2^2
      {"2/2*2", {2, 4, 2}, 0, 0.25, 3},                      // A / (B * C)
      {"2*2/2", {2, 4, 2}, 0, 4, 3},                         // (A * B) / C
      {"2/2/2", {8, 4, 2}, 0, 1, 3},                         // (A / B) / C
      {"2-2-2", {10, 3, 2}, 0, 5, 3},
      {"2-2*2", {10, 3, 2}, 0, 4, 3},
      {"2-2+2", {1, 2, 3}, 0, 2, 3},                         // left to right, not 1 - (2 + 3)
      {"2+2*2-2/2", {1, 2, 3, 8, 4}, 0, 5, 5},               // 1 + 6 - 2
      // 2+3*4-5/6 at x = 2: A + B(x-C) * D(x-E)^2 - F exp((x-G)/H) / I exp(-(x-J)^2/2K^2)
      {"2+3*4-5/6", {1, 2, 1, 3, 0, 4, 2, 1, 8, 2, 1}, 2, 1 + 2 * 12 - 4.0 / 8, 11},
      {"2/2", {3, 0}, 0, 1e34, 2},                           // quotient by zero
      {"2/2", {-3, 0}, 0, 1e34, 2},                          // whatever the sign
      {"2/2*2", {2, 4, 0}, 0, 1e34, 3},                      // the product is the divisor
      {"2*2/2-2", {3, 5, 0, 1}, 0, 1e34 - 1, 4},
      {"6+2", {5, 0, 1, 7}, 1000, 7, 4},                     // far from the peak: the constant
      {"2-2", {1, 2}, 0, -1, 2},
  };
  for (const Case& c : cases) {
    int count = -1;
    const double v = ValueOf(c.selection, c.parameters, c.x, &count);
    EXPECT_NEAR(v, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected))) << c.selection << " x=" << c.x;
    EXPECT_EQ(count, c.parameterCount) << c.selection;
  }
}

TEST(CompositeFunction, ZeroWidthsAreReplacedWhereTheyAreStored) {
  ModelState m;
  SetFunction(m, "2+5+6", {1, 4, 2, 0, 3, 2, 0});
  const auto& t = m.ParameterTable;
  // At x = B of both terms the exponents are 0 whatever the width: 1 + 4 + 3.
  EXPECT_DOUBLE_EQ(EvaluateModel(m, 2), 8);
  EXPECT_EQ(t[4], 1e-20);   // the exponential's width D
  EXPECT_EQ(t[7], 0.001);   // the Gaussian's width G
  EXPECT_EQ(t[3], 2);       // the others stay
  // The Gaussian of width 0.001 one channel away from its centre: exponent -5E5, so 0.
  EXPECT_DOUBLE_EQ(EvaluateModel(m, 3), 1 + 0 + 0);
}

TEST(CompositeFunction, UnusedCellsBecomeBlanks) {
  ModelState m;
  SetFunction(m, "2+3*4");
  m.FunctionSelection = "2+3*4-5/6+7*2+2";
  m.SelectionLength = 5;
  EvaluateModel(m, 0);
  EXPECT_EQ(m.FunctionSelection, "2+3*4" + std::string(10, ' '));
}

TEST(CompositeFunction, OperatorsThatAreNoneOfTheFourSubtract) {
  // Only a Default Op. setting of another character puts one there.
  EXPECT_DOUBLE_EQ(ValueOf("2x2", {5, 3}, 0), 2);
  EXPECT_DOUBLE_EQ(ValueOf("2*2x2/2", {2, 3, 8, 4}, 0), 6 - 2);
}

TEST(CompositeFunction, HandEditedSelectionsStayInsideTheirCellsAndParameters) {
  int count = 0;
  // An unknown code is a term of 0 that takes no parameter: the Linear term is on A, B.
  EXPECT_DOUBLE_EQ(ValueOf("9+3", {2, 1}, 4, &count), 6);
  EXPECT_EQ(count, 2);
  EXPECT_DOUBLE_EQ(ValueOf("2*", {5}, 0, &count), 5);  // a dangling operator has no term
  // Eight Gaussians need 24 parameters: six fit in the 20, the 7th and 8th count as 0 and
  // take none, so a constant after them would be parameter S.
  EXPECT_DOUBLE_EQ(ValueOf("6+6+6+6+6+6+6+6", {1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 9, 9}, 0, &count),
                   6);
  EXPECT_EQ(count, 18);
  EXPECT_DOUBLE_EQ(ValueOf("6+6+6+6+6+6+2+2", {1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 9, 10}, 0, &count),
                   6 + 9 + 10);
  EXPECT_EQ(count, 20);
}

// The reduction as the rules state it, on lists: term values, then every product (leftmost
// first), every quotient, then the sums from left to right.
double Reference(const std::string& selection, std::array<double, 21> t, double x) {
  std::vector<double> terms;
  std::vector<char> ops;
  int k = 1;
  for (size_t pos = 0; pos < selection.size(); pos += 2) {
    const double a = t[k], b = t[k + 1];
    double& c = t[k + 2];
    switch (selection[pos]) {
      case '2': terms.push_back(a); k += 1; break;
      case '3': terms.push_back(a * (x - b)); k += 2; break;
      case '4': terms.push_back(a * ((x - b) * (x - b))); k += 2; break;
      case '5': {
        if (c == 0) c = 1e-20;
        const double u = (x - b) / c;
        terms.push_back(std::fabs(u) < 80 ? a * std::exp(u) : 0);
        k += 3;
        break;
      }
      case '6': {
        if (c == 0) c = 0.001;
        const double u = -0.5 * (((x - b) / c) * ((x - b) / c));
        terms.push_back(std::fabs(u) < 80 ? a * std::exp(u) : 0);
        k += 3;
        break;
      }
      default: terms.push_back(a * std::sin(b * x + c)); k += 3; break;
    }
    if (pos + 1 < selection.size()) ops.push_back(selection[pos + 1]);
  }
  for (char want : {'*', '/'}) {
    for (size_t j = 0; j < ops.size();) {
      if (ops[j] != want) {
        ++j;
        continue;
      }
      terms[j] = want == '*' ? terms[j] * terms[j + 1] : (terms[j + 1] != 0 ? terms[j] / terms[j + 1] : 1e34);
      terms.erase(terms.begin() + static_cast<long>(j) + 1);
      ops.erase(ops.begin() + static_cast<long>(j));
    }
  }
  double r = terms[0];
  for (size_t j = 0; j < ops.size(); ++j) r = ops[j] == '+' ? r + terms[j + 1] : r - terms[j + 1];
  return r;
}

TEST(CompositeFunction, AgreesWithTheListReductionOnRandomSelections) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> terms(1, 5), code(2, 7), op(0, 3), small(-3, 3);
  ModelState m;
  for (int trial = 0; trial < 3000; ++trial) {
    std::string selection(1, static_cast<char>('0' + code(rng)));
    for (int n = terms(rng); n > 1; --n) {
      selection += "+-*/"[op(rng)];
      selection += static_cast<char>('0' + code(rng));
    }
    std::array<double, 21> t{};
    for (int k = 1; k <= 20; ++k) t[k] = small(rng) * 0.75;  // zeros included: quotients by 0
    const double x = small(rng) * 1.5;
    SetFunction(m, selection);
    m.ParameterTable = t;
    const double expected = Reference(selection, t, x);
    const double got = EvaluateModel(m, x);
    if (std::isnan(expected))
      EXPECT_TRUE(std::isnan(got)) << selection;
    else
      EXPECT_EQ(got, expected) << selection << " x=" << x;
  }
}

TEST(UserFunctions, ValuesAtChosenPoints) {
  const double pi = std::numbers::pi;
  struct Case {
    const char* selection;
    std::initializer_list<double> parameters;
    double x, expected;
  } cases[] = {
      {"U01", {2, 3}, 5, 1 / (2 * pi) * (1 / 2.0)},       // ((5 - 3) / 2)^2 = 1
      {"U01", {0.5, 1}, 1, 1 / (0.5 * pi)},
      {"U01", {0, 3}, 5, 1e34},                            // A = 0
      {"U04", {2}, 3, 8 / (e * e) / 6},
      {"U04", {2}, 0, 1 / (e * e)},
      {"U04", {2}, 2.6, 8 / (e * e) / 6},                  // x rounded: 3
      {"U04", {2}, 2.5, 8 / (e * e) / 6},                  // halves away from zero
      {"U04", {2}, -4, 1 / (e * e)},                       // m <= 0: power and factorial 1
      {"U03", {2, 0.5}, 4, 4 / (e * e) / 2},               // (0.5 * 4)^2 e^-2 / 2!
      {"U03", {2.5, 0.5}, 4, 8 / (e * e) / 6},             // A rounded: 3
      {"U02", {8, 10}, 3, 0},                              // A * B = 80: beyond the guard
      {"U02", {-8, 10}, 3, 0},
      {"U02", {1, 2}, 29, std::pow(2.0, 29) / (e * e) / std::tgamma(30.0)},
      {"U02", {1, 2}, 30, std::pow(2.0, 30) / (e * e) / 3e32},  // factorials from 30 on
      {"U02", {1, 1}, 35, 1 / e / 3e32},
      // The power stops at the first product of 1E34 or more: 79^18 = 1.4E34.
      {"U04", {79}, 20, std::pow(79.0, 18) * std::exp(-79.0) / std::tgamma(21.0)},
      {"U04", {79}, 17, std::pow(79.0, 17) * std::exp(-79.0) / std::tgamma(18.0)},
      // A negative product never stops it: -50^21 goes on to 50^22.
      {"U04", {-50}, 25, std::pow(50.0, 22) * std::exp(50.0) / std::tgamma(26.0)},
      {"U04", {50}, 25, std::pow(50.0, 21) * std::exp(-50.0) / std::tgamma(26.0)},
  };
  for (const Case& c : cases) {
    const double v = ValueOf(c.selection, c.parameters, c.x);
    EXPECT_NEAR(v, c.expected, 1e-12 * std::fabs(c.expected)) << c.selection << " x=" << c.x;
  }
}

TEST(UserFunctions, HugeExponentsFinishAtOnce) {
  // A typed A of 1E15 is the exponent of function 3; bases of magnitude 1 keep the product
  // at +-1 for ever, and one a hair above 1 would reach the 1E34 ceiling after 8E13 steps.
  EXPECT_DOUBLE_EQ(ValueOf("U03", {1e15, 1}, 1), 1 / e / 3e32);
  EXPECT_DOUBLE_EQ(ValueOf("U03", {1e15 + 1, -1}, 1), -e / 3e32);  // odd exponent
  EXPECT_EQ(ValueOf("U03", {1e15, 0.5}, 1), 0);
  EXPECT_NEAR(ValueOf("U03", {1e15, 1 + 1e-12}, 1), 1e34 / e / 3e32, 1e-6 * 1e34 / e / 3e32);
  EXPECT_DOUBLE_EQ(ValueOf("U02", {1, 1}, 1e300), 1 / e / 3e32);
  EXPECT_DOUBLE_EQ(ValueOf("U04", {0.5}, std::nan("")), std::exp(-0.5));  // rounds to 0
}

TEST(UserFunctions, CountsTextsAndMaximum) {
  struct Case {
    const char* selection;
    int count;
    const char* text;
    bool inForce;
  } cases[] = {
      {"U01", 2, "(1/(Pi*A))*(1/(1 + ((x - B)/A))^2))", true},
      {"U02", 2, "((AB)^x)*exp(-AB)/(x!)", true},
      {"U03", 2, "((Bx)^A)*exp(-Bx)/(A!)", true},
      {"U04", 1, "(A^x)*exp(-A)/(x!)", true},
      {"U07", 1, "", false},
      {"U00", 1, "", false},
      {"U0-", 1, "", false},  // -5 typed: cells 0 and "-" do not read as a number
      {"U+2", 2, "((AB)^x)*exp(-AB)/(x!)", true},
      {"U2 ", 1, "", false},
  };
  for (const Case& c : cases) {
    ModelState m;
    SetFunction(m, c.selection, {3, 2});
    m.FunctionMaximum = 42;
    m.FormulaText = "old";
    const double v = EvaluateModel(m, 2);
    EXPECT_EQ(m.ParameterCount, c.count) << c.selection;
    EXPECT_EQ(m.FormulaText, c.text) << c.selection;
    EXPECT_EQ(m.FunctionMaximum, c.inForce ? 1.0 : 42.0) << c.selection;
    if (!c.inForce) {
      EXPECT_EQ(v, 0) << c.selection;
    }
  }
}

// --- The evaluation of a model that stays as it is ---

bool SameModel(const ModelState& a, const ModelState& b) {
  return a.FunctionSelection == b.FunctionSelection && a.SelectionLength == b.SelectionLength &&
         std::memcmp(a.ParameterTable.data(), b.ParameterTable.data(), sizeof a.ParameterTable) == 0 &&
         a.FormulaText == b.FormulaText && a.ParameterCount == b.ParameterCount &&
         std::memcmp(&a.FunctionMaximum, &b.FunctionMaximum, sizeof(double)) == 0;
}

bool SameValue(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Untidy cells, stale readings, zero widths, user forms: Evaluate, ParameterCount and
// FormulaText of a const model give what the evaluation and the formula build leave in it,
// bit for bit, and change nothing, not even the reading kept in the model.
TEST(ConstModel, AgreesWithTheEvaluationAndChangesNothing) {
  std::mt19937 rng(11);
  const std::string codes = "5675672342U0 9", ops = "+-*/+-*/x ";
  std::uniform_int_distribution<size_t> code(0, codes.size() - 1), op(0, ops.size() - 1);
  std::uniform_int_distribution<int> length(-3, 20), size(0, 20), coin(0, 3), die(0, 7), digit(0, 9);
  std::uniform_real_distribution<double> value(-100, 100);
  ModelState m;
  for (int trial = 0; trial < 5000; ++trial) {
    std::string cells(static_cast<size_t>(die(rng) == 0 ? size(rng) : SelectionSize), ' ');
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = i % 2 == 0 ? codes[code(rng)] : ops[op(rng)];
    if (!cells.empty() && cells[0] == 'U' && cells.size() >= 3) cells[2] = static_cast<char>('0' + digit(rng));
    // Now and then the cells change under a reading that is kept (a stale one).
    if (coin(rng) != 0) {
      m.FunctionSelection = cells;
      m.SelectionLength = static_cast<int16_t>(coin(rng) == 0 ? SelectionSize : length(rng));
    }
    for (int k = 1; k <= 20; ++k) m.ParameterTable[k] = coin(rng) == 0 ? 0.0 : value(rng);
    const double x = value(rng);
    if (coin(rng) == 0) EvaluateModel(m, value(rng));  // a current reading
    const ModelState before = m;
    const double pure = Evaluate(m, x);
    const double fromValue = FunctionOf(m)(x);
    const int count = ParameterCount(m);
    const std::string text = FormulaText(m);
    EXPECT_TRUE(SameModel(m, before)) << cells;
    EXPECT_EQ(ParseIsCurrent(m), ParseIsCurrent(before)) << cells;

    ModelState evaluated = m;
    const double wanted = EvaluateModel(evaluated, x);
    EXPECT_TRUE(SameValue(pure, wanted)) << cells << " x=" << x;
    EXPECT_TRUE(SameValue(fromValue, wanted)) << cells << " x=" << x;
    EXPECT_EQ(count, evaluated.ParameterCount) << cells;
    ModelState built = m;
    BuildFormulaText(built);
    EXPECT_EQ(text, built.FormulaText) << cells;
    EXPECT_EQ(count, built.ParameterCount) << cells;
  }
}

TEST(ConstModel, TheFunctionAsAValueHoldsTheReplacedWidths) {
  ModelState m;
  SetFunction(m, "2+5+6", {1, 4, 2, 0, 3, 2, 0});
  const ModelFunction f = FunctionOf(m);
  EXPECT_EQ(f.parameters[4], 1e-20);
  EXPECT_EQ(f.parameters[7], 0.001);
  EXPECT_EQ(f.parameters[3], 2);
  EXPECT_EQ(m.ParameterTable[4], 0);  // the model keeps its zeros
  EXPECT_EQ(m.ParameterTable[7], 0);
  EXPECT_DOUBLE_EQ(f(2), 8);  // 1 + 4 + 3 at the centre of both terms
  SetFunction(m, "U04", {0, 0, 0});
  EXPECT_EQ(FunctionOf(m).parameters[3], 0);  // a user function has no widths
}

}  // namespace
