#pragma once
// The demo workspace (a configuration, the graphics driver file and a few spectra), built
// into the program so that a new workspace can be made anywhere without installed data.
#include <span>
#include <string_view>

struct WorkspaceFile {
  std::string_view name;   // relative to the workspace, "/" between folders
  std::string_view bytes;  // the file's content, byte for byte
};

// Every file of the demo workspace, in byte order of the names.
std::span<const WorkspaceFile> DemoWorkspaceFiles();
