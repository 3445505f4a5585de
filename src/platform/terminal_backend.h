#pragma once
// The terminal backend's own parts, shared by its files: terminal_backend.cpp starts and
// ends curses and hands out keys and time, terminal_screen.cpp draws the text and graphics
// screens. Only terminal.cpp makes one.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/cell_picture.h"
#include "platform/glyphs.h"
#include "platform/graphics_probe.h"
#include "platform/screen.h"
#include "platform/sixel_encoder.h"
#include "platform/terminal_detail.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_pictures.h"

// Curses' own name for a terminal it drives; curses.h itself stays out of this header, since
// its macros (erase, clear, move ...) would reach into every header read after it.
struct screen;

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

  bool Start();
  void Stop();
  // A terminal smaller than the screen is asked to grow at the start; one that did gets its
  // old size back at the end.
  void AskForRoom();
  void GiveSizeBack();
  void Pump();
  [[noreturn]] void HangUp();
  // Repaints after a resize; true when the terminal is now too small for the screen.
  bool Resized();
  void DrawFrame();
  void DrawTooSmall(int width, int height);
  void PutCell(int row, int col, Cell cell) { PutGlyph(row, col, GlyphCodePoint(cell.ch), cell.attr); }
  void PutGlyph(int row, int col, char32_t glyph, uint8_t attr);
  void ReadPixelSize();
  void ProbeGraphics();
  void DrawGraphics();
  void DrawCells(CellForm form);
  // A sixel or kitty picture of the given size, with its texts as characters when shrunk.
  void DrawPixelPicture(ImageSize size);
  // Every cell of the terminal black, as the graphics screen is around its picture.
  void PaintBlack();
  void WriteRaw(const std::string& bytes);

  State state_ = State::kNotStarted;
  screen* curses_ = nullptr;
  terminal_detail::ColourMode mode_ = terminal_detail::ColourMode::kNone;
  terminal_detail::PairTable pairs_;
  bool utf8_ = true;

  // The frame the program wants shown and the one the terminal shows.
  std::array<Cell, ScreenCols * ScreenRows> wanted_{}, shown_{};
  bool haveFrame_ = false, shownValid_ = false;
  int cursorCol_ = 1, cursorRow_ = 1;
  const TextScreen* lastScreen_ = nullptr;
  uint64_t lastVersion_ = 0;
  bool tooSmall_ = false;

  TerminalKeys keys_;

  // The graphics screen: how this terminal shows it, found out the first time it is needed.
  GraphicsOption graphicsOption_;
  std::optional<GraphicsProtocol> protocol_;
  TerminalPixels pixels_;  // rows is filled in at each picture
  std::unique_ptr<SixelEncoder> sixel_;
  const Framebuffer* graphics_ = nullptr;  // while the graphics screen is showing
  uint64_t graphicsVersion_ = 0;
  bool graphicsDrawn_ = false;
  // What the terminal shows of a picture in characters; empty when nothing is known of it.
  std::vector<TermCell> shownCells_;
  // The texts written as characters over a shrunk pixel picture.
  std::vector<TextCell> shownTexts_;

  Speaker speaker_;
  std::pair<int, int> oldSize_{0, 0};  // rows, columns; 0 while the terminal was never resized
  // A line for stderr once the terminal is given back (why a forced form was not used).
  std::string exitNote_;
};
