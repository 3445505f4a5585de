# Turns every file under ROOT into an entry of a C++ table in OUT, so the program carries
# those files inside itself and needs no installed data to write them out again.
#   cmake -DROOT=dir -DOUT=file.cpp -P embed_files.cmake
# The table is the function DemoWorkspaceFiles() of cli/demo_workspace.h: one entry per file,
# its name relative to ROOT with "/" between folders, in byte order of the names.
file(GLOB_RECURSE names LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/*")
list(SORT names)
set(entries "")
foreach(name IN LISTS names)
  file(READ "${ROOT}/${name}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Every byte as \xHH: no character of the file can end an escape early or close the literal.
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
  string(APPEND entries "    {\"${name}\", std::string_view(\"${escaped}\", ${size})},\n")
endforeach()
file(WRITE "${OUT}"
"// Made at build time by cmake/embed_files.cmake from ${ROOT}; do not edit.
#include \"cli/demo_workspace.h\"

std::span<const WorkspaceFile> DemoWorkspaceFiles() {
  static const WorkspaceFile files[] = {
${entries}  };
  return files;
}
")
