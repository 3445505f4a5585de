// The spectrum file reader on any bytes: on success the count is in 0..420 and every entry
// past it is 0; on failure the spectrum it was given is left exactly as it was.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/spectrum_file.h"

namespace {

// The readers take a path, so each input goes to one in-memory file for the whole run: ten
// times quicker than a file in /tmp, and nothing is left behind.
class InputFile {
 public:
  InputFile() : fd_(memfd_create("fuzz_input", 0)) {
    if (fd_ < 0) std::abort();
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~InputFile() { close(fd_); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  void Write(const void* data, size_t size) {
    if (ftruncate(fd_, 0) != 0) std::abort();
    const auto* bytes = static_cast<const char*>(data);
    for (size_t done = 0; done < size;) {
      const ssize_t n = pwrite(fd_, bytes + done, size - done, static_cast<off_t>(done));
      if (n <= 0) std::abort();
      done += static_cast<size_t>(n);
    }
  }
  const std::string& Path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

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
