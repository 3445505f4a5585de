#pragma once
// The graph view's picture: the visible range of points as dots or open bars, the model
// function as a dotted curve, optional axes, the header with the file name and the zoom
// factors, and the cursor at the middle column with the channel and count under it.
#include "program.h"

// The whole picture over what the screen shows; the caller clears it.
void DrawViewerPicture(Program& p);
// mode 0 only finds the point under the cursor (CursorIndex, 0 for none); mode 1 also draws
// the marker and the readout.
void CursorReadout(Program& p, int mode);
