#pragma once
// Where a CNF file's blocks lie, found the way xylib finds them. xylib follows the offsets
// the file gives without checking all of them against its size, so a file whose offsets
// point outside it is refused here, before xylib sees it.
#include <cstddef>
#include <optional>
#include <span>
#include <string>

// What makes the file unsafe to read (an offset outside the file, a block cut short), or
// nothing when every place xylib reads lies inside the file.
std::optional<std::string> CnfLayoutProblem(std::span<const std::byte> bytes);
