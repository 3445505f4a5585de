// The real terminal through ncursesw: starting and ending curses, keys and time. Curses
// starts only when the program first shows or reads something, so a run that ends with an
// error line never switches the screen. Until curses is ended again, every way out of the
// process gives the terminal back in the state it was found in (terminal_signals).
#include "platform/terminal_backend.h"

#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/terminal_signals.h"

// Last: the curses macros would reach into the headers after it.
#include "platform/curses_library.h"

bool TerminalBackend::Start() {
  if (state_ != State::kNotStarted) return state_ == State::kRunning;
  terminal_signals::SaveModes();
  // Before newterm: curses then leaves SIGINT and SIGTERM to these handlers.
  terminal_signals::Install();
  AskForRoom();
  // The size the terminal reports wins over LINES and COLUMNS left in the environment, which
  // are often stale (and would make every resize look like none).
  use_tioctl(TRUE);
  curses_ = newterm(nullptr, stdout, stdin);
  if (curses_ == nullptr) {
    terminal_signals::Remove();
    state_ = State::kEnded;
    throw std::runtime_error("veldmark: cannot start the terminal");
  }
  set_term(curses_);
  cbreak();  // not raw: Ctrl-C stays SIGINT
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(10);
  curs_set(1);
  // Ctrl-S and Ctrl-Q are keys like any other on the console, not flow control that would
  // freeze the screen. Curses keeps the modes of its own descriptor, so they are set there.
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  if (has_colors() && start_color() == OK) {
    // Every cell of the 80 x 25 screen names its colours; pair 0 stays the terminal's own, so
    // the space beyond the screen and the "too small" message look like the rest of the
    // terminal, and the reset after every update is a short one.
    use_default_colors();
    mode_ = terminal_detail::ChooseColourMode(true, COLORS);
    pairs_.Reset(COLOR_PAIRS);
  }
  utf8_ = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  terminal_signals::PrepareReset();
  keys_.BlockResizes();
  terminal_signals::Arm();
  state_ = State::kRunning;

  int height = 0, width = 0;
  getmaxyx(stdscr, height, width);
  tooSmall_ = width < ScreenCols || height < ScreenRows;
  if (tooSmall_) DrawTooSmall(width, height);
  return true;
}

void TerminalBackend::Stop() {
  if (state_ != State::kRunning) return;
  terminal_signals::Disarm();
  endwin();
  delscreen(curses_);
  curses_ = nullptr;
  terminal_signals::Remove();
  keys_.RestoreSignalMask();
  state_ = State::kEnded;
  GiveSizeBack();
  if (!exitNote_.empty()) std::fputs(exitNote_.c_str(), stderr);
}

void TerminalBackend::AskForRoom() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  if (ws.ws_col >= ScreenCols && ws.ws_row >= ScreenRows) return;
  // Many terminals open at 80 x 24, one row short. Those that take a resize request (xterm
  // with its window operations allowed, among others) grow; the rest stay as they are, and
  // the "too small" message says what to do.
  const std::string ask = terminal_detail::ResizeRequest(std::max<int>(ws.ws_row, ScreenRows),
                                                         std::max<int>(ws.ws_col, ScreenCols));
  if (write(STDOUT_FILENO, ask.data(), ask.size()) != static_cast<ssize_t>(ask.size())) return;
  const int64_t deadline = MonotonicClockMicros() + 300000;
  while (MonotonicClockMicros() < deadline) {
    SleepMillis(10);
    winsize now{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &now) != 0) return;
    if (now.ws_row != ws.ws_row || now.ws_col != ws.ws_col) {
      oldSize_ = {ws.ws_row, ws.ws_col};
      return;
    }
  }
}

void TerminalBackend::GiveSizeBack() {
  if (oldSize_.first == 0) return;
  const std::string back = terminal_detail::ResizeRequest(oldSize_.first, oldSize_.second);
  std::fwrite(back.data(), 1, back.size(), stdout);
  std::fflush(stdout);
  oldSize_ = {0, 0};
}

void TerminalBackend::Shutdown(const TextScreen& lastScreen) {
  if (state_ == State::kEnded) return;
  Stop();
  // What the program left written on its last screen (an error line it ended with) stays
  // on the terminal, as on a console; a program that quits normally leaves it cleared.
  const std::string text = terminal_detail::ScreenText(lastScreen);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  state_ = State::kEnded;
}

void TerminalBackend::Pump() {
  keys_.Pump(tooSmall_, [this] { return Resized(); });
}

void TerminalBackend::HangUp() {
  // No key will ever come. End the way a hung-up terminal ends a program, unless SIGHUP is
  // ignored, in which case there is still nothing better to do than to leave.
  Stop();
  raise(SIGHUP);
  std::fputs("veldmark: the terminal has gone away\n", stderr);
  std::exit(1);
}

bool TerminalBackend::KeyWaiting() {
  if (!Start()) return false;
  Pump();
  return !keys_.Empty();
}

bool TerminalBackend::WaitForKey(int timeoutMs) {
  if (!Start()) return false;
  Pump();
  if (!keys_.Empty()) return true;
  if (timeoutMs <= 0) return false;
  const int64_t deadline = MonotonicMicros() + static_cast<int64_t>(timeoutMs) * 1000;
  for (;;) {
    const int64_t left = deadline - MonotonicMicros();
    if (left <= 0) return false;
    if (keys_.Wait(left) == TerminalKeys::Input::kGone) HangUp();
    Pump();
    if (!keys_.Empty()) return true;
  }
}

uint8_t TerminalBackend::ReadKey() {
  // After Shutdown there is no keyboard any more; Esc is the answer that backs out of anything.
  if (!Start()) return key::Esc;
  Pump();
  while (keys_.Empty()) {
    if (keys_.Wait(-1) == TerminalKeys::Input::kGone) HangUp();
    Pump();
  }
  return keys_.Take();
}

TimeOfDay TerminalBackend::Now() { return LocalTimeOfDay(); }

int64_t TerminalBackend::MonotonicMicros() { return MonotonicClockMicros(); }

void TerminalBackend::Sleep(int ms) {
  // Whatever curses still holds goes out before the pause, not after it.
  if (state_ == State::kRunning) doupdate();
  SleepMillis(ms);
}
