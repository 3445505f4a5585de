#pragma once
// The heading lines every regression file begins with, as the heading editor shows them in
// its rows of HeadingShown characters.
#include <string>
#include <string_view>

constexpr int HeadingLineLength = 140;  // characters a heading line keeps
constexpr int HeadingRows = 10;         // lines on view at once
constexpr int HeadingShown = 70;        // characters of a line on view

// On the PC text screen 1Ah is a right arrow and 1Bh a left one: they mark a line that
// goes on past the right edge, and a typed text whose start has scrolled out at the left.
constexpr char HeadingMoreRight = 0x1A, HeadingMoreLeft = 0x1B;

// A stored line as its row shows it: the first 70 characters, the 70th one replaced by the
// right mark when the line is longer.
std::string HeadingOnView(std::string_view line);

// A text being typed as its row shows it, the cursor after it, so 69 characters fit: a longer
// text shows its last 68 characters behind the left mark.
std::string TypedOnView(std::string_view text);
