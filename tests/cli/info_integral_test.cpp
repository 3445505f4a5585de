// The batch commands info and integral: their rows, the failures of single files, and the
// figures of the viewer's measurements.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "batch_runner.h"
#include "common/numbers.h"
#include "figures/integral.h"
#include "files/load_save.h"
#include "kit/kit.h"

namespace {

// In a.vlm the total is 5 - 2 + 0 + 7 = 10, and the negative count is the minimum. A file with a
// header and no points is no failure: its total is 0 and its channels and extremes stay empty. In
// flat.vlm channel 4 is missing and is not counted as a point.
TEST(BatchInfo, OneRowOfFiguresPerFile) {
  ScratchDir dir;
  WriteFile("a.vlm", "MOLVIRA\r\n10 5\r\n11 -2\r\n12 0\r\n13 7\r\n");
  WriteFile("empty.vlm", "MOLVIRA\r\n");
  WriteFile("flat.vlm", "MOLVIRA\n3 4\n5 4\n");  // equal extremes: the first is reported
  const BatchRun r = RunBatch("info a.vlm empty.vlm flat.vlm");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "file\tpoints\tfirst_channel\tlast_channel\ttotal\tmax\tmax_channel\tmin\tmin_channel\t"
            "format\tlive_s\treal_s\tcalibration\n"
            "a.vlm\t4\t10\t13\t10\t7\t13\t-2\t11\tveldmark\t\t\t\n"
            "empty.vlm\t0\t\t\t0\t\t\t\t\tveldmark\t\t\t\n"
            "flat.vlm\t2\t3\t5\t8\t4\t3\t4\t3\tveldmark\t\t\t\n");
}

// Good and bad files are mixed to show that rows and messages each keep the order of the command
// line, and that one failure is enough for exit code 1.
TEST(BatchInfo, ABadFileIsNamedOnStderrAndTheOthersGoOn) {
  ScratchDir dir;
  WriteFile("good.vlm", "MOLVIRA\r\n1 2\r\n");
  // Without its header a file of numbers is still read, as a text of channels and counts.
  WriteFile("head.vlm", "molvira\r\n1 2\r\n");
  // The lower-case word is not taken as the header, and with no line of numbers the reading as
  // headed text fails too.
  WriteFile("words.txt", "molvira\r\nno numbers here\r\n");
  WriteFile("num.vlm", "MOLVIRA\r\n1 2\r\n3 x\r\n");
  std::filesystem::create_directory("folder");
  const BatchRun r = RunBatch("info missing.vlm head.vlm words.txt good.vlm num.vlm folder");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(Lines(r.out).size(), 3u);
  EXPECT_EQ(Lines(r.out).at(1), "head.vlm\t1\t1\t1\t2\t2\t1\t2\t1\theaded text\t\t\t");
  EXPECT_EQ(Lines(r.out).at(2), "good.vlm\t1\t1\t1\t2\t2\t1\t2\t1\tveldmark\t\t\t");
  EXPECT_EQ(r.err,
            "veldmark: missing.vlm: no such file\n"
            "veldmark: words.txt: no spectrum of a known kind: headed text: no lines of numbers\n"
            "veldmark: num.vlm: bad number in line 3\n"
            "veldmark: folder: is a folder\n");
}

