#pragma once
// The graph viewer: the spectrum's points as dots or open bars, the model function as a
// dotted curve, optional axes, a header with the file name and the zoom factors, and a cursor
// fixed at the middle column with the channel and count under it. Keys pan, zoom, shift the
// zero line, jump to a channel, switch the style and start the measurements.
//
// Every channel, column and row it works out is kept within -32768..32767, the device's own
// coordinate range, however far the zoom factors have been halved or doubled: a position
// beyond it is clamped to its end, which lies far off the screen anyway.
#include <cstdint>

#include "program.h"

// Show > View. Without the driver file the text screen is cleared, the error line 2 written
// and the program ends (ProgramExit, code 0). Runs until Esc; the text screen is then left to
// the main loop to redraw.
void ViewGraph(Program& p);

// Steps of one pass of the viewer, each usable on its own (the picture is view_picture.h's).
// At entry: the view starts at the first point with the zero line at 90 % of the height.
void StartView(Program& p);
// Acts on one key as read, upper-cased, in the pass: an ordinary key or, while
// ExtendedKeyPending, the scan code of an extended one. Esc is the caller's to handle.
void ActOnViewerKey(Program& p, uint8_t key);

// The key list, then a wait for the next key, which is left for the viewer to read.
void ShowKeyHelp(Program& p);
// Asks a channel and brings it under the cursor. Enter alone keeps the channel that is there.
void GotoChannel(Program& p);
