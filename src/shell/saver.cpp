#include "shell/saver.h"

#include "shell/kit.h"

void RunScreenSaver(Program& p) {
  Console& c = p.con;
  c.FullWindow();
  c.TextBackground(Black);
  c.ClrScr();
  // Block on the keyboard: a waiting saver costs no processor time.
  while (!c.WaitForKey(60 * 1000)) {
  }
  p.Kit.LastKey = c.ReadKey();
  c.TextColor(LightCyan);
  c.ClrScr();
}
