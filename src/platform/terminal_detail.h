#pragma once
// The parts of the terminal backend that need no terminal: how a cell's colours become
// terminal colours, how a key from curses becomes console bytes, where the "too small"
// message goes and what stays on the terminal when the screen was never switched.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace terminal_detail {

// What the terminal can do with colour: nothing, the 8 ANSI colours (bright ones only as
// bold foregrounds), or at least 16.
enum class ColourMode { kNone, kEight, kSixteen };

ColourMode ChooseColourMode(bool hasColours, int colours);

// The terminal's colour number (ANSI order: red before green before blue) for a PC colour 0..15.
int AnsiColour(int pc);

struct CellLook {
  int fg = -1, bg = -1;  // terminal colour numbers; -1 in ColourMode::kNone
  bool bold = false;
  bool reverse = false;
  bool blank = false;  // text in its own background colour: only the background shows
};

// attr is the cell attribute, background << 4 | foreground.
CellLook LookOf(uint8_t attr, ColourMode mode);

// Whether two cells look alike on the terminal: a blank shows nothing of its foreground, and
// neither does text in its own background colour. Screens are often cleared in whatever text
// colour happens to be current, and this keeps such a clear from resending every blank.
bool LooksSame(Cell a, Cell b);

// Colour pairs are handed out as cells need them, so terminals with few pairs (63 usable on
// an 8-colour xterm) still get every combination a screen really shows.
class PairTable {
 public:
  explicit PairTable(int pairsAvailable = 0) { Reset(pairsAvailable); }
  // pairsAvailable counts pair 0, which is the terminal's default and never handed out.
  void Reset(int pairsAvailable);

  struct Pair {
    int number = 0;
    bool fresh = false;  // just handed out: the caller defines it with init_pair
  };
  // fg and bg are 0..15. When the table is full, a pair with the same background is reused,
  // else pair 0.
  Pair For(int fg, int bg);

 private:
  std::array<int, 256> numbers_{};  // 0 = not handed out yet
  int next_ = 1, limit_ = 0;
};

// Console bytes for one key as get_wch returned it (keyCode: it said KEY_CODE_YES). Extended
// keys give 0 and the scan code; keys the console has no byte for give nothing.
struct KeyBytes {
  std::array<uint8_t, 2> bytes{};
  int count = 0;
};
KeyBytes TranslateKey(bool keyCode, uint32_t code);

// The byte 128..255 whose glyph is cp, or -1. Bytes below 128 are control codes or ASCII
// from the keyboard's point of view, so their glyphs never stand for them.
int PcByteOf(char32_t cp);

// The "please enlarge" message, laid out for a terminal of width x height (0-based rows and
// columns), centred and cut to fit.
struct MessageLine {
  int row = 0, col = 0;
  std::string text;
};
std::vector<MessageLine> TooSmallMessage(int width, int height);
// The message with how to fix it below it, on the rows that are left: a terminal that
// opens one row short is common, and the message should not leave the user guessing.
std::vector<MessageLine> TooSmallMessageWithHint(int width, int height);

// Whether the hint above is the one for this terminal type ($TERM): xterm's own types, not
// the other terminals' that begin with "xterm-" (kitty's) nor multiplexers'.
bool TakesXtermHint(std::string_view term);

// The request to resize the text area to rows x columns (CSI 8 ; rows ; columns t).
std::string ResizeRequest(int rows, int columns);

// The rows of the screen that hold visible text, trailing blanks cut, each ending in "\n",
// glyphs in UTF-8: what a program that never switched the screen leaves on the terminal.
std::string ScreenText(const TextScreen& screen);

}  // namespace terminal_detail
