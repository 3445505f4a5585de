#pragma once
// A progress bar on stderr for a run that takes a while: shown only when stderr is a
// terminal, only once the run has lasted about a second, redrawn a few times a second,
// and wiped before anything else is written to stderr and at the end.
#include <chrono>
#include <cstdint>
#include <cstdio>

class ProgressBar {
 public:
  // total: the units of the whole run (files, bytes); err: where the bar goes.
  explicit ProgressBar(int64_t total, std::FILE* err = stderr);
  ~ProgressBar() { Clear(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void SetTotal(int64_t total) { total_ = total; }
  void Update(int64_t done);
  // Removes the bar from its line, which is then free for a message.
  void Clear();

  static constexpr std::chrono::milliseconds kDelay{1000}, kInterval{100};

 private:
  using Clock = std::chrono::steady_clock;
  std::FILE* err_;
  bool enabled_;
  int64_t total_;
  Clock::time_point start_, lastDrawn_;
  bool shown_ = false;
};
