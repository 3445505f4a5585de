#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/terminal_keys.h"

#include <poll.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal_detail.h"

// Last: the curses macros would reach into the headers after it.
#include "platform/curses_library.h"

namespace {

sigset_t ResizeSignal() {
  sigset_t winch;
  sigemptyset(&winch);
  sigaddset(&winch, SIGWINCH);
  return winch;
}

}  // namespace

void TerminalKeys::BlockResizes() {
  const sigset_t winch = ResizeSignal();
  pthread_sigmask(SIG_BLOCK, &winch, &maskBefore_);
}

void TerminalKeys::RestoreSignalMask() { pthread_sigmask(SIG_SETMASK, &maskBefore_, nullptr); }

void TerminalKeys::Pump(bool blind, const std::function<bool()>& resized) {
  // A resize that came while the program was busy (not waiting for a key) is still pending;
  // letting it through now lets curses see it on this read.
  sigset_t pending;
  if (sigpending(&pending) == 0 && sigismember(&pending, SIGWINCH) == 1) {
    const sigset_t winch = ResizeSignal();
    pthread_sigmask(SIG_UNBLOCK, &winch, nullptr);
    pthread_sigmask(SIG_BLOCK, &winch, nullptr);
  }
  for (;;) {
    wint_t code = 0;
    const int kind = wget_wch(stdscr, &code);
    if (kind == ERR) return;
    if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
      blind = resized();
      continue;
    }
    // Keys typed at the "too small" message were typed blind.
    if (blind) continue;
    const auto key = terminal_detail::TranslateKey(kind == KEY_CODE_YES, static_cast<uint32_t>(code));
    for (int i = 0; i < key.count; ++i) keys_.push_back(key.bytes[static_cast<size_t>(i)]);
  }
}

TerminalKeys::Input TerminalKeys::Wait(int64_t timeoutMicros) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  timespec limit{};
  if (timeoutMicros >= 0) {
    limit.tv_sec = static_cast<time_t>(timeoutMicros / 1000000);
    limit.tv_nsec = static_cast<long>(timeoutMicros % 1000000 * 1000);
  }
  const int n = ppoll(&fd, 1, timeoutMicros >= 0 ? &limit : nullptr, &maskBefore_);
  // EINTR is most likely SIGWINCH: the next read says KEY_RESIZE.
  if (n < 0) return errno == EINTR ? Input::kReady : Input::kGone;
  if (n == 0) return Input::kTimeout;
  if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) return Input::kGone;
  return Input::kReady;
}

void TerminalKeys::KeepTypedAhead(std::string_view bytes) {
  if (bytes.find('\x1b') != std::string_view::npos) return;
  for (char c : bytes) keys_.push_back(static_cast<uint8_t>(c == '\n' ? '\r' : c));
}

uint8_t TerminalKeys::Take() {
  const uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}
