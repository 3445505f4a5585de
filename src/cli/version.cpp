#include "cli/version.h"

// The build sets VELDMARK_VERSION from the one version the project declares.
std::string VersionText() { return "veldmark " VELDMARK_VERSION; }
