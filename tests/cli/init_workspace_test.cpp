/*
 * Runs InitWorkspace in scratch folders and compares what it leaves on disk and what it reports
 * with the demo folder. Init catches the exit code and both streams, while Tree turns a folder
 * into a map that can be compared whole. One group of cases must end in an exact copy of demo/,
 * the other must be refused with the tree the same before and after. Expected files and listing
 * are read from demo/ at run time, so the tests follow its contents. Paths are relative, so each
 * test sets up its ScratchDir before anything else.
 */
#include "cli/init_workspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

// Every entry under root: files with their bytes, folders as "<folder>".
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // Names are taken relative to root and with forward slashes, so trees of different roots can
    // be equal.
    const std::string name = fs::relative(e.path(), root).generic_string();
    tree[name] = e.is_directory() ? "<folder>" : ReadFile(e.path().string());
  }
  return tree;
}

struct Outcome {
  int code;
  std::string out, err;
};

Outcome Init(const std::string& dir) {
  std::ostringstream out, err;
  const int code = InitWorkspace(dir, out, err);
  return {code, out.str(), err.str()};
}

// The listing of what was made: one "  NAME" line per file of demo/.
std::string DemoListing() {
  std::string lines;
  std::map<std::string, std::string> demo = Tree(VELDMARK_DEMO);
  // The configuration is listed last, as it is written last.
  for (const auto& [name, bytes] : demo)
    if (bytes != "<folder>" && name != "MOLVIRA.CFG") lines += "  " + name + "\n";
  return lines + "  MOLVIRA.CFG\n";
}

// The same folder can have three spellings: "a//b/ws/" is typed, "a/b/ws" is reported, and an
// empty dir is shown as "the current folder" but examined as ".".
struct MadeCase {
  const char* name;
  const char* dir;       // as typed
  const char* shown;     // the folder as the report names it
  const char* where;     // the folder that becomes the workspace
  const char* startLine;
};

// Named, so that a failure shows the case and not its pointers' bytes.
void PrintTo(const MadeCase& c, std::ostream* os) { *os << c.name; }

class InitWorkspaceMakes : public ::testing::TestWithParam<MadeCase> {};

// The whole output is compared, so a changed word, order or line end in the report fails as well
// as a changed byte in a file.
TEST_P(InitWorkspaceMakes, TheDemoWorkspaceByteForByte) {
  ScratchDir scratch;
  const MadeCase& c = GetParam();
  const Outcome r = Init(c.dir);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, std::string("Made a workspace in ") + c.shown + ":\n" + DemoListing() + c.startLine + "\n");
  EXPECT_EQ(Tree(c.where), Tree(VELDMARK_DEMO));
}

// In QuoteInName the start line must survive a shell: the quoted part is closed, an escaped quote
// follows, and a new quoted part opens. The last argument gives each case its name in the test
// list, where googletest takes only letters, digits and underscores, without repeats.
INSTANTIATE_TEST_SUITE_P(
    Folders, InitWorkspaceMakes,
    ::testing::Values(MadeCase{"NoFolder", "", "the current folder", ".", "Start it with:  veldmark"},
                      MadeCase{"Dot", ".", "the current folder", ".", "Start it with:  veldmark"},
                      MadeCase{"NewFolder", "ws", "ws", "ws", "Start it with:  cd ws && veldmark"},
                      // Missing folders above it are made too; doubled and trailing slashes are one.
                      MadeCase{"NestedPath", "a//b/ws/", "a/b/ws", "a/b/ws", "Start it with:  cd a/b/ws && veldmark"},
                      MadeCase{"QuoteInName", "my ws's", "my ws's", "my ws's",
                               "Start it with:  cd 'my ws'\\''s' && veldmark"}),
    [](const auto& info) { return std::string(info.param.name); });

// An existing folder that differs from "data" only in case is used and reported under its own
// spelling, and the files already there keep their bytes.
TEST(InitWorkspace, PutsTheSpectraIntoTheDataFolderThatIsThere) {
  ScratchDir scratch;
  WriteFile("mine.txt", "x");
  fs::create_directory("DATA");
  WriteFile("DATA/MINE.VLM", "MOLVIRA\r\n1 2\r\n");
  const Outcome r = Init("");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\n  DATA/GAUSS.VLM\n"), std::string::npos) << r.out;
  // Not const, because operator[] adds an empty entry for a missing name; a missing file thus
  // fails the comparison. The check for "data" uses count, which adds nothing.
  auto tree = Tree(".");
  EXPECT_EQ(tree["mine.txt"], "x");
  EXPECT_EQ(tree["DATA/MINE.VLM"], "MOLVIRA\r\n1 2\r\n");
  EXPECT_EQ(tree["DATA/GAUSS.VLM"], ReadFile(std::string(VELDMARK_DEMO) + "/data/GAUSS.VLM"));
  EXPECT_EQ(tree.count("data"), 0u);  // the program finds DATA for "data": no second folder
}

// Each case lists the files that stand in the way and the complete message expected for them.
struct RefusedCase {
  const char* name;
  std::vector<std::string> files;  // made before, relative to the scratch folder
  const char* dir;
  const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class InitWorkspaceRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(InitWorkspaceRefuses, AndChangesNothing) {
  ScratchDir scratch;
  const RefusedCase& c = GetParam();
  for (const std::string& f : c.files) {
    // A bare name such as "ws" has an empty parent path, so "." stands in for it.
    fs::create_directories(fs::path(f).parent_path().empty() ? "." : fs::path(f).parent_path());
    WriteFile(f, "mine");
  }
  // Taken after the case's files are made and before the call, so that the last check sees both a
  // changed file and a folder made before the refusal, such as ws/sub on the way to ws/sub/deeper.
  const auto before = Tree(".");
  const Outcome r = Init(c.dir);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, c.message);
  EXPECT_EQ(Tree("."), before);
}

// Clashes are found whatever the case of the letters and named as they are spelled on disk. In
// Spectra both clashing files go into one message, while OTHER.VLM, which clashes with nothing, is
// not named. The last three cases have a plain file where a folder is needed: at data, at the
// workspace itself, and above it.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitWorkspaceRefuses,
    ::testing::Values(
        RefusedCase{"Configuration", {"ws/MOLVIRA.CFG"}, "ws",
                    "veldmark: ws already holds MOLVIRA.CFG, so it is a workspace already; nothing changed\n"},
        RefusedCase{"ConfigurationInLowerCase", {"molvira.cfg"}, "",
                    "veldmark: the current folder already holds molvira.cfg, so it is a workspace already; "
                    "nothing changed\n"},
        RefusedCase{"Driver", {"ws/egavga.bgi"}, "ws", "veldmark: ws already holds egavga.bgi; nothing changed\n"},
        RefusedCase{"Spectra", {"ws/Data/gauss.vlm", "ws/Data/TWOPEAK.VLM", "ws/Data/OTHER.VLM"}, "ws",
                    "veldmark: ws already holds Data/gauss.vlm, Data/TWOPEAK.VLM; nothing changed\n"},
        RefusedCase{"DataIsAFile", {"ws/data"}, "ws",
                    "veldmark: cannot make a workspace in ws: ws/data is not a folder; nothing changed\n"},
        RefusedCase{"FolderIsAFile", {"ws"}, "ws",
                    "veldmark: cannot make a workspace in ws: ws is not a folder; nothing changed\n"},
        RefusedCase{"AFolderOnTheWayIsAFile", {"ws"}, "ws/sub/deeper",
                    "veldmark: cannot make a workspace in ws/sub/deeper: ws is not a folder; nothing changed\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
