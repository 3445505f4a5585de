// The real terminal through ncursesw. Curses starts only when the program first shows or
// reads something, so a run that ends with an error line never switches the screen. Until
// curses is ended again, every way out of the process (Shutdown, exit(), a fatal or crash
// signal) gives the terminal back in the state it was found in.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <sys/ioctl.h>

#include "platform/audio.h"
#include "platform/cell_picture.h"
#include "platform/framebuffer.h"
#include "platform/glyphs.h"
#include "platform/image_scale.h"
#include "platform/kitty_encoder.h"
#include "platform/screen.h"
#include "platform/sixel_encoder.h"
#include "platform/terminal_detail.h"

#include <curses.h>
// Last: term.h defines a lower-case macro for every terminfo capability.
#include <term.h>

namespace {

using terminal_detail::ColourMode;

// ---------------------------------------------------------------------------------------
// What the signal handlers need, set up before they can run and never freed: the terminal
// modes from before curses, and the bytes that leave the alternate screen and undo the
// cursor and attribute changes, taken from terminfo while it is safe to ask.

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

void InstallSignalHandlers() {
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

void RemoveSignalHandlers() {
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

bool HasCapability(const char* s) { return s != nullptr && s != reinterpret_cast<char*>(-1); }

void PrepareReset() {
  g_saved.resetLength = 0;
  for (const char* name : {"rmcup", "rmkx", "cnorm", "sgr0"}) {
    const char* cap = tigetstr(name);
    if (HasCapability(cap)) AppendReset(cap);
  }
  AppendReset("\n");
}

// exit() from anywhere while curses is on: endwin may be used here, this is no signal.
void EndCursesAtExit() {
  if (!g_saved.armed) return;
  g_saved.armed = 0;
  endwin();
}

// ---------------------------------------------------------------------------------------

class TerminalBackend final : public Backend {
 public:
  TerminalBackend(GraphicsOption graphics, bool mute) : graphicsOption_(graphics), speaker_(mute) {}
  ~TerminalBackend() override { Stop(); }

  void Present(const TextScreen& screen) override;
  void PresentGraphics(const Framebuffer& fb) override;
  void LeaveGraphics() override;
  bool KeyWaiting() override;
  bool WaitForKey(int timeoutMs) override;
  uint8_t ReadKey() override;
  TimeOfDay Now() override;
  int64_t MonotonicMicros() override;
  void Sleep(int ms) override;
  // Through the sound card when there is one (opened at the first tone); never the bell.
  void SoundOn(int hz) override { speaker_.On(hz); }
  void SoundOff() override { speaker_.Off(); }
  void Shutdown(const TextScreen& lastScreen) override;

 private:
  enum class State { kNotStarted, kRunning, kEnded };
  enum class Input { kReady, kTimeout, kGone };

  bool Start();
  void Stop();
  void Pump();
  Input WaitForInput(int64_t timeoutMicros);
  [[noreturn]] void HangUp();
  void Resized();
  void DrawFrame();
  void DrawTooSmall(int width, int height);
  void PutCell(int row, int col, Cell cell) { PutGlyph(row, col, GlyphCodePoint(cell.ch), cell.attr); }
  void PutGlyph(int row, int col, char32_t glyph, uint8_t attr);
  void ReadPixelSize();
  void ProbeGraphics();
  void DrawGraphics();
  void WriteRaw(const std::string& bytes);

  State state_ = State::kNotStarted;
  SCREEN* curses_ = nullptr;
  ColourMode mode_ = ColourMode::kNone;
  terminal_detail::PairTable pairs_;
  bool utf8_ = true;
  sigset_t maskBefore_{};

  // The frame the program wants shown and the one the terminal shows.
  std::array<Cell, ScreenCols * ScreenRows> wanted_{}, shown_{};
  bool haveFrame_ = false, shownValid_ = false;
  int cursorCol_ = 1, cursorRow_ = 1;
  const TextScreen* lastScreen_ = nullptr;
  uint64_t lastVersion_ = 0;
  bool tooSmall_ = false;

  std::deque<uint8_t> keys_;

  // The graphics screen: how this terminal shows it, found out the first time it is needed.
  GraphicsOption graphicsOption_;
  std::optional<GraphicsProtocol> protocol_;
  int pixelWidth_ = 0, pixelHeight_ = 0;  // of the text area, 0 when unknown
  int sixelMaxWidth_ = 0, sixelMaxHeight_ = 0;  // 0 when not told
  std::unique_ptr<SixelEncoder> sixel_;
  const Framebuffer* graphics_ = nullptr;  // while the graphics screen is showing
  uint64_t graphicsVersion_ = 0;
  bool graphicsDrawn_ = false;
  // What the terminal shows of a picture in characters; empty when nothing is known of it.
  std::vector<TermCell> shownCells_;

  Speaker speaker_;
};

bool TerminalBackend::Start() {
  if (state_ != State::kNotStarted) return state_ == State::kRunning;
  g_saved.haveInput = tcgetattr(STDIN_FILENO, &g_saved.input) == 0;
  g_saved.haveOutput = tcgetattr(STDOUT_FILENO, &g_saved.output) == 0;
  // Before newterm: curses then leaves SIGINT and SIGTERM to these handlers.
  InstallSignalHandlers();
  // The size the terminal reports wins over LINES and COLUMNS left in the environment, which
  // are often stale (and would make every resize look like none).
  use_tioctl(TRUE);
  curses_ = newterm(nullptr, stdout, stdin);
  if (curses_ == nullptr) {
    RemoveSignalHandlers();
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
  PrepareReset();

  // SIGWINCH is let through only while waiting in ppoll, so a resize can never slip in
  // between the last read and the wait and go unseen until the next key.
  sigset_t winch;
  sigemptyset(&winch);
  sigaddset(&winch, SIGWINCH);
  pthread_sigmask(SIG_BLOCK, &winch, &maskBefore_);

  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(EndCursesAtExit) == 0;
  g_saved.armed = 1;
  state_ = State::kRunning;

  int height = 0, width = 0;
  getmaxyx(stdscr, height, width);
  tooSmall_ = width < ScreenCols || height < ScreenRows;
  if (tooSmall_) DrawTooSmall(width, height);
  return true;
}

void TerminalBackend::Stop() {
  if (state_ != State::kRunning) return;
  g_saved.armed = 0;
  endwin();
  delscreen(curses_);
  curses_ = nullptr;
  RemoveSignalHandlers();
  pthread_sigmask(SIG_SETMASK, &maskBefore_, nullptr);
  state_ = State::kEnded;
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

void TerminalBackend::Present(const TextScreen& screen) {
  if (!Start()) return;
  if (haveFrame_ && &screen == lastScreen_ && screen.Version() == lastVersion_) return;
  for (int row = 1; row <= ScreenRows; ++row)
    for (int col = 1; col <= ScreenCols; ++col)
      wanted_[(row - 1) * ScreenCols + (col - 1)] = screen.At(col, row);
  cursorCol_ = screen.CursorCol();
  cursorRow_ = screen.CursorRow();
  lastScreen_ = &screen;
  lastVersion_ = screen.Version();
  haveFrame_ = true;
  if (!tooSmall_) DrawFrame();
}

void TerminalBackend::WriteRaw(const std::string& bytes) {
  // Whatever curses holds goes first, so the two streams never interleave.
  wnoutrefresh(stdscr);
  doupdate();
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void TerminalBackend::ProbeGraphics() {
  ProbeReply reply;
  if (NeedsProbe(graphicsOption_)) {
    // Every terminal answers the device-attributes request, and answers it last, so the
    // wait ends as soon as the terminal has said what it can do.
    WriteRaw(std::string(kGraphicsProbe));
    std::string bytes;
    const int64_t deadline = MonotonicMicros() + 300000;
    while (!reply.da1) {
      const int64_t left = deadline - MonotonicMicros();
      if (left <= 0) break;
      pollfd fd{STDIN_FILENO, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left / 1000) + 1) <= 0) break;
      char buffer[256];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
      reply = ParseProbeReply(bytes);
    }
    // Plain keys typed during the wait are kept; escape sequences among them cannot be told
    // apart from late replies and are dropped.
    if (reply.rest.find('\x1b') == std::string::npos)
      for (char c : reply.rest) keys_.push_back(static_cast<uint8_t>(c == '\n' ? '\r' : c));
  }
  protocol_ = ChooseProtocol(graphicsOption_, reply, utf8_);
  pixelWidth_ = reply.pixelWidth;
  pixelHeight_ = reply.pixelHeight;
  sixelMaxWidth_ = reply.sixelMaxWidth;
  sixelMaxHeight_ = reply.sixelMaxHeight;
  if (pixelWidth_ == 0 || pixelHeight_ == 0) ReadPixelSize();
  if (*protocol_ == GraphicsProtocol::Sixel) sixel_ = std::make_unique<SixelEncoder>();
}

void TerminalBackend::ReadPixelSize() {
  // Not every terminal fills in the pixel size; a known size is kept then.
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
    pixelWidth_ = ws.ws_xpixel;
    pixelHeight_ = ws.ws_ypixel;
  }
}

void TerminalBackend::PresentGraphics(const Framebuffer& fb) {
  if (!Start()) return;
  if (!protocol_) ProbeGraphics();
  if (graphics_ == &fb && graphicsDrawn_ && fb.Version() == graphicsVersion_) return;
  // With keys already typed ahead the picture is about to change again: only the frame
  // that is on show when the keys run out needs to reach the terminal.
  Pump();
  if (graphics_ == &fb && !keys_.empty()) {
    graphicsDrawn_ = false;
    return;
  }
  if (graphics_ == nullptr) {
    // The picture may not cover the whole terminal; around it the screen is black, as the
    // graphics screen is, not the terminal's own background.
    curs_set(0);
    int height = 0, width = 0;
    getmaxyx(stdscr, height, width);
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) PutCell(row, col, Cell{' ', 0x00});
    wnoutrefresh(stdscr);
    doupdate();
  }
  graphics_ = &fb;
  graphicsDrawn_ = false;
  if (!tooSmall_) DrawGraphics();
}

void TerminalBackend::DrawGraphics() {
  const Framebuffer& fb = *graphics_;
  int height = 0, width = 0;
  getmaxyx(stdscr, height, width);
  auto cells = [&](CellForm form) {
    const std::vector<TermCell> picture = CellPicture(fb, form, width, height);
    // Only the cells that changed go to curses.
    const bool known = shownCells_.size() == picture.size();
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col < width; ++col) {
        const size_t i = static_cast<size_t>(row * width + col);
        if (known && shownCells_[i] == picture[i]) continue;
        PutGlyph(row, col, picture[i].glyph, picture[i].attr);
      }
    }
    shownCells_ = picture;
    wnoutrefresh(stdscr);
    doupdate();
  };
  switch (*protocol_) {
    case GraphicsProtocol::Braille:
      cells(CellForm::Braille);
      break;
    case GraphicsProtocol::HalfBlocks:
      cells(CellForm::HalfBlocks);
      break;
    case GraphicsProtocol::Ascii:
      cells(CellForm::Ascii);
      break;
    case GraphicsProtocol::Sixel: {
      // One text row stays free below the picture, so drawing it never scrolls the screen;
      // and a picture larger than the terminal takes would not show at all.
      const int cellHeight = height > 0 ? pixelHeight_ / height : 0;
      auto limit = [](int area, int most) { return most > 0 && area > 0 ? std::min(area, most) : area; };
      WriteRaw("\x1b[H" + sixel_->EncodeScreen(fb, limit(pixelWidth_, sixelMaxWidth_),
                                               limit(std::max(pixelHeight_ - cellHeight, 0), sixelMaxHeight_)));
      break;
    }
    case GraphicsProtocol::Kitty: {
      const ImageSize size = PictureSize(Framebuffer::Width, Framebuffer::Height, pixelWidth_, pixelHeight_);
      WriteRaw("\x1b[H" + KittyFrame(Resample(fb.View(), size.width, size.height).View()));
      break;
    }
  }
  graphicsVersion_ = fb.Version();
  graphicsDrawn_ = true;
  shownValid_ = false;
}

