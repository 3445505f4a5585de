#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/glyphs.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/terminal_detail.h"

// After gtest: curses defines function-like macros with common names.
#include <curses.h>

using namespace terminal_detail;

namespace {

// PC colour names in PC order, and where each sits in the ANSI order
// (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, +8 bright).
TEST(TerminalColours, PcColoursGoToTheirAnsiNamesakes) {
  struct Case {
    const char* name;
    int pc, ansi;
  };
  const Case cases[] = {
      {"black", 0, 0},         {"blue", 1, 4},
      {"green", 2, 2},         {"cyan", 3, 6},
      {"red", 4, 1},           {"magenta", 5, 5},
      {"brown", 6, 3},         {"light grey", 7, 7},
      {"dark grey", 8, 8},     {"light blue", 9, 12},
      {"light green", 10, 10}, {"light cyan", 11, 14},
      {"light red", 12, 9},    {"light magenta", 13, 13},
      {"yellow", 14, 11},      {"white", 15, 15},
  };
  for (const Case& c : cases) EXPECT_EQ(AnsiColour(c.pc), c.ansi) << c.name;
}

TEST(TerminalColours, ModeFollowsWhatTheTerminalHas) {
  EXPECT_EQ(ChooseColourMode(false, 256), ColourMode::kNone);
  EXPECT_EQ(ChooseColourMode(true, 2), ColourMode::kNone);
  EXPECT_EQ(ChooseColourMode(true, 8), ColourMode::kEight);
  EXPECT_EQ(ChooseColourMode(true, 16), ColourMode::kSixteen);
  EXPECT_EQ(ChooseColourMode(true, 256), ColourMode::kSixteen);
}

TEST(TerminalColours, CellLooks) {
  struct Case {
    uint8_t attr;
    ColourMode mode;
    int fg, bg;
    bool bold, reverse, blank;
  };
  const Case cases[] = {
      // yellow on blue, the menu bar
      {0x1E, ColourMode::kSixteen, 11, 4, false, false, false},
      {0x1E, ColourMode::kEight, 3, 4, true, false, false},
      {0x1E, ColourMode::kNone, -1, -1, true, true, false},
      // light grey on black, the plain screen
      {0x07, ColourMode::kSixteen, 7, 0, false, false, false},
      {0x07, ColourMode::kEight, 7, 0, false, false, false},
      {0x07, ColourMode::kNone, -1, -1, false, false, false},
      // blue on light red: 8 colours have no bright background, it goes dark
      {0xC1, ColourMode::kSixteen, 4, 9, false, false, false},
      {0xC1, ColourMode::kEight, 4, 1, false, false, false},
      // dark grey on black is bold black, not invisible
      {0x08, ColourMode::kEight, 0, 0, true, false, false},
      {0x08, ColourMode::kNone, -1, -1, true, false, false},
      // black on light grey, the inverse bar of a monochrome screen
      {0x70, ColourMode::kNone, -1, -1, false, true, false},
      // text in its own background colour shows only the background
      {0x44, ColourMode::kSixteen, 1, 1, false, false, true},
      {0x44, ColourMode::kNone, -1, -1, false, true, true},
      {0x4C, ColourMode::kEight, 1, 1, true, false, false},
  };
  for (const Case& c : cases) {
    const CellLook look = LookOf(c.attr, c.mode);
    SCOPED_TRACE(testing::Message() << "attr " << std::hex << int(c.attr) << " mode " << int(c.mode));
    EXPECT_EQ(look.fg, c.fg);
    EXPECT_EQ(look.bg, c.bg);
    EXPECT_EQ(look.bold, c.bold);
    EXPECT_EQ(look.reverse, c.reverse);
    EXPECT_EQ(look.blank, c.blank);
  }
}

TEST(TerminalColours, BlanksCompareByBackgroundOnly) {
  struct Case {
    Cell a, b;
    bool same;
  };
  const Case cases[] = {
      {{'A', 0x1E}, {'A', 0x1E}, true},
      {{' ', 0x07}, {' ', 0x0E}, true},   // a clear in another text colour
      {{' ', 0x07}, {' ', 0x17}, false},  // ... but not in another background
      {{'A', 0x07}, {'A', 0x0E}, false},
      {{'A', 0x07}, {'B', 0x07}, false},
      {{'A', 0x44}, {' ', 0x4F}, true},  // red on red shows only red
      {{'A', 0x44}, {'A', 0x14}, false},
      {{0, 0x07}, {' ', 0x0A}, true},  // byte 0 and the no-break space are blanks too
      {{0xFF, 0x30}, {' ', 0x31}, true},
      {{0xDB, 0x07}, {' ', 0x07}, false},  // the full block is not
  };
  for (const Case& c : cases)
    EXPECT_EQ(LooksSame(c.a, c.b), c.same)
        << int(c.a.ch) << "/" << int(c.a.attr) << " vs " << int(c.b.ch) << "/" << int(c.b.attr);
}

TEST(TerminalColours, PairsAreHandedOutOnDemandAndReused) {
  PairTable pairs(4);  // pair 0 and three to hand out
  const auto a = pairs.For(14, 1);
  EXPECT_EQ(a.number, 1);
  EXPECT_TRUE(a.fresh);
  EXPECT_EQ(pairs.For(7, 0).number, 2);
  const auto again = pairs.For(14, 1);
  EXPECT_EQ(again.number, 1);
  EXPECT_FALSE(again.fresh);
  EXPECT_EQ(pairs.For(15, 4).number, 3);
  // Full: the background decides, else the default pair.
  const auto sameBackground = pairs.For(11, 1);
  EXPECT_EQ(sameBackground.number, 1);
  EXPECT_FALSE(sameBackground.fresh);
  EXPECT_EQ(pairs.For(0, 6).number, 0);
}

TEST(TerminalColours, EightColourTerminalPairsCoverAScreensWorth) {
  // An 8-colour xterm has 64 pairs, 63 of them free: every combination but one gets its own.
  PairTable pairs(64);
  int distinct = 0;
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 8; ++fg) distinct += pairs.For(fg, bg).fresh ? 1 : 0;
  EXPECT_EQ(distinct, 63);
  // 256 colours: every one of the 256 PC combinations, never more.
  PairTable big(65536);
  int all = 0;
  for (int bg = 0; bg < 16; ++bg)
    for (int fg = 0; fg < 16; ++fg) {
      const auto p = big.For(fg, bg);
      all += p.fresh ? 1 : 0;
      EXPECT_GE(p.number, 1);
      EXPECT_LE(p.number, 256);
    }
  EXPECT_EQ(all, 256);
}

