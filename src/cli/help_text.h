#pragma once
// Help text that fits the reader's terminal: long lines broken at blanks, an option's
// description carried on under itself.
#include <cstddef>
#include <string>
#include <string_view>

// The columns of the terminal on standard output, 80 when it is none.
size_t HelpWidth();

// Breaks the lines of help longer than width at blanks. A continued line is indented as far
// as the text it continues: an option's description under its first word, anything else
// under its own first character.
std::string WrapHelp(std::string_view help, size_t width);