void TerminalBackend::LeaveGraphics() {
  if (graphics_ == nullptr || state_ != State::kRunning) return;
  graphics_ = nullptr;
  shownCells_.clear();
  if (protocol_ == GraphicsProtocol::Kitty) WriteRaw(KittyDelete());
  if (protocol_ == GraphicsProtocol::Sixel) WriteRaw("\x1b[H\x1b[2J");
  // The text screen comes back whole: nothing of the picture may be left on it.
  clearok(curscr, TRUE);
  werase(stdscr);
  shownValid_ = false;
  haveFrame_ = false;
  curs_set(1);
}

void TerminalBackend::PutGlyph(int row, int col, char32_t glyph, uint8_t attr) {
  const terminal_detail::CellLook look = terminal_detail::LookOf(attr, mode_);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.reverse) attrs |= A_REVERSE;
  short pair = 0;
  if (mode_ != ColourMode::kNone) {
    const auto p = pairs_.For(look.fg, look.bg);
    if (p.fresh)
      init_pair(static_cast<short>(p.number), static_cast<short>(look.fg), static_cast<short>(look.bg));
    pair = static_cast<short>(p.number);
  }
  if (look.blank) glyph = U' ';
  // Outside a UTF-8 locale only ASCII is sure to come out as itself.
  if (!utf8_ && glyph >= 0x80) glyph = U'?';
  const std::array<wchar_t, 2> text = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t cc{};
  setcchar(&cc, text.data(), attrs, pair, nullptr);
  // The bottom right cell reports ERR (the cursor cannot move past it) but is drawn.
  mvwadd_wch(stdscr, row, col, &cc);
}

