// The N42 reader on any bytes: pugixml's parse and the walk over the elements end with a
// spectrum or an error text, whatever the nesting or the counted zeros claim.
#include <cstddef>
#include <cstdint>

#include "data/readers/n42_reader.h"
#include "detector_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckDetectorRead(ReadN42(AsBytes(data, size)));
  return 0;
}