TEST(TerminalKeys, Translation) {
  struct Case {
    bool keyCode;
    uint32_t code;
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {true, KEY_UP, {0, 72}},    {true, KEY_DOWN, {0, 80}},
      {true, KEY_LEFT, {0, 75}},  {true, KEY_RIGHT, {0, 77}},
      {true, KEY_HOME, {0, 71}},  {true, KEY_END, {0, 79}},
      {true, KEY_PPAGE, {0, 73}}, {true, KEY_NPAGE, {0, 81}},
      {true, KEY_IC, {0, 82}},    {true, KEY_DC, {0, 83}},
      {true, KEY_F(1), {0, 59}},  {true, KEY_F(5), {0, 63}},
      {true, KEY_F(10), {0, 68}}, {true, KEY_F(11), {}},
      {true, KEY_A1, {0, 71}},    {true, KEY_C3, {0, 81}},
      {true, KEY_BTAB, {0, 15}},  {true, KEY_ENTER, {13}},
      {true, KEY_BACKSPACE, {8}}, {true, KEY_MOUSE, {}},
      {false, '\r', {13}},        {false, '\n', {13}},
      {false, 127, {8}},          {false, 8, {8}},
      {false, 27, {27}},          {false, 'a', {'a'}},
      {false, '\t', {9}},         {false, 3, {3}},
      {false, 0, {0, 3}},         {false, 0xE9, {0x82}},  // é
      {false, 0x2554, {0xC9}},                            // ╔
      {false, 0x00A0, {0xFF}},                            // no-break space
      {false, 0x03B1, {0xE0}},                            // α
      {false, 0x20AC, {}},                                // € is not in the PC set
      {false, 0x263A, {}},                                // ☺ is byte 1, a control code from the keyboard
      {false, 0x2302, {}},                                // ⌂ is byte 127
  };
  for (const Case& c : cases) {
    const KeyBytes k = TranslateKey(c.keyCode, c.code);
    const std::vector<int> got(k.bytes.begin(), k.bytes.begin() + k.count);
    EXPECT_EQ(got, c.bytes) << (c.keyCode ? "key code " : "character ") << c.code;
  }
}

