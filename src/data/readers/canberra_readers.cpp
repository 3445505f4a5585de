/*
 * Checks a Canberra file's signature, and the places its header points to, before XylibRead parses
 * the bytes. A refusal at any step becomes a Failure that starts with the format's name.
 */
#include "data/readers/canberra_readers.h"

#include "data/readers/cnf_layout.h"
#include "data/readers/detect.h"
#include "data/readers/little_endian.h"
#include "data/readers/xylib_bridge.h"

namespace {

// This comes to 1024 + 8192 = 9216 bytes, so the largest count offset ReadCanberraMca lets through
// is 1024.
constexpr size_t kMcaSize = 2 * 512 + 2048 * 4;  // the whole file as xylib reads it

}  // namespace

DetectorRead ReadCanberraCnf(std::span<const std::byte> bytes) {
  const std::string name(DetectorFormatName(DetectorFormat::Cnf));
  if (!LooksLikeCnf(bytes)) return DetectorRead::Failure(name + ": not a CNF file (its block structure is missing)");
  if (const auto problem = CnfLayoutProblem(bytes)) return DetectorRead::Failure(name + ": " + *problem);
  return XylibRead("canberra_cnf", name, bytes);
}

DetectorRead ReadCanberraMca(std::span<const std::byte> bytes) {
  const std::string name(DetectorFormatName(DetectorFormat::Mca));
  // Tested first so that a short file is reported as truncated, and so that the header read at
  // offset 24 stays inside the bytes.
  if (bytes.size() < kMcaSize)
    return DetectorRead::Failure(name + ": truncated: " + std::to_string(bytes.size()) + " bytes, " +
                                 std::to_string(kMcaSize) + " expected");
  if (!LooksLikeMca(bytes)) return DetectorRead::Failure(name + ": not an MCA file");
  // The counts start where the header says; xylib reads 2048 of them from there.
  if (size_t{ReadU16(bytes, 24)} + 2048 * 4 > kMcaSize) return DetectorRead::Failure(name + ": the counts lie outside the file");
  return XylibRead("canberra_mca", name, bytes);
}
