#include "cli/version.h"

#include <CLI/Version.hpp>
#include <SDL.h>
#include <curses.h>
#include <png.h>
#include <sixel.h>

#include <Eigen/Core>
#include <string_view>

namespace {

std::string Line(std::string_view name, const std::string& version) { return std::string(name) + " " + version + "\n"; }

// The version loaded at run time, with the one of the headers when the two differ.
std::string Loaded(std::string_view name, const std::string& running, const std::string& built) {
  return Line(name, running == built ? running : running + " (built with " + built + ")");
}

// curses_version() names the library too: "ncurses 6.4.20221231".
std::string NcursesRunning() {
  std::string version = curses_version();
  constexpr std::string_view name = "ncurses ";
  if (version.starts_with(name)) version.erase(0, name.size());
  return version;
}

std::string Sdl2Versions() {
  SDL_version running{};
  SDL_GetVersion(&running);
  SDL_version built{};
  SDL_VERSION(&built);
  auto text = [](const SDL_version& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
  };
  return Loaded("SDL2", text(running), text(built));
}

std::string CompilerVersion() {
#if defined(__clang__)
  return Line("compiler", "clang " __clang_version__);
#elif defined(__GNUC__)
  return Line("compiler", "g++ " __VERSION__);
#else
  return "";
#endif
}

}  // namespace

// The build sets VELDMARK_VERSION from the one version the project declares.
std::string VersionText() { return "veldmark " VELDMARK_VERSION; }

std::string VerboseVersionText() {
  std::string text = VersionText() + "\n";
  text += Loaded("ncurses", NcursesRunning(), NCURSES_VERSION "." + std::to_string(NCURSES_VERSION_PATCH));
  text += Loaded("libpng", png_get_libpng_ver(nullptr), PNG_LIBPNG_VER_STRING);
  text += Line("libsixel", LIBSIXEL_VERSION);
  text += Sdl2Versions();
  text += Line("Eigen", std::to_string(EIGEN_WORLD_VERSION) + "." + std::to_string(EIGEN_MAJOR_VERSION) + "." +
                            std::to_string(EIGEN_MINOR_VERSION));
  text += Line("CLI11", CLI11_VERSION);
  text += CompilerVersion();
  text.pop_back();  // the last line's break: the caller ends the text
  return text;
}
