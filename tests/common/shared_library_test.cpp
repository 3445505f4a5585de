// A library opened by name when it is wanted: its functions are its own, and a library that
// is not there is told by name, with no function to call.
#include "common/shared_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SharedLibrary, GivesTheLibrarysOwnFunctions) {
  const SharedLibrary maths("libm.so.6", "the maths library");
  EXPECT_TRUE(maths.LoadFailure().empty()) << maths.LoadFailure();
  const auto hypot = reinterpret_cast<double (*)(double, double)>(maths.Symbol("hypot"));
  ASSERT_NE(hypot, nullptr);
  EXPECT_EQ(hypot(3.0, 4.0), 5.0);
  EXPECT_EQ(maths.Symbol("no_such_function_here"), nullptr);
}

TEST(SharedLibrary, OneThatIsMissingIsNamedAndGivesNothing) {
  const SharedLibrary missing("libveldmark-absent.so.9", "the absent library");
  const std::string failure(missing.LoadFailure());
  EXPECT_EQ(failure.rfind("the absent library cannot be loaded: ", 0), 0u) << failure;
  EXPECT_NE(failure.find("libveldmark-absent.so.9"), std::string::npos) << failure;
  EXPECT_EQ(missing.Symbol("hypot"), nullptr);
}

}  // namespace
