#pragma once
// The console the program talks to: the text screen, the keyboard, line input with echo,
// the clock and the speaker, all over one backend. The screen is shown before every wait,
// so whatever was written is on display while the program pauses or waits for a key.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/screen.h"

struct ToneRecord {
  int hz;
  int ms;
};

class Console : public TextScreen {
 public:
  explicit Console(Backend& backend) : backend_(backend) {}

  bool KeyPressed();
  uint8_t ReadKey();
  bool WaitForKey(int timeoutMs);
  // Reads a line with echo and Backspace editing; Enter ends it and moves to the next line.
  // Up to 127 characters can be typed; the result is cut to maxLength.
  std::string ReadLine(size_t maxLength);

  TimeOfDay Now() { return backend_.Now(); }
  int64_t MonotonicMicros() { return backend_.MonotonicMicros(); }
  void Pause(int ms);

  void Tone(int hz);
  void NoTone();
  const std::vector<ToneRecord>& Tones() const { return tones_; }

  // Shows what the program has drawn: the graphics screen while one is set, else the text.
  void Show();
  // Set by the graphics device when it starts; nullptr when it closes, which tells the
  // backend to give the text screen back.
  void ShowGraphics(const Framebuffer* screen);
  bool ShowingGraphics() const { return graphics_ != nullptr; }
  Backend& backend() { return backend_; }

 private:
  Backend& backend_;
  const Framebuffer* graphics_ = nullptr;
  std::vector<ToneRecord> tones_;
  int toneHz_ = 0;
  int64_t toneStart_ = 0;
};
