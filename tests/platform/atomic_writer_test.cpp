/*
 * Writes through dosfs::AtomicWriter in a scratch folder and checks that the target changes only
 * at Commit, while Discard or the end of scope drops what was written. Counting the folder's
 * entries shows that no helper file stays behind. Open and Commit return the reason for a failure,
 * empty on success.
 */
#include "platform/atomic_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "harness.h"

namespace {

size_t EntryCount() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("."), {}));
}

TEST(AtomicWriter, TheFileAppearsOnlyAtCommit) {
  ScratchDir dir;
  WriteFile("out.txt", "old");
  // Differs from the usual 0644 of a new file, so a lost mode would show.
  chmod("out.txt", 0640);
  std::string content;
  for (int i = 0; i < 300000; ++i) content += std::to_string(i) + "\r\n";  // beyond one buffer
  {
    dosfs::AtomicWriter w;
    ASSERT_EQ(w.Open("out.txt"), "");
    for (size_t at = 0; at < content.size(); at += 1000) w.Write(std::string_view(content).substr(at, 1000));
    w.Write(std::string(3 << 20, 'x'));  // one piece larger than the buffer
    // Read while the writer is open, with over 5 MB already handed to it.
    EXPECT_EQ(ReadFile("out.txt"), "old");
    EXPECT_EQ(w.Commit(), "");
  }
  EXPECT_EQ(ReadFile("out.txt"), content + std::string(3 << 20, 'x'));
  struct stat st {};
  ASSERT_EQ(stat("out.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // a replaced file keeps its permissions
  EXPECT_EQ(EntryCount(), 1u);
}

TEST(AtomicWriter, DroppedOrDiscardedLeavesNothing) {
  ScratchDir dir;
  WriteFile("keep.txt", "old");
  {
    dosfs::AtomicWriter w;
    ASSERT_EQ(w.Open("keep.txt"), "");
    w.Write("new");
  }
  {
    dosfs::AtomicWriter w;
    ASSERT_EQ(w.Open("fresh.txt"), "");
    w.Write("new");
    w.Discard();
  }
  EXPECT_EQ(ReadFile("keep.txt"), "old");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST(AtomicWriter, FailuresSayWhy) {
  ScratchDir dir;
  std::filesystem::create_directory("box");
  dosfs::AtomicWriter w;
  EXPECT_EQ(w.Open("box"), "is a folder");
  EXPECT_EQ(w.Open("nodir/x.txt"), "no such folder");
  EXPECT_FALSE(w.IsOpen());
  // With no file open, Commit must report an error, not an empty success.
  EXPECT_NE(w.Commit(), "");
}

}  // namespace
