#pragma once
// A finished picture file in memory, or why there is none. The caller writes the bytes
// where it likes (the program through its atomic writer, so that no half file is left).
#include <string>

struct [[nodiscard]] PlotBytes {
  std::string bytes;  // the whole file; empty when error is set
  std::string error;  // a sentence for the user; empty on success
  bool Ok() const { return error.empty(); }
};
