#pragma once
// How a batch run meets the signals that end or limit it. A file size limit (SIGXFSZ) is
// ignored, so the write that passes it fails with EFBIG and is reported for that one file
// while the others go on. Interrupt, terminate and hang-up remove the temporary files of the
// writes in progress, then end the process by that same signal, so a caller sees how it
// ended and no hidden half file stays behind.
void InstallRunSignals();
