#pragma once
// DOS-style names on a POSIX file system. "\" and "/" both separate components; each
// component resolves to an existing entry regardless of letter case (an exact match wins),
// and names are reported as the file system spells them. Searches list ordinary files only:
// no directories, no dot-files, DOS "*" and "?" matched without regard to case.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dosfs {

// The POSIX path for a DOS-style name. Every component but the last must resolve to an
// existing directory; the last resolves to an existing entry when there is one (of any
// letter case) and is kept as typed otherwise. nullopt when a directory is missing.
[[nodiscard]] std::optional<std::string> Resolve(std::string_view dosName);

bool HasWildcards(std::string_view name);
// Names compared as DOS compares them: without regard to letter case.
bool SameName(std::string_view a, std::string_view b);
// DOS reads a name whose last component ends in a lone "." (X.) as that name without an
// extension (X), in every search and every write: the name with that dot dropped. Any
// other name, "." and ".." among them, comes back as it is.
std::string WithoutEmptyExtension(std::string_view dosName);
// DOS pattern matching of one name, case-insensitive. "*.*" matches every name, also one
// without a dot; a pattern ending in "." matches names without an extension.
bool Matches(std::string_view pattern, std::string_view name);

enum class SearchStatus { Found, NoFile, BadPath };

struct SearchResult {
  SearchStatus status = SearchStatus::NoFile;
  std::vector<std::string> names;  // as the file system reports them, in its own order
};

// Ordinary files matching the last component of dosPattern (a plain name or a pattern) in
// the directory the rest of it names. BadPath: the directory does not exist or cannot be
// read, or the name is malformed (empty last component).
[[nodiscard]] SearchResult FindFiles(std::string_view dosPattern);

// FindFiles for a listing that is searched again and again, such as one redrawn after every
// key: the folder's entries are read once and reused for as long as the folder is provably
// unchanged (same folder, same modification and change times, and those times old enough
// that any later change must move them); links are looked at again on every search. The
// results are those of FindFiles.
class FolderCache {
 public:
  // Times count as settled once they lie settleNs in the past: further than the coarsest
  // time stamps of any file system (2 s on FAT), so a later change cannot leave them as
  // they were.
  static constexpr int64_t DefaultSettleNs = 3'000'000'000;
  explicit FolderCache(int64_t settleNs = DefaultSettleNs) : settleNs_(settleNs) {}

  // sameMoment: the search belongs with the one just before it (two searches of one
  // drawing), so that reading serves it as long as the folder keeps its stamp, settled or not.
  [[nodiscard]] SearchResult FindFiles(std::string_view dosPattern, bool sameMoment = false);
  // The last reading may be used again while the folder keeps its stamp.
  bool Settled() const { return settled_; }

  // What tells one state of a folder from another.
  struct Stamp {
    uint64_t device = 0, inode = 0;
    int64_t modifiedNs = 0, changedNs = 0;
    bool operator==(const Stamp&) const = default;
  };

 private:
  struct Entry {
    std::string name;
    bool recheck = false;  // a link, or a type the folder did not report: stat it each time
  };
  [[nodiscard]] bool Read(const std::string& dir);

  int64_t settleNs_;
  std::string dir_;
  Stamp stamp_;
  bool read_ = false;     // entries_ hold the reading of dir_
  bool settled_ = false;  // the recorded times may be trusted to move on the next change
  std::vector<Entry> entries_;
};

// The existing ordinary file that a DOS-style name stands for, as its POSIX path.
[[nodiscard]] std::optional<std::string> FindFile(std::string_view dosName);

// The last component of a POSIX or DOS path.
std::string BaseName(std::string_view path);

// Writes content to a temporary file beside path, flushes it to disk and renames it over
// path, so a failure never leaves a half-written file. Returns an empty string on success,
// else a short reason ("disk full", "permission denied", ...).
[[nodiscard]] std::string WriteFileAtomic(const std::string& path, std::string_view content);

// Empty string on success, else a short reason.
[[nodiscard]] std::string Remove(const std::string& path);
[[nodiscard]] std::string Rename(const std::string& from, const std::string& to);

// The entry that the relative DOS-style name stands for inside the folder dir, which is a
// POSIX path taken as it is: each component of name found regardless of letter case, as the
// program finds it when it runs in dir. Its POSIX path; nullopt when there is none.
[[nodiscard]] std::optional<std::string> FindEntryIn(const std::string& dir, std::string_view name);

// What a POSIX path names, links followed.
enum class EntryKind { Missing, Folder, Other };
EntryKind KindOf(const std::string& path);
// Makes one folder (its parent must exist) / removes an empty one. Empty string on success,
// else a short reason.
[[nodiscard]] std::string MakeFolder(const std::string& path);
[[nodiscard]] std::string RemoveFolder(const std::string& path);

// A short, user-readable reason for an errno value.
std::string Reason(int err);

}  // namespace dosfs
