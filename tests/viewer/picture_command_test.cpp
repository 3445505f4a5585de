// Key W: two new pictures in the data folder per press, never one replaced, the screen's
// picture the screen itself enlarged, and no file left when one of the two cannot be written.
#include "viewer/picture_command.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dumps.h"
#include "viewer/viewer_fixture.h"

namespace {

struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;  // 3 a pixel, row after row
  uint32_t At(int x, int y) const {
    const size_t i = 3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
    return uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
  }
};

// A PNG file's pixels; width 0 when it does not read.
Rgb ReadRgb(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Rgb rgb;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return rgb;
  image.format = PNG_FORMAT_RGB;
  rgb.bytes.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.bytes.data(), 0, nullptr)) return rgb;
  rgb.width = static_cast<int>(image.width);
  rgb.height = static_cast<int>(image.height);
  return rgb;
}

std::vector<std::pair<int, int>> Peak() {
  std::vector<std::pair<int, int>> points;
  for (int c = 100; c <= 300; c += 2) points.emplace_back(c, 20 + (c > 180 && c < 220 ? 150 : 0));
  return points;
}

TEST(WritePicture, NamesStepOnAndNothingIsReplaced) {
  ViewerRun v;
  v.SetPoints(Peak());
  WriteFile("data/PEAK1.SVG", "kept");  // one of a pair is enough to take the number
  v.View("w");
  EXPECT_EQ(v.TextAt(0, 60), " Picture saved as PEAK2.PNG / .SVG");
  EXPECT_TRUE(v.s.con.Tones().empty());
  v.View("w");
  EXPECT_EQ(v.TextAt(0, 60), " Picture saved as PEAK3.PNG / .SVG");
  EXPECT_EQ(ReadFile("data/PEAK1.SVG"), "kept");
  EXPECT_FALSE(FileExists("data/PEAK1.PNG"));
  for (const char* name : {"data/PEAK2.PNG", "data/PEAK2.SVG", "data/PEAK3.PNG", "data/PEAK3.SVG"})
    EXPECT_TRUE(FileExists(name)) << name;
  EXPECT_NE(ReadFile("data/PEAK3.SVG").find("<svg"), std::string::npos);
}

TEST(WritePicture, ThePngIsTheScreenEnlargedTwice) {
  ViewerRun v;
  v.SetPoints(Peak());
  v.Function("6+2", {150, 200, 10, 20});
  v.View("f");  // the view with the curve, as the keys end
  ASSERT_EQ(WritePng("screen.png", v.Fb()), "");  // what --png writes of this screen
  v.View("w");
  const Rgb screen = ReadRgb("screen.png"), picture = ReadRgb("data/PEAK1.PNG");
  ASSERT_EQ(screen.width, 640);
  ASSERT_EQ(picture.width, 1280);
  ASSERT_EQ(picture.height, 960);
  int differing = 0, inked = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      differing += picture.At(x, y) != screen.At(x / 2, y / 2);
      inked += picture.At(x, y) != 0;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(inked, 4 * 500);  // the points, the curve and the header, each pixel four times
}

TEST(WritePicture, AFailureTellsWhyAndLeavesNeitherFile) {
  ViewerRun v;
  v.SetPoints(Peak());
  // A folder where the SVG should go: the PNG is written first, and must go again.
  std::filesystem::create_directory("data/PEAK1.SVG");
  v.View("w");
  EXPECT_EQ(v.TextAt(0, 60).rfind(" No picture written : PEAK1.SVG : ", 0), 0u) << v.TextAt(0, 60);
  EXPECT_FALSE(v.s.con.Tones().empty());
  EXPECT_FALSE(FileExists("data/PEAK1.PNG"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data"), {}), 1);  // no temporary file

  ViewerRun missing;
  missing.SetPoints(Peak());
  missing.p.Settings.DataPath = "gone";
  missing.View("w");
  EXPECT_EQ(missing.TextAt(0, 60), " No picture written : the data folder does not exist");
}

}  // namespace
