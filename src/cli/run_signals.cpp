/*
 * One handler serves the three ending signals, each blocked while it runs.
 */
#include "cli/run_signals.h"

#include <signal.h>

#include "platform/temporary_files.h"

namespace {

extern "C" void EndRun(int sig) {
  dosfs::RemoveTemporaryFiles();
  // Needed before raise: the signal stays pending until the handler returns, then takes the
  // default action.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void InstallRunSignals() {
  signal(SIGXFSZ, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = EndRun;
  sigemptyset(&action.sa_mask);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, sig);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}
