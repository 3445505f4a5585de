// The CHN reader on any bytes: a spectrum never has more channels than the file holds
// counts for, and the detection agrees with what the reader accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/readers/chn_reader.h"
#include "data/readers/detect.h"
#include "detector_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto bytes = AsBytes(data, size);
  const DetectorRead r = ReadChn(bytes);
  CheckDetectorRead(r);
  if (r.ok() && (!LooksLikeChn(bytes) || size < 32 || r.spectrum().counts.size() > (size - 32) / 4)) std::abort();
  return 0;
}
