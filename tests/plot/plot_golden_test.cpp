// Each kind of file against a golden picture made once and checked by eye. The comparison
// lets small differences of rasterising and type through, but not a line that moved: the
// share of differing pixels stays small, and so does the change of ink in every single row
// and column, where a frame line or an axis that moves shows at once. SVG is compared as
// vector data: every path outside the glyph definitions, number by number.
//
// VELDMARK_WRITE_GOLDEN=1 writes the goldens anew (to be looked at before they are kept).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "picture.h"
#include "plot/plot.h"

namespace {

const std::filesystem::path kGoldens = std::filesystem::path(VELDMARK_FIXTURES) / "plot";

double Model(double c) { return 30 + 400 * std::exp(-0.5 * std::pow((c - 60) / 5, 2)); }

// A peak on a background, its counts off the model by a fixed pattern of about one sigma.
struct Scene {
  std::vector<double> x, y, residuals;
  Scene() {
    for (int c = 0; c < 120; ++c) {
      const double f = Model(c);
      x.push_back(c);
      y.push_back(std::round(f + std::sqrt(f) * std::sin(1.7 * c)));
      residuals.push_back((y.back() - f) / std::sqrt(f));
    }
  }
  PlotRequest Report(PlotFormat format) const {
    PlotRequest r;
    r.points = {x, y};
    r.format = format;
    r.width = 600;
    r.height = 400;
    r.title = "Peak at channel 60";
    r.errorBars = true;
    r.model.function = Model;
    r.residuals = residuals;
    r.textBox = {"X\u00b2 reduced = 0.98", "n - k = 117"};
    r.peaks = {{60, "60.0"}};
    return r;
  }
};

bool Writing() { return std::getenv("VELDMARK_WRITE_GOLDEN") != nullptr; }

struct Comparison {
  double differingShare = 0;  // pixels off by more than a trace
  int worstRow = 0, worstColumn = 0;  // the largest change of dark pixels in one row, one column
};

Comparison Compare(const Picture& a, const Picture& b) {
  Comparison c;
  std::vector<int> rows(static_cast<size_t>(a.height)), columns(static_cast<size_t>(a.width));
  int differing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint32_t p = a.At(x, y), q = b.At(x, y);
      const int d = std::max({std::abs(Picture::Red(p) - Picture::Red(q)), std::abs(Picture::Green(p) - Picture::Green(q)),
                              std::abs(Picture::Blue(p) - Picture::Blue(q))});
      if (d > 48) ++differing;
      const int ink = (Picture::Darkness(p) > 100) - (Picture::Darkness(q) > 100);
      rows[static_cast<size_t>(y)] += ink;
      columns[static_cast<size_t>(x)] += ink;
    }
  }
  c.differingShare = double(differing) / (double(a.width) * a.height);
  for (int v : rows) c.worstRow = std::max(c.worstRow, std::abs(v));
  for (int v : columns) c.worstColumn = std::max(c.worstColumn, std::abs(v));
  return c;
}

void ExpectLikeGolden(const Picture& picture, const std::string& golden) {
  if (Writing()) {
    GTEST_SKIP() << "golden written: " << golden;
  }
  const Picture expected = ReadPng(ReadFile(kGoldens / golden));
  ASSERT_EQ(picture.width, expected.width) << golden;
  ASSERT_EQ(picture.height, expected.height) << golden;
  const Comparison c = Compare(picture, expected);
  EXPECT_LT(c.differingShare, 0.01) << golden;
  EXPECT_LE(c.worstRow, picture.width / 10) << golden;
  EXPECT_LE(c.worstColumn, picture.height / 10) << golden;
}

TEST(PlotGolden, Png) {
  const Scene scene;
  const PlotBytes file = RenderPlot(scene.Report(PlotFormat::Png));
  ASSERT_TRUE(file.Ok()) << file.error;
  if (Writing()) WriteFile(kGoldens / "report.png", file.bytes);
  ExpectLikeGolden(ReadPng(file.bytes), "report.png");
}

TEST(PlotGolden, PdfAsPopplerDrawsIt) {
  const Scene scene;
  PlotRequest r = scene.Report(PlotFormat::Pdf);
  r.style = PlotStyle::Points;
  r.calibration = Calibration{12, 1.5, 0.002};
  r.title = "Points against energy";
  const auto folder = ScratchFolder();
  ASSERT_EQ(SavePlot(r, (folder / "report.pdf").string()), "");
  ASSERT_EQ(ExitStatus("pdftoppm -r 72 -png -singlefile " + (folder / "report.pdf").string() + " " +
                       (folder / "drawn").string()),
            0);
  const std::string drawn = ReadFile(folder / "drawn.png");
  if (Writing()) WriteFile(kGoldens / "report_pdf.png", drawn);
  ExpectLikeGolden(ReadPng(drawn), "report_pdf.png");
}

// The paths drawn (outside the glyph definitions), each as its list of numbers, and the
// number of glyphs placed.
struct VectorPicture {
  std::vector<std::vector<double>> paths;
  size_t glyphs = 0;
};

VectorPicture ReadSvg(const std::string& svg) {
  std::string body = svg;
  for (size_t from; (from = body.find("<defs>")) != std::string::npos;) {
    body.erase(from, body.find("</defs>", from) + 7 - from);
  }
  VectorPicture v;
  const std::regex path("<path[^>]* d=\"([^\"]*)\""), number("-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?"), use("<use ");
  for (auto p = std::sregex_iterator(body.begin(), body.end(), path); p != std::sregex_iterator(); ++p) {
    const std::string d = (*p)[1];
    std::vector<double> numbers;
    for (auto n = std::sregex_iterator(d.begin(), d.end(), number); n != std::sregex_iterator(); ++n) {
      numbers.push_back(std::stod(n->str()));
    }
    v.paths.push_back(numbers);
  }
  v.glyphs = static_cast<size_t>(std::distance(std::sregex_iterator(body.begin(), body.end(), use), std::sregex_iterator()));
  return v;
}

TEST(PlotGolden, SvgPaths) {
  const Scene scene;
  PlotRequest r = scene.Report(PlotFormat::Svg);
  r.logY = true;
  r.title = "Log counts";
  const PlotBytes file = RenderPlot(r);
  ASSERT_TRUE(file.Ok()) << file.error;
  if (Writing()) {
    WriteFile(kGoldens / "report.svg", file.bytes);
    GTEST_SKIP() << "golden written: report.svg";
  }
  const VectorPicture drawn = ReadSvg(file.bytes), expected = ReadSvg(ReadFile(kGoldens / "report.svg"));
  ASSERT_GT(expected.paths.size(), 10u);
  EXPECT_EQ(drawn.glyphs, expected.glyphs);
  ASSERT_EQ(drawn.paths.size(), expected.paths.size());
  for (size_t i = 0; i < drawn.paths.size(); ++i) {
    ASSERT_EQ(drawn.paths[i].size(), expected.paths[i].size()) << "path " << i;
    for (size_t k = 0; k < drawn.paths[i].size(); ++k) {
      ASSERT_NEAR(drawn.paths[i][k], expected.paths[i][k], 0.5) << "path " << i << " number " << k;
    }
  }
}

}  // namespace
