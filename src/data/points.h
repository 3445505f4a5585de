#pragma once
// A spectrum as the program holds it, and the view of points that the cores take.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr int MaxPoints = 420;

// Point i is XData[i], YData[i] for i = 1..PointCount; slot 0 is unused, so the code reads
// like the steps it follows.
struct SpectrumData {
  int16_t PointCount = 0;
  std::array<int16_t, MaxPoints + 1> XData{};
  std::array<int16_t, MaxPoints + 1> YData{};
};

// Points of any number and kind, 0-based: x[i], y[i] for i = 0..size()-1. The cores take
// this, so that a spectrum longer than the program's own (a detector's 16,384 channels)
// or with real counts goes through the same arithmetic.
template <typename T>
struct PointSpan {
  std::span<const T> x, y;
  size_t size() const { return x.size(); }
};
using PointsView = PointSpan<int16_t>;

// Points first..last (1-based indices, inclusive) of a spectrum; empty when last < first.
inline PointsView SpectrumPoints(const SpectrumData& s, int first, int last) {
  if (last < first) return {};
  const size_t n = static_cast<size_t>(last - first + 1);
  return {std::span<const int16_t>(&s.XData[static_cast<size_t>(first)], n),
          std::span<const int16_t>(&s.YData[static_cast<size_t>(first)], n)};
}
inline PointsView SpectrumPoints(const SpectrumData& s) { return SpectrumPoints(s, 1, s.PointCount); }

// The points whose channels lie in first..last, as the range commands take them (they
// assume ascending channels): from the first point at or past first to the last point at or
// before last; empty when that last one comes before that first one.
template <typename T>
PointSpan<T> ChannelWindowOf(PointSpan<T> points, double first, double last) {
  const size_t n = points.size();
  size_t begin = 0;
  while (begin < n && points.x[begin] < first) ++begin;
  size_t end = n;
  while (end > 0 && points.x[end - 1] > last) --end;
  if (end <= begin) return {};
  return {points.x.subspan(begin, end - begin), points.y.subspan(begin, end - begin)};
}
