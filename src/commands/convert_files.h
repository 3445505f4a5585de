#pragma once
// The files of a conversion, for the Convert menu and the batch convert alike: the input
// read in pieces, the output that appears only once it is whole, WK1 sheets read from disk,
// and where a converted file goes.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "convert/conversion.h"
#include "convert/import.h"
#include "convert/spreadsheet.h"
#include "platform/atomic_writer.h"
#include "platform/file_bytes.h"

// An import input read from a file.
class ImportFile : public ImportReader {
 public:
  // Opens the file at a POSIX path: empty string on success, else a short reason.
  [[nodiscard]] std::string Open(const std::string& path);

 private:
  // Big enough that a read costs little per byte, small enough to stay in the cache.
  FileBytes file_{size_t{1} << 18};
};

// A converted file: written through a temporary file that replaces the target only at
// Commit, so a cut-short file never stands in for a whole one.
class OutputFile : public ByteSink {
 public:
  // Empty string on success, else a short reason.
  [[nodiscard]] std::string Open(const std::string& path) { return writer_.Open(path); }
  void Write(std::string_view bytes) override { writer_.Write(bytes); }
  // Empty string on success, else a short reason; the target is untouched on a failure.
  [[nodiscard]] std::string Commit() { return writer_.Commit(); }
  void Discard() { writer_.Discard(); }

 private:
  dosfs::AtomicWriter writer_;
};

// The end of a conversion: the file appears only when every line was read and written, so
// an older file of that name stays otherwise. Fills in writeError.
void FinishConversion(OutputFile& out, ConversionOutcome& o);

// Reads the WK1 file at a POSIX path into spectrum; spectrum is untouched on an error.
SpreadsheetResult ReadSpreadsheetFile(const std::string& path, SpectrumData& spectrum);

// Where a conversion goes: the name shown, its POSIX path, or why there is none.
struct ConversionTarget {
  std::string name;
  std::string path;   // empty when there is none
  std::string error;  // why there is none
};

// The output for the input inputName at inputPath: its converted name (ConvertedName), unless
// that is the input file itself (by another letter case, or through a link), which must never
// be overwritten while it is read; then the first of NAME1.EXT, NAME2.EXT, ... that names no
// file yet. where gives the path of a name, nullopt when its folder is missing.
ConversionTarget ChooseConversionTarget(std::string_view inputName, const std::string& inputPath,
                                        std::string_view extension, std::string_view fixedName,
                                        const std::function<std::optional<std::string>(const std::string&)>& where);
