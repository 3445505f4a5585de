#pragma once
#include <string>

// "veldmark X.Y.Z": the program's name and the version of this build.
std::string VersionText();

// VersionText() and then one "NAME VERSION" line per main library: for a shared library the
// version loaded now (and the one built against, where it differs), for a library compiled
// in the version of its headers; the compiler last.
std::string VerboseVersionText();
