// The batch commands on analyser files and headed text: measured spectra from the becquerel
// project's test samples (tests/fixtures/analysers, with its licence and README), and
// hand-made files for the bad cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_runner.h"

namespace {

void CopyFixture(const std::string& name) {
  std::filesystem::copy_file(std::string(VELDMARK_FIXTURES) + "/analysers/" + name, name);
}

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The counts of a CHN file, read here on their own: int16 channel count at 30, int32
// counts from 32.
std::vector<int32_t> ChnCounts(const std::string& bytes) {
  auto u8 = [&bytes](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])); };
  const size_t n = u8(30) | u8(31) << 8;
  std::vector<int32_t> counts(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t at = 32 + 4 * i;
    counts[i] = static_cast<int32_t>(u8(at) | u8(at + 1) << 8 | u8(at + 2) << 16 | u8(at + 3) << 24);
  }
  return counts;
}

// The figures of the fixtures' README: channels, total counts, live and real time.
TEST(DetectorBatch, InfoGivesTheFiguresOfEachMeasuredFile) {
  ScratchDir dir;
  const struct {
    const char* file;
    const char* format;
    int points;
    int64_t total;
    double live, real;  // real < 0: the file gives none
  } cases[] = {
      {"HalfMoonBay.cnf", "Canberra CNF", 4096, 683658, 841.42, 849.51},
      {"HalfMoonBay.CHN", "Ortec CHN", 4096, 683658, 841.42, 849.50},
      {"HalfMoonBay.n42", "N42 XML", 4096, 683658, 841.42, 849.51},
      {"Alcatraz14.CHN", "Ortec CHN", 8192, 132978, 900.00, 905.42},
      {"Alcatraz14.n42", "N42 XML", 8192, 132978, 900.00, 905.42},
      {"digibase.spe", "IAEA SPE", 1024, 892301, 296, 300},
      {"nai_detector.spe", "IAEA SPE", 1001, 398163, 3600, 3600},
  };
  std::string files;
  for (const auto& c : cases) {
    CopyFixture(c.file);
    files += std::string(" ") + c.file;
  }
  const BatchRun r = RunBatch("info" + files);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), std::size(cases) + 1);
  EXPECT_EQ(lines[0],
            "file\tpoints\tfirst_channel\tlast_channel\ttotal\tmax\tmax_channel\tmin\tmin_channel\tformat\tlive_s\t"
            "real_s\tcalibration");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const auto f = Fields(lines[i + 1]);
    ASSERT_EQ(f.size(), 13u) << c.file;
    EXPECT_EQ(f[0], c.file);
    EXPECT_EQ(f[1], std::to_string(c.points)) << c.file;
    EXPECT_EQ(f[4], std::to_string(c.total)) << c.file;
    EXPECT_EQ(f[9], c.format) << c.file;
    EXPECT_NEAR(Number(f[10]), c.live, 0.005) << c.file;
    EXPECT_NEAR(Number(f[11]), c.real, 0.005) << c.file;
  }
  // The CNF's calibration, -0.2097135 + 0.7189929 ch; digibase's is all zeros: none.
  EXPECT_EQ(Fields(lines[1])[12], "-0.2097135 0.7189929 0");
  EXPECT_EQ(Fields(lines[6])[12], "");
}

TEST(DetectorBatch, ConvertAWindowOfTheCnfGivesTheChnChannels) {
  ScratchDir dir;
  CopyFixture("HalfMoonBay.cnf");
  CopyFixture("HalfMoonBay.CHN");
  const BatchRun r = RunBatch("convert --channels 0 419 HalfMoonBay.cnf");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "file\toutput\tformat\tpoints\nHalfMoonBay.cnf\tHalfMoonBay.VLM\tCanberra CNF\t420\n");
  const std::vector<int32_t> chn = ChnCounts(ReadFile("HalfMoonBay.CHN"));
  std::string expected = "MOLVIRA\r\n";
  for (int ch = 0; ch < 420; ++ch) expected += std::to_string(ch) + " " + std::to_string(chn[ch]) + "\r\n";
  EXPECT_EQ(ReadFile("HalfMoonBay.VLM"), expected);
}

TEST(DetectorBatch, FitTakesEveryChannelAndEnergyConvertsTheChannelFigures) {
#ifdef VELDMARK_SANITIZED
  // 4,096 channels take the fit some 0.1 s, ten times that under the sanitizers: its bound of
  // 1 s of solving would then end it, which says nothing of the reading tested here.
  GTEST_SKIP() << "the fit's time bound does not fit a sanitizer build";
#endif
  ScratchDir dir;
  CopyFixture("HalfMoonBay.n42");
  CopyFixture("HalfMoonBay.cnf");
  BatchRun r = RunBatch("fit --function 6+2 --params 3000,333,2,50 HalfMoonBay.n42");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Fields(Lines(r.out).at(1)).at(1), "4096");

  // The peak near channel 333; the same counts channel by channel in both files.
  const std::string peak = " --function 6+2 --params 3000,333,2,50 --range 300 370 ";
  r = RunBatch("fit" + peak + "HalfMoonBay.n42");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto n42 = Fields(Lines(r.out).at(1));
  r = RunBatch("fit --energy" + peak + "HalfMoonBay.cnf");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = Lines(r.out);
  EXPECT_EQ(lines.at(0), "file\tpoints\tx2_before\tx2_after\tA\tA_error\tB\tB_error\tC\tC_error\tD\tD_error\t"
                         "B_keV\tB_error_keV\tC_keV\tC_error_keV");
  const auto f = Fields(lines.at(1));
  ASSERT_EQ(f.size(), 16u);
  for (size_t i = 1; i < n42.size(); ++i) EXPECT_EQ(f[i], n42[i]) << i;
  const double b = Number(f[6]), slope = 0.7189929;
  EXPECT_NEAR(b, 332.6, 0.5);
  EXPECT_DOUBLE_EQ(Number(f[12]), -0.2097135 + slope * b);
  EXPECT_DOUBLE_EQ(Number(f[13]), slope * Number(f[7]));
  EXPECT_DOUBLE_EQ(Number(f[14]), slope * Number(f[8]));
  EXPECT_DOUBLE_EQ(Number(f[15]), slope * Number(f[9]));
}

