#pragma once
// A line on the graphics screen where the graph view asks or tells something: the bar behind
// it blanked in the fill style, the text at the bar's top left corner and, for a question, the
// text cursor put where the entry's echo begins (the entry fields echo on the graphics screen
// in cells of their own).
#include <string_view>

#include "platform/text_layer.h"
#include "program.h"

void ShowGraphicsLine(Program& p, const PixelRect& bar, std::string_view text);
void AskOnGraphics(Program& p, const PixelRect& bar, std::string_view question, int echoCol, int echoRow);
