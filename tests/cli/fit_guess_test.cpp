// veldmark fit --guess: each file's fit starts from the peak search over its points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "batch_runner.h"

namespace {

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

void CopyDemo(const char* name) { WriteFile(name, ReadFile(std::string(VELDMARK_DEMO) + "/data/" + name)); }

// scipy's least_squares (method lm, Pearson weights) on a Gaussian or two plus a (x - b),
// started near the truth: GAUSS.VLM A 991.9732 B 200.12685 C 14.99658 D 0.0042826
// E -11832.3, X^2 0.913387 over 196; TWOPEAK.VLM B 140.10786 E 229.78147, X^2 0.862360 over 113.
TEST(BatchFitGuess, EachFileFromItsOwnPeaksWhateverTheWorkspacesFunction) {
  ScratchDir dir;
  CopyDemo("GAUSS.VLM");
  CopyDemo("TWOPEAK.VLM");
  const BatchRun r = RunBatch("fit --guess GAUSS.VLM TWOPEAK.VLM");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  std::string header = "file\tpoints\tfunction\tx2_before\tx2_after";
  for (char c = 'A'; c <= 'N'; ++c) header += std::string("\t") + c + "\t" + c + "_error";
  EXPECT_EQ(lines[0], header);

  const auto g = Fields(lines[1]);
  ASSERT_EQ(g.size(), 33u);
  EXPECT_EQ(g[1], "201");
  EXPECT_EQ(g[2], "6+3");
  EXPECT_NEAR(Number(g[4]), 0.913387, 1e-5);
  const double gauss[] = {991.9732, 200.12685, 14.99658};
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(Number(g[5 + 2 * k]), gauss[k], 1e-3 * (k == 0 ? 10 : 1)) << k;
  EXPECT_NEAR(Number(g[11]) * (200 - Number(g[13])), 0.0042826 * (200 + 11832.3), 0.01);
  for (size_t j = 15; j < 33; ++j) EXPECT_EQ(g[j], "") << j;  // F..N: not in use

  const auto t = Fields(lines[2]);
  EXPECT_EQ(t[2], "6+6+3");
  EXPECT_NEAR(Number(t[4]), 0.862360, 1e-5);
  EXPECT_NEAR(Number(t[7]), 140.10786, 1e-3);
  EXPECT_NEAR(Number(t[13]), 229.78147, 1e-3);
  EXPECT_EQ(t[21], "");  // H is the line's zero, I the first unused
  EXPECT_NE(t[19], "");
}

TEST(BatchFitGuess, AFileWithoutAStartFailsAndTheFlagTakesNoOtherStart) {
  ScratchDir dir;
  CopyDemo("GAUSS.VLM");
  std::string line = "MOLVIRA\r\n";
  for (int x = 0; x < 100; ++x) line += std::to_string(x) + " " + std::to_string(20 + x) + "\r\n";
  WriteFile("line.vlm", line);
  const BatchRun r = RunBatch("fit --guess line.vlm GAUSS.VLM");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "veldmark: line.vlm: no start for --guess: no peak reaches the threshold\n");
  EXPECT_EQ(Lines(r.out).size(), 2u);
  // Only the points in the range are searched and fitted.
  const BatchRun ranged = RunBatch("fit --guess --range 140 260 GAUSS.VLM");
  ASSERT_EQ(ranged.code, 0) << ranged.err;
  EXPECT_EQ(Fields(Lines(ranged.out).at(1))[1], "121");
  for (const char* other : {"--fix A", "--function 6+2", "--params 1,2,3"}) {
    const BatchRun bad = RunBatch(std::string("fit --guess ") + other + " GAUSS.VLM");
    EXPECT_EQ(bad.code, 2) << other;
    EXPECT_EQ(bad.out, "") << other;
  }
}

}  // namespace
