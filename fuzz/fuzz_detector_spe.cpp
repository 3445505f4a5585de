// The SPE reader on any text: it comes to an end with a spectrum or an error, and the
// spectrum holds exactly the channels $DATA: declared.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/readers/spe_reader.h"
#include "detector_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const DetectorRead r = ReadSpe(AsText(AsBytes(data, size)));
  CheckDetectorRead(r);
  // Each count takes at least one digit and one separator of the file.
  if (r.ok() && r.spectrum().counts.size() > size / 2 + 1) std::abort();
  return 0;
}
