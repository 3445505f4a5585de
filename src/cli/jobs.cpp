/*
 * Gives the default worker count: one per CPU, or one when the library cannot tell.
 */
#include "cli/jobs.h"

unsigned DefaultJobs() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}
