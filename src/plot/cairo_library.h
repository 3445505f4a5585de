#pragma once
// cairo is loaded when the first picture is drawn, not when the program starts: the program
// does not link it, and src/plot/cairo_library.cpp defines each cairo function the plots call.
#include <string_view>

// Loads cairo if that has not been tried yet. Empty when it is there; else a sentence for
// the user naming the library that could not be loaded and why, and no picture can be made.
[[nodiscard]] std::string_view CairoLoadFailure();
