#pragma once
// The batch command line: veldmark info|integral|fit|peaks|convert|montecarlo|help ..., which
// works on files and writes tables instead of running the full-screen program.

// The first argument is a word, not an option: it names a batch command (or help), or is
// told as no command.
bool IsBatchCommand(int argc, char** argv);
// Runs it; the exit code: 0 success, 1 a file failed, 2 bad usage.
int RunBatchCommand(int argc, char** argv);
