// The program's side of veldmark-readers.so: XylibAccepts, XylibRead and ReadN42 as the
// readers declare them, each handing its bytes to the library, which is opened on the first
// call. It is looked for beside the program (the build tree) and then where the installation
// puts it, relative to the program (VELDMARK_READERS_DIR), so that an unpacked or relocated
// installation finds its own; never on the library path.
#include <unistd.h>

#include <sys/stat.h>

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "common/shared_library.h"
#include "data/plugin/readers_abi.h"
#include "data/readers/detect.h"
#include "data/readers/n42_reader.h"
#include "data/readers/xylib_bridge.h"

#ifndef VELDMARK_READERS_DIR
#define VELDMARK_READERS_DIR "."
#endif

namespace {

// The folder of the running program, from the kernel (symbolic links resolved).
std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return ".";
  path.resize(static_cast<size_t>(n));
  const auto slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LibraryPath() {
  const std::string folder = ProgramFolder();
  const std::string beside = folder + "/" + VeldmarkReadersFile;
  struct stat st{};
  if (stat(beside.c_str(), &st) == 0) return beside;
  return folder + "/" VELDMARK_READERS_DIR "/" + VeldmarkReadersFile;
}

struct Readers {
  SharedLibrary library;
  std::string failure;  // empty when every entry point is there
  VeldmarkXylibAcceptsFn* accepts = nullptr;
  VeldmarkXylibReadFn* xylib_read = nullptr;
  VeldmarkReadN42Fn* read_n42 = nullptr;

  explicit Readers(const std::string& path) : library(path.c_str(), "the detector readers' library") {
    if (!library.LoadFailure().empty()) {
      failure = std::string(library.LoadFailure());
      return;
    }
    auto* abi = reinterpret_cast<VeldmarkReadersAbiFn*>(library.Symbol("veldmark_readers_abi"));
    accepts = reinterpret_cast<VeldmarkXylibAcceptsFn*>(library.Symbol("veldmark_xylib_accepts"));
    xylib_read = reinterpret_cast<VeldmarkXylibReadFn*>(library.Symbol("veldmark_xylib_read"));
    read_n42 = reinterpret_cast<VeldmarkReadN42Fn*>(library.Symbol("veldmark_read_n42"));
    if (abi == nullptr || abi() != VeldmarkReadersAbi || !accepts || !xylib_read || !read_n42)
      failure = "the detector readers' library " + path + " belongs to another version of the program";
  }
};

const Readers& Library() {
  static const Readers readers(LibraryPath());
  return readers;
}

// What the library hands back, copied into the program's own result. The copying may run out
// of memory; that is kept here, since no exception may go back through the library's frames.
struct Collected {
  std::optional<DetectorRead> read;
  bool out_of_memory = false;
};

void TakeSpectrum(void* context, const VeldmarkSpectrumOut* out) noexcept {
  auto* collected = static_cast<Collected*>(context);
  try {
    DetectorSpectrum s;
    s.format.assign(out->format, out->format_size);
    s.first_channel = out->first_channel;
    s.counts.assign(out->counts, out->counts + out->count);
    if (out->has_live_time) s.live_time = out->live_time;
    if (out->has_real_time) s.real_time = out->real_time;
    if (out->has_calibration) s.calibration = EnergyCalibration{out->offset, out->slope, out->quadratic};
    collected->read.emplace(std::move(s));
  } catch (const std::bad_alloc&) {
    collected->out_of_memory = true;
  }
}

void TakeFailure(void* context, const char* message, size_t size) noexcept {
  auto* collected = static_cast<Collected*>(context);
  try {
    collected->read.emplace(DetectorRead::Failure(std::string(message, size)));
  } catch (const std::bad_alloc&) {
    collected->out_of_memory = true;
  }
}

template <class Call>
DetectorRead Collect(std::string_view format_name, Call call) {
  const Readers& r = Library();
  if (!r.failure.empty()) return DetectorRead::Failure(std::string(format_name) + ": cannot be read: " + r.failure);
  Collected collected;
  const VeldmarkReadSink sink{&collected, TakeSpectrum, TakeFailure};
  call(r, &sink);
  if (collected.out_of_memory) throw std::bad_alloc();  // as the reader itself would have
  if (!collected.read) return DetectorRead::Failure(std::string(format_name) + ": the reader gave no answer");
  return std::move(*collected.read);
}

}  // namespace

bool XylibAccepts(const char* xylib_format, std::span<const std::byte> bytes) {
  const Readers& r = Library();
  return r.failure.empty() && r.accepts(xylib_format, bytes.data(), bytes.size()) != 0;
}

DetectorRead XylibRead(const char* xylib_format, std::string_view format_name, std::span<const std::byte> bytes) {
  return Collect(format_name, [&](const Readers& r, const VeldmarkReadSink* sink) {
    r.xylib_read(xylib_format, format_name.data(), format_name.size(), bytes.data(), bytes.size(), sink);
  });
}

DetectorRead ReadN42(std::span<const std::byte> bytes) {
  return Collect(DetectorFormatName(DetectorFormat::N42), [&](const Readers& r, const VeldmarkReadSink* sink) {
    r.read_n42(bytes.data(), bytes.size(), sink);
  });
}
