#pragma once
// The default backend: a real terminal through ncursesw.
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/graphics_probe.h"

// Fails (nullptr with a message in error) when standard input or output is not a terminal.
// graphics says how the graphics screen is shown (auto: as the terminal can); mute: no sound.
[[nodiscard]] std::unique_ptr<Backend> MakeTerminalBackend(std::string& error, GraphicsOption graphics = GraphicsOption::Auto,
                                             bool mute = false);
