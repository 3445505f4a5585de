// The C entry points of veldmark-readers.so over the readers themselves (xylib_bridge.cpp,
// n42_reader.cpp). Everything else in the library is hidden: it is built with hidden
// visibility, so its copies of the readers' helpers never meet the program's.
#include <exception>
#include <type_traits>
#include <span>
#include <string_view>

#include "data/plugin/readers_abi.h"
#include "data/readers/n42_reader.h"
#include "data/readers/xylib_bridge.h"

namespace {

std::span<const std::byte> Bytes(const void* bytes, size_t size) { return {static_cast<const std::byte*>(bytes), size}; }

void Hand(const DetectorRead& read, const VeldmarkReadSink* sink) {
  if (!read.ok()) {
    sink->failure(sink->context, read.error().data(), read.error().size());
    return;
  }
  const DetectorSpectrum& s = read.spectrum();
  VeldmarkSpectrumOut out{};
  out.format = s.format.data();
  out.format_size = s.format.size();
  out.first_channel = s.first_channel;
  out.counts = s.counts.data();
  out.count = s.counts.size();
  out.has_live_time = s.live_time.has_value();
  out.live_time = s.live_time.value_or(0);
  out.has_real_time = s.real_time.has_value();
  out.real_time = s.real_time.value_or(0);
  out.has_calibration = s.calibration.has_value();
  if (s.calibration) {
    out.offset = s.calibration->offset;
    out.slope = s.calibration->slope;
    out.quadratic = s.calibration->quadratic;
  }
  sink->spectrum(sink->context, &out);
}

// Memory running out is the one thing the readers let through.
template <class Read>
void Guarded(const VeldmarkReadSink* sink, Read read) {
  try {
    Hand(read(), sink);
  } catch (const std::exception& e) {
    const std::string_view what = e.what();
    sink->failure(sink->context, what.data(), what.size());
  }
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int veldmark_readers_abi() { return VeldmarkReadersAbi; }

__attribute__((visibility("default"))) int veldmark_xylib_accepts(const char* xylib_format, const void* bytes,
                                                                  size_t size) {
  try {
    return XylibAccepts(xylib_format, Bytes(bytes, size)) ? 1 : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

__attribute__((visibility("default"))) void veldmark_xylib_read(const char* xylib_format, const char* format_name,
                                                                size_t name_size, const void* bytes, size_t size,
                                                                const VeldmarkReadSink* sink) {
  Guarded(sink, [&] { return XylibRead(xylib_format, std::string_view(format_name, name_size), Bytes(bytes, size)); });
}

__attribute__((visibility("default"))) void veldmark_read_n42(const void* bytes, size_t size,
                                                              const VeldmarkReadSink* sink) {
  Guarded(sink, [&] { return ReadN42(Bytes(bytes, size)); });
}
}

// The entry points' types are the ones the program looks them up by.
static_assert(std::is_same_v<decltype(veldmark_readers_abi), VeldmarkReadersAbiFn>);
static_assert(std::is_same_v<decltype(veldmark_xylib_accepts), VeldmarkXylibAcceptsFn>);
static_assert(std::is_same_v<decltype(veldmark_xylib_read), VeldmarkXylibReadFn>);
static_assert(std::is_same_v<decltype(veldmark_read_n42), VeldmarkReadN42Fn>);
