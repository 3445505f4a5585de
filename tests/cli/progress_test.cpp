#include "cli/progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

// What is waiting to be read at fd, without blocking; with want, what comes within two
// seconds until that many bytes are there (a terminal passes bytes on in its own time).
std::string Pending(int fd, size_t want = 0) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string text;
  char buffer[256];
  for (int tries = 0; tries < 200; ++tries) {
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    if (text.size() >= want) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return text;
}

TEST(ProgressBar, OnATerminalOnlyOnceTheRunHasLastedASecond) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::FILE* terminal = std::fopen(ptsname(master), "w");
  ASSERT_NE(terminal, nullptr);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  std::FILE* piped = fdopen(pipeFds[1], "w");
  {
    ProgressBar bar(200, terminal), quiet(200, piped);
    bar.Update(20);
    quiet.Update(20);
    EXPECT_EQ(Pending(master), "");
    std::this_thread::sleep_for(ProgressBar::kDelay + std::chrono::milliseconds(50));
    bar.Update(100);
    quiet.Update(100);
    const std::string drawn = "\r[" + std::string(15, '#') + std::string(15, ' ') + "] 50%";
    EXPECT_EQ(Pending(master, drawn.size()), drawn);
    bar.Clear();
    const std::string wiped = "\r" + std::string(38, ' ') + "\r";
    EXPECT_EQ(Pending(master, wiped.size()), wiped);
  }
  std::fclose(piped);
  EXPECT_EQ(Pending(pipeFds[0]), "") << "never on a pipe";
  std::fclose(terminal);
  close(master);
  close(pipeFds[0]);
}

}  // namespace
