#pragma once
// The keys of the real terminal: read from curses, turned into console bytes and queued
// until the program asks for them. A resize (SIGWINCH) is let through only while waiting
// for input, so it can never slip in between the last read and the wait and go unseen until
// the next key.
#include <signal.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

class TerminalKeys {
 public:
  enum class Input { kReady, kTimeout, kGone };

  // While curses runs, SIGWINCH is blocked except in Wait.
  void BlockResizes();
  void RestoreSignalMask();

  // Reads everything curses has. On a resize, resized() repaints and says whether keys
  // typed now are typed blind (the terminal is too small to show the screen); blind says so
  // for the keys before the first resize.
  void Pump(bool blind, const std::function<bool()>& resized);
  // Waits for input (timeoutMicros < 0: for ever).
  Input Wait(int64_t timeoutMicros);

  // Plain keys typed while something else read the terminal; escape sequences among them
  // cannot be told apart from replies to that something and are dropped.
  void KeepTypedAhead(std::string_view bytes);

  bool Empty() const { return keys_.empty(); }
  uint8_t Take();

 private:
  std::deque<uint8_t> keys_;
  sigset_t maskBefore_{};
};
