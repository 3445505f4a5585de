// The batch fit: the columns, and the figures of the fit core on the same points and start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "batch_runner.h"
#include "files/load_save.h"
#include "fit/model_fit.h"

namespace {

// strtod gives 0 for an empty cell, so a test that must tell an empty cell from a printed zero
// compares the text of the field instead.
double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The start the commands below give: 6+2 with A..D = 900, 195, 12, 40.
ModelState GaussStart() {
  ModelState m;
  m.FunctionSelection = "6+2";
  // The selection is held at a fixed width, filled with spaces; SelectionLength then has to say
  // that only the first 3 characters count.
  m.FunctionSelection.resize(SelectionSize, ' ');
  m.SelectionLength = 3;
  // Parameters count from 1, so A is entry 1 and D is entry 4. The fixed flags and the fitted
  // results below use the same numbering.
  m.ParameterTable[1] = 900;
  m.ParameterTable[2] = 195;
  m.ParameterTable[3] = 12;
  m.ParameterTable[4] = 40;
  return m;
}

// Each file's row is checked against a direct call of FitModel with the same points, start,
// weights and fixed parameters, so a difference points at the command's reading of its options or
// at its output, not at the solver.
TEST(BatchFit, TheFiguresOfTheFitCoreForEachFile) {
  ScratchDir dir;
  const std::string gauss = std::string(VELDMARK_DEMO) + "/data/GAUSS.VLM";
  SpectrumData s;
  ASSERT_EQ(ReadSpectrumFile(gauss, s).status, SpectrumReadStatus::Ok);
  // Each set of flags stands beside the request it must amount to. The first has no flags and so
  // pins the default, Pearson weights with nothing fixed; the last gives the parameter's letter in
  // lower case.
  const struct {
    const char* flags;
    FitWeights weights;
    bool fixD;
  } cases[] = {
      {"", FitWeights::Pearson, false},
      {"--weights none", FitWeights::Unit, false},
      {"--weights poisson", FitWeights::Poisson, false},
      {"--fix d", FitWeights::Pearson, true},
  };
  for (const auto& c : cases) {
    const BatchRun r =
        RunBatch(std::string("fit --range 150 250 --function 6+2 --params 900,195,12,40 ") + c.flags + " " + gauss);
    ASSERT_EQ(r.code, 0) << c.flags << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "file\tpoints\tx2_before\tx2_after\tA\tA_error\tB\tB_error\tC\tC_error\tD\tD_error");
    const auto f = Fields(lines[1]);
    ASSERT_EQ(f.size(), 12u);

    // The core gets the same window as --range 150 250, both ends included.
    FitRequest q = RangeRequest(s, 150, 250);
    q.weights = c.weights;
    q.fixed[4] = c.fixD;
    const FitResult want = FitModel(GaussStart(), q);
    ASSERT_EQ(want.outcome, FitOutcome::Fitted);
    EXPECT_EQ(f[1], "101");  // channels 150..250, one point each
    EXPECT_DOUBLE_EQ(Number(f[2]), want.x2Before) << c.flags;
    EXPECT_DOUBLE_EQ(Number(f[3]), want.x2After) << c.flags;
    // After file, points and the two chi-squares, parameter k has its value in field 2 + 2k and
    // its error in the next: A in 4 and 5, D in 10 and 11.
    for (int k = 1; k <= 4; ++k) {
      const auto j = static_cast<size_t>(k);
      EXPECT_DOUBLE_EQ(Number(f[2 + 2 * j]), want.parameters[j]) << c.flags << k;
      if (c.fixD && k == 4) {
        // The fixed D comes back as its start value, compared as text because nothing may have
        // been added to it by the solver.
        EXPECT_EQ(f[2 + 2 * j], "40");
        EXPECT_EQ(f[3 + 2 * j], "") << "a fixed parameter has no error";
      } else {
        EXPECT_DOUBLE_EQ(Number(f[3 + 2 * j]), want.errors[j]) << c.flags << k;
      }
    }
  }
}

