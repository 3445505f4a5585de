#pragma once
// The flags every batch command takes for its output, set by the parse and read where the
// output is written: --no-header leaves out the row of column names (of tab-separated
// values and aligned columns; JSON names every value anyway), --quiet the progress bar and
// the notes on stderr that are no failures.
struct OutputFlags {
  bool noHeader = false;
  bool quiet = false;
};

// The flags of this run: one command runs per process.
OutputFlags& RunOutputFlags();
