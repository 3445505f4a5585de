#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "files/load_save.h"
#include "harness.h"
#include "viewer/viewer.h"

namespace {

// The demo workspace shows each of its spectra whole on the first view, with the demo's own
// settings: every point on the screen and below the header, whose bars blank rows 0 to 40.
TEST(DemoWorkspace, EverySpectrumIsWhollyInItsFirstView) {
  const std::filesystem::path demo = VELDMARK_DEMO;
  int spectra = 0;
  for (const auto& entry : std::filesystem::directory_iterator(demo / "data")) {
    Session s(ReadFile((demo / "MOLVIRA.CFG").string()));
    std::filesystem::copy_file(demo / "EGAVGA.BGI", "EGAVGA.BGI");
    s.Configure();
    const std::string name = entry.path().filename().string();
    ASSERT_EQ(ReadSpectrumFile(entry.path().string(), s.p.Spectrum).status, SpectrumReadStatus::Ok) << name;
    s.p.CurrentName = name;
    try {
      ViewGraph(s.p);
    } catch (const ScriptExhausted&) {
    }
    ++spectra;
    const SettingsState& view = s.p.Settings;
    const SpectrumData& d = s.p.Spectrum;
    const long baseline = std::lround(0.9 * view.GraphHeight);
    for (int i = 1; i <= d.PointCount; ++i) {
      const long x = std::lround((d.XData[i] - d.XData[1]) * view.ZoomX);
      const long y = baseline - std::lround(d.YData[i] * view.ZoomY);
      ASSERT_TRUE(x >= 0 && x <= view.GraphWidth) << name << " channel " << d.XData[i];
      ASSERT_TRUE(y > 40 && y <= view.GraphHeight) << name << " count " << d.YData[i];
      EXPECT_NE(s.p.gfx.Screen().Pixel(static_cast<int>(x), static_cast<int>(y)), 0) << name << " point " << i;
    }
  }
  EXPECT_GE(spectra, 3);
}

}  // namespace
