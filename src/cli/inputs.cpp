/*
 * Turns the file arguments of a batch command into one ordered list of names. Add ties the options
 * to the fields of a FileArguments, the parser fills them, and Collect then expands folders
 * through FilesIn and appends the names of a list file cut up by SplitNames. Collect and Jobs
 * therefore give useful answers only after parsing, and the object has to outlive the parse. Files
 * are named here but not opened as spectra; the list file is the only content read.
 */
#include "cli/inputs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "cli/arguments.h"
#include "cli/jobs.h"
#include "platform/dosfs.h"

namespace {

namespace fs = std::filesystem;

// Gives HasExtension the plain function shape that FilesIn takes as its filter.
bool EndsWithVlm(const std::string& name) { return HasExtension(name, {"VLM"}); }

// Splits a list of names at line ends (a CR before the LF goes too) or at NUL bytes.
std::vector<std::string> SplitNames(const std::string& text, bool nul) {
  std::vector<std::string> names;
  const char end = nul ? '\0' : '\n';
  size_t start = 0;
  // Empty pieces are dropped, so blank lines and a closing separator yield no name:
  // "a.VLM\r\n\nb.VLM" gives a.VLM and b.VLM. A last name without a separator runs to the end of
  // the text.
  while (start < text.size()) {
    size_t stop = text.find(end, start);
    if (stop == std::string::npos) stop = text.size();
    std::string name = text.substr(start, stop - start);
    // In NUL mode a trailing CR is kept, since it may belong to the name.
    if (!nul && !name.empty() && name.back() == '\r') name.pop_back();
    if (!name.empty()) names.push_back(std::move(name));
    start = stop + 1;
  }
  return names;
}

}  // namespace

bool HasExtension(const std::string& name, std::initializer_list<std::string_view> extensions) {
  // Only what follows the last dot counts: "run.vlm.bak" has the extension BAK.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string tail = name.substr(dot + 1);
  // The parameter is unsigned char because toupper is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::toupper(c); });
  return std::find(extensions.begin(), extensions.end(), tail) != extensions.end();
}

std::vector<std::string> SpectrumFilesIn(const std::string& folder) { return FilesIn(folder, EndsWithVlm); }

std::vector<std::string> FilesIn(const std::string& folder, bool (*wanted)(const std::string& name)) {
  std::vector<std::string> names;
  std::error_code ec;
  // Errors go to ec instead of being thrown: a folder that cannot be opened gives an empty list,
  // and a failed step ends the walk with the names found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (wanted(name) && it->is_regular_file(ec)) names.push_back(name);
  }
  // Directory order is unspecified, so sorting makes runs repeatable. It compares bytes, which
  // puts B.VLM before a.VLM.
  std::sort(names.begin(), names.end());
  // folder must not be empty, as back() needs a character. Collect passes only names that
  // is_directory accepted.
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  for (std::string& n : names) n = prefix + n;
  return names;
}

void FileArguments::Add(CLI::App& app, const char* description, bool folders) {
  folders_ = folders;
  app.add_option("FILE", names_, description);
  app.add_option("--files-from", filesFrom_, "Also the files named in F, one a line (- reads standard input)")
      ->type_name("F");
  app.add_flag("-0,--null", nulSeparated_, "The names of --files-from are separated by NUL bytes, not lines");
  app.add_option("--jobs,-j", jobs_, "Workers that share the files (default: one per CPU)")
      ->type_name("N")
      ->check(WholeNumberIn(1, 1024));
}

std::string FileArguments::Collect(std::vector<std::string>& files) const {
  files.clear();
  if (names_.empty() && filesFrom_.empty()) return "no FILE given (name files, folders or --files-from F)";
  const bool namesFromStdin = filesFrom_ == "-";
  for (const std::string& name : names_) {
    // Standard input can be read through only once, so it cannot serve as both the list and a
    // spectrum.
    if (name == "-" && namesFromStdin) return "- cannot be a spectrum when --files-from - reads the names from it";
    // With ec, a name that cannot be examined counts as no folder rather than throwing, and is
    // passed on as it stands.
    std::error_code ec;
    // A folder without spectrum files stays itself, to be reported as a folder.
    const std::vector<std::string> inside =
        folders_ && name != "-" && fs::is_directory(name, ec) ? FilesIn(name, wanted_ != nullptr ? wanted_ : EndsWithVlm)
                                                               : std::vector<std::string>{};
    if (!inside.empty()) {
      files.insert(files.end(), inside.begin(), inside.end());
    } else {
      files.push_back(name);
    }
  }
  if (filesFrom_.empty()) return {};
  std::string text;
  if (namesFromStdin) {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    // Binary mode keeps CR and NUL bytes as they are, leaving their treatment to SplitNames.
    std::ifstream in(filesFrom_, std::ios::binary);
    if (!in) return "--files-from " + filesFrom_ + ": cannot be read";
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::vector<std::string> listed = SplitNames(text, nulSeparated_);
  // Listed names are taken literally: a folder among them is not expanded, and duplicates stay.
  files.insert(files.end(), listed.begin(), listed.end());
  return {};
}

// jobs_ stays 0 unless --jobs is given, because the option's check refuses anything below 1.
unsigned FileArguments::Jobs() const { return jobs_ > 0 ? static_cast<unsigned>(jobs_) : DefaultJobs(); }
