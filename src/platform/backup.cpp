#include "platform/backup.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/dosfs.h"

namespace dosfs {

std::string KeepAsBackup(const std::string& existing, const std::string& backup) {
  // A second name for the same file costs nothing; file systems without links get a copy.
  if (::link(existing.c_str(), backup.c_str()) == 0) return {};
  if (errno == EEXIST || errno == ENOENT || errno == EACCES || errno == EROFS || errno == ENOSPC)
    return Reason(errno);
  std::ifstream in(existing, std::ios::binary);
  if (!in) return Reason(errno);
  std::ostringstream content;
  content << in.rdbuf();
  return WriteFileAtomic(backup, content.str());
}

}  // namespace dosfs
