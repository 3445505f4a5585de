#pragma once
// What differs between the ways the program can run (scripted headless, a real terminal):
// where keys come from, how the screen is shown, what time it is and how a pause passes.
// Everything above this interface is the same code for every backend.
#include <cstdint>
#include <stdexcept>

class TextScreen;
class Framebuffer;

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredth = 0;
};

// Thrown by the headless backend when the program needs a key and the script is used up.
struct ScriptExhausted {};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the text screen (a backend sends only what changed since the last call).
  virtual void Present(const TextScreen& screen) = 0;
  // Shows the graphics screen while the program is in graphics mode.
  virtual void PresentGraphics(const Framebuffer&) {}
  virtual void LeaveGraphics() {}

  virtual bool KeyWaiting() = 0;
  // Blocks until a key is waiting or timeoutMs have passed; true when a key is waiting.
  virtual bool WaitForKey(int timeoutMs) = 0;
  // Blocks until a key is there and returns its byte (extended keys give 0, then the scan code).
  virtual uint8_t ReadKey() = 0;

  virtual TimeOfDay Now() = 0;
  virtual int64_t MonotonicMicros() = 0;
  virtual void Sleep(int ms) = 0;

  // The sound of the speaker; silent unless the backend has an audio device.
  virtual void SoundOn(int /*hz*/) {}
  virtual void SoundOff() {}

  // Gives the terminal back as it was found; safe to call more than once. A program that
  // ends before it ever showed a screen (the missing-configuration error) leaves the text it
  // wrote on the terminal, as a console would.
  virtual void Shutdown(const TextScreen& lastScreen) = 0;
};
