#include "convert/conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ConvertedName, Table) {
  const struct {
    const char* input;
    const char* import;
    const char* bin;
    const char* make;
  } cases[] = {
      {"DATA.TXT", "DATA.VLM", "DATA.BIN", "DATA.VLM"},
      {"data.txt", "data.VLM", "data.BIN", "data.VLM"},
      {"DATA", "VLM", "BIN", "VLM"},          // no ".": an empty base
      {"DATA.", "DATA.VLM", "DATA.BIN", "DATA.VLM"},
      {"DATA.VLM", "XXX.VLM", "DATA.BIN", "xxx.VLM"},
      {"data.vlm", "XXX.VLM", "data.BIN", "xxx.VLM"},  // letter case ignored
      {"data.Bin", "data.VLM", "XXX.BIN", "data.VLM"},
      {"VLMDATA", "XXX.VLM", "BIN", "xxx.VLM"},   // no ".": the first three characters are the extension
      {"binfile", "VLM", "XXX.BIN", "VLM"},
      {"A.TXT.VLM", "A.VLM", "A.BIN", "A.VLM"},   // everything after the first "." is the extension
      {".VLM", "XXX.VLM", ".BIN", "xxx.VLM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertedName(c.input, "VLM", "XXX.VLM"), c.import) << c.input;
    EXPECT_EQ(ConvertedName(c.input, "BIN", "XXX.BIN"), c.bin) << c.input;
    EXPECT_EQ(ConvertedName(c.input, "VLM", "xxx.VLM"), c.make) << c.input;
  }
}

}  // namespace
