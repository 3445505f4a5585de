#pragma once
// The default backend: a real terminal through ncursesw.
#include <memory>
#include <string>

#include "platform/backend.h"

// Fails (nullptr with a message in error) when standard input or output is not a terminal.
std::unique_ptr<Backend> MakeTerminalBackend(std::string& error);
