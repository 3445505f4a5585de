// Names from outside in the batch output: UTF-8 as it is, everything else escaped so that
// JSON stays UTF-8, stderr sends no control sequence to the terminal, and aligned columns
// line up by what the terminal shows.
#include <gtest/gtest.h>

#include <string>

#include "batch_runner.h"
#include "cli/escape.h"

namespace {

const std::string kSpectrum = "MOLVIRA\r\n10 5\r\n11 7\r\n";

TEST(BatchText, JsonIsUtf8AndNamesEveryFileAgain) {
  ScratchDir dir;
  WriteFile("caf\xe9.vlm", kSpectrum);                 // Latin-1: not UTF-8
  WriteFile("Gr\xc3\xb6\xc3\x9f" "e.vlm", kSpectrum);  // Größe.vlm in UTF-8
  const BatchRun r = RunBatch("info --format json caf*.vlm Gr*.vlm");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"file\": \"caf\\udce9.vlm\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"file\": \"Gr\xc3\xb6\xc3\x9f" "e.vlm\""), std::string::npos) << r.out;
  // A strict JSON reader takes the output, and the escaped name opens the file it came from.
  WriteFile("rows.json", r.out);
  const int status = std::system(
      "/usr/bin/python3 -c 'import json, os; rows = json.load(open(\"rows.json\", encoding=\"utf-8\")); "
      "[open(os.fsencode(row[\"file\"])).close() for row in rows]'");
  EXPECT_EQ(status, 0);
}

TEST(BatchText, TabSeparatedValuesEscapeWhatIsNotUtf8AndPrintfReadsItBack) {
  ScratchDir dir;
  WriteFile("caf\xe9 \\.vlm", kSpectrum);
  const BatchRun r = RunBatch("info caf*.vlm");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string name = Fields(Lines(r.out).at(1)).at(0);
  EXPECT_EQ(name, "caf\\xe9 \\\\.vlm");
  WriteFile("name.txt", name);
  EXPECT_EQ(std::system("test -f \"$(/usr/bin/printf '%b' \"$(cat name.txt)\")\""), 0);
}

TEST(BatchText, ErrorLinesSendNoControlBytes) {
  ScratchDir dir;
  const BatchRun r = RunBatch("info \"$(printf 'x\\033]0;pwned\\007y.VLM')\"");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "veldmark: x\\x1b]0;pwned\\x07y.VLM: no such file\n");
  const BatchRun usage = RunBatch("montecarlo --events 10 --seed \"$(printf '\\033[2J')\" o.vlm");
  EXPECT_EQ(usage.code, 2);
  EXPECT_EQ(usage.err.find('\033'), std::string::npos) << usage.err;
}

TEST(BatchText, AlignedColumnsMeasureWhatTheTerminalShows) {
  ScratchDir dir;
  WriteFile("Gr\xc3\xb6\xc3\x9f" "e_\xc2\xb5.VLM", kSpectrum);  // Größe_µ.VLM: 11 columns
  WriteFile("\xe3\x82\xb9\xe3\x83\x9a.VLM", kSpectrum);       // two wide letters: 8 columns
  WriteFile("a.VLM", kSpectrum);
  const BatchRun r = RunBatch("info --format table a.VLM Gr*.VLM \xe3\x82\xb9*.VLM");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  // The file column is 11 wide, then two blanks and the points under "points".
  const std::string points = "       2";
  EXPECT_EQ(lines[1].substr(0, lines[1].find('2') + 1), "a.VLM      " + points);
  EXPECT_EQ(lines[2].substr(0, lines[2].find('2') + 1), "Gr\xc3\xb6\xc3\x9f" "e_\xc2\xb5.VLM" + points);
  EXPECT_EQ(lines[3].substr(0, lines[3].find('2') + 1), "\xe3\x82\xb9\xe3\x83\x9a.VLM   " + points);
}

TEST(TextEscape, OnlyWhatIsNotPrintableUtf8IsEscaped) {
  const struct {
    std::string in, text, json;
  } cases[] = {
      {"plain", "plain", "\"plain\""},
      {"\xc3\xa9", "\xc3\xa9", "\"\xc3\xa9\""},                   // é
      {"\xe9", "\\xe9", "\"\\udce9\""},                           // a Latin-1 é
      {"\xc0\xaf", "\\xc0\\xaf", "\"\\udcc0\\udcaf\""},           // overlong /
      {"\xed\xa0\x80", "\\xed\\xa0\\x80", "\"\\udced\\udca0\\udc80\""},  // a surrogate
      {"\xe2\x82", "\\xe2\\x82", "\"\\udce2\\udc82\""},           // cut short
      {"\xc2\x9b", "\\xc2\\x9b", "\"\\u009b\""},                  // C1 CSI
      {"a\tb\\\"", "a\\tb\\\\\"", "\"a\\u0009b\\\\\\\"\""},
      {"\x7f", "\\x7f", "\"\\u007f\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapedText(c.in), c.text) << c.in;
    EXPECT_EQ(JsonString(c.in), c.json) << c.in;
  }
}

}  // namespace
