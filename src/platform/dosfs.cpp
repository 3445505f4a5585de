#include "platform/dosfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <system_error>

#include "platform/temporary_files.h"

namespace dosfs {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// Closes a directory stream on every way out of a scan.
struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t NanosOf(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FolderCache::Stamp StampOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), NanosOf(st.st_mtim),
          NanosOf(st.st_ctim)};
}

bool EntryExists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;  // a dangling link is still an entry by that name
}

// The directory a path names, for opendir: the current one when the path is still empty.
std::string ScanDir(const std::string& base) { return base.empty() ? std::string(".") : base; }

std::string Join(const std::string& base, std::string_view name) {
  std::string path = base;
  if (!path.empty() && path != "/") path += '/';
  path += name;
  return path;
}

// The spelling of name inside directory base that satisfies accept: the exact spelling when
// it does, else the smallest (byte order) of the spellings that differ only in letter case,
// so the choice does not depend on the order the directory happens to list them in.
std::optional<std::string> Lookup(const std::string& base, std::string_view name,
                                  const std::function<bool(const std::string&)>& accept) {
  std::string exact = Join(base, name);
  if (accept(exact)) return exact;
  if (name == "." || name == "..") return std::nullopt;
  DirHandle dir(opendir(ScanDir(base).c_str()));
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* e = readdir(dir.get())) {
    std::string_view entry = e->d_name;
    if (!EqualFolded(entry, name)) continue;
    if (best && entry >= *best) continue;
    if (accept(Join(base, entry))) best = std::string(entry);
  }
  if (!best) return std::nullopt;
  return Join(base, *best);
}

struct Split {
  bool absolute = false;
  std::vector<std::string_view> parts;
};

Split SplitName(std::string_view name) {
  Split s;
  s.absolute = !name.empty() && IsSeparator(name.front());
  size_t i = 0;
  while (i < name.size()) {
    size_t j = i;
    while (j < name.size() && !IsSeparator(name[j])) ++j;
    if (j > i) s.parts.push_back(name.substr(i, j - i));
    i = j + 1;
  }
  return s;
}

// Every component taken as a directory. nullopt when one of them is missing; an empty
// string for a relative name without components, which stands for the current directory.
std::optional<std::string> ResolveDirectory(std::string_view dosName) {
  Split s = SplitName(dosName);
  std::string path = s.absolute ? "/" : "";
  for (std::string_view part : s.parts) {
    auto next = Lookup(path, part, IsDirectory);
    if (!next) return std::nullopt;
    path = std::move(*next);
  }
  return path;
}

// The text before and after the last separator; hasDir tells whether there was one.
struct DirAndName {
  bool hasDir = false;
  std::string_view dir, name;
};

DirAndName SplitLast(std::string_view dosName) {
  size_t cut = dosName.find_last_of("\\/");
  if (cut == std::string_view::npos) return {false, {}, dosName};
  // Keep the separator when it is the only one, so "\X" still names the root.
  std::string_view dir = dosName.substr(0, cut == 0 ? 1 : cut);
  return {true, dir, dosName.substr(cut + 1)};
}

