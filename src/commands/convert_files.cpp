/*
 * Does the file side of a conversion: opening inputs, choosing where the result goes, and keeping
 * or dropping the output at the end. The target is chosen before the output is opened, so that
 * writing does not replace the input being read.
 */
#include "commands/convert_files.h"

#include <filesystem>
#include <system_error>

#include "common/numbers.h"
#include "platform/dosfs.h"

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // An error, as when neither path exists, counts as not the same file.
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

bool EntryExists(const std::string& path) {
  std::error_code ec;
  // Looks at the entry itself without following links, so a dangling link also counts as a taken
  // name.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

std::string ImportFile::Open(const std::string& path) {
  if (const int error = file_.Open(path); error != 0) return dosfs::Reason(error);
  ImportReader::Open(file_);
  return {};
}

void FinishConversion(OutputFile& out, ConversionOutcome& o) {
  // Only a complete conversion is committed; the commit's own error then goes into the outcome for
  // the caller to report.
  if (o.Complete())
    o.writeError = out.Commit();
  else
    out.Discard();
}

SpreadsheetResult ReadSpreadsheetFile(const std::string& path, SpectrumData& spectrum) {
  FileBytes file(size_t{1} << 16);
  if (const int error = file.Open(path); error != 0) {
    SpreadsheetResult result;
    result.error = dosfs::Reason(error);
    return result;
  }
  return ReadSpreadsheet(file, spectrum);
}

ConversionTarget ChooseConversionTarget(std::string_view inputName, const std::string& inputPath,
                                        std::string_view extension, std::string_view fixedName,
                                        const std::function<std::optional<std::string>(const std::string&)>& where) {
  ConversionTarget out;
  out.name = ConvertedName(inputName, extension, fixedName);
  const auto path = where(out.name);
  if (!path) {
    out.error = "no such folder";
    return out;
  }
  // Only the input itself is avoided here: another file already at the path is still accepted as
  // the target.
  if (!SameFile(*path, inputPath)) {
    out.path = *path;
    return out;
  }
  // The number goes before the first dot: RUN.VLM leads to RUN1.VLM, then RUN2.VLM, until a name
  // is free.
  const size_t dot = out.name.find('.');
  const std::string stem = out.name.substr(0, dot);
  const std::string tail = dot == std::string::npos ? std::string() : out.name.substr(dot);
  for (int n = 1; n <= 9999; ++n) {
    const std::string candidate = stem + FormatInt(n) + tail;
    const auto candidatePath = where(candidate);
    if (candidatePath && !EntryExists(*candidatePath)) {
      out.name = candidate;
      out.path = *candidatePath;
      return out;
    }
  }
  out.error = "no free name";
  return out;
}