TEST(TerminalKeys, EveryUpperHalfGlyphTypesItsOwnByte) {
  for (int b = 128; b < 256; ++b) EXPECT_EQ(PcByteOf(GlyphCodePoint(static_cast<uint8_t>(b))), b) << b;
  for (char32_t cp : {U'A', U' ', U'~'}) EXPECT_EQ(PcByteOf(cp), -1);
}

TEST(TerminalTooSmall, MessageLayouts) {
  const std::string ask = "Please make the terminal at least 80 x 25";  // 41 characters
  {
    const auto lines = TooSmallMessage(100, 20);
    const std::string one = ask + " (it is now 100 x 20)";  // 62 characters
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, one);
    EXPECT_EQ(lines[0].row, 9);   // (20 - 1) / 2
    EXPECT_EQ(lines[0].col, 19);  // (100 - 62) / 2
  }
  {
    const auto lines = TooSmallMessage(60, 20);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, ask);
    EXPECT_EQ(lines[1].text, "(it is now 60 x 20)");
    EXPECT_EQ(lines[0].row, 9);  // (20 - 2) / 2
    EXPECT_EQ(lines[1].row, 10);
    EXPECT_EQ(lines[0].col, 9);   // (60 - 41) / 2
    EXPECT_EQ(lines[1].col, 20);  // (60 - 19) / 2
  }
  {
    const auto lines = TooSmallMessage(20, 5);
    std::vector<std::string> texts;
    for (const auto& l : lines) texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Please make the", "terminal at least 80", "x 25",
                                               "(it is now 20 x 5)"}));
    EXPECT_EQ(lines[0].row, 0);  // (5 - 4) / 2
  }
  {
    // Too few rows: the start of the message, cut words where even they are too wide.
    const auto lines = TooSmallMessage(5, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Pleas");
    EXPECT_EQ(lines[1].text, "e");
  }
  EXPECT_TRUE(TooSmallMessage(0, 10).empty());
  EXPECT_TRUE(TooSmallMessage(10, 0).empty());
}

TEST(TerminalTooSmall, MessageAlwaysInsideTheTerminal) {
  for (int w = 1; w <= 120; ++w)
    for (int h = 1; h <= 30; ++h) {
      const auto lines = TooSmallMessage(w, h);
      ASSERT_FALSE(lines.empty()) << w << "x" << h;
      int previous = -1;
      for (const auto& l : lines) {
        const int len = static_cast<int>(l.text.size());
        ASSERT_TRUE(len >= 1 && l.col >= 0 && l.col + len <= w && l.row > previous && l.row < h)
            << w << "x" << h << " '" << l.text << "' at " << l.row << "," << l.col;
        previous = l.row;
      }
    }
}

TEST(TerminalShutdownText, RowsWithTextTrimmedInUtf8) {
  TextScreen s;
  s.GotoXY(3, 2);
  s.Write("Missing file   ");
  s.GotoXY(1, 4);
  s.WriteVerbatim(std::string("\xC9\xCD\xBB", 3));  // ╔═╗
  s.TextBackground(1);
  s.GotoXY(1, 6);
  s.Write("      ");  // coloured, but nothing to read
  s.GotoXY(80, 25);
  s.WriteVerbatim(std::string(1, '\0'));  // byte 0 shows as a blank
  EXPECT_EQ(ScreenText(s), "  Missing file\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n");
  EXPECT_EQ(ScreenText(TextScreen{}), "");
}

// ----------------------------------------------------------------------------------------
// The backend itself on a pseudo-terminal of 80 x 25: the test holds the terminal's side.

