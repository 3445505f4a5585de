/*
 * Feeds a queue of key and wait steps to the program and moves a virtual clock as the waits are
 * used up. The front of script_ is the next event: KeyWaiting and WaitForKey eat into waits but
 * leave a key in place, while ReadKey removes it. Now adds the elapsed micros_ to the start time.
 */
#include "platform/headless.h"

#include <algorithm>

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> script, TimeOfDay start)
    : script_(script.begin(), script.end()) {
  startMicros_ = ((static_cast<int64_t>(start.hour) * 60 + start.minute) * 60 + start.second) * 1000000 +
                 static_cast<int64_t>(start.hundredth) * 10000;
}

void HeadlessBackend::Append(const std::vector<ScriptStep>& steps) {
  script_.insert(script_.end(), steps.begin(), steps.end());
}

void HeadlessBackend::AppendKeys(std::string_view keys) {
  for (char c : keys) script_.push_back({false, static_cast<uint8_t>(c), 0});
}

void HeadlessBackend::NeedStep() {
  if (script_.empty()) throw ScriptExhausted{};
}

bool HeadlessBackend::KeyWaiting() {
  NeedStep();
  ScriptStep& next = script_.front();
  if (!next.isWait) return true;
  // A poll takes a moment, so loops that poll while a wait is pending still see time pass.
  next.waitMs -= 1;
  micros_ += 1000;
  if (next.waitMs <= 0) script_.pop_front();
  return false;
}

bool HeadlessBackend::WaitForKey(int timeoutMs) {
  int64_t left = std::max(timeoutMs, 0);
  for (;;) {
    NeedStep();
    ScriptStep& next = script_.front();
    if (!next.isWait) return true;
    // With 500 ms allowed and a wait of 200 before a key, the clock moves by 200 and the next
    // round finds the key with 300 left.
    const int64_t step = std::min(left, next.waitMs);
    micros_ += step * 1000;
    left -= step;
    next.waitMs -= step;
    if (next.waitMs <= 0) script_.pop_front();
    // A script that ends exactly at the timeout gives false here instead of throwing.
    if (left <= 0) return !script_.empty() && !script_.front().isWait;
  }
}

uint8_t HeadlessBackend::ReadKey() {
  for (;;) {
    NeedStep();
    const ScriptStep next = script_.front();
    script_.pop_front();
    if (!next.isWait) return next.key;
    micros_ += next.waitMs * 1000;
  }
}

TimeOfDay HeadlessBackend::Now() {
  constexpr int64_t kDay = 24LL * 3600 * 1000000;
  // Wraps at midnight: 23:59:59 plus two seconds reads 00:00:01.
  const int64_t t = (startMicros_ + micros_) % kDay;
  TimeOfDay now;
  now.hour = static_cast<int>(t / 3600000000LL);
  now.minute = static_cast<int>(t / 60000000LL % 60);
  now.second = static_cast<int>(t / 1000000 % 60);
  now.hundredth = static_cast<int>(t / 10000 % 100);
  return now;
}
