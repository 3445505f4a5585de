#pragma once
// ncurses is loaded when the terminal backend first needs it, not when the program starts:
// the program does not link it, and src/platform/curses_library.cpp defines each curses
// function the backend calls. The library's variables are read through it too: past this
// header stdscr, curscr, COLORS, COLOR_PAIRS and cur_term stand for the loaded library's own
// objects, in the curses macros that name them as well (getmaxyx(stdscr, ...)). A copy of
// them in the program would be another object than the one curses fills in.
//
// Include it last, after <term.h> where that is wanted (the declaration of cur_term in
// term.h does not compile past it), since the curses macros (erase, move ...) would reach
// into any header read after it.
#include <string_view>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

struct term;  // term.h's TERMINAL

namespace curses_library {

// Loads ncurses if that has not been tried yet. Empty when it is there; else a sentence for
// the user naming the library that could not be loaded and why.
[[nodiscard]] std::string_view LoadFailure();

// The library's variables as they are now; null or 0 without the library.
WINDOW* Stdscr();
WINDOW* Curscr();
int Colors();
int ColorPairs();
term* CurTerm();

}  // namespace curses_library

#define stdscr (curses_library::Stdscr())
#define curscr (curses_library::Curscr())
#define COLORS (curses_library::Colors())
#define COLOR_PAIRS (curses_library::ColorPairs())
#define cur_term (curses_library::CurTerm())
