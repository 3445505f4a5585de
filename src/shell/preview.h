#pragma once
// The small dot chart of the spectrum in memory, shown below the Show menu.
#include "program.h"

// Draws the chart in a popup frame (columns 14..64, rows 11..21) and leaves the whole-screen
// window with black background and light cyan text. Draws nothing while an extended key is
// half read, since the next pass draws the screen again straight away.
void DrawPreview(Program& p);

// Shown at the right end of the bottom row when there is no point whose channel it could give.
inline constexpr const char* PreviewEmptyLabel = "empty";
