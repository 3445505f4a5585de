/*
 * Hands a file's bytes to the reader of one format, which the caller names or DetectDetectorFormat
 * picks. Both ways go through the same switch, so a detected format and a named one are read
 * alike.
 */
#include "data/readers/read_detector.h"

#include "data/readers/canberra_readers.h"
#include "data/readers/chn_reader.h"
#include "data/readers/headed_text_reader.h"
#include "data/readers/n42_reader.h"
#include "data/readers/spe_reader.h"

DetectorRead ReadDetectorFile(std::span<const std::byte> bytes, DetectorFormat format) {
  switch (format) {
    case DetectorFormat::Spe: return ReadSpe(AsText(bytes));
    case DetectorFormat::Chn: return ReadChn(bytes);
    case DetectorFormat::Cnf: return ReadCanberraCnf(bytes);
    case DetectorFormat::Mca: return ReadCanberraMca(bytes);
    case DetectorFormat::N42: return ReadN42(bytes);
    case DetectorFormat::HeadedText: return ReadHeadedText(AsText(bytes));
    case DetectorFormat::None: break;
  }
  // Reached for None, so bytes without a recognised signature end here as an error result.
  return DetectorRead::Failure("not a detector spectrum file of a known kind");
}

DetectorRead ReadDetectorFile(std::span<const std::byte> bytes) {
  return ReadDetectorFile(bytes, DetectDetectorFormat(bytes));
}
