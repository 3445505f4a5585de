#include "platform/file_batch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace {

size_t EntryCount(const char* folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(FileBatch, FilesAppearAtCommitWholeWithTheirPermissions) {
  ScratchDir dir;
  std::filesystem::create_directory("sub");
  // Replaced files keep their permissions, even ones their owner could not read or write;
  // a new file gets those of an ordinary new file.
  WriteFile("sub/ro.txt", "old");
  chmod("sub/ro.txt", 0400);
  WriteFile("sub/wo.txt", "old");
  chmod("sub/wo.txt", 0200);
  const mode_t mask = umask(027);
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("sub/new" + std::to_string(i) + ".txt");
  names.push_back("sub/ro.txt");
  names.push_back("sub/wo.txt");
  names.push_back("top.txt");
  {
    dosfs::FileBatch batch;
    std::vector<std::jthread> writers;
    for (int w = 0; w < 4; ++w)
      writers.emplace_back([&, w] {
        for (size_t i = static_cast<size_t>(w); i < names.size(); i += 4)
          EXPECT_EQ(batch.Add(names[i], "content of " + names[i] + "\r\n"), "");
      });
    writers.clear();
    EXPECT_FALSE(std::filesystem::exists("top.txt"));
    EXPECT_FALSE(std::filesystem::exists("sub/new0.txt"));
    EXPECT_TRUE(batch.Commit(8).empty());
  }
  umask(mask);
  for (const std::string& name : names) {
    if (name == "sub/ro.txt" || name == "sub/wo.txt") continue;
    EXPECT_EQ(ReadFile(name), "content of " + name + "\r\n");
    EXPECT_EQ(ModeOf(name), 0640u) << name;
  }
  EXPECT_EQ(ModeOf("sub/ro.txt"), 0400u);
  EXPECT_EQ(ModeOf("sub/wo.txt"), 0200u);
  for (const char* name : {"sub/ro.txt", "sub/wo.txt"}) {
    chmod(name, 0600);
    EXPECT_EQ(ReadFile(name), std::string("content of ") + name + "\r\n");
  }
  EXPECT_EQ(EntryCount("sub"), 42u);  // no temporary file is left
  EXPECT_EQ(EntryCount("."), 2u);
}

TEST(FileBatch, AFileThatCannotBeSyncedIsNotRenamedAndTheOthersAre) {
  ScratchDir dir;
  WriteFile("b.txt", "old");
  dosfs::FileBatch batch;
  ASSERT_EQ(batch.Add("a.txt", "a"), "");
  ASSERT_EQ(batch.Add("b.txt", "b"), "");
  ASSERT_EQ(batch.Add("c.txt", "c"), "");
  // The temporary file of b.txt vanishes before the commit.
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().rfind(".b.txt.", 0) == 0) std::filesystem::remove(entry.path());
  const std::vector<dosfs::FileBatch::Failure> failures = batch.Commit(2);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].path, "b.txt");
  EXPECT_FALSE(failures[0].reason.empty());
  EXPECT_EQ(ReadFile("a.txt"), "a");
  EXPECT_EQ(ReadFile("b.txt"), "old");
  EXPECT_EQ(ReadFile("c.txt"), "c");
  EXPECT_EQ(EntryCount("."), 3u);
}

TEST(FileBatch, DroppedWithoutCommitLeavesNothing) {
  ScratchDir dir;
  {
    dosfs::FileBatch batch;
    ASSERT_EQ(batch.Add("a.txt", "a"), "");
  }
  EXPECT_EQ(EntryCount("."), 0u);
}

}  // namespace
