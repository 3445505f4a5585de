/*
 * Reads the demo workspace's MOLVIRA.CFG into one Program, puts the built-in defaults into another
 * and compares the two field by field. A default changed on one side alone fails here, so both
 * have to change together.
 */
#include "cli/workspace.h"

#include <gtest/gtest.h>

#include <string>

#include "files/config.h"
#include "platform/text_reader.h"

namespace {

// Without a MOLVIRA.CFG the batch commands work as in the demo workspace.
TEST(BatchDefaults, AreThoseOfTheDemoWorkspace) {
  HeadlessBackend backend;
  Console con(backend);
  Program demo(con), builtIn(con);
  TextReader in;
  // Stops the test at once: without the file, the comparisons below would say nothing about the
  // demo settings.
  ASSERT_TRUE(in.Open(std::string(VELDMARK_DEMO) + "/MOLVIRA.CFG"));
  ParseConfiguration(in, demo);
  BuiltInDefaults(builtIn);
  EXPECT_EQ(builtIn.Model.FunctionSelection, demo.Model.FunctionSelection);
  EXPECT_EQ(builtIn.Model.SelectionLength, demo.Model.SelectionLength);
  EXPECT_EQ(builtIn.Model.ParameterTable, demo.Model.ParameterTable);
  EXPECT_EQ(builtIn.Settings.Separator, demo.Settings.Separator);
  EXPECT_EQ(builtIn.Settings.DefaultOp, demo.Settings.DefaultOp);
  EXPECT_EQ(builtIn.Settings.CreationFirstChannel, demo.Settings.CreationFirstChannel);
  EXPECT_EQ(builtIn.Settings.CreationEndChannel, demo.Settings.CreationEndChannel);
  EXPECT_EQ(builtIn.Settings.BinDimension, demo.Settings.BinDimension);
  EXPECT_EQ(builtIn.Settings.RandomQuality, demo.Settings.RandomQuality);
}

}  // namespace
