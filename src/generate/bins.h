#pragma once
// What the two generators share: the bins of the creation range, the check that the settings
// and the function can give a spectrum at all, the events question, and the pacing of the
// progress display.
#include <cstdint>
#include <string>
#include <string_view>

#include "program.h"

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

// Why these bins and the current function give no spectrum, as the line the user reads; empty
// when they do. The function must be finite at every bin and positive at one at least. The
// function is evaluated, but nothing of the Spectrum or of FunctionMaximum changes.
std::string CreationProblem(Program& p, const CreationBins& bins);

// Writes a problem on a line of its own in the current window and sounds the error tone.
void ReportProblem(Program& p, std::string_view text);

// The answer to " How many events ? : " (the question is already on screen): a whole number
// read from one line. Anything that does not read as one, or lies outside 1..limit, is 100.
int32_t AskEvents(Program& p, int32_t limit);

// Events for a single spectrum, and the answer that stands for any out-of-range one.
constexpr int32_t MaxSingleEvents = 60000;
constexpr int32_t FallbackEvents = 100;

// Shows the screen at most once a frame while a long computation writes its progress. The
// console shows the screen only when the program waits, so without this the run would look
// frozen; with a Show for every change the terminal, not the computation, would set the pace.
class FramePacer {
 public:
  static constexpr int64_t kFrameMicros = 16000;

  explicit FramePacer(Console& console) : con_(console), last_(console.MonotonicMicros()) {}
  // A frame's time has passed since the screen was last shown.
  bool Due() { return con_.MonotonicMicros() - last_ >= kFrameMicros; }
  void Show() {
    con_.Show();
    last_ = con_.MonotonicMicros();
  }

 private:
  Console& con_;
  int64_t last_;
};
