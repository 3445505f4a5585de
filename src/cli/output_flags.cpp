/*
 * Keeps one set of output flags, made on the first call.
 */
#include "cli/output_flags.h"

OutputFlags& RunOutputFlags() {
  static OutputFlags flags;
  return flags;
}
