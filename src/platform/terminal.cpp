// The one place that decides whether the real terminal can be used, and makes its backend
// (terminal_backend.cpp, terminal_screen.cpp and their helpers for signals, keys, the
// graphics probe and the picture protocols).
#include "platform/terminal.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/terminal_backend.h"
#include "platform/terminal_signals.h"

#include <curses.h>
// Near the last: term.h defines a lower-case macro for every terminfo capability.
#include <term.h>
// After term.h, whose declaration of cur_term it replaces.
#include "platform/curses_library.h"

namespace {

// Checks TERM before anything is switched: a terminal curses cannot drive is better
// reported now, as an ordinary error, than at the first screen.
bool CheckTerminalType(std::string& error) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "veldmark: TERM is not set (set it to your terminal type, e.g. xterm-256color)";
    return false;
  }
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    error = std::string("veldmark: unknown terminal type '") + term + "' (set TERM to your terminal type)";
    return false;
  }
  const bool canPlace = terminal_signals::HasCapability(tigetstr("cup"));
  del_curterm(cur_term);
  if (!canPlace) {
    error = std::string("veldmark: the terminal type '") + term +
            "' cannot place the cursor (use --headless with --keys for scripted runs)";
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(std::string& error, GraphicsOption graphics, bool mute) {
  if (!isatty(STDIN_FILENO)) {
    error = "veldmark: standard input is not a terminal (use --headless with --keys for scripted runs)";
    return nullptr;
  }
  if (!isatty(STDOUT_FILENO)) {
    error = "veldmark: standard output is not a terminal (use --headless with --keys for scripted runs)";
    return nullptr;
  }
  // Before anything of the terminal is asked or switched: without the library the terminal
  // is left as it was.
  if (const std::string_view failure = curses_library::LoadFailure(); !failure.empty()) {
    error = "veldmark: " + std::string(failure);
    return nullptr;
  }
  if (!CheckTerminalType(error)) return nullptr;
  return std::make_unique<TerminalBackend>(graphics, mute);
}
