#pragma once
// A program ready to open the graph viewer: the driver file in place, the test configuration
// read (zooms 1, every switch off, DelayUnit 10 ms), a spectrum and a function as each test
// needs them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness.h"
#include "viewer/viewer.h"

struct ViewerRun {
  explicit ViewerRun(std::initializer_list<std::pair<int, int>> points = {}) {
    WriteFile("EGAVGA.BGI", "VELDMARK graphics driver\r\nMODE 640 480 16\r\n");
    s.Configure();
    s.p.Spectrum = MakeSpectrum(points);
    s.p.CurrentName = "PEAK.VLM";
  }

  void SetPoints(const std::vector<std::pair<int, int>>& points) {
    SpectrumData& d = s.p.Spectrum;
    d = SpectrumData{};
    for (const auto& [x, y] : points) {
      if (d.PointCount == MaxPoints) {
        ADD_FAILURE() << "a spectrum holds at most " << MaxPoints << " points";
        return;
      }
      ++d.PointCount;
      d.XData[d.PointCount] = static_cast<int16_t>(x);
      d.YData[d.PointCount] = static_cast<int16_t>(y);
    }
  }

  // The model function: a selection and its parameters A, B, ...
  void Function(std::string_view selection, std::initializer_list<double> parameters) {
    ModelState& m = s.p.Model;
    m.FunctionSelection = std::string(selection);
    m.FunctionSelection.resize(SelectionSize, ' ');
    m.SelectionLength = static_cast<int16_t>(selection.size());
    m.ParameterTable.fill(0.0);
    int k = 1;
    for (double v : parameters) m.ParameterTable[k++] = v;
  }

  // Runs the viewer on the keys; true when it ended (Esc), false when the keys ran out
  // while it waited for one: the screen then shows that moment.
  bool View(std::string_view keys) {
    s.Keys(keys);
    try {
      ViewGraph(s.p);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }

  const Framebuffer& Fb() const { return s.p.gfx.Screen(); }
  int At(int x, int y) const { return Fb().Pixel(x, y); }
  // Pixels of a colour in the rectangle, both corners included.
  int Count(int x1, int y1, int x2, int y2, int colour) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += Fb().Pixel(x, y) == colour;
    return n;
  }
  // The texts drawn at (x, y) since the screen was last cleared, in order.
  std::vector<std::string> TextsAt(int x, int y) const {
    std::vector<std::string> found;
    for (const DrawnText& t : Fb().Texts())
      if (t.x == x && t.y == y) found.push_back(t.text);
    return found;
  }
  // The last text drawn at (x, y), empty when none.
  std::string TextAt(int x, int y) const {
    const auto found = TextsAt(x, y);
    return found.empty() ? std::string() : found.back();
  }

  Session s;
  Program& p = s.p;
};

constexpr int kCyan = 11, kYellow = 14, kWhite = 15, kMagenta = 13;
