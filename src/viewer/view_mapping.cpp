#include "viewer/view_mapping.h"

#include <cmath>

#include "common/numbers.h"

int16_t ChannelColumn(const Program& p, double channel) {
  return RoundToInt16((channel - p.Viewer.ViewLeftChannel) * p.Settings.ZoomX);
}

int16_t GuardedRow(double v, int farBelow, int farAbove) {
  if (std::abs(v) < 32000) return static_cast<int16_t>(RoundHalfAway(v));
  return static_cast<int16_t>(v > 0 ? farBelow : farAbove);
}

double CurveStep(const Program& p) {
  // The step is defined for zooms 0 to 100 and a spacing of at least one channel. Beyond 100
  // the last rule goes on (a dot every half spacing, in pixels), a spacing of 0 (one point,
  // or points crowded together) counts as 1 and a falling one (X descending) by its size:
  // so the step is always at least half a pixel and the curve always ends.
  const double zoom = std::abs(p.Settings.ZoomX);
  const int spacing = p.Viewer.MeanSpacing;
  const double channels = spacing != 0 ? std::abs(spacing) : 1.0;
  const double k = zoom < 1 ? 1.2 : zoom < 50 ? 1.4 : 2.0;
  return channels / (k * zoom);
}

int16_t CentreChannel(const Program& p) {
  const SettingsState& s = p.Settings;
  return RoundToInt16(p.Viewer.ViewLeftChannel + RoundToInt16(s.GraphWidth / 2.0) / s.ZoomX);
}

double Rounded(double channels) { return static_cast<double>(RoundHalfAway(channels)); }
