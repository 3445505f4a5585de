/*
 * Runs the menu shell as an endless series of passes, each of which redraws the whole screen from
 * the current menu and item, reads one key and changes that state or runs a command. Nothing is
 * remembered about what is on the screen, so a command may leave it in any condition. An arrow key
 * takes two passes, joined by ExtendedKeyPending.
 */
#include "shell/main_loop.h"

#include "commands/function.h"
#include "files/file_panel.h"
#include "shell/dispatch.h"
#include "kit/kit.h"
#include "kit/menu.h"
#include "platform/keys.h"
#include "shell/preview.h"

void DrawMainScreen(Program& p) {
  Console& c = p.con;
  c.FullWindow();
  c.TextBackground(Black);
  c.ClrScr();

  // The stored name itself is changed, so later users of CurrentName see the capitals too.
  for (char& ch : p.CurrentName) ch = static_cast<char>(UpCase(static_cast<uint8_t>(ch)));
  c.TextColor(Yellow);
  c.GotoXY(67, 1);
  c.WriteVerbatim(p.CurrentName);

  c.TextBackground(Blue);
  for (int m = 1; m <= MenuCount; ++m) {
    c.GotoXY(Menu(m).barColumn, 2);
    c.Write(Menu(m).title);
  }

  c.TextBackground(Black);
  c.TextColor(LightCyan);
  const MenuInfo& menu = Menu(p.Shell.CurrentMenu);
  const int x = menu.barColumn, w = menu.width, n = menu.items;
  if (p.Shell.CurrentMenu == 1 || p.Shell.CurrentMenu == 6) DrawFilePanel(p);
  if (p.Shell.CurrentMenu == 2) DrawPreview(p);
  if (p.Shell.CurrentMenu == 5) ShowFunction(p);

  MenuDescription(p, p.Shell.CurrentMenu, p.Shell.CurrentItem);

  // The blue window, one row lower and one column further right at its edge, is cleared first; the
  // black one then covers all but a rim of it, which stays as a shadow.
  c.Window(x + 1, 5, x + w + 2, n + 4);
  c.TextBackground(Blue);
  c.ClrScr();
  c.Window(x + 1, 4, x + w + 1, n + 3);
  c.TextBackground(Black);
  c.ClrScr();

  c.Window(x, 4, x + w, n + 4);
  c.TextColor(LightCyan);
  for (int i = 1; i <= n; ++i) c.WriteLn(MenuLabel(p, p.Shell.CurrentMenu, i));
  c.TextColor(Yellow);
  c.GotoXY(1, p.Shell.CurrentItem);
  c.Write(MenuLabel(p, p.Shell.CurrentMenu, p.Shell.CurrentItem));
  c.GotoXY(1, p.Shell.CurrentItem);
}

void MainLoopPass(Program& p) {
  Console& c = p.con;
  ShellState& s = p.Shell;
  DrawMainScreen(p);
  // Taken before the key is handled, so n belongs to the menu that was drawn, even if the key
  // changes menus.
  const int n = Menu(s.CurrentMenu).items;

  const uint8_t key = UpCase(ReadKeyIdle(p));
  c.TextColor(LightCyan);
  c.FullWindow();

  if (s.ExtendedKeyPending) {
    switch (key) {
      case scan::Right: ++s.CurrentMenu; s.CurrentItem = 1; break;
      case scan::Left: --s.CurrentMenu; s.CurrentItem = 1; break;
      case scan::Down: ++s.CurrentItem; break;
      case scan::Up: --s.CurrentItem; break;
      default: break;
    }
  } else {
    if (key == key::Enter) Dispatch(p, s.CurrentMenu, s.CurrentItem);
    if (key == key::Esc) {
      s.CurrentMenu = 1;
      s.CurrentItem = 5;
    }
    // Every item is scanned and the last match wins, as the menus have always done.
    for (int i = 1; i <= n; ++i) {
      const std::string label = MenuLabel(p, s.CurrentMenu, i);
      if (!label.empty() && static_cast<uint8_t>(label[0]) == key) s.CurrentItem = static_cast<int16_t>(i);
    }
  }

  if (s.CurrentMenu > MenuCount) s.CurrentMenu = 1;
  if (s.CurrentMenu < 1) s.CurrentMenu = MenuCount;
  // Esc is exempt because n still counts the old menu's items: coming from a menu of four, item 5
  // of menu 1 would otherwise be thrown back to 1.
  if (s.CurrentItem > n && key != key::Esc) s.CurrentItem = 1;
  if (s.CurrentItem < 1) s.CurrentItem = static_cast<int16_t>(n);
  // Set last, after the old value has chosen the branch above; the next pass then reads its key as
  // a scan code.
  s.ExtendedKeyPending = key == key::Extended;
}

void RunMainLoop(Program& p) {
  for (;;) MainLoopPass(p);
}
