#pragma once
// The pacing of the screen while a long computation writes its progress.
#include <cstdint>

#include "platform/console.h"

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
