#pragma once
// The X-Data menu: Traslation, Uniform, Joint, Select, Amplify and Sort. Each command talks
// to the user in its own popup, runs its point operation of ops/xdata and ends with its
// report line and the completion beep.
#include "program.h"

void ShiftXData(Program& p);
void UniformXData(Program& p);
void JoinXData(Program& p);
void SelectXData(Program& p);
void AmplifyXData(Program& p);
void SortXData(Program& p);
