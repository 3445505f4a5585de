#pragma once
// The temporary files of writes in progress, kept where a signal handler can reach them: a
// run that is interrupted removes them before it dies, so no hidden half file stays behind.
// Registering and removing are safe from any thread; RemoveTemporaryFiles is safe in a
// signal handler (it only reads fixed slots and calls unlink).
#include <string>

namespace dosfs {

// Notes path as a temporary file; returns the slot to pass to Forget (-1 when all are taken,
// in which case the file is simply not removed by a signal).
int RememberTemporaryFile(const std::string& path);
// The temporary file of slot is gone (renamed or removed); slot -1 is ignored.
void ForgetTemporaryFile(int slot);
// Unlinks every temporary file still noted.
void RemoveTemporaryFiles();

}  // namespace dosfs
