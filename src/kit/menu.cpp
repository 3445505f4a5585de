/*
 * Keeps the menu bar's fixed texts in three tables that share the index menu - 1, and looks them
 * up by menu and item numbers counted from 1. Label and description requests first pass through
 * Known, so a pair outside the tables gives an empty string or writes nothing. Menu indexes
 * directly and relies on its caller for a number in 1..9. Two labels of menu 2 are made from the
 * current settings instead of the table.
 */
#include "kit/menu.h"

#include <array>

namespace {

// The last number, items, is the bound Known checks, so it must match the texts given for that
// menu in both tables below: a larger one would let null pointers through.
constexpr std::array<MenuInfo, MenuCount> kMenus{{
    {"File", 4, 4, 5},
    {"Show", 10, 11, 4},
    {"X-Data", 16, 10, 6},
    {"Y-Data", 24, 14, 5},
    {"Function", 32, 11, 9},
    {"Convert", 42, 11, 4},
    {"Produce", 51, 10, 3},
    {"Create", 60, 16, 5},
    {"Options", 68, 10, 4},
}};

// Rows are nine wide for the Function menu; shorter ones end in null pointers. The empty strings
// in the second row hold the places of items 2 and 3, which MenuLabel words itself, and keep
// "Edit" at item 4.
constexpr std::array<std::array<const char*, 9>, MenuCount> kLabels{{
    {"Save", "Load", "New ", "Path", "Quit"},
    {"View    ", "", "", "Edit    "},
    {"Traslation", "Uniform   ", "Joint     ", "Select    ", "Amplify   ", "Sort      "},
    {"Add a spectrum", "Subtraction   ", "Filter        ", "Delete        ", "Normalize     "},
    {"Value      ", "Constant   ", "Linear     ", "Parabolic  ", "Exponential", "Gaussian   ",
     "Sinusoidal ", "Delete last", "User      "},
    {"Import     ", "Bin-Import ", "Make Y-Data", "Make X-Data"},
    {"Regression", "Heading   ", "Sub-files "},
    {"Montecarlo      ", "Regular         ", "More Montecarlos", "More Regulars   ", "Options         "},
    {"Options   ", "Filter    ", "Video mode", "Save conf."},
}};

// Must stay in the order of kLabels, since the same pair of numbers picks from both.
constexpr std::array<std::array<const char*, 9>, MenuCount> kDescriptions{{
    {"Save the spectrum as ...", "Load a spectrum from file", "Erase spectrum from memory",
     "Change default path", "Exit to Dos"},
    {"View spectrum in memory", "Reference of x-y axis", "Simmetry of the spectrum",
     "Edit data from spectrum in memory"},
    {"Shift X-data of a fixed number", "Fill holes in X-data", "Sum data with the same X value",
     "Select a range of data", "Change the X scale of spectrum", "Sort spectrum by X-data"},
    {"Add a spectrum from file", "Subtract a spectrum from file", "Subtract the function from spectrum",
     "Delete data with a fixed Y-value", "Multiple Y-data for a constant factor"},
    {"Edit parameters of function ", "Select next function", "Select next function",
     "Select next function", "Select next function", "Select next function", "Select next function",
     "Delete the last selection", "Function pre-defined by the user"},
    {"Convert a data-file into Veldmark format", "Convert any kind of data in Bin format",
     "Add Y-Data to a file of only X-Data, and convert it",
     "Add X-Data to a file of only Y-Data, and convert it"},
    {"Create an output file for Regression", "Edit heading of regression file",
     "Divide spectrum in memory into more files"},
    {"Create a Poisson-spectrum following actual function",
     "Create a Regular-spectrum following actual function",
     "Create two or more files of Poisson-spectrum", "Create two or more files of Regular-spectrum",
     "Choose range and parameters of creation"},
    {"VELDMARK.EXE Options", "Select files filter", "Select graphic resolution", "Save configuration"},
}};

// The menu is tested first because && stops there, before kMenus could be read out of range. For
// menu 1, items 1 to 5 pass; 0 and 6 fail.
bool Known(int menu, int item) { return menu >= 1 && menu <= MenuCount && item >= 1 && item <= kMenus[menu - 1].items; }

}  // namespace

const MenuInfo& Menu(int menu) { return kMenus[menu - 1]; }

std::string MenuLabel(const Program& p, int menu, int item) {
  if (!Known(menu, item)) return {};
  // The blank after NO keeps both wordings at 11 characters, the width given for this menu.
  if (menu == 2 && item == 2) return p.Settings.AxisOn ? "Axis  : YES" : "Axis  : NO ";
  if (menu == 2 && item == 3) return p.Settings.GaussOn ? "Gauss : YES" : "Gauss : NO ";
  return kLabels[menu - 1][item - 1];
}

void MenuDescription(Program& p, int menu, int item) {
  if (!Known(menu, item)) return;
  p.con.GotoXY(4, 1);
  p.con.Write(kDescriptions[menu - 1][item - 1]);
}
