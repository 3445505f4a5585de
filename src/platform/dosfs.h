#pragma once
// DOS-style names on a POSIX file system. "\" and "/" both separate components; each
// component resolves to an existing entry regardless of letter case (an exact match wins),
// and names are reported as the file system spells them. Searches list ordinary files only:
// no directories, no dot-files, DOS "*" and "?" matched without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dosfs {

// The POSIX path for a DOS-style name. Every component but the last must resolve to an
// existing directory; the last resolves to an existing entry when there is one (of any
// letter case) and is kept as typed otherwise. nullopt when a directory is missing.
std::optional<std::string> Resolve(std::string_view dosName);

bool HasWildcards(std::string_view name);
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
SearchResult FindFiles(std::string_view dosPattern);

// The existing ordinary file that a DOS-style name stands for, as its POSIX path.
std::optional<std::string> FindFile(std::string_view dosName);

// The last component of a POSIX or DOS path.
std::string BaseName(std::string_view path);

// Writes content to a temporary file beside path, flushes it to disk and renames it over
// path, so a failure never leaves a half-written file. Returns an empty string on success,
// else a short reason ("disk full", "permission denied", ...).
std::string WriteFileAtomic(const std::string& path, std::string_view content);

// Empty string on success, else a short reason.
std::string Remove(const std::string& path);
std::string Rename(const std::string& from, const std::string& to);

// A short, user-readable reason for an errno value.
std::string Reason(int err);

}  // namespace dosfs
