#pragma once
// How a cell's byte looks on a Unicode terminal: the PC character set, so that every byte,
// control characters included, shows as a visible glyph and none reaches the terminal raw.
#include <cstdint>
#include <string_view>

// UTF-8 text of the glyph for one cell byte.
std::string_view GlyphUtf8(uint8_t ch);
// The same as a single Unicode code point.
char32_t GlyphCodePoint(uint8_t ch);