// The program runs in the user's locale (main sets it); here it is a UTF-8 one.
class ScopedUtf8Locale {
 public:
  ScopedUtf8Locale() : old_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
  }
  ~ScopedUtf8Locale() { std::setlocale(LC_ALL, old_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string old_;
  bool ok_ = false;
};

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ScopedTerm : public ScopedEnv {
 public:
  explicit ScopedTerm(const char* value) : ScopedEnv("TERM", value) {}
};

// Standard input and output on other descriptors for as long as it lives.
class ScopedStdio {
 public:
  ScopedStdio(int in, int out) : in_(dup(STDIN_FILENO)), out_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
  }
  ~ScopedStdio() {
    std::fflush(stdout);
    dup2(in_, STDIN_FILENO);
    dup2(out_, STDOUT_FILENO);
    close(in_);
    close(out_);
  }

 private:
  int in_, out_;
};

class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    Resize(80, 25);
  }
  ~Pty() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  int slave() const { return slave_; }
  void Resize(int cols, int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(slave_, TIOCSWINSZ, &size);
  }

  // Everything the program sends until it has been quiet for quietMs.
  std::string Output(int quietMs = 150) {
    std::string out;
    pollfd fd{master_, POLLIN, 0};
    while (poll(&fd, 1, quietMs) > 0) {
      char buf[4096];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
  void Type(std::string_view keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size()));
  }

 private:
  int master_ = -1, slave_ = -1;
};

TEST(TerminalBackend, RefusesWhatIsNotATerminal) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const int null = open("/dev/null", O_RDWR);
  std::string inError, outError;
  {
    ScopedStdio io(null, pty.slave());
    EXPECT_EQ(MakeTerminalBackend(inError), nullptr);
  }
  {
    ScopedStdio io(pty.slave(), null);
    EXPECT_EQ(MakeTerminalBackend(outError), nullptr);
  }
  close(null);
  EXPECT_EQ(inError,
            "veldmark: standard input is not a terminal (use --headless with --keys for scripted runs)");
  EXPECT_EQ(outError,
            "veldmark: standard output is not a terminal (use --headless with --keys for scripted runs)");
}

TEST(TerminalBackend, RefusesTerminalTypesCursesCannotDrive) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  struct Case {
    const char* term;
    const char* errorStart;  // nullptr: accepted
  };
  const Case cases[] = {{nullptr, "veldmark: TERM is not set"},
                        {"no-such-terminal-type", "veldmark: unknown terminal type 'no-such-terminal-type'"},
                        {"dumb", "veldmark: the terminal type 'dumb' cannot place the cursor"},
                        {"vt100", nullptr},
                        {"xterm-256color", nullptr}};
  for (const Case& c : cases) {
    ScopedTerm term(c.term);
    std::string error;
    std::unique_ptr<Backend> backend;
    {
      ScopedStdio io(pty.slave(), pty.slave());
      backend = MakeTerminalBackend(error);
    }
    if (c.errorStart) {
      EXPECT_EQ(backend, nullptr) << c.errorStart;
      EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
    } else {
      EXPECT_NE(backend, nullptr) << c.term << ": " << error;
    }
  }
  EXPECT_EQ(pty.Output(50), "");  // checking switches nothing on the terminal
}

TEST(TerminalBackend, NeverStartedLeavesTheScreenTextOnTheTerminal) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  ScopedTerm term("xterm-256color");
  TextScreen s;
  s.WriteLn("veldmark: no configuration");
  {
    ScopedStdio io(pty.slave(), pty.slave());
    std::string error;
    auto backend = MakeTerminalBackend(error);
    ASSERT_NE(backend, nullptr) << error;
    backend->Shutdown(s);
    backend->Shutdown(s);
  }
  // The pty turns "\n" into "\r\n". Nothing else: no screen switch, no clearing.
  EXPECT_EQ(pty.Output(), "veldmark: no configuration\r\n");
}

