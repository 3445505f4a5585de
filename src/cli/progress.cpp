/*
 * Draws a bar on one terminal line and rewrites it in place. Update limits itself by the clock, so
 * callers may report every result and short runs show nothing. Clear does nothing unless a bar was
 * drawn.
 */
#include "cli/progress.h"

#include <algorithm>
#include <string>

#include "cli/output_flags.h"
#include "platform/tty.h"

namespace {
constexpr int kBarWidth = 30;
}

ProgressBar::ProgressBar(int64_t total, std::FILE* err)
    : err_(err),
      enabled_(IsTerminal(err) && !RunOutputFlags().quiet),
      total_(total),
      start_(Clock::now()),
      lastDrawn_(start_) {}

void ProgressBar::Update(int64_t done) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < kDelay || (shown_ && now - lastDrawn_ < kInterval)) return;
  lastDrawn_ = now;
  const int64_t total = std::max<int64_t>(total_, 1);
  const int64_t part = std::clamp<int64_t>(done, 0, total);
  // Of 200 files, 50 done fill 50 * 30 / 200 = 7 cells.
  const int filled = static_cast<int>(part * kBarWidth / total);
  const int percent = static_cast<int>(part * 100 / total);
  const std::string line = "\r[" + std::string(static_cast<size_t>(filled), '#') +
                           std::string(static_cast<size_t>(kBarWidth - filled), ' ') + "] " +
                           std::to_string(percent) + "%";
  std::fputs(line.c_str(), err_);
  std::fflush(err_);
  shown_ = true;
}

void ProgressBar::Clear() {
  if (!shown_) return;
  // The blanks must cover the longest line, 37 characters at 100%.
  std::fputs(("\r" + std::string(kBarWidth + 8, ' ') + "\r").c_str(), err_);
  std::fflush(err_);
  shown_ = false;
}
