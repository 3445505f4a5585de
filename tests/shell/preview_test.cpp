#include "shell/preview.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "harness.h"
#include "kit/kit.h"

namespace {

// Frame column c and row r stand at screen column 13 + c and row 10 + r.
constexpr int kLeft = 13, kTop = 10;

using Dots = std::set<std::pair<int, int>>;  // (frame column, frame row)

// Every dot a column gets: rows from its top down to row 10.
Dots Column(int col, int top) {
  Dots dots;
  for (int row = top; row <= 10; ++row) dots.insert({col, row});
  return dots;
}

Dots Join(std::initializer_list<Dots> parts) {
  Dots all;
  for (const Dots& d : parts) all.insert(d.begin(), d.end());
  return all;
}

// The dots in the frame's dot area (columns 1..51, rows 1..10), labels left out.
Dots DotsShown(const Session& s) {
  Dots dots;
  for (int row = 1; row <= 10; ++row)
    for (int col = 1; col <= 51; ++col)
      if (s.con.At(kLeft + col, kTop + row).ch == '.') dots.insert({col, row});
  return dots;
}

std::string FrameText(const Session& s, int col, int row, int length) {
  return s.Text(kLeft + col, kTop + row, length);
}

struct Drawn {
  Dots dots;
  std::string lowLeft, lowRight, topRight, name;
};

Drawn Preview(const SpectrumData& spectrum) {
  Session s;
  s.p.Spectrum = spectrum;
  s.p.CurrentName = "DEMO-VLM";  // no "." that would pass for a dot
  DrawPreview(s.p);
  return {DotsShown(s), FrameText(s, 1, 11, 8), FrameText(s, 45, 11, 6), FrameText(s, 45, 1, 6),
          FrameText(s, 22, 1, 8)};
}

TEST(Preview, DotChartCases) {
  struct Case {
    const char* what;
    SpectrumData spectrum;
    Dots dots;
    const char* lowLeft;
    const char* lowRight;
    const char* topRight;
  } cases[] = {
      // xStep (150 - 100) / 50 = 1, yStep 4: 10 / 6 rounds to 2, 20 / 6 to 3, 40 / 6 to 7.
      {"three points", MakeSpectrum({{100, 10}, {125, 20}, {150, 40}}),
       Join({Column(1, 8), Column(26, 7), Column(51, 3)}), "100     ", "150   ", "40    "},
      // xStep 0 becomes 1; 5 / 0.75 rounds to 7.
      {"a single point", MakeSpectrum({{7, 5}}), Column(1, 3), "7       ", "7     ", "5     "},
      // maxY 0 makes yStep 1; every quotient rounds to 0: one dot in row 10. xStep 0.4.
      {"all counts 0", MakeSpectrum({{10, 0}, {20, 0}, {30, 0}}),
       Join({Column(1, 10), Column(26, 10), Column(51, 10)}), "10      ", "30    ", "0     "},
      {"no points", SpectrumData{}, {}, "0       ", "empty ", "-32000"},
      // yStep 10: -10 / 15 rounds to -1, top 11: no dot; 100 / 15 rounds to 7.
      {"a negative count gets no dot", MakeSpectrum({{0, -10}, {50, 100}}), Column(51, 3), "0       ", "50    ",
       "100   "},
      // xStep 1: the second point's column (50 - 100) / 1 + 1 lies left of the frame.
      {"a column outside the frame is left out", MakeSpectrum({{100, 30}, {50, 30}, {150, 30}}),
       Join({Column(1, 3), Column(51, 3)}), "100     ", "150   ", "30    "},
      // maxY 40: yStep 4, 1.5 x yStep = 6; 3 / 6 = 0.5 rounds to 1 and -3 / 6 = -0.5 to -1,
      // halves away from zero, so Y 3 reaches row 9 and Y -3 gets no dot.
      {"halves round away from zero", MakeSpectrum({{0, 3}, {25, -3}, {50, 40}}),
       Join({Column(1, 9), Column(51, 3)}), "0       ", "50    ", "40    "},
  };
  for (const Case& c : cases) {
    const Drawn d = Preview(c.spectrum);
    EXPECT_EQ(d.dots, c.dots) << c.what;
    EXPECT_EQ(d.lowLeft, c.lowLeft) << c.what;
    EXPECT_EQ(d.lowRight, c.lowRight) << c.what;
    EXPECT_EQ(d.topRight, c.topRight) << c.what;
    EXPECT_EQ(d.name, "DEMO-VLM") << c.what;
  }
}

TEST(Preview, FrameColoursAndTheStateItLeaves) {
  Session s;
  s.p.Spectrum = MakeSpectrum({{100, 10}, {125, 20}, {150, 40}});
  s.con.TextColor(Yellow);
  DrawPreview(s.p);
  EXPECT_EQ(s.Bg(14, 11), LightGrey);
  EXPECT_EQ(s.Bg(64, 21), LightGrey);
  EXPECT_EQ(s.Bg(65, 22), Blue);  // the shadow
  EXPECT_EQ(s.Bg(13, 11), Black);
  EXPECT_EQ(s.Fg(14, 20), Blue);  // the dot of frame column 1, row 10
  EXPECT_EQ(s.con.At(14, 20).ch, '.');
  EXPECT_EQ(s.con.WindowLeft(), 1);
  EXPECT_EQ(s.con.WindowBottom(), 25);
  EXPECT_EQ(s.con.BackgroundColour(), Black);
  EXPECT_EQ(s.con.TextColour(), LightCyan);
}

TEST(Preview, ShownUnderTheShowMenuButNotWhileAnExtendedKeyIsHalfRead) {
  Session s;
  s.Configure();
  s.p.Spectrum = MakeSpectrum({{100, 10}, {125, 20}, {150, 40}});
  s.Loop("{Right}");
  EXPECT_EQ(s.Bg(14, 11), LightGrey);
  EXPECT_EQ(s.con.At(14, 20).ch, '.');
  EXPECT_EQ(s.Text(10, 4, 8), "View    ");  // the pull-down stands over it
  s.Loop(std::string(1, '\0'));  // the zero byte of Down: that pass draws no chart
  EXPECT_TRUE(s.p.Shell.ExtendedKeyPending);
  EXPECT_EQ(s.Bg(14, 11), Black);
  EXPECT_EQ(s.con.At(14, 20).ch, ' ');
  s.Loop("P");  // its scan code: the highlight moves and the chart is back
  EXPECT_EQ(s.p.Shell.CurrentItem, 2);
  EXPECT_EQ(s.Bg(14, 11), LightGrey);
}

}  // namespace
