#pragma once
// Analyser files read from disk for the conversions and the batch commands. Only a file
// whose first bytes carry a detector signature is read whole, so a large text file of
// another kind costs one small read; and no file is read beyond a fixed size, so memory
// follows the file's real size, never a length it declares.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/readers/detector_reading.h"

// The largest detector file read: the largest N42 document, with room for the reader to
// see that a file goes past it.
constexpr size_t MaxDetectorFileBytes = (size_t{64} << 20) + 1;

// The first bytes of a file, at most limit of them.
struct FileStart {
  std::vector<std::byte> bytes;
  bool whole = false;  // bytes are the whole file
  std::string error;   // why the file could not be read; empty when it could
};
FileStart ReadFileStart(const std::string& path, size_t limit);

// The file at path read by the reader its signature names, or nullopt when its first bytes
// carry no detector signature (or it cannot be read: the caller's own reading says why).
std::optional<DetectorRead> ReadDetectorInput(const std::string& path);
