// A library to preload into the program (LD_PRELOAD) that makes its file writing fail on
// demand, so the tests can show what a full disk, a failing disk or a kill in the middle of
// a save leaves behind. Only files under FAILIO_DIR are touched; everything else (the dump
// and tone files of a headless run, the terminal) goes through unchanged.
//
//   FAILIO_DIR=/abs/dir        only files and names under this folder (required: else inert)
//   FAILIO_ERRNO=ENOSPC|EIO    the error to report (ENOSPC unless told)
//   FAILIO_WRITE_BYTES=N       write() takes N bytes in all, then fails (a short write first)
//   FAILIO_WRITE_CALL=N        the N-th write() fails
//   FAILIO_FSYNC_CALL=N        the N-th fsync() fails (directories count too)
//   FAILIO_RENAME_CALL=N       the N-th rename() fails
//   FAILIO_LINK_CALL=N         the N-th link() fails
//   FAILIO_STALL_BYTES=N       once N bytes are written, create FAILIO_STALL_MARK and wait
//                              forever: the test then kills the program at a known moment
//   FAILIO_STALL_RESUME=1      ... or only until the test removes FAILIO_STALL_MARK, then
//                              write on: the test changes the files at a known moment
//
// Counting is 1-based; unset or 0 means never. stdio's fwrite reaches the kernel through
// libc's own internal write, not this one, so only direct write() calls are caught: the
// program's writers (WriteFileAtomic, AtomicWriter) use write() directly.
//
// The extension is .cc, not .cpp, so the test binary's tests/*.cpp glob never links these
// definitions of write() into itself.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using WriteFn = ssize_t (*)(int, const void*, size_t);
using FsyncFn = int (*)(int);
using TwoPathFn = int (*)(const char*, const char*);

template <typename Fn>
Fn Next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

uint64_t EnvNumber(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::strtoull(v, nullptr, 10) : 0;
}

int FailErrno() {
  const char* v = std::getenv("FAILIO_ERRNO");
  return v && std::strcmp(v, "EIO") == 0 ? EIO : ENOSPC;
}

const char* Dir() {
  const char* d = std::getenv("FAILIO_DIR");
  return d && *d ? d : nullptr;
}

bool UnderDir(const std::string& path) {
  const char* dir = Dir();
  if (!dir) return false;
  const size_t n = std::strlen(dir);
  return path.compare(0, n, dir) == 0 && (path.size() == n || path[n] == '/' || dir[n - 1] == '/');
}

bool FdUnderDir(int fd) {
  if (!Dir()) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  return UnderDir(std::string(target, static_cast<size_t>(n)));
}

bool PathUnderDir(const char* path) {
  if (!Dir() || !path) return false;
  if (path[0] == '/') return UnderDir(path);
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return false;
  return UnderDir(std::string(cwd) + "/" + path);
}

// True when this call is the one the variable names.
bool NthCall(std::atomic<uint64_t>& counter, const char* variable) {
  const uint64_t nth = EnvNumber(variable);
  return ++counter == nth && nth != 0;
}

std::atomic<uint64_t> g_written{0}, g_writes{0}, g_fsyncs{0}, g_renames{0}, g_links{0};

std::atomic<bool> g_resumed{false};

void Stall() {
  const char* mark = std::getenv("FAILIO_STALL_MARK");
  if (mark != nullptr) {
    const int fd = open(mark, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
  }
  if (mark == nullptr || EnvNumber("FAILIO_STALL_RESUME") == 0) {
    for (;;) pause();
  }
  while (access(mark, F_OK) == 0) usleep(10000);
  g_resumed = true;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
  static const WriteFn real = Next<WriteFn>("write");
  if (!FdUnderDir(fd)) return real(fd, buf, count);
  if (NthCall(g_writes, "FAILIO_WRITE_CALL")) {
    errno = FailErrno();
    return -1;
  }
  size_t allowed = count;
  const uint64_t stallAt = EnvNumber("FAILIO_STALL_BYTES");
  if (stallAt != 0) {
    if (!g_resumed && g_written >= stallAt) Stall();
    if (!g_resumed && g_written + allowed > stallAt) allowed = static_cast<size_t>(stallAt - g_written);
  }
  const uint64_t limit = EnvNumber("FAILIO_WRITE_BYTES");
  if (limit != 0) {
    if (g_written >= limit) {
      errno = FailErrno();
      return -1;
    }
    if (g_written + allowed > limit) allowed = static_cast<size_t>(limit - g_written);
  }
  const ssize_t n = real(fd, buf, allowed);
  if (n > 0) g_written += static_cast<uint64_t>(n);
  if (stallAt != 0 && !g_resumed && g_written >= stallAt) Stall();
  return n;
}

extern "C" int fsync(int fd) {
  static const FsyncFn real = Next<FsyncFn>("fsync");
  if (FdUnderDir(fd) && NthCall(g_fsyncs, "FAILIO_FSYNC_CALL")) {
    errno = FailErrno();
    return -1;
  }
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
  static const TwoPathFn real = Next<TwoPathFn>("rename");
  if ((PathUnderDir(from) || PathUnderDir(to)) && NthCall(g_renames, "FAILIO_RENAME_CALL")) {
    errno = FailErrno();
    return -1;
  }
  return real(from, to);
}

extern "C" int link(const char* from, const char* to) {
  static const TwoPathFn real = Next<TwoPathFn>("link");
  if ((PathUnderDir(from) || PathUnderDir(to)) && NthCall(g_links, "FAILIO_LINK_CALL")) {
    errno = FailErrno();
    return -1;
  }
  return real(from, to);
}