// The backend with the pty as its standard input and output during every call, so that the
// test's own output (failures included) still goes where it should.
class OnPty {
 public:
  explicit OnPty(Pty& pty) : pty_(pty) {
    ScopedStdio io(pty_.slave(), pty_.slave());
    backend_ = MakeTerminalBackend(error_);
  }
  ~OnPty() {
    ScopedStdio io(pty_.slave(), pty_.slave());
    backend_.reset();
  }
  bool ok() const { return backend_ != nullptr; }
  const std::string& error() const { return error_; }
  template <class F>
  auto operator()(F f) {
    ScopedStdio io(pty_.slave(), pty_.slave());
    return f(*backend_);
  }

 private:
  Pty& pty_;
  std::string error_;
  std::unique_ptr<Backend> backend_;
};

TEST(TerminalBackend, SendsOnlyWhatChangedAndReadsKeys) {
  ScopedUtf8Locale locale;
  ASSERT_TRUE(locale.ok());
  Pty pty;
  ASSERT_TRUE(pty.ok());
  ScopedTerm term("xterm-256color");
  // Left over in the environment from some other terminal: the pty's own size counts.
  ScopedEnv lines("LINES", "10"), columns("COLUMNS", "40");
  OnPty on(pty);
  ASSERT_TRUE(on.ok()) << on.error();

  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
  struct sigaction intBefore {};
  sigaction(SIGINT, nullptr, &intBefore);
  TextScreen s;
  s.GotoXY(5, 3);
  s.Write("Spectrum");
  on([&](Backend& b) { b.Present(s); });
  const std::string first = pty.Output();
  EXPECT_NE(first.find("\x1b[?1049h"), std::string::npos);  // the alternate screen
  EXPECT_NE(first.find("Spectrum"), std::string::npos);

  // Keys one by one without echo, Ctrl-C still a signal, Ctrl-S a key; SIGINT is handled.
  termios running{};
  ASSERT_EQ(tcgetattr(pty.slave(), &running), 0);
  EXPECT_FALSE(running.c_lflag & ICANON);
  EXPECT_FALSE(running.c_lflag & ECHO);
  EXPECT_TRUE(running.c_lflag & ISIG);
  EXPECT_FALSE(running.c_iflag & IXON);
  struct sigaction action {};
  sigaction(SIGINT, nullptr, &action);
  if (intBefore.sa_handler != SIG_IGN) {
    EXPECT_NE(action.sa_handler, intBefore.sa_handler);
  }

  on([&](Backend& b) { b.Present(s); });
  EXPECT_EQ(pty.Output(50), "");  // nothing changed, nothing sent

  s.GotoXY(5, 3);
  s.Write("X");
  on([&](Backend& b) { b.Present(s); });
  const std::string change = pty.Output();
  EXPECT_NE(change.find('X'), std::string::npos);
  EXPECT_EQ(change.find("pectrum"), std::string::npos);
  EXPECT_LT(change.size(), 40u) << change;

  // Cleared in another text colour and written again as it was: it looks the same, so next
  // to nothing goes out.
  s.TextColor(14);
  s.ClrScr();
  s.TextColor(7);
  s.GotoXY(5, 3);
  s.Write("Xpectrum");
  on([&](Backend& b) { b.Present(s); });
  const std::string same = pty.Output();
  EXPECT_EQ(same.find("pectrum"), std::string::npos);
  EXPECT_LT(same.size(), 40u) << same;

  // Keys as an xterm sends them: cursor down (keypad mode), F1, é in UTF-8, Enter, a lone Esc.
  pty.Type("\x1bOB\x1bOP\xC3\xA9\r");
  const int expected[] = {0, 80, 0, 59, 0x82, 13};
  for (int key : expected) {
    ASSERT_TRUE(on([](Backend& b) { return b.WaitForKey(2000); }));
    EXPECT_EQ(on([](Backend& b) { return b.ReadKey(); }), key);
  }
  EXPECT_FALSE(on([](Backend& b) { return b.KeyWaiting(); }));
  pty.Type("\x1b");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(on([](Backend& b) { return b.WaitForKey(2000); }));
  EXPECT_EQ(on([](Backend& b) { return b.ReadKey(); }), 27);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_FALSE(on([](Backend& b) { return b.WaitForKey(30); }));

  on([&](Backend& b) { b.Shutdown(s); });
  EXPECT_NE(pty.Output().find("\x1b[?1049l"), std::string::npos);  // back to the normal screen
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  sigaction(SIGINT, nullptr, &action);
  EXPECT_EQ(action.sa_handler, intBefore.sa_handler);
  on([&](Backend& b) { b.Shutdown(s); });
  EXPECT_EQ(pty.Output(50), "");
}