// An empty cell reads as 0 here, so emptiness has to be tested on the text.
double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The large count at channel 9 and the one at channel 20 lie just outside the range's points;
// either of them would change the total of 600 and move the centre from 11.
TEST(BatchIntegral, TheFiguresOfKeyIWithGaussOn) {
  ScratchDir dir;
  WriteFile("peak.vlm", "MOLVIRA\r\n9 1000\r\n10 100\r\n11 400\r\n12 100\r\n20 50\r\n");
  const BatchRun r = RunBatch("integral --range 10 12 peak.vlm");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "file\tfirst\tlast\ttotal\tmean_value\tmean_value_error\tmean_channel\tchannel_spread\tmean_channel_error");
  const auto f = Fields(lines[1]);
  ASSERT_EQ(f.size(), 9u);
  EXPECT_EQ(f[0], "peak.vlm");
  EXPECT_EQ(f[1], "10");
  EXPECT_EQ(f[2], "12");
  // By hand: S = 600 over 3 points; E = sqrt(600) / 3; Xm = 6600 / 600; D = sqrt(Q / 599),
  // Q = 100 + 0 + 100 = 200.
  EXPECT_DOUBLE_EQ(Number(f[3]), 600);
  EXPECT_DOUBLE_EQ(Number(f[4]), 200);
  EXPECT_DOUBLE_EQ(Number(f[5]), std::sqrt(600.0) / 3);
  EXPECT_DOUBLE_EQ(Number(f[6]), 11);
  EXPECT_DOUBLE_EQ(Number(f[7]), std::sqrt(200.0 / 599));
  EXPECT_DOUBLE_EQ(Number(f[8]), std::sqrt(200.0 / 599) / std::sqrt(600.0));  // the error of the centre
  // What the viewer writes of them: "Medium value = 200.00 +- 8.16", "Medium channel = 11.00 +- 0.58".
  EXPECT_EQ(FormatFixed(Number(f[5]), 2), "8.16");
  // The viewer's figure after +- is the spread of the channels, field 7, not the much smaller
  // error of the centre in field 8, which is about 0.024.
  EXPECT_EQ(FormatFixed(Number(f[7]), 2), "0.58");
}

// The ranges cover part of a spectrum, the widest 16-bit channel range, a single channel, and
// channels 400 to 500, with the viewer's own functions giving the expected values.
TEST(BatchIntegral, TheSameFiguresAsTheViewerForTheDemoSpectra) {
  ScratchDir dir;
  const std::string demo = std::string(VELDMARK_DEMO) + "/data/";
  const struct {
    const char* file;
    int first, last;
  } cases[] = {{"GAUSS.VLM", 150, 250}, {"TWOPEAK.VLM", -32768, 32767}, {"LINEAR.VLM", 3, 3}, {"GAUSS.VLM", 400, 500}};
  for (const auto& c : cases) {
    const std::string path = demo + c.file;
    const BatchRun r = RunBatch("integral --range " + std::to_string(c.first) + " " + std::to_string(c.last) + " " +
                                path);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = Fields(Lines(r.out).at(1));
    SpectrumData s;
    ASSERT_EQ(ReadSpectrumFile(path, s).status, SpectrumReadStatus::Ok);
    // Channels become indices of points here; IntegralOver and XData below take these indices, not
    // channel numbers.
    const PointRange range = ChannelRangePoints(s, c.first, c.last);
    const IntegralFigures v = IntegralOver(s, range.first, range.last, true);
    // The shortest form of a real reads back as the very same value.
    EXPECT_EQ(Number(f[3]), v.total) << c.file;
    EXPECT_EQ(Number(f[4]), v.meanValue) << c.file;
    EXPECT_EQ(Number(f[5]), v.meanValueError) << c.file;
    EXPECT_EQ(Number(f[6]), v.meanChannel) << c.file;
    // The viewer's meanChannelError is the column channel_spread. The column mean_channel_error is
    // that value divided by the root of the total, as in 0.58 / sqrt(600) above.
    EXPECT_EQ(Number(f[7]), v.meanChannelError) << c.file;
    // A total of zero would make the divisor zero, so the last column is left unchecked then; the
    // absolute value allows for a negative total.
    if (v.total != 0) {
      EXPECT_DOUBLE_EQ(Number(f[8]), v.meanChannelError / std::sqrt(std::abs(v.total))) << c.file;
    }
    // A first index beyond the last means that no point lies in the range. XData must not be
    // indexed in that case, and both channel cells are empty.
    if (range.first > range.last) {
      EXPECT_EQ(f[1] + f[2], "") << "no point, no channels";
    } else {
      EXPECT_EQ(f[1], std::to_string(s.XData[static_cast<size_t>(range.first)]));
      EXPECT_EQ(f[2], std::to_string(s.XData[static_cast<size_t>(range.last)]));
    }
  }
}

}  // namespace
