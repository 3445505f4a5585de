#pragma once
// What every detector reader promises on any bytes: an error text, or a spectrum of
// 1..MaxDetectorChannels finite, non-negative counts with sane times and calibration.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "convert/detector_conversion.h"
#include "data/readers/detector_reading.h"
#include "data/readers/n42_reader.h"

inline void CheckDetectorRead(const DetectorRead& r) {
  if (!r.ok()) {
    if (r.error().empty()) std::abort();
    return;
  }
  const DetectorSpectrum& s = r.spectrum();
  if (s.format.empty() || s.counts.empty() || s.counts.size() > MaxDetectorChannels) std::abort();
  for (const double c : s.counts)
    if (!std::isfinite(c) || c < 0) std::abort();
  for (const auto& t : {s.live_time, s.real_time})
    if (t && (!std::isfinite(*t) || *t < 0)) std::abort();
  if (s.calibration && (!std::isfinite(s.calibration->offset) || !std::isfinite(s.calibration->slope) ||
                        !std::isfinite(s.calibration->quadratic)))
    std::abort();
  // Its points for a spectrum file: one a channel (or a group of three), or none and a
  // reason, never a part of them.
  for (const int bin : {0, 3}) {
    const DetectorPoints p = DetectorSpectrumPoints(s, bin);
    const size_t whole = s.counts.size() / static_cast<size_t>(bin > 1 ? bin : 1);
    if (p.ok() ? p.points.size() != whole : !p.points.empty()) std::abort();
    for (const DataPoint& pt : p.points)
      if (pt.y < 0) std::abort();
  }
}

inline std::span<const std::byte> AsBytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const std::byte*>(data), size};
}

// The CNF, MCA and N42 readers are a library the program opens on first use; opened before the
// fuzzing starts, its code counts for the fuzzer's coverage like the program's own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)ReadN42({});
  return 0;
}
