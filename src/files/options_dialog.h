#pragma once
// Options > Options: Separator, Delay, dx of 1:1, Default Op. and Regression, edited one
// after the other in a small frame. The values take effect at once; only Options > Save
// conf. keeps them beyond the run.
#include "program.h"

void OptionsDialog(Program& p);
// Edits one character at the cursor: the last key before Enter becomes the value, Enter
// alone keeps it. Line feed and 1Ah are not taken, as the configuration line that stores
// the character could not hold them.
void EditChar(Program& p, char& value);
// Edits RegressionTarget (1..3) at the cursor: H or Up and P or Down move, Enter takes the
// choice, Esc goes back to the value the row started with.
void ChooseRegressionTarget(Program& p);
