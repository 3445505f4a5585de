#pragma once
// What the two generators share: the bins of the creation range, the check that the settings
// and the function can give a spectrum at all, and the reading of an events answer.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/points.h"
#include "data/settings.h"
#include "model/model_state.h"

// The bins of the creation range for a bin width: count bins of width channels, the first
// at channel first. count is the channel span over the width, rounded (halves away from
// zero); it is meaningful only for a width of 1 or more.
struct CreationBins {
  int16_t first = 0;
  int16_t end = 0;
  int16_t width = 1;
  int32_t count = 0;
  // The lower edge of bin k (1-based); within -32768..32767 for every bin of a range that
  // passes CreationProblem.
  int16_t Channel(int k) const { return static_cast<int16_t>(first + (k - 1) * width); }
};

CreationBins BinsOf(const SettingsState& s, int16_t width);

// Why these bins and the model function give no spectrum, as the line the user reads; empty
// when they do. The function must be finite at every bin and positive at one at least. The
// function is evaluated (with the side effects of an evaluation on m), but FunctionMaximum
// stays as it was.
[[nodiscard]] std::string CreationProblem(ModelState& m, const CreationBins& bins);

// Events for a single spectrum, and the answer that stands for any out-of-range one.
constexpr int32_t MaxSingleEvents = 60000;
constexpr int32_t FallbackEvents = 100;

// An answer to the events question: a whole number, blanks after it allowed. Anything that
// does not read as one, or lies outside 1..limit, is FallbackEvents.
int32_t EventsFromAnswer(std::string_view answer, int32_t limit);