void TerminalBackend::DrawFrame() {
  const size_t cursorAt = static_cast<size_t>((cursorRow_ - 1) * ScreenCols + (cursorCol_ - 1));
  for (int row = 0; row < ScreenRows; ++row) {
    for (int col = 0; col < ScreenCols; ++col) {
      const size_t i = static_cast<size_t>(row * ScreenCols + col);
      // Under the cursor the foreground counts even on a blank: a block cursor takes it.
      const bool same =
          i == cursorAt ? shown_[i] == wanted_[i] : terminal_detail::LooksSame(shown_[i], wanted_[i]);
      if (shownValid_ && same) continue;
      PutCell(row, col, wanted_[i]);
      shown_[i] = wanted_[i];
    }
  }
  shownValid_ = true;
  wmove(stdscr, cursorRow_ - 1, cursorCol_ - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::DrawTooSmall(int width, int height) {
  werase(stdscr);
  int cursorRow = 0, cursorCol = 0;
  for (const auto& line : terminal_detail::TooSmallMessage(width, height)) {
    mvwaddnstr(stdscr, line.row, line.col, line.text.c_str(), static_cast<int>(line.text.size()));
    cursorRow = line.row;
    cursorCol = std::min(line.col + static_cast<int>(line.text.size()), width - 1);
  }
  wmove(stdscr, cursorRow, std::max(cursorCol, 0));
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::Resized() {
  int height = 0, width = 0;
  getmaxyx(stdscr, height, width);
  tooSmall_ = width < ScreenCols || height < ScreenRows;
  // After a resize the terminal's contents are not what curses thinks: repaint from scratch.
  clearok(curscr, TRUE);
  if (tooSmall_) {
    DrawTooSmall(width, height);
    return;
  }
  werase(stdscr);
  shownValid_ = false;
  if (graphics_ != nullptr) {
    graphicsDrawn_ = false;
    shownCells_.clear();
    ReadPixelSize();
    DrawGraphics();
  } else if (haveFrame_) {
    DrawFrame();
  } else {
    wnoutrefresh(stdscr);
    doupdate();
  }
}

void TerminalBackend::Pump() {
  // A resize that came while the program was busy (not waiting for a key) is still pending;
  // letting it through now lets curses see it on this read.
  sigset_t pending;
  if (sigpending(&pending) == 0 && sigismember(&pending, SIGWINCH) == 1) {
    sigset_t winch;
    sigemptyset(&winch);
    sigaddset(&winch, SIGWINCH);
    pthread_sigmask(SIG_UNBLOCK, &winch, nullptr);
    pthread_sigmask(SIG_BLOCK, &winch, nullptr);
  }
  for (;;) {
    wint_t code = 0;
    const int kind = wget_wch(stdscr, &code);
    if (kind == ERR) return;
    if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
      Resized();
      continue;
    }
    // Keys typed at the "too small" message were typed blind.
    if (tooSmall_) continue;
    const auto key = terminal_detail::TranslateKey(kind == KEY_CODE_YES, static_cast<uint32_t>(code));
    for (int i = 0; i < key.count; ++i) keys_.push_back(key.bytes[static_cast<size_t>(i)]);
  }
}

TerminalBackend::Input TerminalBackend::WaitForInput(int64_t timeoutMicros) {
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
  return !keys_.empty();
}

bool TerminalBackend::WaitForKey(int timeoutMs) {
  if (!Start()) return false;
  Pump();
  if (!keys_.empty()) return true;
  if (timeoutMs <= 0) return false;
  const int64_t deadline = MonotonicMicros() + static_cast<int64_t>(timeoutMs) * 1000;
  for (;;) {
    const int64_t left = deadline - MonotonicMicros();
    if (left <= 0) return false;
    if (WaitForInput(left) == Input::kGone) HangUp();
    Pump();
    if (!keys_.empty()) return true;
  }
}

uint8_t TerminalBackend::ReadKey() {
  // After Shutdown there is no keyboard any more; Esc is the answer that backs out of anything.
  if (!Start()) return 27;
  Pump();
  while (keys_.empty()) {
    if (WaitForInput(-1) == Input::kGone) HangUp();
    Pump();
  }
  const uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

TimeOfDay TerminalBackend::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10000000)};
}

int64_t TerminalBackend::MonotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void TerminalBackend::Sleep(int ms) {
  // Whatever curses still holds goes out before the pause, not after it.
  if (state_ == State::kRunning) doupdate();
  if (ms <= 0) return;
  timespec until{};
  clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_sec += ms / 1000;
  until.tv_nsec += static_cast<long>(ms % 1000) * 1000000;
  if (until.tv_nsec >= 1000000000) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000;
  }
  // An absolute deadline, so signals that interrupt the sleep do not stretch it.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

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
  const bool canPlace = HasCapability(tigetstr("cup"));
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
  if (!CheckTerminalType(error)) return nullptr;
  return std::make_unique<TerminalBackend>(graphics, mute);
}