bool MatchWild(std::string_view p, std::string_view n) {
  // Greedy with one backtrack point: the last "*" seen absorbs one more character each time
  // the rest fails, which is enough because a later "*" can absorb anything an earlier could.
  size_t pi = 0, ni = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && (p[pi] == '?' || Fold(p[pi]) == Fold(n[ni]))) {
      ++pi;
      ++ni;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The permission bits a file made the ordinary way would get. umask can only be read by
// setting it; this program touches files from one thread, so setting it and putting it
// straight back is harmless.
mode_t DefaultFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// 0 when all of content reached the file, else the errno that stopped it.
int WriteAll(int fd, std::string_view content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;  // no progress on a regular file means no room
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

int SyncAndClose(int fd) {
  int rc;
  do rc = fsync(fd);
  while (rc != 0 && errno == EINTR);
  int err = rc != 0 ? errno : 0;
  // On Linux the descriptor is gone even when close reports EINTR, and the data is synced
  // by then, so only a real close error counts.
  if (close(fd) != 0 && errno != EINTR && err == 0) err = errno;
  return err;
}

}  // namespace

std::optional<std::string> Resolve(std::string_view dosName) {
  if (dosName.find('\0') != std::string_view::npos) return std::nullopt;
  // A trailing separator says the whole name is a folder, so it must exist as one.
  if (dosName.empty() || IsSeparator(dosName.back())) {
    auto dir = ResolveDirectory(dosName);
    if (dir && dir->empty()) return std::string(".");
    return dir;
  }
  DirAndName dn = SplitLast(dosName);
  std::string dir;
  if (dn.hasDir) {
    auto d = ResolveDirectory(dn.dir);
    if (!d) return std::nullopt;
    dir = std::move(*d);
  }
  if (auto found = Lookup(dir, dn.name, EntryExists)) return found;
  return Join(dir, dn.name);
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool SameName(std::string_view a, std::string_view b) { return EqualFolded(a, b); }

std::string WithoutEmptyExtension(std::string_view dosName) {
  const std::string_view last = SplitLast(dosName).name;
  if (last.size() >= 2 && last.find('.') == last.size() - 1) dosName.remove_suffix(1);
  return std::string(dosName);
}

bool Matches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  if (pattern == "*.*") return true;
  if (pattern.back() == '.') {
    if (name.find('.') != std::string_view::npos) return false;
    pattern.remove_suffix(1);
  }
  // "*" and a plain tail, as in *.VLM, is the common listing pattern: a name matches it when
  // it ends in the tail, which is quicker to test than the general match on a large folder.
  if (!pattern.empty() && pattern.front() == '*' &&
      pattern.find_first_of("*?", 1) == std::string_view::npos) {
    const std::string_view tail = pattern.substr(1);
    return name.size() >= tail.size() && EqualFolded(name.substr(name.size() - tail.size()), tail);
  }
  return MatchWild(pattern, name);
}

SearchResult FindFiles(std::string_view dosPattern) { return FolderCache().FindFiles(dosPattern); }

SearchResult FolderCache::FindFiles(std::string_view dosPattern, bool sameMoment) {
  SearchResult result;
  result.status = SearchStatus::BadPath;
  if (dosPattern.empty() || IsSeparator(dosPattern.back()) ||
      dosPattern.find('\0') != std::string_view::npos)
    return result;
  DirAndName dn = SplitLast(dosPattern);
  std::optional<std::string> dir = dn.hasDir ? ResolveDirectory(dn.dir) : std::string();
  if (!dir) return result;
  struct stat st {};
  if (stat(ScanDir(*dir).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return result;
  const bool unchanged = read_ && dir_ == *dir && stamp_ == StampOf(st);
  if (!(unchanged && (settled_ || sameMoment)) && !Read(*dir)) return result;
  for (const Entry& e : entries_) {
    if (!Matches(dn.name, e.name)) continue;
    if (e.recheck && !IsRegularFile(Join(*dir, e.name))) continue;
    result.names.push_back(e.name);
  }
  result.status = result.names.empty() ? SearchStatus::NoFile : SearchStatus::Found;
  return result;
}

bool FolderCache::Read(const std::string& dir) {
  read_ = settled_ = false;
  entries_.clear();
  timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  DirHandle handle(opendir(ScanDir(dir).c_str()));
  struct stat st {};
  // The times are taken before the entries, so a change made while they are read moves them.
  if (!handle || fstat(dirfd(handle.get()), &st) != 0) return false;
  while (const dirent* e = readdir(handle.get())) {
    std::string_view entry = e->d_name;
    if (entry.empty() || entry.front() == '.') continue;
    // The type the folder reports is exact for everything but links (and file systems that
    // report none), so only those cost a stat: reading a large folder stays cheap.
#ifdef _DIRENT_HAVE_D_TYPE
    if (e->d_type == DT_REG) {
      entries_.push_back({std::string(entry), false});
      continue;
    }
    if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
#endif
    entries_.push_back({std::string(entry), true});
  }
  read_ = true;
  dir_ = dir;
  stamp_ = StampOf(st);
  const int64_t at = NanosOf(now);
  settled_ = at - stamp_.modifiedNs > settleNs_ && at - stamp_.changedNs > settleNs_;
  return true;
}

std::optional<std::string> FindFile(std::string_view dosName) {
  if (dosName.empty() || IsSeparator(dosName.back()) || HasWildcards(dosName) ||
      dosName.find('\0') != std::string_view::npos)
    return std::nullopt;
  DirAndName dn = SplitLast(dosName);
  std::string dir;
  if (dn.hasDir) {
    auto d = ResolveDirectory(dn.dir);
    if (!d) return std::nullopt;
    dir = *d;
  }
  // Only ordinary files count, so a folder spelled like the file in another case does not
  // hide the file.
  return Lookup(dir, dn.name, IsRegularFile);
}

std::string BaseName(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string WriteFileAtomic(const std::string& path, std::string_view content) {
  if (path.empty()) return Reason(ENOENT);
  if (path.back() == '/') return Reason(EISDIR);
  size_t cut = path.rfind('/');
  std::string dir = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  std::string base = cut == std::string::npos ? path : path.substr(cut + 1);
  // The temporary name must fit where the real one fits: shorten a long base.
  constexpr size_t kMaxBaseInTemp = 200;
  if (base.size() > kMaxBaseInTemp) base.resize(kMaxBaseInTemp);
  std::string temp = dir + "." + base + ".XXXXXX";

  struct stat old {};
  bool existed = stat(path.c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) return Reason(EISDIR);
  mode_t mode = existed ? (old.st_mode & 07777) : DefaultFileMode();

  int fd = mkstemp(temp.data());
  if (fd < 0) return Reason(errno);
  const int slot = RememberTemporaryFile(temp);
  int err = fchmod(fd, mode) != 0 ? errno : WriteAll(fd, content);
  if (err != 0) close(fd);
  else err = SyncAndClose(fd);
  if (err == 0 && rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) unlink(temp.c_str());
  ForgetTemporaryFile(slot);
  if (err != 0) return Reason(err);
  // Make the rename itself durable; the file is complete either way, so errors are moot.
  int dirFd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return {};
}

std::string Remove(const std::string& path) {
  if (unlink(path.c_str()) == 0) return {};
  int err = errno;
  return err == ENOENT ? "no such file" : Reason(err);
}

std::string Rename(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) == 0) return {};
  int err = errno;
  struct stat st {};
  if (err == ENOENT && lstat(from.c_str(), &st) != 0) return "no such file";
  return Reason(err);
}

std::optional<std::string> FindEntryIn(const std::string& dir, std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  const Split s = SplitName(name);
  if (s.absolute || s.parts.empty()) return std::nullopt;
  std::optional<std::string> path = dir;
  for (size_t i = 0; i < s.parts.size() && path; ++i)
    path = Lookup(*path, s.parts[i], i + 1 < s.parts.size() ? IsDirectory : EntryExists);
  return path;
}

EntryKind KindOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return EntryKind::Missing;
  return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

std::string MakeFolder(const std::string& path) {
  return mkdir(path.c_str(), 0777) == 0 ? std::string() : Reason(errno);
}

std::string RemoveFolder(const std::string& path) {
  return rmdir(path.c_str()) == 0 ? std::string() : Reason(errno);
}

std::string Reason(int err) {
  switch (err) {
    case ENOSPC: return "disk full";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "read-only file system";
    case ENOENT: return "no such folder";
    case EMFILE:
    case ENFILE: return "too many open files";
    case EISDIR: return "is a folder";
    case ENAMETOOLONG: return "name too long";
    default: return Lower(std::error_code(err, std::generic_category()).message());
  }
}

}  // namespace dosfs
