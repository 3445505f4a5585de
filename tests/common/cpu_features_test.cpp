#include "common/cpu_features.h"

#include <gtest/gtest.h>

#if defined(__x86_64__) || defined(__i386__)
// The compiler's own check asks the same questions (CPUID and the system's saved state).
TEST(CpuFeatures, AgreeWithTheCompilersCheck) {
  __builtin_cpu_init();
  EXPECT_EQ(CpuHasAvx(), __builtin_cpu_supports("avx") != 0);
  EXPECT_EQ(CpuHasAvx2(), __builtin_cpu_supports("avx2") != 0);
}
#endif

TEST(CpuFeatures, Avx2ImpliesAvx) { EXPECT_TRUE(!CpuHasAvx2() || CpuHasAvx()); }
