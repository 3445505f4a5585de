#include "common/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>

namespace {

// The system saves the vector registers' upper halves across switches (XCR0's SSE and AVX
// state bits): without it the instructions are there but unusable.
bool SystemSavesAvxState() {
  unsigned eax = 0, edx = 0;
  __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
  return (eax & 0x6) == 0x6;
}

bool Avx() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const bool avx = (ecx & bit_AVX) != 0, osxsave = (ecx & bit_OSXSAVE) != 0;
  return avx && osxsave && SystemSavesAvxState();
}

bool Avx2() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!Avx() || !__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return (ebx & bit_AVX2) != 0;
}

}  // namespace

bool CpuHasAvx() {
  static const bool has = Avx();
  return has;
}

bool CpuHasAvx2() {
  static const bool has = Avx2();
  return has;
}

#else

bool CpuHasAvx() { return false; }
bool CpuHasAvx2() { return false; }

#endif
