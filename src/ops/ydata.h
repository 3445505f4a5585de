#pragma once
// The point operations of the Y-Data menu: Add a spectrum, Subtraction, Filter, Delete and
// Normalize. The counts that would leave -32768..32767 stop at the nearer end (Saturate16);
// the routines count them so that the commands can say so.
#include <cstdint>

#include "data/points.h"
#include "model/model_state.h"

struct MergeResult {
  int clipped = 0;  // counts that did not fit
  int lost = 0;     // points beyond the 420 that fit, cut off at the high channels
};
// Adds the saved points to the spectrum channel by channel: a saved point goes to the first
// point of its channel, or is appended when there is none (unsorted, until the caller
// sorts). loadedSign -1 negates the spectrum's own counts first, which makes the result the
// saved points minus the spectrum's. The sums are taken whole and clipped once at the end.
// Were there more than 420 points, those of the 420 lowest channels stay, in their order
// (of the channel where the cut falls, the ones that came first), and the rest are lost.
MergeResult MergeSavedPoints(SpectrumData& s, const SpectrumData& saved, int loadedSign = 1);

// Subtracts the model function, rounded, from the counts of the points first..last; returns
// the counts clipped.
int FilterPoints(SpectrumData& s, ModelState& m, int first, int last);

// A count that no point has, for the Delete prompt to start from: an empty or unreadable
// entry then deletes nothing, where any real count would have silently removed points.
int16_t AbsentCount(const SpectrumData& s);

// Removes every point of count v, keeping the order of the others; returns how many went.
int DeletePoints(SpectrumData& s, int16_t v);

// The sum of the counts, 32-bit.
int32_t TotalCounts(const SpectrumData& s);
// Scales the counts to requested events in all, gathering the scaled values that round to
// zero until they make a whole event; returns the counts clipped.
int NormalizePoints(SpectrumData& s, int32_t requested);
