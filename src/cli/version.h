#pragma once
#include <string>

// "veldmark X.Y.Z": the program's name and the version of this build.
std::string VersionText();
