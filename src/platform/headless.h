#pragma once
// The scripted backend every test runs on: keys come from a script, time is virtual (a pause
// or a {Wait N} advances it at once), the screen is the grid itself. When the program needs
// a key and the script is used up, it throws ScriptExhausted.
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/key_script.h"

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(std::vector<ScriptStep> script = {}, TimeOfDay start = {10, 0, 0, 0});

  void Append(const std::vector<ScriptStep>& steps);
  void AppendKeys(std::string_view keys);  // literal bytes

  void Present(const TextScreen&) override {}
  bool KeyWaiting() override;
  bool WaitForKey(int timeoutMs) override;
  uint8_t ReadKey() override;
  TimeOfDay Now() override;
  int64_t MonotonicMicros() override { return micros_; }
  void Sleep(int ms) override { micros_ += static_cast<int64_t>(ms) * 1000; }
  void Shutdown(const TextScreen&) override {}

 private:
  // The script has run out while the program needs a key: the run is over.
  void NeedStep();

  std::deque<ScriptStep> script_;
  int64_t micros_ = 0;
  int64_t startMicros_ = 0;  // the time of day at micros_ == 0
};
