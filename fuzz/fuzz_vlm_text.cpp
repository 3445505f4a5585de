// The spectrum file reader on any bytes: on success the count is in 0..420 and every entry
// past it is 0; on failure the spectrum it was given is left exactly as it was.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/load_save.h"
#include "input_file.h"

namespace {

InputFile& Input() {
  static InputFile file;
  return file;
}

bool SameSpectrum(const SpectrumData& a, const SpectrumData& b) {
  return a.PointCount == b.PointCount && a.XData == b.XData && a.YData == b.YData;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input().Write(data, size);

  // A spectrum full of marks, so a failed read that touched anything shows.
  SpectrumData before;
  before.PointCount = 7;
  for (size_t i = 0; i < before.XData.size(); ++i) {
    before.XData[i] = static_cast<int16_t>(1000 + i);
    before.YData[i] = static_cast<int16_t>(-1000 - static_cast<int>(i));
  }
  SpectrumData s = before;
  const SpectrumReadResult r = ReadSpectrumFile(Input().Path(), s);
  if (r.status == SpectrumReadStatus::Ok) {
    if (s.PointCount < 0 || s.PointCount > MaxPoints) std::abort();
    for (int i = s.PointCount + 1; i <= MaxPoints; ++i)
      if (s.XData[i] != 0 || s.YData[i] != 0) std::abort();
  } else {
    if (!SameSpectrum(s, before)) std::abort();
    if (r.status == SpectrumReadStatus::BadNumber && r.badLine < 1) std::abort();
  }
  return 0;
}
