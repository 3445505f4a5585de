// The Canberra CNF reader on any bytes, xylib included: nothing read outside the file, no
// exception out of the reader, only a spectrum or an error text.
#include <cstddef>
#include <cstdint>

#include "data/readers/canberra_readers.h"
#include "detector_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckDetectorRead(ReadCanberraCnf(AsBytes(data, size)));
  return 0;
}
