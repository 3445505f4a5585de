#include "cli/init_workspace.h"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <vector>

#include "cli/demo_workspace.h"
#include "files/config.h"
#include "platform/dosfs.h"

const char* const InitHint = "veldmark: this folder is not a workspace; \"veldmark --init\" makes it one";

namespace {

std::string Join(const std::string& dir, std::string_view name) {
  if (dir == ".") return std::string(name);
  return dir.back() == '/' ? dir + std::string(name) : dir + "/" + std::string(name);
}

// The folder as the messages name it.
std::string Shown(const std::string& dir) { return dir == "." ? "the current folder" : dir; }

// The folder as a shell command line takes it back, quoted only when it needs to be.
std::string ShellWord(const std::string& text) {
  constexpr std::string_view plain =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./+,:@%=";
  if (!text.empty() && text.find_first_not_of(plain) == std::string::npos) return text;
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

struct PlannedFile {
  std::string shown;   // relative to the workspace, as the listing names it
  std::string path;    // where it is written
  std::string_view bytes;
};

struct Plan {
  std::vector<std::string> folders;  // to be made, each after the one it lies in
  std::vector<PlannedFile> files;    // in writing order, the configuration last
  std::vector<std::string> present;  // names that are there already
  std::string notFolder;             // a name on the way that is there, but not as a folder
};

// The folders leading to dir, and dir itself, that are still to be made.
void PlanRoot(const std::string& dir, Plan& plan) {
  for (size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
    const std::string prefix = dir.substr(0, end);
    switch (dosfs::KindOf(prefix)) {
      case dosfs::EntryKind::Folder: break;
      case dosfs::EntryKind::Other: plan.notFolder = prefix; return;
      case dosfs::EntryKind::Missing: plan.folders.push_back(prefix); break;
    }
    if (end == std::string::npos) return;
  }
}

// Where one file of the workspace goes. Its folders are taken in whatever letter case they
// already have, since that is the folder the program will use.
void PlanFile(const std::string& dir, const WorkspaceFile& file, Plan& plan) {
  std::string at = dir, shown;
  std::string_view rest = file.name;
  for (size_t cut; (cut = rest.find('/')) != std::string_view::npos; rest.remove_prefix(cut + 1)) {
    const std::string_view part = rest.substr(0, cut);
    if (const auto found = dosfs::FindEntryIn(at, part)) {
      if (dosfs::KindOf(*found) != dosfs::EntryKind::Folder) {
        plan.notFolder = *found;
        return;
      }
      shown += dosfs::BaseName(*found) + "/";
      at = *found;
    } else {
      shown += std::string(part) + "/";
      at = Join(at, part);
      if (std::find(plan.folders.begin(), plan.folders.end(), at) == plan.folders.end())
        plan.folders.push_back(at);
    }
  }
  if (const auto found = dosfs::FindEntryIn(at, rest)) {
    plan.present.push_back(shown + dosfs::BaseName(*found));
    return;
  }
  plan.files.push_back({shown + std::string(rest), Join(at, rest), file.bytes});
}

// Takes back what a run made when a later step fails, so the folder is left as it was.
class Undo {
 public:
  ~Undo() {
    for (const std::string& f : files_) (void)dosfs::Remove(f);  // best effort, as all undoing
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) (void)dosfs::RemoveFolder(*it);
  }
  void Folder(const std::string& path) { folders_.push_back(path); }
  void File(const std::string& path) { files_.push_back(path); }
  void Keep() {
    files_.clear();
    folders_.clear();
  }

 private:
  std::vector<std::string> files_, folders_;
};

}  // namespace

int InitWorkspace(const std::string& dirGiven, std::ostream& out, std::ostream& err) {
  std::string dir;
  for (char c : dirGiven)
    if (c != '/' || dir.empty() || dir.back() != '/') dir += c;
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty()) dir.push_back('.');
  const std::string failed = "veldmark: cannot make a workspace in " + Shown(dir) + ": ";

  if (const auto config = dosfs::FindEntryIn(dir, ConfigFileName)) {
    err << "veldmark: " << Shown(dir) << " already holds " << dosfs::BaseName(*config)
        << ", so it is a workspace already; nothing changed\n";
    return 1;
  }
  Plan plan;
  PlanRoot(dir, plan);
  for (const WorkspaceFile& file : DemoWorkspaceFiles())
    if (plan.notFolder.empty()) PlanFile(dir, file, plan);
  // The configuration is what makes a folder a workspace, for the program and for a second
  // --init alike: it is written last, so that it is only there when everything else is.
  std::stable_partition(plan.files.begin(), plan.files.end(),
                        [](const PlannedFile& f) { return f.shown != ConfigFileName; });
  if (!plan.notFolder.empty()) {
    err << failed << plan.notFolder << " is not a folder; nothing changed\n";
    return 1;
  }
  if (!plan.present.empty()) {
    err << "veldmark: " << Shown(dir) << " already holds ";
    for (size_t i = 0; i < plan.present.size(); ++i) err << (i == 0 ? "" : ", ") << plan.present[i];
    err << "; nothing changed\n";
    return 1;
  }

  Undo undo;
  for (const std::string& folder : plan.folders) {
    if (const std::string reason = dosfs::MakeFolder(folder); !reason.empty()) {
      err << failed << "cannot make " << folder << ": " << reason << "; nothing changed\n";
      return 1;
    }
    undo.Folder(folder);
  }
  for (const PlannedFile& file : plan.files) {
    if (const std::string reason = dosfs::WriteFileAtomic(file.path, file.bytes); !reason.empty()) {
      err << failed << "cannot write " << file.path << ": " << reason << "; nothing changed\n";
      return 1;
    }
    undo.File(file.path);
  }
  undo.Keep();

  out << "Made a workspace in " << Shown(dir) << ":\n";
  for (const PlannedFile& file : plan.files) out << "  " << file.shown << "\n";
  out << "Start it with:  " << (dir == "." ? "" : "cd " + ShellWord(dir) + " && ") << "veldmark\n";
  return 0;
}
