#pragma once
// Asking the real terminal what it can show: the probe is written, and the reply read
// straight from standard input until the terminal has answered or the time is up.
#include <functional>
#include <string>

#include "platform/graphics_probe.h"

// write sends bytes to the terminal (after whatever curses still holds).
ProbeReply AskTerminal(const std::function<void(const std::string&)>& write);
