// The headed text reader and the format detection on any bytes: a spectrum has no more
// channels than the text has lines, and reading by the detected format never fails
// other than with an error text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/readers/headed_text_reader.h"
#include "data/readers/read_detector.h"
#include "detector_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto bytes = AsBytes(data, size);
  const DetectorRead r = ReadHeadedText(AsText(bytes));
  CheckDetectorRead(r);
  if (r.ok() && r.spectrum().counts.size() > size) std::abort();
  CheckDetectorRead(ReadDetectorFile(bytes));
  return 0;
}
