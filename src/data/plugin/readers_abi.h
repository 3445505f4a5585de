#pragma once
// The detector readers that need xylib (Canberra CNF and MCA) and pugixml (N42 XML) are built
// as a library of their own, veldmark-readers.so, which the program opens when a file wants
// one of them: every other run starts without those libraries and the ones they bring. What
// crosses between the two is plain C, so that neither side depends on how the other was
// built: bytes in, and the spectrum or the error text handed to the caller's sink, which
// copies what it keeps before the call returns. No exception crosses.
#include <cstddef>

extern "C" {

struct VeldmarkSpectrumOut {
  const char* format;
  size_t format_size;
  int first_channel;
  const double* counts;
  size_t count;
  int has_live_time, has_real_time, has_calibration;
  double live_time, real_time;
  double offset, slope, quadratic;
};

struct VeldmarkReadSink {
  void* context;
  void (*spectrum)(void* context, const VeldmarkSpectrumOut* spectrum);
  void (*failure)(void* context, const char* message, size_t size);
};

// The entry points, by name; veldmark_readers_abi answers VeldmarkReadersAbi, which changes
// whenever anything here does.
using VeldmarkReadersAbiFn = int();
using VeldmarkXylibAcceptsFn = int(const char* xylib_format, const void* bytes, size_t size);
using VeldmarkXylibReadFn = void(const char* xylib_format, const char* format_name, size_t name_size, const void* bytes,
                                 size_t size, const VeldmarkReadSink* sink);
using VeldmarkReadN42Fn = void(const void* bytes, size_t size, const VeldmarkReadSink* sink);
}

inline constexpr int VeldmarkReadersAbi = 1;
inline constexpr const char* VeldmarkReadersFile = "veldmark-readers.so";
