// The ncurses functions and variables the terminal backend uses, each loading ncurses the
// first time one is wanted. The program is not linked with ncurses: only the real terminal
// needs it (and --version --verbose, for its version), so --version, a batch command or a
// headless session starts without mapping it and libtinfo. libtinfo comes as ncursesw's
// dependency, and a name looked up in ncursesw is found in libtinfo too (setupterm, cbreak,
// keypad ...). MakeTerminalBackend asks LoadFailure before it touches the terminal; should a
// function still be called without the library, it answers as curses does when it cannot do
// a thing (ERR, no screen, no colours, no capability).
#include "common/shared_library.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>
// Last: stdscr, COLORS ... become the loaded library's objects.
#include "platform/curses_library.h"

namespace {

const SharedLibrary& Curses() {
  static const SharedLibrary library("libncursesw.so.6", "ncurses");
  return library;
}

}  // namespace

std::string_view curses_library::LoadFailure() { return Curses().LoadFailure(); }

#define VELDMARK_CURSES_VARIABLE(T, accessor, name, none)                                 \
  T curses_library::accessor() {                                                           \
    static T const* const object = static_cast<T const*>(Curses().Symbol(#name));      \
    return object != nullptr ? *object : none;                                             \
  }

VELDMARK_CURSES_VARIABLE(WINDOW*, Stdscr, stdscr, nullptr)
VELDMARK_CURSES_VARIABLE(WINDOW*, Curscr, curscr, nullptr)
VELDMARK_CURSES_VARIABLE(int, Colors, COLORS, 0)
VELDMARK_CURSES_VARIABLE(int, ColorPairs, COLOR_PAIRS, 0)
VELDMARK_CURSES_VARIABLE(term*, CurTerm, cur_term, nullptr)

#define VELDMARK_CURSES(R, name, params, args, fallback) VELDMARK_LAZY(Curses(), R, name, params, args, fallback)
#define VELDMARK_CURSES_INT(name, params, args) VELDMARK_CURSES(int, name, params, args, ERR)

// The terminal's description (libtinfo).
VELDMARK_CURSES(int, setupterm, (const char* type, int fd, int* status), (type, fd, status),
                (status != nullptr ? void(*status = -1) : void(), ERR))  // -1: no terminfo database
VELDMARK_CURSES_INT(del_curterm, (TERMINAL * terminal), (terminal))
VELDMARK_CURSES(char*, tigetstr, (const char* capability), (capability), nullptr)  // absent
VELDMARK_CURSES(char*, termname, (void), (), nullptr)
VELDMARK_CURSES(const char*, curses_version, (void), (), "none")
VELDMARK_CURSES(void, use_tioctl, (bool on), (on), void())

// The screen and its modes.
VELDMARK_CURSES(SCREEN*, newterm, (const char* type, FILE* out, FILE* in), (type, out, in), nullptr)
VELDMARK_CURSES(SCREEN*, set_term, (SCREEN * screen), (screen), nullptr)
VELDMARK_CURSES(void, delscreen, (SCREEN * screen), (screen), void())
VELDMARK_CURSES_INT(endwin, (void), ())
VELDMARK_CURSES_INT(cbreak, (void), ())
VELDMARK_CURSES_INT(noecho, (void), ())
VELDMARK_CURSES_INT(nonl, (void), ())
VELDMARK_CURSES_INT(def_prog_mode, (void), ())
VELDMARK_CURSES_INT(intrflush, (WINDOW * window, bool on), (window, on))
VELDMARK_CURSES_INT(keypad, (WINDOW * window, bool on), (window, on))
VELDMARK_CURSES_INT(nodelay, (WINDOW * window, bool on), (window, on))
VELDMARK_CURSES_INT(set_escdelay, (int ms), (ms))
VELDMARK_CURSES_INT(curs_set, (int visibility), (visibility))

// Colours.
VELDMARK_CURSES(bool, has_colors, (void), (), FALSE)
VELDMARK_CURSES_INT(start_color, (void), ())
VELDMARK_CURSES_INT(use_default_colors, (void), ())
VELDMARK_CURSES_INT(init_pair, (NCURSES_PAIRS_T pair, NCURSES_COLOR_T fg, NCURSES_COLOR_T bg), (pair, fg, bg))

// Drawing, the cursor, the update and the keys.
VELDMARK_CURSES_INT(setcchar,
                    (cchar_t * cell, const wchar_t* text, const attr_t attributes, NCURSES_PAIRS_T pair,
                     const void* options),
                    (cell, text, attributes, pair, options))
VELDMARK_CURSES_INT(wadd_wch, (WINDOW * window, const cchar_t* cell), (window, cell))
VELDMARK_CURSES_INT(waddch, (WINDOW * window, const chtype ch), (window, ch))
VELDMARK_CURSES_INT(waddnstr, (WINDOW * window, const char* text, int n), (window, text, n))
VELDMARK_CURSES_INT(werase, (WINDOW * window), (window))
VELDMARK_CURSES_INT(wmove, (WINDOW * window, int y, int x), (window, y, x))
VELDMARK_CURSES_INT(clearok, (WINDOW * window, bool on), (window, on))
VELDMARK_CURSES_INT(wnoutrefresh, (WINDOW * window), (window))
VELDMARK_CURSES_INT(doupdate, (void), ())
VELDMARK_CURSES_INT(wget_wch, (WINDOW * window, wint_t* code), (window, code))
