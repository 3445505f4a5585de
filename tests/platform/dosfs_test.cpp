#include "platform/dosfs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "permission_bits.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed afterwards, so tests never see each other's files.
class DosFsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "dosfs_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  std::string P(const std::string& rel) const { return root_ + "/" + rel; }
  void Touch(const std::string& rel, const std::string& content = "x") const {
    std::ofstream(P(rel), std::ios::binary) << content;
  }
  std::string Slurp(const std::string& rel) const {
    std::ifstream in(P(rel), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string root_;
};

// Changes the current directory for one test and restores it.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : saved_(fs::current_path()) {
    fs::current_path(dir);
  }
  ~InDirectory() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(DosFsTest, ResolveFindsEntriesWhateverTheCaseAndSeparators) {
  fs::create_directories(P("DATA/Sub"));
  Touch("DATA/Sub/File.VLM");
  const std::string want = root_ + "/DATA/Sub/File.VLM";
  EXPECT_EQ(dosfs::Resolve(root_ + "\\data\\sub\\file.vlm"), want);
  EXPECT_EQ(dosfs::Resolve(root_ + "/data/SUB/FILE.VLM"), want);
  EXPECT_EQ(dosfs::Resolve(root_ + "//data\\\\Sub/\\File.vlm"), want);
  // A new last component keeps the letters the user typed.
  EXPECT_EQ(dosfs::Resolve(root_ + "\\data\\sub\\New.Vlm"), root_ + "/DATA/Sub/New.Vlm");
  // A trailing separator names the folder itself.
  EXPECT_EQ(dosfs::Resolve(root_ + "\\data\\sub\\"), root_ + "/DATA/Sub");
}

TEST_F(DosFsTest, ResolveFailsWhenAFolderIsMissingOrIsAFile) {
  fs::create_directories(P("DATA"));
  Touch("DATA/File.VLM");
  EXPECT_EQ(dosfs::Resolve(root_ + "\\nodir\\file.vlm"), std::nullopt);
  EXPECT_EQ(dosfs::Resolve(root_ + "\\data\\file.vlm\\x"), std::nullopt);
  EXPECT_EQ(dosfs::Resolve(root_ + "\\nodir\\"), std::nullopt);
}

TEST_F(DosFsTest, ResolveRelativeNames) {
  fs::create_directories(P("Data"));
  Touch("Data/A.TXT");
  InDirectory here(root_);
  EXPECT_EQ(dosfs::Resolve("data\\a.txt"), "Data/A.TXT");
  EXPECT_EQ(dosfs::Resolve("a.txt"), "a.txt");  // not in the current folder: as typed
  EXPECT_EQ(dosfs::Resolve("DATA"), "Data");
  EXPECT_EQ(dosfs::Resolve(".\\data\\..\\DATA\\a.txt"), "./Data/../Data/A.TXT");
  EXPECT_EQ(dosfs::Resolve("C:\\x"), std::nullopt);  // a drive letter is just a name
  EXPECT_EQ(dosfs::Resolve(""), ".");
  EXPECT_EQ(dosfs::Resolve("\\"), "/");
}

TEST_F(DosFsTest, ExactSpellingWinsElseTheFirstInByteOrder) {
  Touch("ab.txt");
  Touch("Ab.txt");
  Touch("AB.TXT");
  EXPECT_EQ(dosfs::Resolve(root_ + "/ab.txt"), root_ + "/ab.txt");
  EXPECT_EQ(dosfs::Resolve(root_ + "/Ab.txt"), root_ + "/Ab.txt");
  EXPECT_EQ(dosfs::Resolve(root_ + "/aB.tXt"), root_ + "/AB.TXT");  // 'B' < 'b'
}

