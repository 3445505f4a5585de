/*
 * Draws lines, bars, curves, stroke text and image blocks into a framebuffer that the console
 * shows between Open and Close. Coordinates are clamped to 16 bits on entry, which keeps later
 * sums and differences within range, and shapes wholly off the screen are dropped or clipped
 * early. Lines, rectangles and the strokes of text all go through Line, so they share its rounding
 * and clipping. The pen position is shared by MoveTo, LineTo and LineRel, and ClearDevice puts it
 * back at the origin.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/stroke_font.h"

namespace {

constexpr int kMaxX = Framebuffer::Width - 1;
constexpr int kMaxY = Framebuffer::Height - 1;

// Two clamped values differ by at most 65535, so int holds the difference; products of such values
// need int64_t.
int Clamp16(int v) { return std::clamp(v, -32768, 32767); }

// True only when the whole box is outside. A box that merely overlaps an edge passes, and its
// pixels are sorted out later.
bool OffScreen(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return right < 0 || bottom < 0 || left > kMaxX || top > kMaxY;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Accepts a title line followed by a line such as "MODE 640 480 16"; later lines are ignored. Trim
// also drops a carriage return, so files with CRLF line ends parse the same.
std::optional<GraphicsMode> ParseDriverFile(std::string_view content) {
  std::vector<std::string_view> lines;
  while (!content.empty()) {
    const size_t end = content.find('\n');
    lines.push_back(Trim(content.substr(0, end)));
    // A last line without a newline takes all that is left, which ends the loop.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
  }
  if (lines.size() < 2 || lines[0] != "VELDMARK graphics driver") return std::nullopt;
  std::istringstream mode{std::string(lines[1])};
  std::string word, rest;
  GraphicsMode m;
  // The final read has to fail: one more word after the three numbers makes the line invalid.
  if (!(mode >> word >> m.width >> m.height >> m.colours) || word != "MODE" || (mode >> rest))
    return std::nullopt;
  if (m.width <= 0 || m.height <= 0 || m.colours <= 0) return std::nullopt;
  return m;
}

bool Graphics::Open(std::string& error) {
  const auto path = dosfs::FindFile(kDriverFileName);
  if (!path) {
    error = std::string("graphics driver ") + kDriverFileName + " not found in the current directory";
    return false;
  }
  // The device knows one mode; the file only has to be there. Its start is read so that a
  // stray file of the same name can be told from ours.
  constexpr std::streamsize kEnough = 4096;
  std::ifstream in(*path, std::ios::binary);
  std::string content(static_cast<size_t>(kEnough), '\0');
  in.read(content.data(), kEnough);
  // Only the bytes actually read are kept. A file that cannot be read leaves an empty string,
  // which parses as no mode; Open still succeeds, with driverRecognised_ false.
  content.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  const auto mode = ParseDriverFile(content);
  driverRecognised_ = mode && *mode == kVgaMode;

  colour_ = White;
  fillStyle_ = FillStyle::Solid;
  fillColour_ = White;
  // Cleared before the console shows it, because fb_ keeps its pixels and texts from an earlier
  // session.
  ClearDevice();
  open_ = true;
  con_.ShowGraphics(&fb_);
  return true;
}

void Graphics::Close() {
  if (!open_) return;
  open_ = false;
  con_.ShowGraphics(nullptr);
}

void Graphics::ClearDevice() {
  fb_.Clear(Black);
  penX_ = penY_ = 0;
}

void Graphics::SetFillStyle(FillStyle style, int colour) {
  fillStyle_ = style;
  fillColour_ = static_cast<uint8_t>(colour & 15);
}

void Graphics::MoveTo(int x, int y) {
  penX_ = Clamp16(x);
  penY_ = Clamp16(y);
}

void Graphics::Line(int x1, int y1, int x2, int y2) {
  x1 = Clamp16(x1);
  y1 = Clamp16(y1);
  x2 = Clamp16(x2);
  y2 = Clamp16(y2);
  if (OffScreen(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) return;
  // Step along the major axis; the minor coordinate of step i is its exact value rounded
  // (halves away from the start). Only the steps whose major coordinate is on the screen
  // are walked, so a line from far outside costs no more than one across the screen.
  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  const int a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
  const int64_t da = std::abs(xMajor ? x2 - x1 : y2 - y1), db = std::abs(xMajor ? y2 - y1 : x2 - x1);
  const int sa = (xMajor ? x2 >= x1 : y2 >= y1) ? 1 : -1;
  const int sb = (xMajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  const int aMax = xMajor ? kMaxX : kMaxY, bMax = xMajor ? kMaxY : kMaxX;
  // The range of steps whose major coordinate is on the screen. Going right from x = -100 to 900,
  // first is 100 and last is 739, which land on x = 0 and x = 639.
  int64_t first = sa > 0 ? -a1 : a1 - aMax;
  int64_t last = sa > 0 ? aMax - a1 : a1;
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, da);
  if (first > last) return;
  // At least 2, so a line of a single point does not divide by zero.
  const int64_t den = 2 * std::max<int64_t>(da, 1);
  // Starts the rounding at step first as if all earlier steps had been walked. With da = 4 and db
  // = 2, step 0 gives q = 0, r = 4; step 1 brings r to 8, so q becomes 1: the exact 0.5 rounds
  // away from the start.
  const int64_t num = 2 * first * db + da;
  int64_t q = num / den, r = num % den;
  for (int64_t i = first; i <= last; ++i) {
    const int64_t a = a1 + sa * i, b = b1 + sb * q;
    if (b >= 0 && b <= bMax) {
      if (xMajor)
        Plot(static_cast<int>(a), static_cast<int>(b));
      else
        Plot(static_cast<int>(b), static_cast<int>(a));
    }
    r += 2 * db;
    // One subtraction is enough: db never exceeds da, so r grows by at most den a step.
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
}

// The sum may leave the 16-bit range; LineTo clamps it again.
void Graphics::LineRel(int dx, int dy) { LineTo(penX_ + Clamp16(dx), penY_ + Clamp16(dy)); }

void Graphics::LineTo(int x, int y) {
  x = Clamp16(x);
  y = Clamp16(y);
  Line(penX_, penY_, x, y);
  // The pen moves even when Line found nothing to draw.
  penX_ = x;
  penY_ = y;
}

void Graphics::Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

void Graphics::Bar(int x1, int y1, int x2, int y2) {
  // The corners may come in any order. Clipping must happen before the fill, since FillSpan does
  // no bounds check of its own.
  const int left = std::max(std::min(Clamp16(x1), Clamp16(x2)), 0);
  const int right = std::min(std::max(Clamp16(x1), Clamp16(x2)), kMaxX);
  const int top = std::max(std::min(Clamp16(y1), Clamp16(y2)), 0);
  const int bottom = std::min(std::max(Clamp16(y1), Clamp16(y2)), kMaxY);
  if (left > right || top > bottom) return;
  const uint8_t colour = fillStyle_ == FillStyle::Empty ? uint8_t{Black} : fillColour_;
  for (int y = top; y <= bottom; ++y) fb_.FillSpan(left, right, y, colour);
  fb_.CoverTexts({left, top, right, bottom});
}

void Graphics::Circle(int x, int y, int radius) {
  x = Clamp16(x);
  y = Clamp16(y);
  const int r = Clamp16(radius);
  // A radius of 0 goes on and draws the centre point.
  if (r < 0 || OffScreen(int64_t{x} - r, int64_t{y} - r, int64_t{x} + r, int64_t{y} + r)) return;
  // The midpoint circle: one octant walked, eight plotted.
  int64_t px = r, py = 0, err = 1 - r;
  // err tells whether the next midpoint lies inside the circle (negative) or not, in which case px
  // shrinks too. Radius 3 walks (3,0), (3,1), (2,2) and stops when py passes px.
  while (px >= py) {
    for (const auto& [ox, oy] : {std::pair{px, py}, {py, px}}) {
      Plot(static_cast<int>(x + ox), static_cast<int>(y + oy));
      Plot(static_cast<int>(x - ox), static_cast<int>(y + oy));
      Plot(static_cast<int>(x + ox), static_cast<int>(y - oy));
      Plot(static_cast<int>(x - ox), static_cast<int>(y - oy));
    }
    ++py;
    if (err < 0) {
      err += 2 * py + 1;
    } else {
      --px;
      err += 2 * (py - px) + 1;
    }
  }
}

void Graphics::Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  x = Clamp16(x);
  y = Clamp16(y);
  const int64_t a = Clamp16(xRadius), b = Clamp16(yRadius);
  if (a < 0 || b < 0 || OffScreen(x - a, y - b, x + a, y + b)) return;
  // Decided before the angles are reduced: 0 and 360 both become 0 below, and the full ellipse
  // would shrink to a single angle.
  const bool whole = std::abs(int64_t{endAngle} - startAngle) >= 360;
  // The second modulo brings negative angles into 0 to 359: -90 becomes 270.
  const int start = (startAngle % 360 + 360) % 360, end = (endAngle % 360 + 360) % 360;
  auto onArc = [&](int64_t ox, int64_t oy) {
    if (whole) return true;
    // The angle of the point on the ellipse's parameter circle, counter-clockwise from the
    // right with the screen's y pointing down.
    double deg =
        std::atan2(static_cast<double>(-oy * a), static_cast<double>(ox * b)) * 180.0 / std::numbers::pi;
    if (deg < 0) deg += 360.0;
    // A start beyond the end means the arc passes through 0: from 300 to 60 it takes 300 and up,
    // or 60 and down.
    return start <= end ? deg >= start && deg <= end : deg >= start || deg <= end;
  };
  auto plot4 = [&](int64_t ox, int64_t oy) {
    for (const auto& [sx, sy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
      if (onArc(sx * ox, sy * oy)) Plot(static_cast<int>(x + sx * ox), static_cast<int>(y + sy * oy));
  };
  // Each quarter in two pieces, each walked along the axis in which it changes faster, the
  // other coordinate rounded from the ellipse's equation: no gaps, exact extreme points.
  const double a2 = static_cast<double>(a * a), b2 = static_cast<double>(b * b);
  const double diagonal = std::sqrt(a2 + b2);
  // The point where the slope is 1 and the two walks meet. For radii 4 and 3 the diagonal is 5, so
  // x runs from 0 to 3 and y from 0 to 2. With both radii 0, each loop runs once and plots the
  // centre.
  const int64_t xTurn = diagonal > 0 ? static_cast<int64_t>(std::lround(a2 / diagonal)) : 0;
  const int64_t yTurn = diagonal > 0 ? static_cast<int64_t>(std::lround(b2 / diagonal)) : 0;
  for (int64_t ox = 0; ox <= xTurn; ++ox) {
    const double t = a > 0 ? 1.0 - static_cast<double>(ox * ox) / a2 : 0.0;
    plot4(ox, std::lround(static_cast<double>(b) * std::sqrt(std::max(t, 0.0))));
  }
  for (int64_t oy = 0; oy <= yTurn; ++oy) {
    const double t = b > 0 ? 1.0 - static_cast<double>(oy * oy) / b2 : 0.0;
    plot4(std::lround(static_cast<double>(a) * std::sqrt(std::max(t, 0.0))), oy);
  }
}

void Graphics::OutTextXY(int x, int y, std::string_view text) {
  x = Clamp16(x);
  y = Clamp16(y);
  fb_.NoteText(x, y, std::string(text), colour_);
  // Set only around the strokes, so that other lines are not taken for letters.
  drawingLetters_ = true;
  stroke_font::ForEachStroke(x, y, text, [this](int x1, int y1, int x2, int y2) { Line(x1, y1, x2, y2); });
  drawingLetters_ = false;
}

int Graphics::TextWidth(std::string_view text) const { return stroke_font::TextWidth(text); }

Image Graphics::GetImage(int x1, int y1, int x2, int y2) const {
  const int left = std::min(Clamp16(x1), Clamp16(x2)), right = std::max(Clamp16(x1), Clamp16(x2));
  const int top = std::min(Clamp16(y1), Clamp16(y2)), bottom = std::max(Clamp16(y1), Clamp16(y2));
  Image image;
  // The image keeps its full size, but only the part on the screen is stored. For x from -10 to
  // 20, width_ is 31, storedX_ 10 and storedWidth_ 21; an area wholly outside stores no pixels.
  image.width_ = right - left + 1;
  image.height_ = bottom - top + 1;
  const int sx1 = std::max(left, 0), sx2 = std::min(right, kMaxX);
  const int sy1 = std::max(top, 0), sy2 = std::min(bottom, kMaxY);
  if (sx1 > sx2 || sy1 > sy2) return image;
  image.storedX_ = sx1 - left;
  image.storedY_ = sy1 - top;
  image.storedWidth_ = sx2 - sx1 + 1;
  image.storedHeight_ = sy2 - sy1 + 1;
  image.pixels_.reserve(static_cast<size_t>(image.storedWidth_) * static_cast<size_t>(image.storedHeight_));
  for (int y = sy1; y <= sy2; ++y)
    for (int x = sx1; x <= sx2; ++x) image.pixels_.push_back(fb_.Pixel(x, y));
  return image;
}

void Graphics::PutImageOr(int x, int y, const Image& image) {
  // Only the stored part can change anything: the rest is 0, and OR with 0 keeps the screen.
  const int64_t ox = int64_t{Clamp16(x)} + image.storedX_, oy = int64_t{Clamp16(y)} + image.storedY_;
  for (int j = 0; j < image.storedHeight_; ++j) {
    const int64_t sy = oy + j;
    if (sy < 0 || sy > kMaxY) continue;
    // Clips the columns once per row: with ox = 630 and 20 stored columns, i runs from 0 to 9.
    const int64_t from = std::max<int64_t>(0, -ox),
                  to = std::min<int64_t>(image.storedWidth_ - 1, kMaxX - ox);
    for (int64_t i = from; i <= to; ++i) {
      const int sx = static_cast<int>(ox + i);
      const uint8_t v = image.pixels_[image.Index(static_cast<int>(i), j)];
      // Skipping 0 is more than a shortcut: SetPixel would clear the pixel's letter mark and raise
      // the version even though the colour stays the same.
      if (v != 0)
        fb_.SetPixel(sx, static_cast<int>(sy), static_cast<uint8_t>(fb_.Pixel(sx, static_cast<int>(sy)) | v));
    }
  }
}
