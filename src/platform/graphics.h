#pragma once
// The graphics device: a 16-colour screen of 640 x 480 pixels drawn in the manner of the
// classic PC graphics libraries (a current colour, a fill style, a pen position), started
// with the driver file EGAVGA.BGI from the current directory. While it is open the console
// shows it instead of the text screen.
//
// Coordinates are the device's 16-bit integers: values beyond -32768..32767 are clamped.
// Everything is clipped at the screen's edges, so drawing far outside costs nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/colours.h"
#include "platform/framebuffer.h"

class Console;

// A graphics mode: its size in pixels and its number of colours.
struct GraphicsMode {
  int width = 0, height = 0, colours = 0;
  bool operator==(const GraphicsMode&) const = default;
};
// The one mode the device draws.
constexpr GraphicsMode kVgaMode{Framebuffer::Width, Framebuffer::Height, 16};

// The mode a driver file names. The format is ours: a first line "VELDMARK graphics driver",
// then a line "MODE <width> <height> <colours>"; line ends CR LF or LF. nullopt for anything
// else.
std::optional<GraphicsMode> ParseDriverFile(std::string_view content);

constexpr const char* kDriverFileName = "EGAVGA.BGI";

enum class FillStyle { Empty, Solid };

// A rectangle of the screen captured by GetImage. Only the part that lay on the screen is
// stored; the rest reads as 0, which is what it puts: a rectangle far beyond the screen
// costs no memory.
class Image {
 public:
  Image() = default;
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint8_t At(int x, int y) const {
    x -= storedX_;
    y -= storedY_;
    if (x < 0 || y < 0 || x >= storedWidth_ || y >= storedHeight_) return 0;
    return pixels_[Index(x, y)];
  }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // Gives the memory back; the image is empty afterwards.
  void Release() { *this = Image{}; }

 private:
  friend class Graphics;
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(storedWidth_) + static_cast<size_t>(x);
  }

  int width_ = 0, height_ = 0;
  // The stored part: its offset inside the image and its size.
  int storedX_ = 0, storedY_ = 0, storedWidth_ = 0, storedHeight_ = 0;
  std::vector<uint8_t> pixels_;
};

class Graphics {
 public:
  explicit Graphics(Console& console) : con_(console) {}

  // Detects the display and starts the graphics screen, cleared, with colour 15, the solid
  // fill in colour 15, the pen at (0, 0) and the sans-serif text style. False with a reason
  // in error when the driver file is not in the current directory.
  [[nodiscard]] bool Open(std::string& error);
  // Back to the text screen. The picture stays in the framebuffer (for dumps).
  void Close();
  bool IsOpen() const { return open_; }
  // The mode in use, always the device's one: the driver file's presence is the only check.
  GraphicsMode Mode() const { return kVgaMode; }
  // False when the driver file's content was not ours or named another mode.
  bool DriverRecognised() const { return driverRecognised_; }

  const Framebuffer& Screen() const { return fb_; }

  // Blank screen, no texts, the pen at (0, 0).
  void ClearDevice();
  void SetColor(int colour) { colour_ = static_cast<uint8_t>(colour & 15); }
  int Color() const { return colour_; }
  // The empty fill paints the background (colour 0) whatever the colour; the solid fill
  // paints the given colour.
  void SetFillStyle(FillStyle style, int colour);
  // The one text style there is: the stroked sans-serif font, horizontal, size 1.
  void SetTextStyleSansSerif() {}

  void MoveTo(int x, int y);
  int GetX() const { return penX_; }
  int GetY() const { return penY_; }
  // Both ends included; the pen stays where it is.
  void Line(int x1, int y1, int x2, int y2);
  // From the pen by (dx, dy); the pen moves to the end.
  void LineRel(int dx, int dy);
  void LineTo(int x, int y);
  // The outline, both corners included.
  void Rectangle(int x1, int y1, int x2, int y2);
  // The filled rectangle, both corners included, in the fill style; no outline.
  void Bar(int x1, int y1, int x2, int y2);
  void Circle(int x, int y, int radius);
  // The arc from startAngle to endAngle degrees, counter-clockwise with 0 at the right
  // (0 to 360 is the whole ellipse).
  void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
  // Text with its top left corner at (x, y), in the drawing colour; the pen stays.
  void OutTextXY(int x, int y, std::string_view text);
  int TextWidth(std::string_view text) const;

  // The rectangle with both corners included; pixels beyond the screen read as 0.
  Image GetImage(int x1, int y1, int x2, int y2) const;
  // The image with its top left at (x, y), each pixel combined with the screen by OR.
  void PutImageOr(int x, int y, const Image& image);

 private:
  void Plot(int x, int y) {
    if (drawingLetters_)
      fb_.SetLetterPixel(x, y, colour_);
    else
      fb_.SetPixel(x, y, colour_);
  }

  Console& con_;
  Framebuffer fb_;
  bool driverRecognised_ = false;
  bool open_ = false;
  uint8_t colour_ = White;
  FillStyle fillStyle_ = FillStyle::Solid;
  uint8_t fillColour_ = White;
  int penX_ = 0, penY_ = 0;
  bool drawingLetters_ = false;  // while OutTextXY strokes its letters
};
