#pragma once
// How names and texts from outside (file names, typed values) are written so that the output
// stays what it claims to be: one line per row, no control sequence reaching a terminal, and
// JSON that is UTF-8. Valid UTF-8 passes as it is in every form; the rest is escaped so that
// the exact bytes can be had back.
#include <cstddef>
#include <string>
#include <string_view>

// For tab-separated values, aligned columns and stderr: the backslash as \\, tab, line feed
// and carriage return as \t \n \r, every other control character (C0, DEL, and C1 as its two
// UTF-8 bytes) and every byte that is not part of valid UTF-8 as \xHH. printf '%b' reads it back.
std::string EscapedText(std::string_view text);

// A JSON string, quotes included: " and \ escaped, control characters as \u00HH, and a byte
// that is not part of valid UTF-8 as \udcHH with HH = 80..ff, the lone low surrogate U+DC80 +
// (byte - 80) that Python's surrogateescape reads back into that byte.
std::string JsonString(std::string_view text);

// The columns text takes on a terminal: wide characters two, combining marks none.
size_t DisplayWidth(std::string_view utf8);
