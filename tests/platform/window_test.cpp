/*
 * Runs the window backend on SDL's dummy drivers, so no display is needed, and checks both
 * directions of its work. For output, a text screen or framebuffer is presented and the resulting
 * picture read back and compared by pixel colour. For input, made-up SDL events are pushed on the
 * queue and the console bytes the backend turns them into are collected. The fixture creates the
 * backend before a test and shuts it down after, and the tests reach it only through the Backend
 * pointer.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace {

// The standard colours, written out here rather than taken from the program's palette.
constexpr uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kRed = 0xAA0000, kYellow = 0xFFFF55, kWhite = 0xFFFFFF;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads these variables when its subsystems start, so they must be set before the backend
    // is made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    window_ = MakeWindowBackend(error, true);
    ASSERT_NE(window_, nullptr) << error;
  }
  void TearDown() override {
    // The pointer is null when SetUp failed. After the shutdown test this is a second call, so
    // Shutdown must bear being repeated.
    if (window_) window_->Shutdown(screen_);
  }

  // The bytes the window makes of events, read until none is waiting.
  std::vector<uint8_t> KeysOf(std::vector<SDL_Event> events) {
    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error.
    for (SDL_Event& e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    std::vector<uint8_t> bytes;
    while (window_->KeyWaiting()) bytes.push_back(window_->ReadKey());
    return bytes;
  }

  std::unique_ptr<Backend> window_;
  TextScreen screen_;
};

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // SDL_strlcpy cuts text that is too long for the event's fixed array and still ends it with a
  // zero.
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  return e;
}

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = mod;
  return e;
}

TEST_F(WindowTest, ShowsATextCellInItsColoursWithTheGlyphInside) {
  screen_.TextColor(14);
  screen_.TextBackground(1);
  screen_.GotoXY(3, 2);
  screen_.Write("A");
  screen_.GotoXY(1, 25);  // the blinking cursor well away from the cell looked at
  window_->Present(screen_);
  // The size shows the cell grid: 80 x 8 = 640 across and 25 x 16 = 400 down. Cell (3, 2)
  // therefore starts at x (3 - 1) x 8 = 16 and y (2 - 1) x 16 = 16.
  const WindowPicture pic = ReadWindowPicture(*window_);
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 400);
  // Cell (3, 2) covers x 16..23, y 16..31.
  int ink = 0, paper = 0;
  for (int y = 16; y < 32; ++y) {
    for (int x = 16; x < 24; ++x) {
      const uint32_t p = pic.At(x, y);
      ASSERT_TRUE(p == kYellow || p == kBlue) << std::hex << p << " at " << std::dec << x << "," << y;
      (p == kYellow ? ink : paper) += 1;
    }
  }
  // The cell has 8 x 16 = 128 pixels, so the two bounds together ask for 10 to 64 pixels of ink:
  // neither a blank cell nor a filled block passes.
  EXPECT_GE(ink, 10);
  EXPECT_GE(paper, 64);
  // Its neighbours stay in the colours the screen starts with: black paper, nothing written.
  for (int y = 16; y < 32; ++y) {
    EXPECT_EQ(pic.At(15, y), kBlack);
    EXPECT_EQ(pic.At(24, y), kBlack);
  }
}

TEST_F(WindowTest, ShowsTheGraphicsScreenPixelForPixelAndTheTextScreenAfter) {
  Framebuffer fb;
  fb.SetPixel(10, 20, 4);
  // The last pixel of a 640 x 480 screen; a picture shifted or cut by one would lose it.
  fb.SetPixel(639, 479, 15);
  window_->PresentGraphics(fb);
  WindowPicture pic = ReadWindowPicture(*window_);
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 480);
  EXPECT_EQ(pic.At(10, 20), kRed);
  EXPECT_EQ(pic.At(11, 20), kBlack);
  EXPECT_EQ(pic.At(639, 479), kWhite);

  fb.SetPixel(11, 20, 1);  // a change while on show is shown at the next present
  window_->PresentGraphics(fb);
  EXPECT_EQ(ReadWindowPicture(*window_).At(11, 20), kBlue);

  // Graphics must be left before the text screen is presented; the height going back from 480 to
  // 400 shows the switch.
  window_->LeaveGraphics();
  screen_.TextBackground(1);
  screen_.ClrScr();
  // Puts the cursor in the last cell, far from pixel (10, 20), which was red in graphics and must
  // now be the blue of the cleared screen.
  screen_.GotoXY(80, 25);
  window_->Present(screen_);
  pic = ReadWindowPicture(*window_);
  ASSERT_EQ(pic.height, 400);
  EXPECT_EQ(pic.At(10, 20), kBlue);
}

TEST_F(WindowTest, KeysBecomeConsoleBytes) {
  struct Case {
    const char* name;
    SDL_Event event;
    std::vector<uint8_t> bytes;
  };
  // Keys without a character give two bytes, 0 and then a key code, while text is turned from
  // UTF-8 into single PC bytes: C3 A9 becomes 82h. A letter's key event gives nothing, or typing
  // it would yield its byte twice, once by the key and once by the text.
  const std::vector<Case> cases = {
      {"a", Text("a"), {'a'}},
      {"e acute", Text("\xC3\xA9"), {0x82}},
      {"two characters", Text("Z\xC3\xBC"), {'Z', 0x81}},
      {"no PC byte", Text("\xE2\x82\xAC"), {}},  // the euro sign
      {"Enter", Key(SDLK_RETURN), {13}},
      {"Backspace", Key(SDLK_BACKSPACE), {8}},
      {"Esc", Key(SDLK_ESCAPE), {27}},
      {"Tab", Key(SDLK_TAB), {9}},
      {"Up", Key(SDLK_UP), {0, 72}},
      {"Down", Key(SDLK_DOWN), {0, 80}},
      {"Left", Key(SDLK_LEFT), {0, 75}},
      {"Right", Key(SDLK_RIGHT), {0, 77}},
      {"Home", Key(SDLK_HOME), {0, 71}},
      {"End", Key(SDLK_END), {0, 79}},
      {"PgUp", Key(SDLK_PAGEUP), {0, 73}},
      {"PgDn", Key(SDLK_PAGEDOWN), {0, 81}},
      {"Del", Key(SDLK_DELETE), {0, 83}},
      {"F1", Key(SDLK_F1), {0, 59}},
      {"F10", Key(SDLK_F10), {0, 68}},
      {"Ctrl-C", Key(SDLK_c, KMOD_LCTRL), {3}},
      {"keypad 8 without Num Lock", Key(SDLK_KP_8), {0, 72}},
      {"keypad 8 with Num Lock (its digit comes as text)", Key(SDLK_KP_8, KMOD_NUM), {}},
      {"a letter key gives its byte by its text", Key(SDLK_a), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one window, so KeysOf has to empty the queue or a leftover byte would show
    // up in the next case.
    EXPECT_EQ(KeysOf({c.event}), c.bytes);
  }
}

// Closing the window asks the program to quit through File > Quit (Esc, then Enter), which
// offers to save the spectrum first.
TEST_F(WindowTest, ClosingTheWindowAsksToQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(KeysOf({quit}), (std::vector<uint8_t>{27, 13}));
}

TEST_F(WindowTest, WaitingForAKeyEndsAtTheTimeoutOrAtTheKey) {
  const int64_t start = window_->MonotonicMicros();
  EXPECT_FALSE(window_->WaitForKey(60));
  // WaitForKey takes milliseconds and the clock gives microseconds: 60 ms is 60000.
  EXPECT_GE(window_->MonotonicMicros() - start, 60000);
  SDL_Event e = Key(SDLK_ESCAPE);
  SDL_PushEvent(&e);
  EXPECT_TRUE(window_->WaitForKey(5000));
  // The wait only reports the key; its byte is still there to be read.
  EXPECT_EQ(window_->ReadKey(), 27);
}

TEST_F(WindowTest, AfterShutdownReadingAKeyBacksOut) {
  window_->Shutdown(screen_);
  // With no window left no key can come, so ReadKey answers Esc instead of waiting for ever.
  EXPECT_EQ(window_->ReadKey(), 27);
  EXPECT_FALSE(window_->WaitForKey(10));
}

}  // namespace