TEST(DosFsMatch, Patterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.VLM", "alpha.vlm", true},
      {"*.VLM", "alpha.vlmx", false},
      {"*.VLM", "a.b.vlm", true},
      {"*.*", "README", true},
      {"*.*", "a.b", true},
      {"*.", "README", true},
      {"*.", "a.b", false},
      {"DATA.", "data", true},
      {"DATA.", "data.x", false},
      {"?.TXT", "a.txt", true},
      {"?.TXT", "ab.txt", false},
      {"?.TXT", ".txt", false},
      {"A?C", "abc", true},
      {"a*b*c", "aXbYbZc", true},  // needs the first "*" to give back characters
      {"a*b*c", "aXbYbZ", false},
      {"*a", "bab", false},
      {"*", "anything.at.all", true},
      {"alpha.vlm", "ALPHA.VLM", true},
      {"alpha.vlm", "alpha.vl", false},
      {"[a]+.txt", "[A]+.TXT", true},  // only * and ? are special
      {"[a].txt", "a.txt", false},
      {"\xC4.TXT", "\xE4.txt", false},  // letters fold in ASCII only
      {"", "a", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dosfs::Matches(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(DosFsMatch, HasWildcards) {
  EXPECT_TRUE(dosfs::HasWildcards("*.VLM"));
  EXPECT_TRUE(dosfs::HasWildcards("dir\\A?.TXT"));
  EXPECT_FALSE(dosfs::HasWildcards("dir\\A.TXT"));
  EXPECT_FALSE(dosfs::HasWildcards(""));
}

TEST_F(DosFsTest, FindFilesListsOrdinaryVisibleFilesOnly) {
  Touch("a.vlm");
  Touch("B.VLM");
  Touch(".hidden.vlm");
  Touch("c.txt");
  fs::create_directory(P("dir.vlm"));
  fs::create_symlink("a.vlm", P("link.vlm"));
  fs::create_symlink("dir.vlm", P("dlink.vlm"));
  fs::create_symlink("nowhere", P("dead.vlm"));

  auto r = dosfs::FindFiles(root_ + "\\*.vlm");
  EXPECT_EQ(r.status, dosfs::SearchStatus::Found);
  EXPECT_EQ(Sorted(r.names), (std::vector<std::string>{"B.VLM", "a.vlm", "link.vlm"}));

  r = dosfs::FindFiles(root_ + "/b.vlm");  // a plain name, any case
  EXPECT_EQ(r.status, dosfs::SearchStatus::Found);
  EXPECT_EQ(r.names, std::vector<std::string>{"B.VLM"});

  r = dosfs::FindFiles(root_ + "/*.*");
  EXPECT_EQ(Sorted(r.names), (std::vector<std::string>{"B.VLM", "a.vlm", "c.txt", "link.vlm"}));

  InDirectory here(root_);
  r = dosfs::FindFiles("*.TXT");
  EXPECT_EQ(r.status, dosfs::SearchStatus::Found);
  EXPECT_EQ(r.names, std::vector<std::string>{"c.txt"});
}

TEST_F(DosFsTest, FindFilesTellsNoFileFromBadPath) {
  Touch("c.txt");
  fs::create_directories(P("Empty"));
  fs::create_directory(P("dir.vlm"));
  struct Case {
    std::string pattern;
    dosfs::SearchStatus status;
  };
  const Case cases[] = {
      {root_ + "\\*.xyz", dosfs::SearchStatus::NoFile},
      {root_ + "\\empty\\*.*", dosfs::SearchStatus::NoFile},
      {root_ + "\\dir.vlm", dosfs::SearchStatus::NoFile},
      {root_ + "\\nodir\\*.*", dosfs::SearchStatus::BadPath},
      {root_ + "\\c.txt\\*.*", dosfs::SearchStatus::BadPath},
      {root_ + "\\", dosfs::SearchStatus::BadPath},
      {"", dosfs::SearchStatus::BadPath},
  };
  for (const Case& c : cases) {
    auto r = dosfs::FindFiles(c.pattern);
    EXPECT_EQ(r.status, c.status) << c.pattern;
    EXPECT_TRUE(r.names.empty()) << c.pattern;
  }
}

TEST_F(DosFsTest, FindFileWantsOneOrdinaryFile) {
  fs::create_directories(P("Sub"));
  Touch("Sub/Alpha.VLM");
  fs::create_directory(P("Data"));  // a folder spelled like the file below in another case
  Touch("data");
  fs::create_symlink("Sub/Alpha.VLM", P("link"));
  EXPECT_EQ(dosfs::FindFile(root_ + "\\SUB\\alpha.vlm"), root_ + "/Sub/Alpha.VLM");
  EXPECT_EQ(dosfs::FindFile(root_ + "\\DATA"), root_ + "/data");
  EXPECT_EQ(dosfs::FindFile(root_ + "\\LINK"), root_ + "/link");
  EXPECT_EQ(dosfs::FindFile(root_ + "\\sub\\*.vlm"), std::nullopt);
  EXPECT_EQ(dosfs::FindFile(root_ + "\\sub"), std::nullopt);
  EXPECT_EQ(dosfs::FindFile(root_ + "\\sub\\beta.vlm"), std::nullopt);
  EXPECT_EQ(dosfs::FindFile(root_ + "\\data\\"), std::nullopt);
  EXPECT_EQ(dosfs::FindFile(""), std::nullopt);
}

TEST(DosFsNames, BaseName) {
  EXPECT_EQ(dosfs::BaseName("a/b/c.txt"), "c.txt");
  EXPECT_EQ(dosfs::BaseName("C:\\X\\Y.VLM"), "Y.VLM");
  EXPECT_EQ(dosfs::BaseName("a\\b/c"), "c");
  EXPECT_EQ(dosfs::BaseName("a/b\\c"), "c");
  EXPECT_EQ(dosfs::BaseName("plain"), "plain");
  EXPECT_EQ(dosfs::BaseName("dir/"), "");
  EXPECT_EQ(dosfs::BaseName(""), "");
}

TEST(DosFsNames, WithoutEmptyExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"x.", "x"},           {"data\\x.", "data\\x"}, {"dir.d/x.", "dir.d/x"}, {"x", "x"},
      {"x.vlm", "x.vlm"},    {"a.b.", "a.b."},         {".", "."},             {"..", ".."},
      {"data\\.", "data\\."}, {"x..", "x.."},          {"", ""},
  };
  for (const auto& [name, meant] : cases) EXPECT_EQ(dosfs::WithoutEmptyExtension(name), meant) << name;
  EXPECT_TRUE(dosfs::SameName("old.bak", "OLD.BAK"));
  EXPECT_FALSE(dosfs::SameName("OLD.BAK", "OLD.BA"));
}

TEST_F(DosFsTest, WriteFileAtomicReplacesContentAndKeepsPermissions) {
  Touch("out.txt", "old content that is longer than the new one");
  ASSERT_EQ(chmod(P("out.txt").c_str(), 0604), 0);
  EXPECT_EQ(dosfs::WriteFileAtomic(P("out.txt"), "new"), "");
  EXPECT_EQ(Slurp("out.txt"), "new");
  struct stat st {};
  ASSERT_EQ(stat(P("out.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});  // no temporary left
}

TEST_F(DosFsTest, WriteFileAtomicCreatesWithOrdinaryPermissions) {
  std::string big(3 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  EXPECT_EQ(dosfs::WriteFileAtomic(P("new.bin"), big), "");
  EXPECT_EQ(Slurp("new.bin"), big);
  mode_t mask = umask(0);
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat(P("new.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
  EXPECT_EQ(dosfs::WriteFileAtomic(P("empty"), ""), "");
  EXPECT_EQ(Slurp("empty"), "");
}

TEST_F(DosFsTest, WriteFileAtomicFailureLeavesEverythingAsItWas) {
  Touch("keep.txt", "keep");
  fs::create_directory(P("folder"));
  Touch("folder/inside", "inside");
  EXPECT_EQ(dosfs::WriteFileAtomic(P("nodir/x.txt"), "data"), "no such folder");
  EXPECT_EQ(dosfs::WriteFileAtomic(P("folder"), "data"), "is a folder");
  EXPECT_EQ(Slurp("folder/inside"), "inside");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "keep.txt"}));
  EXPECT_EQ(Slurp("keep.txt"), "keep");
}

TEST_F(DosFsTest, WriteFileAtomicInAReadOnlyFolder) {
  fs::create_directory(P("ro"));
  Touch("ro/old.txt", "old");
  ASSERT_EQ(chmod(P("ro").c_str(), 0555), 0);
  {
    const PermissionBitsApply asAnyUser;
    ASSERT_TRUE(asAnyUser.Apply());
    EXPECT_EQ(dosfs::WriteFileAtomic(P("ro/old.txt"), "new"), "permission denied");
  }
  ASSERT_EQ(chmod(P("ro").c_str(), 0755), 0);
  EXPECT_EQ(Slurp("ro/old.txt"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(P("ro")), fs::directory_iterator()), 1);
}

TEST_F(DosFsTest, RemoveAndRename) {
  Touch("a.txt", "a");
  EXPECT_EQ(dosfs::Rename(P("a.txt"), P("b.txt")), "");
  EXPECT_EQ(Slurp("b.txt"), "a");
  EXPECT_EQ(dosfs::Rename(P("a.txt"), P("c.txt")), "no such file");
  EXPECT_EQ(dosfs::Rename(P("b.txt"), P("nodir/c.txt")), "no such folder");
  EXPECT_EQ(dosfs::Remove(P("b.txt")), "");
  EXPECT_FALSE(fs::exists(P("b.txt")));
  EXPECT_EQ(dosfs::Remove(P("b.txt")), "no such file");
}

TEST(DosFsNames, Reasons) {
  EXPECT_EQ(dosfs::Reason(ENOSPC), "disk full");
  EXPECT_EQ(dosfs::Reason(EACCES), "permission denied");
  EXPECT_EQ(dosfs::Reason(EPERM), "permission denied");
  EXPECT_EQ(dosfs::Reason(EROFS), "read-only file system");
  EXPECT_EQ(dosfs::Reason(ENOENT), "no such folder");
  EXPECT_EQ(dosfs::Reason(EMFILE), "too many open files");
  EXPECT_EQ(dosfs::Reason(EISDIR), "is a folder");
  EXPECT_EQ(dosfs::Reason(ENAMETOOLONG), "name too long");
  EXPECT_EQ(dosfs::Reason(EIO), "input/output error");  // the system's text, lower case
}

}  // namespace
