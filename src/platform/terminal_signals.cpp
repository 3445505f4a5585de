#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/terminal_signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include <curses.h>
// Near the last: term.h defines a lower-case macro for every terminfo capability.
#include <term.h>
// After term.h, whose declaration of cur_term it replaces.
#include "platform/curses_library.h"

namespace terminal_signals {
namespace {

// The ones that end the process by default and can come from the keyboard, kill or a crash.
constexpr std::array<int, 9> kFatalSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                              SIGBUS, SIGFPE,  SIGILL, SIGABRT};

struct SavedTerminal {
  volatile sig_atomic_t armed = 0;  // curses is on: there is something to give back
  termios input{}, output{};
  bool haveInput = false, haveOutput = false;
  std::array<char, 512> reset{};
  size_t resetLength = 0;
  std::array<struct sigaction, kFatalSignals.size()> previous{};
  std::array<bool, kFatalSignals.size()> installed{};
  stack_t previousStack{};
  bool haveStack = false;
};

SavedTerminal g_saved;
// Room for the handlers when the crash was a stack overflow.
alignas(16) std::array<char, 64 * 1024> g_signalStack;

// Async-signal-safe: tcsetattr and write only.
void GiveTerminalBack() {
  if (!g_saved.armed) return;
  g_saved.armed = 0;
  if (g_saved.haveInput) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved.input);
  if (g_saved.haveOutput) tcsetattr(STDOUT_FILENO, TCSANOW, &g_saved.output);
  size_t done = 0;
  while (done < g_saved.resetLength) {
    const ssize_t n = write(STDOUT_FILENO, g_saved.reset.data() + done, g_saved.resetLength - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // the terminal is gone; nothing more to do for it
    }
  }
}

void OnFatalSignal(int sig) {
  const int savedErrno = errno;
  GiveTerminalBack();
  // The action from before (normally the default one) decides how the process ends; the
  // signal stays blocked until this handler returns, so it arrives right after that.
  for (size_t i = 0; i < kFatalSignals.size(); ++i)
    if (kFatalSignals[i] == sig) sigaction(sig, &g_saved.previous[i], nullptr);
  raise(sig);
  errno = savedErrno;
}

}  // namespace

void Install() {
  stack_t stack{};
  stack.ss_sp = g_signalStack.data();
  stack.ss_size = g_signalStack.size();
  g_saved.haveStack = sigaltstack(&stack, &g_saved.previousStack) == 0;
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    struct sigaction& before = g_saved.previous[i];
    g_saved.installed[i] = false;
    if (sigaction(kFatalSignals[i], nullptr, &before) != 0) continue;
    // Started under nohup or the like: the signal stays ignored.
    if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) continue;
    struct sigaction mine {};
    mine.sa_handler = OnFatalSignal;
    sigemptyset(&mine.sa_mask);
    mine.sa_flags = SA_ONSTACK;
    g_saved.installed[i] = sigaction(kFatalSignals[i], &mine, nullptr) == 0;
  }
}

void Remove() {
  for (size_t i = 0; i < kFatalSignals.size(); ++i)
    if (g_saved.installed[i]) sigaction(kFatalSignals[i], &g_saved.previous[i], nullptr);
  g_saved.installed.fill(false);
  if (g_saved.haveStack) {
    // A stack that was off before is switched off again rather than restored.
    if (g_saved.previousStack.ss_flags & SS_DISABLE) {
      stack_t off{};
      off.ss_flags = SS_DISABLE;
      sigaltstack(&off, nullptr);
    } else {
      sigaltstack(&g_saved.previousStack, nullptr);
    }
    g_saved.haveStack = false;
  }
}

namespace {

void AppendReset(std::string_view bytes) {
  // Padding ("$<5>") is for tputs; a raw write must leave it out.
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '$' && i + 1 < bytes.size() && bytes[i + 1] == '<') {
      const size_t close = bytes.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    if (g_saved.resetLength < g_saved.reset.size()) g_saved.reset[g_saved.resetLength++] = bytes[i];
  }
}

}  // namespace

void PrepareReset() {
  g_saved.resetLength = 0;
  for (const char* name : {"rmcup", "rmkx", "cnorm", "sgr0"}) {
    const char* cap = tigetstr(name);
    if (HasCapability(cap)) AppendReset(cap);
  }
  AppendReset("\n");
}

namespace {

// exit() from anywhere while curses is on: endwin may be used here, this is no signal.
void EndCursesAtExit() {
  if (!g_saved.armed) return;
  g_saved.armed = 0;
  endwin();
}

}  // namespace

void SaveModes() {
  g_saved.haveInput = tcgetattr(STDIN_FILENO, &g_saved.input) == 0;
  g_saved.haveOutput = tcgetattr(STDOUT_FILENO, &g_saved.output) == 0;
}

void Arm() {
  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(EndCursesAtExit) == 0;
  g_saved.armed = 1;
}

void Disarm() { g_saved.armed = 0; }

bool HasCapability(const char* s) { return s != nullptr && s != reinterpret_cast<char*>(-1); }

}  // namespace terminal_signals