TEST(DetectorBatch, IntegralEnergyColumnsAndTheirAbsence) {
  ScratchDir dir;
  // An SPE of channels 10..13 whose calibration is energy = 1 + 0.5 ch + 0.001 ch^2.
  WriteFile("a.spe", "$SPEC_ID:\r\nhand-made\r\n$DATA:\r\n10 13\r\n1\r\n0\r\n3\r\n0\r\n$MCA_CAL:\r\n3\r\n1 0.5 0.001\r\n");
  WriteFile("b.vlm", "MOLVIRA\r\n10 1\r\n12 3\r\n");
  const BatchRun r = RunBatch("integral --energy a.spe b.vlm");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = Lines(r.out);
  EXPECT_EQ(lines.at(0), "file\tfirst\tlast\ttotal\tmean_value\tmean_value_error\tmean_channel\tchannel_spread\t"
                         "mean_channel_error\tfirst_keV\tlast_keV\tmean_channel_keV\tchannel_spread_keV\t"
                         "mean_channel_error_keV");
  const auto a = Fields(lines.at(1)), b = Fields(lines.at(2));
  // By hand: counts 1 and 3 at channels 10 and 12; Xm = 46 / 4 = 11.5; D = sqrt((2.25 + 3 * 0.25) / 3) = 1;
  // the error of Xm is D / sqrt(4) = 0.5.
  EXPECT_EQ(a[1] + " " + a[2] + " " + a[3], "10 13 4");
  EXPECT_DOUBLE_EQ(Number(a[6]), 11.5);
  EXPECT_DOUBLE_EQ(Number(a[7]), 1.0);
  EXPECT_DOUBLE_EQ(Number(a[8]), 0.5);
  EXPECT_DOUBLE_EQ(Number(a[9]), 1 + 5 + 0.1);
  EXPECT_DOUBLE_EQ(Number(a[10]), 1 + 6.5 + 0.169);
  EXPECT_DOUBLE_EQ(Number(a[11]), 1 + 0.5 * 11.5 + 0.001 * 11.5 * 11.5);
  EXPECT_DOUBLE_EQ(Number(a[12]), 0.5 + 0.002 * 11.5);
  EXPECT_DOUBLE_EQ(Number(a[13]), 0.5 * (0.5 + 0.002 * 11.5));
  // The own format has no calibration: the same figures, empty keV cells.
  for (size_t i = 6; i <= 8; ++i) EXPECT_EQ(b[i], a[i]) << i;
  EXPECT_EQ(b[9] + b[10] + b[11] + b[12] + b[13], "");
}

TEST(DetectorBatch, HeadedTextAndSpectraOfMoreThan420Points) {
  ScratchDir dir;
  WriteFile("h.csv", "# exported\r\nChannel;Count\r\n0;1.5\r\n1;2\r\n2;0.25\r\n");
  std::string text = "MOLVIRA\r\n";
  for (int i = 1; i <= 1000; ++i) text += std::to_string(i) + " 1\r\n";
  WriteFile("long.vlm", text);
  BatchRun r = RunBatch("info h.csv long.vlm");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Lines(r.out).at(1), "h.csv\t3\t0\t2\t3.75\t2\t1\t0.25\t2\theaded text\t\t\t");
  EXPECT_EQ(Lines(r.out).at(2), "long.vlm\t1000\t1\t1000\t1000\t1\t1\t1\t1\tveldmark\t\t\t");

  // convert reads it too (the menu does not), its reals rounded half away from zero.
  r = RunBatch("convert h.csv");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Lines(r.out).at(1), "h.csv\th.VLM\theaded text\t3");
  EXPECT_EQ(ReadFile("h.VLM"), "MOLVIRA\r\n0 2\r\n1 2\r\n2 0\r\n");
}

TEST(DetectorBatch, ABadFileIsOneLineExitOneAndNothingWritten) {
  ScratchDir dir;
  std::string cut(32 + 4 * 1200, '\0');  // 4096 channels declared, 1200 present
  cut[0] = cut[1] = '\xFF';
  cut[30] = 0x00;
  cut[31] = 0x10;
  WriteFile("cut.chn", cut);
  WriteFile("big.spe", "$SPEC_ID:\r\n\r\n$DATA:\r\n0 2\r\n5\r\n40000\r\n7\r\n");
  WriteFile("neg.spe", "$DATA:\r\n0 1\r\n5\r\n-3\r\n");
  for (const char* command : {"info", "convert"}) {
    const BatchRun r = RunBatch(std::string(command) + " cut.chn big.spe neg.spe");
    EXPECT_EQ(r.code, 1) << command;
    const std::string big = std::string(command) == "info" ? "" : "veldmark: big.spe: counts above 32767 at chn. 1: not converted\n";
    EXPECT_EQ(r.err, "veldmark: cut.chn: truncated Ortec CHN: 4096 channels declared, 1200 present\n" + big +
                         "veldmark: neg.spe: IAEA SPE: negative count at channel 1\n")
        << command;
  }
  EXPECT_FALSE(FileExists("cut.VLM"));
  EXPECT_FALSE(FileExists("big.VLM"));
  EXPECT_FALSE(FileExists("neg.VLM"));
}

}  // namespace