// Two points cannot fix two parameters, so two.vlm gets a message and no row. The run still ends
// with 1 although line.vlm was fitted.
TEST(BatchFit, AFileWithoutAFitIsNamedAndTheOthersGoOn) {
  ScratchDir dir;
  WriteFile("two.vlm", "MOLVIRA\r\n1 5\r\n2 6\r\n");
  WriteFile("line.vlm", "MOLVIRA\r\n1 3\r\n2 5\r\n3 7\r\n4 9\r\n");
  // y = A (x - B): 2 (x - (-0.5)) through the four points.
  const BatchRun r = RunBatch("fit --function 3 --params 1,0 --weights none two.vlm line.vlm");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "veldmark: two.vlm: too few points: 2 for 2 parameters\n");
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "file\tpoints\tx2_before\tx2_after\tA\tA_error\tB\tB_error");
  const auto f = Fields(lines[1]);
  EXPECT_EQ(f[0], "line.vlm");
  // The four points lie exactly on the line, 2 * (1 + 0.5) = 3 for the first, so nothing but
  // rounding is left in the chi-square.
  EXPECT_NEAR(Number(f[3]), 0, 1e-12);
  EXPECT_NEAR(Number(f[4]), 2, 1e-9);
  EXPECT_NEAR(Number(f[6]), -0.5, 1e-9);
}

// A folder of 1,000 spectra, each a rounded Gaussian of its own centre on a constant: every
// command goes through all of them, and the fit finds each centre.
TEST(BatchFolder, AThousandFilesThroughEveryCommand) {
  ScratchDir dir;
  std::string names;
  for (int i = 0; i < 1000; ++i) {
    // Centres run from 140 to 159.6; file 25, for example, has 140 + 5 + 0.4 = 145.4. With a width
    // of 9 every peak keeps more than four widths to either end of channels 100..199.
    const double centre = 140 + i % 20 + (i % 7) / 10.0;
    std::string text;
    for (int x = 100; x < 200; ++x)
      text.append(std::to_string(x))
          .append(1, ' ')
          .append(std::to_string(std::lround(800 * std::exp(-0.5 * std::pow((x - centre) / 9, 2)) + 30)))
          .append(1, '\n');
    const std::string name = std::string(1, 's').append(std::to_string(i));
    WriteFile(name + ".txt", text);
    // The later commands read the .VLM files that convert writes from these texts, so convert has
    // to run first.
    names += " " + name + ".VLM";
  }
  const BatchRun convert = RunBatch("convert s*.txt");
  ASSERT_EQ(convert.code, 0) << convert.err;
  // One header and a row for each of the 1,000 files.
  EXPECT_EQ(Lines(convert.out).size(), 1001u);
  const BatchRun info = RunBatch("info" + names);
  ASSERT_EQ(info.code, 0) << info.err;
  EXPECT_EQ(Lines(info.out).size(), 1001u);
  const BatchRun integral = RunBatch("integral --range 100 199" + names);
  ASSERT_EQ(integral.code, 0) << integral.err;
  EXPECT_EQ(Lines(integral.out).size(), 1001u);

  // One start serves all files: its centre of 150 is at most 10 channels from any true one.
  const BatchRun fit = RunBatch("fit --function 6+2 --params 700,150,12,20" + names);
  ASSERT_EQ(fit.code, 0) << fit.err;
  const auto lines = Lines(fit.out);
  ASSERT_EQ(lines.size(), 1001u);
  for (size_t row = 1; row < lines.size(); ++row) {
    const auto f = Fields(lines[row]);
    // The file's number is taken from its name, as stoi stops at the dot: "s25.VLM" gives 25. The
    // expected centre therefore does not depend on the order of the rows.
    const int i = std::stoi(f[0].substr(1));
    // The tolerances leave room for the counts having been rounded to whole numbers; field 6 is
    // the centre B and field 8 the width C.
    EXPECT_NEAR(Number(f[6]), 140 + i % 20 + (i % 7) / 10.0, 0.05) << lines[row];
    EXPECT_NEAR(Number(f[8]), 9, 0.1) << lines[row];
  }
}

}  // namespace
