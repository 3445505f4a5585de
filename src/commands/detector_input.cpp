/*
 * Reads a file in up to two passes: the first 64 KiB decide the format, and only a recognised file
 * that goes past them is opened again and read up to the larger limit.
 */
#include "commands/detector_input.h"

#include <algorithm>
#include <cstring>

#include "data/readers/read_detector.h"
#include "platform/dosfs.h"
#include "platform/file_bytes.h"

namespace {

// Enough for every signature: the SPE keywords lie in the first 4 KiB, the others at the
// very start.
constexpr size_t kSignatureBytes = size_t{64} << 10;

}  // namespace

FileStart ReadFileStart(const std::string& path, size_t limit) {
  FileStart start;
  // One byte past limit is asked for, so a file of exactly limit bytes still counts as whole.
  FileBytes file(std::min(limit + 1, size_t{1} << 18));
  if (const int error = file.Open(path); error != 0) {
    start.error = dosfs::Reason(error);
    return start;
  }
  for (;;) {
    const std::span<const unsigned char> piece = file.Next();
    if (piece.empty()) break;
    // With limit 65536 and 65000 bytes held, at most 537 more are taken.
    const size_t take = std::min(piece.size(), limit + 1 - start.bytes.size());
    const size_t at = start.bytes.size();
    start.bytes.resize(at + take);
    std::memcpy(start.bytes.data() + at, piece.data(), take);
    if (start.bytes.size() > limit) break;
  }
  start.error = file.Failure();
  start.whole = start.bytes.size() <= limit;
  // The extra byte only showed that the file goes on.
  if (!start.whole) start.bytes.resize(limit);
  return start;
}

std::optional<DetectorRead> ReadDetectorInput(const std::string& path) {
  FileStart start = ReadFileStart(path, kSignatureBytes);
  if (!start.error.empty()) return std::nullopt;
  const DetectorFormat format = DetectDetectorFormat(start.bytes);
  if (format == DetectorFormat::None) return std::nullopt;
  if (!start.whole) {
    start = ReadFileStart(path, MaxDetectorFileBytes);
    const std::string name(DetectorFormatName(format));
    // The signature is already known here, so a failure is reported under the format's name
    // instead of as nullopt.
    if (!start.error.empty()) return DetectorRead::Failure(name + ": cannot be read: " + start.error);
    if (!start.whole) return DetectorRead::Failure(name + ": larger than 64 MiB, more than an analyser writes");
  }
  return ReadDetectorFile(start.bytes, format);
}
