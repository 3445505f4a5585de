#include "platform/terminal_detail.h"

#include <curses.h>

#include <string_view>

#include "platform/glyphs.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace terminal_detail {

ColourMode ChooseColourMode(bool hasColours, int colours) {
  if (!hasColours || colours < 8) return ColourMode::kNone;
  return colours >= 16 ? ColourMode::kSixteen : ColourMode::kEight;
}

int AnsiColour(int pc) {
  // The PC numbers its colour bits blue, green, red from the lowest up; ANSI numbers them
  // red, green, blue. The intensity bit is the same in both.
  return (pc & 8) | (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2;
}

CellLook LookOf(uint8_t attr, ColourMode mode) {
  const int fg = attr & 15, bg = attr >> 4;
  CellLook look;
  look.blank = fg == bg;
  switch (mode) {
    case ColourMode::kSixteen:
      look.fg = AnsiColour(fg);
      look.bg = AnsiColour(bg);
      break;
    case ColourMode::kEight:
      // Bold is how 8-colour terminals brighten text; a bright background has no such help.
      look.fg = AnsiColour(fg & 7);
      look.bg = AnsiColour(bg & 7);
      look.bold = fg >= 8;
      break;
    case ColourMode::kNone:
      // As on a monochrome adapter: anything on a background is inverse, bright text is bold.
      look.reverse = bg != 0;
      look.bold = fg >= 8;
      break;
  }
  return look;
}

namespace {

bool OnlyBackgroundShows(Cell c) {
  const char32_t cp = GlyphCodePoint(c.ch);
  return cp == U' ' || cp == 0xA0 || (c.attr & 15) == (c.attr >> 4);
}

}  // namespace

bool LooksSame(Cell a, Cell b) {
  if (a == b) return true;
  return OnlyBackgroundShows(a) && OnlyBackgroundShows(b) && (a.attr >> 4) == (b.attr >> 4);
}

void PairTable::Reset(int pairsAvailable) {
  numbers_.fill(0);
  next_ = 1;
  // Never more than one pair per combination, and pair numbers stay well inside a short.
  limit_ = pairsAvailable < 1 ? 1 : pairsAvailable > 257 ? 257 : pairsAvailable;
}

PairTable::Pair PairTable::For(int fg, int bg) {
  const int key = (bg & 15) << 4 | (fg & 15);
  if (numbers_[key] != 0) return {numbers_[key], false};
  if (next_ < limit_) {
    numbers_[key] = next_++;
    return {numbers_[key], true};
  }
  // Out of pairs: keeping the background right keeps bars and boxes readable.
  for (int f = 0; f < 16; ++f)
    if (numbers_[(bg & 15) << 4 | f] != 0) return {numbers_[(bg & 15) << 4 | f], false};
  return {0, false};
}

namespace {

KeyBytes Bytes(int first) { return {{static_cast<uint8_t>(first), 0}, 1}; }
KeyBytes Extended(int scanCode) { return {{key::Extended, static_cast<uint8_t>(scanCode)}, 2}; }

// What many terminals send for Backspace.
constexpr uint32_t kDel = 127;

}  // namespace

KeyBytes TranslateKey(bool keyCode, uint32_t code) {
  if (keyCode) {
    const int curses = static_cast<int>(code);
    if (curses >= KEY_F(1) && curses <= KEY_F(10)) return Extended(scan::F1 + curses - KEY_F(1));
    switch (curses) {
      case KEY_UP: return Extended(scan::Up);
      case KEY_DOWN: return Extended(scan::Down);
      case KEY_LEFT: return Extended(scan::Left);
      case KEY_RIGHT: return Extended(scan::Right);
      case KEY_HOME:
      case KEY_A1: return Extended(scan::Home);
      case KEY_END:
      case KEY_C1: return Extended(scan::End);
      case KEY_PPAGE:
      case KEY_A3: return Extended(scan::PgUp);
      case KEY_NPAGE:
      case KEY_C3: return Extended(scan::PgDn);
      case KEY_IC: return Extended(scan::Insert);
      case KEY_DC: return Extended(scan::Delete);
      case KEY_BTAB: return Extended(scan::BackTab);
      case KEY_ENTER: return Bytes(key::Enter);
      case KEY_BACKSPACE: return Bytes(key::Backspace);
      default: return {};
    }
  }
  if (code == '\r' || code == '\n') return Bytes(key::Enter);
  if (code == kDel || code == key::Backspace) return Bytes(key::Backspace);
  // Ctrl-Space sends NUL, which on the console is the extended key 0, 3: a bare 0 would
  // swallow the next key as its scan code.
  if (code == 0) return Extended(scan::Nul);
  if (code < 128) return Bytes(static_cast<int>(code));
  const int pc = PcByteOf(static_cast<char32_t>(code));
  return pc < 0 ? KeyBytes{} : Bytes(pc);
}

int PcByteOf(char32_t cp) {
  for (int b = 128; b < 256; ++b)
    if (GlyphCodePoint(static_cast<uint8_t>(b)) == cp) return b;
  return -1;
}

namespace {

// Greedy word wrap; a word wider than the terminal is cut.
void Wrap(std::string_view text, int width, std::vector<std::string>& out) {
  const size_t w = static_cast<size_t>(width);
  std::string line;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(pos, end - pos);
    pos = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() <= w) {
      line += ' ';
      line += word;
      continue;
    }
    if (!line.empty()) out.push_back(std::move(line));
    line.clear();
    while (word.size() > w) {
      out.emplace_back(word.substr(0, w));
      word.remove_prefix(w);
    }
    line = word;
  }
  if (!line.empty()) out.push_back(std::move(line));
}

}  // namespace

