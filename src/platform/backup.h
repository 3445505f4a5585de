#pragma once
#include <string>

namespace dosfs {

// Makes backup hold what existing holds now, leaving existing in place, so that replacing
// existing afterwards never leaves a moment without the file. backup must not exist.
// Empty string on success, else the reason.
[[nodiscard]] std::string KeepAsBackup(const std::string& existing, const std::string& backup);

}  // namespace dosfs
