// The three kinds of file the plot makes, read back by other programs, and the requests
// that give no file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "picture.h"
#include "plot/plot.h"
#include "plot/plot_points.h"

namespace {

// A peak of height 500 and sigma 8 on a level of 20, centred at n / 2 and rounded to whole counts.
// For n = 400, channel 200 holds 520 and channel 208 holds 20 + 500 x 0.6065 = 323.
struct Spectrum {
  std::vector<double> x, y;
  explicit Spectrum(int n) {
    for (int i = 0; i < n; ++i) {
      x.push_back(i);
      y.push_back(std::round(20 + 500 * std::exp(-0.5 * std::pow((i - n / 2.0) / 8.0, 2))));
    }
  }
  // The request holds views of x and y, not copies, so the spectrum must outlive it and its
  // vectors must not grow meanwhile.
  PlotRequest Request(PlotFormat format) const& {
    PlotRequest r;
    r.points = {x, y};
    r.format = format;
    r.title = "A peak";
    return r;
  }
  // A const& method also accepts a temporary. This deleted overload is the better match for one,
  // so Spectrum(5).Request(...) does not compile instead of leaving dangling views.
  PlotRequest Request(PlotFormat) && = delete;  // the request points into the spectrum
};

// Gives what the command printed, errors included. A non-zero status puts "failed: " in front, so
// the message of a failing test shows what the tool complained of.
std::string Shell(const std::string& command, const std::filesystem::path& out) {
  const int status = std::system((command + " >" + out.string() + " 2>&1").c_str());
  return status == 0 ? ReadFile(out) : "failed: " + ReadFile(out);
}

TEST(PlotFile, PngHasTheRequestedSize) {
  const Spectrum s(400);
  for (auto [w, h] : {std::pair{1200, 800}, std::pair{640, 360}}) {
    PlotRequest r = s.Request(PlotFormat::Png);
    r.width = w;
    r.height = h;
    const PlotBytes file = RenderPlot(r);
    ASSERT_TRUE(file.Ok()) << file.error;
    const Picture p = ReadPng(file.bytes);
    EXPECT_EQ(p.width, w);
    EXPECT_EQ(p.height, h);
  }
}

TEST(PlotFile, SvgIsWellFormedXmlOfTheRequestedSizeInPoints) {
  const auto folder = ScratchFolder();
  const Spectrum s(400);
  PlotRequest r = s.Request(PlotFormat::Svg);
  // The characters < and & must be escaped in the SVG, or xmllint rejects the file.
  r.textBox = {"X\u00b2 reduced = 1.07", "n - k = 396", "<&> survive as text"};
  // Views the counts themselves as residuals, since only their number has to match the points
  // here.
  r.residuals = r.points.y;
  r.model.function = [](double x) { return 20 + x / 40; };
  ASSERT_EQ(SavePlot(r, (folder / "plot.svg").string()), "");
  // xmllint with --noout prints no document, and its exit status is 0 only when the file parses.
  EXPECT_EQ(ExitStatus("xmllint --noout " + (folder / "plot.svg").string()), 0);
  const std::string svg = ReadFile(folder / "plot.svg");
  // The request sets no size, so this is also the default of 1200 x 800.
  EXPECT_NE(svg.find("width=\"1200pt\" height=\"800pt\""), std::string::npos) << svg.substr(0, 300);
}

TEST(PlotFile, PdfIsReadByPdfinfoAsOnePageOfTheRequestedSize) {
  const auto folder = ScratchFolder();
  const Spectrum s(400);
  PlotRequest r = s.Request(PlotFormat::Pdf);
  r.width = 600;
  r.height = 420;
  r.logY = true;
  ASSERT_EQ(SavePlot(r, (folder / "plot.pdf").string()), "");
  const std::string info = Shell("pdfinfo " + (folder / "plot.pdf").string(), folder / "info.txt");
  // The newlines tie the pattern to a whole line, so a count such as 12 does not pass as 1.
  EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +1\n"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("\nPage size: +600 x 420 pts"))) << info;
}

TEST(PlotFile, FormatFollowsTheExtensionInAnyLetterCase) {
  // The extension is looked for in the last part of the path only: the .png in plot.png/file
  // belongs to a folder. A final dot with nothing behind it gives no format either.
  const std::pair<const char*, std::optional<PlotFormat>> cases[] = {
      {"plot.png", PlotFormat::Png},   {"A.PDF", PlotFormat::Pdf}, {"out/fig.Svg", PlotFormat::Svg},
      {"plot.png/file", std::nullopt}, {"noext", std::nullopt},    {"plot.jpeg", std::nullopt},
      {"plot.", std::nullopt}};
  for (const auto& [path, format] : cases) EXPECT_EQ(FormatFromPath(path), format) << path;
}

TEST(PlotFile, RequestsThatCannotBePlottedSayWhy) {
  // These vectors stand outside the cases because the requests only view them; they must live
  // until RenderPlot has run.
  const std::vector<double> none, three{1, 2, 3}, two{1, 2}, falling{1, 3, 2};
  const std::vector<double> nan{1, std::numeric_limits<double>::quiet_NaN(), 3};
  struct Case {
    const char* what;
    std::function<void(PlotRequest&)> change;
    std::string error;
  };
  // Points are numbered from 1 in the messages: the NaN at index 1 is point 2, and the 2 after the
  // 3 in falling, at index 2, is point 3.
  const Case cases[] = {
      {"no points", [&](PlotRequest& r) { r.points = {none, none}; }, "no points to plot"},
      {"x and y apart", [&](PlotRequest& r) { r.points = {three, two}; }, "the points have 3 x values but 2 y values"},
      {"not a number", [&](PlotRequest& r) { r.points = {three, nan}; }, "point 2 is not a finite number"},
      {"x falls", [&](PlotRequest& r) { r.points = {falling, three}; },
       "point 3 lies before the one ahead of it: x must not fall"},
      {"too small", [](PlotRequest& r) { r.width = 99; },
       "a plot of 99 x 800 is not possible: each side must be 100 to 20000"},
      {"range backwards", [](PlotRequest& r) { r.xRange = XRange{5, 2}; },
       "the x range must run from a lower to a higher channel"},
      {"residuals short", [&](PlotRequest& r) { r.residuals = two; }, "2 residuals for 3 points"},
      {"calibration falls", [](PlotRequest& r) { r.calibration = Calibration{100, -1, 0}; },
       "the calibration must give a rising energy across the plotted channels"},
      // Rises at channel 0 but turns at channel 1 / (2 x 0.25) = 2, inside 0.5 .. 3.5.
      {"calibration turns", [](PlotRequest& r) { r.calibration = Calibration{0, 1, -0.25}; },
       "the calibration must give a rising energy across the plotted channels"},
  };
  for (const Case& c : cases) {
    PlotRequest r;
    // Each case starts from a fresh request that can be plotted and spoils one thing in it, so the
    // error can come only from that change.
    r.points = {three, three};
    c.change(r);
    const PlotBytes file = RenderPlot(r);
    EXPECT_EQ(file.error, c.error) << c.what;
    EXPECT_TRUE(file.bytes.empty()) << c.what;
  }
}

TEST(PlotFile, OnePointIsOneChannelWideAtTheMiddle) {
  const std::vector<double> x{42}, y{7};
  PlotRequest r;
  r.points = {x, y};
  const GeometryOutcome layout = LayoutPlot(r);
  ASSERT_EQ(layout.error, "");
  const PlotGeometry& g = layout.geometry;
  // The axis reaches half a channel beyond the outer points, here 42 - 0.5 and 42 + 0.5. Without
  // that margin a single point would give a range of width 0, with no scale to place it by.
  EXPECT_DOUBLE_EQ(g.channels.first, 41.5);
  EXPECT_DOUBLE_EQ(g.channels.last, 42.5);
  EXPECT_NEAR(g.DeviceX(42), 0.5 * (g.frame.left + g.frame.right), 1e-9);
  EXPECT_TRUE(RenderPlot(r).Ok());
}

TEST(PlotFile, TheProgramsOwnSpectrumPlotsFromItsPoints) {
  SpectrumData s;
  s.PointCount = 3;
  // The data start at index 1, so the conversion must take indexes 1 to PointCount and leave index
  // 0 out.
  s.XData[1] = -5, s.XData[2] = 0, s.XData[3] = 7;
  s.YData[1] = 32767, s.YData[2] = -2, s.YData[3] = 0;
  const PlotPoints points = PlotPointsOf(SpectrumPoints(s));
  EXPECT_EQ(points.x, (std::vector<double>{-5, 0, 7}));
  EXPECT_EQ(points.y, (std::vector<double>{32767, -2, 0}));
  PlotRequest r;
  // View refers to the vectors in points, which must therefore outlive the request.
  r.points = points.View();
  EXPECT_TRUE(RenderPlot(r).Ok());
}

TEST(PlotFile, AllZerosOnALogAxisLieOnTheBottomEdgeOfAOneDecadeAxis) {
  const std::vector<double> x{0, 1, 2, 3}, y{0, 0, 0, 0};
  PlotRequest r;
  r.points = {x, y};
  r.logY = true;
  const GeometryOutcome layout = LayoutPlot(r);
  ASSERT_EQ(layout.error, "");
  const PlotGeometry& g = layout.geometry;
  // Zeros have no logarithm and offer no range, so the axis falls back to 1 to 10 and a count of 0
  // is placed exactly on the bottom edge.
  EXPECT_EQ(g.y.lo, 1.0);
  EXPECT_EQ(g.y.hi, 10.0);
  EXPECT_EQ(g.DeviceY(0.0), g.frame.bottom);
  const PlotBytes file = RenderPlot(r);
  ASSERT_TRUE(file.Ok()) << file.error;
  // The bottom edge carries the level of the counts, not the black of the frame.
  const Picture p = ReadPng(file.bytes);
  // The axis runs from -0.5 to 3.5, so 1.5 is the middle of the frame.
  const int row = static_cast<int>(g.frame.bottom), middle = static_cast<int>(g.DeviceX(1.5));
  // Black and grey have equal red and blue, a difference of 0; a lead of more than 60 for blue can
  // only come from the colour of the counts.
  EXPECT_GT(Picture::Blue(p.At(middle, row)) - Picture::Red(p.At(middle, row)), 60);
}

TEST(PlotFile, AnOutputThatCannotBeWrittenSaysWhyAndLeavesNoFile) {
  const auto folder = ScratchFolder();
  const Spectrum s(100);
  const PlotRequest r = s.Request(PlotFormat::Png);
  const std::string missing = (folder / "no such folder" / "plot.png").string();
  // SavePlot does not create folders; its message joins the path and the system's own text for the
  // error.
  EXPECT_EQ(SavePlot(r, missing), "cannot write " + missing + ": No such file or directory");
  EXPECT_EQ(SavePlot(r, folder.string()), "cannot write " + folder.string() + ": Is a directory");
  // A full disk: the bytes do not fit.
  EXPECT_EQ(SavePlot(r, "/dev/full"), "cannot write /dev/full: No space left on device");
  // Clearing away a half-written file must not extend to a device that was there before.
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  // Nothing is written for a request that cannot be plotted.
  PlotRequest empty;
  // The request is checked before the output is opened, so not even an empty file appears.
  EXPECT_EQ(SavePlot(empty, (folder / "empty.png").string()), "no points to plot");
  EXPECT_FALSE(std::filesystem::exists(folder / "empty.png"));
}

}  // namespace
