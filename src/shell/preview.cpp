/*
 * Draws the spectrum as columns of dots scaled to a small popup, then adds the end channels, the
 * largest count and the name. The labels are written after the dots, so they stay readable where
 * both meet.
 */
#include "shell/preview.h"

#include "common/numbers.h"
#include "kit/kit.h"

namespace {

constexpr int kWidth = 50, kHeight = 10;

void WriteAt(Console& c, int col, int row, std::string_view text) {
  c.GotoXY(col, row);
  c.WriteVerbatim(text);
}

}  // namespace

void DrawPreview(Program& p) {
  if (p.Shell.ExtendedKeyPending) return;
  Console& c = p.con;
  const SpectrumData& s = p.Spectrum;
  const int count = s.PointCount;
  OpenPopup(p, 14, 11, kWidth, kHeight);

  int maxY = -32000;
  for (int i = 1; i <= count; ++i)
    if (s.YData[i] > maxY) maxY = s.YData[i];
  double yStep = maxY / 10.0;
  // The span is split into 50 steps: over 100 channels a step is 2, and the last point lands in
  // column 100 / 2 + 1 = 51, which is why kWidth + 1 is still accepted below.
  double xStep = count > 0 ? (s.XData[count] - s.XData[1]) / static_cast<double>(kWidth) : 0.0;
  if (xStep == 0) xStep = 1;
  if (yStep == 0) yStep = 1;

  for (int i = 1; i <= count; ++i) {
    const int64_t col = static_cast<int64_t>((s.XData[i] - s.XData[1]) / xStep) + 1;
    // The factor 1.5 keeps headroom: with a largest count of 100, yStep is 10, 100 / 15 rounds to
    // 7 and the column tops out at row 3.
    const int64_t top = kHeight - RoundHalfAway(s.YData[i] / (1.5 * yStep));
    if (top < -kHeight || top > kHeight || col < 1 || col > kWidth + 1) continue;
    // Bottom row first, up to the top of the column; rows above the frame are left out.
    for (int64_t row = kHeight; row >= top && row >= 1; --row)
      WriteAt(c, static_cast<int>(col), static_cast<int>(row), ".");
  }

  WriteAt(c, 1, kHeight + 1, FormatInt(s.XData[1]));
  WriteAt(c, 45, kHeight + 1, count > 0 ? FormatInt(s.XData[count]) : PreviewEmptyLabel);
  WriteAt(c, 45, 1, FormatInt(maxY));
  WriteAt(c, 22, 1, p.CurrentName);

  c.FullWindow();
  c.TextBackground(Black);
  c.TextColor(LightCyan);
}