std::vector<MessageLine> TooSmallMessage(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const std::string ask =
      "Please make the terminal at least " + std::to_string(ScreenCols) + " x " + std::to_string(ScreenRows);
  const std::string now = "(it is now " + std::to_string(width) + " x " + std::to_string(height) + ")";
  std::vector<std::string> texts;
  if (ask.size() + 1 + now.size() <= static_cast<size_t>(width)) {
    texts.push_back(ask + " " + now);
  } else {
    // The request and the current size break apart before any word does.
    Wrap(ask, width, texts);
    Wrap(now, width, texts);
  }
  if (texts.size() > static_cast<size_t>(height)) texts.resize(static_cast<size_t>(height));
  std::vector<MessageLine> lines;
  const int top = (height - static_cast<int>(texts.size())) / 2;
  for (size_t i = 0; i < texts.size(); ++i) {
    const int col = (width - static_cast<int>(texts[i].size())) / 2;
    lines.push_back({top + static_cast<int>(i), col, std::move(texts[i])});
  }
  return lines;
}

std::vector<MessageLine> TooSmallMessageWithHint(int width, int height) {
  std::vector<MessageLine> lines = TooSmallMessage(width, height);
  if (lines.empty()) return lines;
  std::vector<std::string> hint;
  Wrap("(for xterm: start it with -geometry " + std::to_string(ScreenCols) + "x" + std::to_string(ScreenRows) + ")",
       width, hint);
  int row = lines.back().row + 1;
  for (std::string& text : hint) {
    if (row >= height) break;
    const int col = (width - static_cast<int>(text.size())) / 2;
    lines.push_back({row++, col, std::move(text)});
  }
  return lines;
}

bool TakesXtermHint(std::string_view term) {
  if (term == "xterm") return true;
  return term.starts_with("xterm-") && term != "xterm-kitty";
}

std::string ResizeRequest(int rows, int columns) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

std::string ScreenText(const TextScreen& screen) {
  auto blank = [](uint8_t ch) {
    const char32_t cp = GlyphCodePoint(ch);
    return cp == U' ' || cp == 0xA0;
  };
  std::string text;
  for (int row = 1; row <= ScreenRows; ++row) {
    int last = ScreenCols;
    while (last >= 1 && blank(screen.At(last, row).ch)) --last;
    if (last == 0) continue;
    for (int col = 1; col <= last; ++col) text += GlyphUtf8(screen.At(col, row).ch);
    text += '\n';
  }
  return text;
}

}  // namespace terminal_detail
