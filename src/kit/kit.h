#pragma once
// The few routines every dialog is built from: popup frames, the key reader with the
// screen saver, entry fields, the channel-range prompt, the erase warning and the tones.
#include <cstdint>
#include <optional>
#include <string>

#include "common/colours.h"
#include "common/letters.h"
#include "data/point_range.h"
#include "program.h"

void OpenPopup(Program& p, int x, int y, int w, int h);
void ClosePopup(Program& p);
uint8_t ReadKeyIdle(Program& p);
// Waits until a key is waiting and leaves it there, for whoever reads keys next.
void AwaitKey(Program& p);
void EditInteger(Program& p, int16_t& value);
// The same for an entry that offers no number: an empty or unreadable one leaves it empty.
void EditInteger(Program& p, std::optional<int16_t>& value);
void EditReal(Program& p, double& value);
// An entry of up to maxLength characters taken as typed, echoed as EditInteger echoes; an
// empty entry leaves value as it was.
void EditText(Program& p, std::string& value, int maxLength);
void AskChannelRange(Program& p, int mode);
uint8_t AskEraseConfirm(Program& p);

// A tone of hz for units x DelayUnit milliseconds, then silence.
void Beep(Program& p, int hz, int units);
// 500 Hz for 5 x DelayUnit, silence, then a further pause of 10 x DelayUnit.
void CompletionBeep(Program& p);
// Milliseconds of units x DelayUnit (never negative).
int DelayMs(const Program& p, int units);
