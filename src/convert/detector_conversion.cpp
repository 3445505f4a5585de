/*
 * Turns a spectrum's channels into points in one pass, summing each full run of bin channels into
 * one point. The window is checked against the file and then against the 16-bit range before the
 * loop starts, so the loop can narrow channel numbers without loss. A failure returns early with
 * no points and its reason set.
 */
#include "convert/detector_conversion.h"

#include <cmath>

#include "common/numbers.h"
#include "convert/conversion.h"

namespace {

constexpr double kLargestCount = INT16_MAX;

// The count of a channel by its number; 0 outside the file's channels.
double CountAt(const DetectorSpectrum& s, int64_t channel) {
  const int64_t i = channel - s.first_channel;
  return i >= 0 && i < static_cast<int64_t>(s.counts.size()) ? s.counts[static_cast<size_t>(i)] : 0.0;
}

std::string ChannelText(int64_t first, int64_t last) { return FormatInt(first) + ".." + FormatInt(last); }

}  // namespace

DetectorPoints DetectorSpectrumPoints(const DetectorSpectrum& s, int bin, std::optional<ChannelWindow> window) {
  DetectorPoints out;
  const int64_t fileFirst = s.first_channel;
  const int64_t fileLast = fileFirst + static_cast<int64_t>(s.counts.size()) - 1;
  const ChannelWindow w = window.value_or(ChannelWindow{fileFirst, fileLast});
  // A file without channels has fileLast one below fileFirst, so with no window given it fails the
  // first test here.
  if (w.last < w.first || w.last < fileFirst || w.first > fileLast) {
    out.error = "no channel of " + ChannelText(w.first, w.last) + " in the file (channels " +
                ChannelText(fileFirst, fileLast) + ")";
    return out;
  }
  if (w.first < INT16_MIN || w.last > INT16_MAX) {
    out.error = "channels " + ChannelText(w.first, w.last) + " do not fit a spectrum file (-32768..32767)";
    return out;
  }
  const int group = bin > 1 ? bin : 1;
  out.points.reserve(static_cast<size_t>((w.last - w.first + 1) / group));
  int inGroup = 0;
  int16_t groupFirst = 0;
  double total = 0;
  for (int64_t ch = w.first; ch <= w.last; ++ch) {
    const auto x = static_cast<int16_t>(ch);
    if (inGroup == 0) groupFirst = x;
    // Rounding comes before summing: two channels of 0.5 add 2 to the total, not 1.
    total += std::round(CountAt(s, ch));  // std::round takes halves away from zero
    if (++inGroup < group) continue;
    const int16_t middle = GroupMiddle(groupFirst, x);
    // Tested on full groups only, before the narrowing below: 32767 still passes, 32768 discards
    // the points already gathered.
    if (total > kLargestCount) {
      out.points.clear();
      out.countTooLargeAt = middle;
      return out;
    }
    out.points.push_back({middle, static_cast<int16_t>(total)});
    inGroup = 0;
    total = 0;
  }
  return out;
}

std::string DetectorSummary(const DetectorSpectrum& s) {
  std::string text = s.format + " spectrum : " + FormatInt(static_cast<int64_t>(s.counts.size())) + " channels";
  if (s.live_time) text += ", live " + FormatInt(RoundHalfAway(*s.live_time)) + " s";
  return text;
}
