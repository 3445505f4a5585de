// The batch plot through the real program: files that the standard tools read, the fit's
// parts on the page, one picture per file into a folder, and the inputs that give none.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "batch_runner.h"
#include "data/vlm_text.h"

namespace {

const std::string kGauss = std::string(VELDMARK_DEMO) + "/data/GAUSS.VLM";
const std::string kTwoPeak = std::string(VELDMARK_DEMO) + "/data/TWOPEAK.VLM";

// The output of a shell command (stderr dropped) and whether it succeeded.
struct Shell {
  bool ok = false;
  std::string out;
};
Shell RunShell(const std::string& command) {
  const int status = std::system((command + " >.shell-out 2>/dev/null").c_str());
  Shell r{WIFEXITED(status) && WEXITSTATUS(status) == 0, ReadFile(".shell-out")};
  std::remove(".shell-out");
  return r;
}

// A PNG's width and height from its header chunk (big-endian at bytes 16 and 20).
std::pair<uint32_t, uint32_t> PngSize(const std::string& png) {
  auto word = [&png](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png.at(at + i));
    return v;
  };
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  return {word(16), word(20)};
}

void WriteSpectrum(const std::string& path, std::initializer_list<std::pair<int, int>> points) {
  WriteFile(path, FormatSpectrumFile(MakeSpectrum(points)));
}

TEST(BatchPlot, EachKindIsAFileItsToolsRead) {
  ScratchDir dir;
  const BatchRun png = RunBatch("plot --size 640 400 --out g.png " + kGauss);
  ASSERT_EQ(png.code, 0) << png.err;
  EXPECT_EQ(png.out, "file\tout\tpoints\n" + kGauss + "\tg.png\t201\n");  // channels 100..300
  EXPECT_EQ(PngSize(ReadFile("g.png")), std::make_pair(640u, 400u));

  ASSERT_EQ(RunBatch("plot --out g.svg " + kGauss).code, 0);
  EXPECT_TRUE(RunShell("xmllint --noout g.svg").ok);

  ASSERT_EQ(RunBatch("plot --size 500 300 --out g.pdf " + kGauss).code, 0);
  const Shell info = RunShell("pdfinfo g.pdf");
  ASSERT_TRUE(info.ok);
  EXPECT_NE(info.out.find(" 500 x 300 pts"), std::string::npos) << info.out;
}

TEST(BatchPlot, TheFitGivesCurveResidualsAndTheRoundedParameters) {
  ScratchDir dir;
  const BatchRun r = RunBatch("plot --fit --function 6+2 --params 1000,200,15,50 --out g.pdf " + kGauss);
  ASSERT_EQ(r.code, 0) << r.err;
  const Shell text = RunShell("pdftotext g.pdf -");
  ASSERT_TRUE(text.ok);
  // scipy's least_squares on (f - y) / sqrt(f) over the 201 points: A 991.969 +- 6.763,
  // B 200.1324 +- 0.0885, C 14.9967 +- 0.0764, D 51.529 +- 0.683, chi-square 0.910; each
  // error to one digit (its leading digits 676, 885, 764, 683 lie above 354), the value to
  // the same place.
  for (const char* line : {"Channel", "Counts", "Residual", "χ² reduced = 0.910", "n − k = 197", "A = 992 ± 7",
                           "B = 200.13 ± 0.09", "C = 15.00 ± 0.08", "D = 51.5 ± 0.7"})
    EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;

  const BatchRun fixed = RunBatch("plot --fit --fix bc --out f.pdf " + kGauss);
  ASSERT_EQ(fixed.code, 0) << fixed.err;
  const std::string box = RunShell("pdftotext f.pdf -").out;
  EXPECT_NE(box.find("B = 200 (fixed)"), std::string::npos) << box;
  EXPECT_NE(box.find("n − k = 199"), std::string::npos) << box;
}

TEST(BatchPlot, SeveralFilesGoIntoAFolderOnePictureEach) {
  ScratchDir dir;
  std::filesystem::create_directory("pictures");
  const BatchRun r = RunBatch("plot --log --peaks --kind svg --out pictures " + kGauss + " " + kTwoPeak);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 3u);
  EXPECT_TRUE(RunShell("xmllint --noout pictures/GAUSS.svg pictures/TWOPEAK.svg").ok);

  const BatchRun notFolder = RunBatch("plot --out one.png " + kGauss + " " + kTwoPeak);
  EXPECT_EQ(notFolder.code, 2);
  EXPECT_NE(notFolder.err.find("--out must be a folder"), std::string::npos) << notFolder.err;
  EXPECT_FALSE(FileExists("one.png"));
}

TEST(BatchPlot, BadInputGivesAReasonAndNoFile) {
  ScratchDir dir;
  WriteSpectrum("EMPTY.VLM", {});
  WriteSpectrum("ONE.VLM", {{7, 12}});
  WriteSpectrum("ZEROS.VLM", {{1, 0}, {2, 0}, {3, 0}});
  const struct {
    const char* args;
    int code;
    const char* out;
    const char* err;  // part of stderr; empty: none
  } cases[] = {
      {"--out e.png EMPTY.VLM", 1, "e.png", "EMPTY.VLM: no points to plot"},
      {"--out o.png ONE.VLM", 0, "o.png", ""},
      {"--log --out z.png ZEROS.VLM", 0, "z.png", ""},
      {"--out missing/g.png ONE.VLM", 1, "missing/g.png", "cannot write missing/g.png"},
      {"--out g.txt ONE.VLM", 2, "g.txt", "must end in .png, .svg or .pdf"},
      {"--fit --out f.png ZEROS.VLM", 1, "f.png", "ZEROS.VLM: "},
  };
  for (const auto& c : cases) {
    const BatchRun r = RunBatch(std::string("plot ") + c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
    EXPECT_EQ(FileExists(c.out), c.code == 0) << c.args;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;  // "" is found in any
    if (c.code == 0) {
      EXPECT_EQ(PngSize(ReadFile(c.out)), std::make_pair(1200u, 800u)) << c.args;
    }
  }
  // The inputs and the two pictures: no temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 5);
}

// cairo is loaded by the first picture; a library by its name that is no library (found
// first on LD_LIBRARY_PATH) stands for a system without it: each file fails, telling why,
// and the other commands run as ever.
TEST(BatchPlot, WithoutCairoEachFileFailsNamingTheLibrary) {
  ScratchDir dir;
  std::filesystem::create_directory("lib");
  WriteFile("lib/libcairo.so.2", "not a library\n");
  WriteSpectrum("ONE.VLM", {{7, 12}});
  WriteSpectrum("TWO.VLM", {{7, 12}, {8, 3}});
  std::filesystem::create_directory("pictures");
  const BatchRun r = RunBatch("plot --out pictures ONE.VLM TWO.VLM", "LD_LIBRARY_PATH=lib ");
  EXPECT_EQ(r.code, 1) << r.err;
  for (const char* file : {"ONE.VLM: cairo cannot be loaded: ", "TWO.VLM: cairo cannot be loaded: "})
    EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("libcairo.so.2"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::is_empty("pictures"));
  EXPECT_EQ(RunBatch("info ONE.VLM", "LD_LIBRARY_PATH=lib ").code, 0);
}

}  // namespace
