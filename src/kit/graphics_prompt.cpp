/*
 * Draws a line of text over a freshly blanked bar; AskOnGraphics also places the console cursor,
 * from which EditEntry works out its echo pixels.
 */
#include "kit/graphics_prompt.h"

void ShowGraphicsLine(Program& p, const PixelRect& bar, std::string_view text) {
  p.gfx.Bar(bar.left, bar.top, bar.right, bar.bottom);
  p.gfx.OutTextXY(bar.left, bar.top, text);
}

void AskOnGraphics(Program& p, const PixelRect& bar, std::string_view question, int echoCol, int echoRow) {
  ShowGraphicsLine(p, bar, question);
  p.con.GotoXY(echoCol, echoRow);
}
