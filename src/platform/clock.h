#pragma once
// The clocks of the real machine: the time of day for the clock display, a monotonic count
// for pauses and timeouts, and a pause that signals cannot stretch.
#include <cstdint>

#include "platform/backend.h"

TimeOfDay LocalTimeOfDay();
int64_t MonotonicClockMicros();
// Sleeps to an absolute deadline, so interruptions by signals do not add to the pause.
void SleepMillis(int ms);
