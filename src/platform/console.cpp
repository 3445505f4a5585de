/*
 * Passes drawing, key and sound requests to the backend, presenting the current picture before it
 * waits. ReadLine is built on ReadKey, so each echoed character is on display before the next key
 * is awaited. Tone and NoTone share toneHz_, where 0 means silence, and a tone is recorded only
 * once it ends.
 */
#include "platform/console.h"

#include "platform/keys.h"

void Console::Show() {
  if (graphics_)
    backend_.PresentGraphics(*graphics_);
  else
    backend_.Present(*this);
}

void Console::ShowGraphics(const Framebuffer* screen) {
  // Worked out before graphics_ is overwritten, so LeaveGraphics runs only when a screen was set,
  // not on a repeated close.
  const bool leaving = graphics_ != nullptr && screen == nullptr;
  graphics_ = screen;
  if (leaving) backend_.LeaveGraphics();
}

bool Console::KeyPressed() {
  Show();
  return backend_.KeyWaiting();
}

uint8_t Console::ReadKey() {
  Show();
  return backend_.ReadKey();
}

bool Console::WaitForKey(int timeoutMs) {
  Show();
  return backend_.WaitForKey(timeoutMs);
}

std::string Console::ReadLine(size_t maxLength) {
  // The console's own line editor: printable bytes are echoed, Backspace takes the last one
  // back, Esc clears the whole line, extended keys and other control bytes are ignored.
  constexpr size_t kLineBuffer = 127;
  std::string line;
  for (;;) {
    const uint8_t key = ReadKey();
    if (key == key::Enter) break;
    if (key == key::Extended) {
      ReadKey();  // the scan code of an extended key
      continue;
    }
    if (key == key::Backspace || key == key::Esc) {
      const size_t erase = key == key::Backspace ? (line.empty() ? 0 : 1) : line.size();
      for (size_t i = 0; i < erase; ++i) {
        line.pop_back();
        Write("\b \b");
      }
      continue;
    }
    if (key < 32 || line.size() >= kLineBuffer) continue;
    line.push_back(static_cast<char>(key));
    WriteVerbatim(std::string_view(line).substr(line.size() - 1));
  }
  WriteLn();
  if (line.size() > maxLength) line.resize(maxLength);
  return line;
}

void Console::Pause(int ms) {
  Show();
  if (ms > 0) backend_.Sleep(ms);
}

void Console::Tone(int hz) {
  // Ends a running tone first, so it gets its own record before its pitch and start are
  // overwritten.
  if (toneHz_ != 0) NoTone();
  toneHz_ = hz;
  toneStart_ = backend_.MonotonicMicros();
  backend_.SoundOn(hz);
}

void Console::NoTone() {
  if (toneHz_ == 0) return;
  backend_.SoundOff();
  // Adding 500 rounds to the nearest millisecond: 1600 microseconds become 2100 / 1000 = 2.
  const int64_t ms = (backend_.MonotonicMicros() - toneStart_ + 500) / 1000;
  tones_.push_back({toneHz_, static_cast<int>(ms)});
  toneHz_ = 0;
}
