#pragma once
// The menu bar: nine pull-down menus, their labels and one-line descriptions.
#include <string>

#include "program.h"

constexpr int MenuCount = 9;

struct MenuInfo {
  const char* title;
  int barColumn;  // also the left column of the pull-down
  int width;      // the length of every label of the menu
  int items;
};

const MenuInfo& Menu(int menu);  // 1..9
std::string MenuLabel(const Program& p, int menu, int item);
// Writes the description at column 4, row 1 of the full screen; nothing for an unknown pair.
void MenuDescription(Program& p, int menu, int item);