TEST(TerminalBackend, TooSmallWhileBusyThenBigAgain) {
  ScopedUtf8Locale locale;
  ASSERT_TRUE(locale.ok());
  Pty pty;
  ASSERT_TRUE(pty.ok());
  ScopedTerm term("xterm-256color");
  OnPty on(pty);
  ASSERT_TRUE(on.ok()) << on.error();
  TextScreen s;
  s.GotoXY(5, 3);
  s.Write("Spectrum");
  on([&](Backend& b) { b.Present(s); });
  pty.Output();

  // The pty is not the test's controlling terminal, so the resize signal is sent by hand. The
  // program is busy, not waiting for a key: the next look at the keyboard must notice.
  pty.Resize(60, 20);
  on([](Backend& b) {
    raise(SIGWINCH);
    return b.KeyWaiting();
  });
  const std::string small = pty.Output();
  EXPECT_NE(small.find("(it is now 60 x 20)"), std::string::npos) << small;
  EXPECT_EQ(small.find("Spectrum"), std::string::npos);

  pty.Type("a");  // typed at the message: dropped
  EXPECT_FALSE(on([](Backend& b) { return b.WaitForKey(200); }));
  s.GotoXY(5, 4);
  s.Write("Peaks");  // drawn while too small: shown when there is room again
  on([&](Backend& b) { b.Present(s); });
  EXPECT_EQ(pty.Output(50).find("Peaks"), std::string::npos);

  pty.Resize(80, 25);
  on([](Backend& b) {
    raise(SIGWINCH);
    return b.KeyWaiting();
  });
  const std::string big = pty.Output();
  EXPECT_NE(big.find("Spectrum"), std::string::npos) << big;
  EXPECT_NE(big.find("Peaks"), std::string::npos) << big;
  EXPECT_EQ(big.find("Please"), std::string::npos);
  on([&](Backend& b) { b.Shutdown(s); });
}

}  // namespace

TEST(TerminalTooSmall, TheHintComesBelowTheMessageOnTheRowsLeft) {
  const std::string hint = "(for xterm: start it with -geometry 80x25)";  // 42 characters
  const auto lines = TooSmallMessageWithHint(80, 24);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Please make the terminal at least 80 x 25 (it is now 80 x 24)");
  EXPECT_EQ(lines[0].row, 11);  // (24 - 1) / 2
  EXPECT_EQ(lines[1].text, hint);
  EXPECT_EQ(lines[1].row, 12);
  EXPECT_EQ(lines[1].col, 19);  // (80 - 42) / 2
  // No row left below the message: the message alone.
  EXPECT_EQ(TooSmallMessageWithHint(100, 1).size(), 1u);
  // Narrow: the hint wraps, and every line stays inside the terminal.
  for (int w = 1; w <= 90; ++w)
    for (int h = 1; h <= 26; ++h)
      for (const auto& l : TooSmallMessageWithHint(w, h)) {
        const int len = static_cast<int>(l.text.size());
        ASSERT_TRUE(len >= 1 && l.col >= 0 && l.col + len <= w && l.row >= 0 && l.row < h) << w << "x" << h;
      }
}

TEST(TerminalTooSmall, ResizeRequestAsksForRowsThenColumns) {
  EXPECT_EQ(ResizeRequest(25, 80), "\x1b[8;25;80t");
  EXPECT_EQ(ResizeRequest(24, 132), "\x1b[8;24;132t");
}

TEST(TerminalTooSmall, TheXtermHintGoesToXtermsOnly) {
  for (const char* term : {"xterm", "xterm-256color", "xterm-16color"}) EXPECT_TRUE(TakesXtermHint(term)) << term;
  for (const char* term : {"xterm-kitty", "screen", "tmux-256color", "linux", ""}) EXPECT_FALSE(TakesXtermHint(term)) << term;
}
