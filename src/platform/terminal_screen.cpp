// The terminal backend's screens: the 80 x 25 text frame and the graphics screen, drawn
// through curses (text, character pictures) or written raw (sixel and kitty pictures).
#include "platform/terminal_backend.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/framebuffer.h"
#include "platform/terminal_probe.h"

// Last: the curses macros would reach into the headers after it.
#include "platform/curses_library.h"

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
    reply = AskTerminal([this](const std::string& bytes) { WriteRaw(bytes); });
    keys_.KeepTypedAhead(reply.rest);
  }
  protocol_ = ShowableProtocol(ChooseProtocol(graphicsOption_, reply, utf8_), utf8_, &exitNote_);
  pixels_.width = reply.pixelWidth;
  pixels_.height = reply.pixelHeight;
  pixels_.sixelMaxWidth = reply.sixelMaxWidth;
  pixels_.sixelMaxHeight = reply.sixelMaxHeight;
  if (pixels_.width == 0 || pixels_.height == 0) {
    ReadPixelSize();
  } else {
    pixels_.rows = getmaxy(stdscr);
    pixels_.columns = getmaxx(stdscr);
  }
  if (*protocol_ == GraphicsProtocol::Sixel) sixel_ = std::make_unique<SixelEncoder>();
}

void TerminalBackend::ReadPixelSize() {
  // Not every terminal fills in the pixel size; then the cells keep the size they had, and
  // the text area is as many of them as the terminal now has.
  const int rows = getmaxy(stdscr), columns = getmaxx(stdscr);
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
    pixels_.width = ws.ws_xpixel;
    pixels_.height = ws.ws_ypixel;
  } else if (pixels_.rows > 0 && pixels_.columns > 0) {
    pixels_.width = pixels_.width / pixels_.columns * columns;
    pixels_.height = pixels_.height / pixels_.rows * rows;
  }
  pixels_.rows = rows;
  pixels_.columns = columns;
}

void TerminalBackend::PresentGraphics(const Framebuffer& fb) {
  if (!Start()) return;
  if (!protocol_) ProbeGraphics();
  if (graphics_ == &fb && graphicsDrawn_ && fb.Version() == graphicsVersion_) return;
  // With keys already typed ahead the picture is about to change again: only the frame
  // that is on show when the keys run out needs to reach the terminal.
  Pump();
  if (graphics_ == &fb && !keys_.Empty()) {
    graphicsDrawn_ = false;
    return;
  }
  if (graphics_ == nullptr) {
    curs_set(0);
    PaintBlack();
  }
  graphics_ = &fb;
  graphicsDrawn_ = false;
  if (!tooSmall_) DrawGraphics();
}

void TerminalBackend::PaintBlack() {
  // The picture may not cover the whole terminal; around it the screen is black, as the
  // graphics screen is, not the terminal's own background. Kitty's picture lies below the
  // cells that have a background of their own, so there the cells keep the terminal's
  // default colours (black unless the user chose otherwise).
  int height = 0, width = 0;
  getmaxyx(stdscr, height, width);
  const bool kitty = protocol_ == GraphicsProtocol::Kitty;
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      if (kitty) mvwaddch(stdscr, row, col, ' ');
      else PutCell(row, col, Cell{' ', Black << 4 | Black});
    }
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::DrawPixelPicture(ImageSize size) {
  // The cells of the frame before that no text takes now are blanked first (the kitty
  // picture lies below them, it would not cover them), then the picture, then this frame's
  // texts over it.
  std::vector<TextCell> texts = PictureTextCells(graphics_->Layer(), size, pixels_);
  const std::string picture = *protocol_ == GraphicsProtocol::Sixel ? SixelScreenBytes(*sixel_, *graphics_, pixels_)
                                                                    : KittyScreenBytes(*graphics_, pixels_, texts);
  std::vector<TextCell> gone;
  for (const TextCell& old : shownTexts_) {
    const bool kept = std::any_of(texts.begin(), texts.end(),
                                  [&old](const TextCell& t) { return t.row == old.row && t.col == old.col; });
    if (!kept) gone.push_back(old);
  }
  WriteRaw(BlankCellBytes(gone) + picture + TextCellBytes(texts, utf8_));
  shownTexts_ = std::move(texts);
}

void TerminalBackend::DrawCells(CellForm form) {
  int height = 0, width = 0;
  getmaxyx(stdscr, height, width);
  const std::vector<TermCell> picture = CellPicture(*graphics_, form, width, height);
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
}

void TerminalBackend::DrawGraphics() {
  const Framebuffer& fb = *graphics_;
  switch (*protocol_) {
    case GraphicsProtocol::Braille:
      DrawCells(CellForm::Braille);
      break;
    case GraphicsProtocol::HalfBlocks:
      DrawCells(CellForm::HalfBlocks);
      break;
    case GraphicsProtocol::Ascii:
      DrawCells(CellForm::Ascii);
      break;
    case GraphicsProtocol::Sixel:
      DrawPixelPicture(SixelPictureSize(pixels_));
      break;
    case GraphicsProtocol::Kitty:
      DrawPixelPicture(KittyPictureSize(pixels_));
      break;
  }
  graphicsVersion_ = fb.Version();
  graphicsDrawn_ = true;
  shownValid_ = false;
}

void TerminalBackend::LeaveGraphics() {
  if (graphics_ == nullptr || state_ != State::kRunning) return;
  graphics_ = nullptr;
  shownCells_.clear();
  shownTexts_.clear();
  if (protocol_ == GraphicsProtocol::Kitty) WriteRaw(KittyLeaveBytes());
  if (protocol_ == GraphicsProtocol::Sixel) WriteRaw(SixelLeaveBytes());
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
  if (mode_ != terminal_detail::ColourMode::kNone) {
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
  const bool hint = terminal_detail::TakesXtermHint(termname() != nullptr ? termname() : "");
  for (const auto& line : hint ? terminal_detail::TooSmallMessageWithHint(width, height)
                               : terminal_detail::TooSmallMessage(width, height)) {
    mvwaddnstr(stdscr, line.row, line.col, line.text.c_str(), static_cast<int>(line.text.size()));
    cursorRow = line.row;
    cursorCol = std::min(line.col + static_cast<int>(line.text.size()), width - 1);
  }
  wmove(stdscr, cursorRow, std::max(cursorCol, 0));
  wnoutrefresh(stdscr);
  doupdate();
}

bool TerminalBackend::Resized() {
  int height = 0, width = 0;
  getmaxyx(stdscr, height, width);
  tooSmall_ = width < ScreenCols || height < ScreenRows;
  // After a resize the terminal's contents are not what curses thinks: repaint from scratch.
  clearok(curscr, TRUE);
  if (tooSmall_) {
    DrawTooSmall(width, height);
    return true;
  }
  werase(stdscr);
  shownValid_ = false;
  if (protocol_) ReadPixelSize();
  if (graphics_ != nullptr) {
    graphicsDrawn_ = false;
    shownCells_.clear();
    shownTexts_.clear();
    PaintBlack();
    DrawGraphics();
  } else if (haveFrame_) {
    DrawFrame();
  } else {
    wnoutrefresh(stdscr);
    doupdate();
  }
  return false;
}
