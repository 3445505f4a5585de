// A library to preload into the program (LD_PRELOAD) that hands out every folder's entries
// sorted by name. The order readdir() gives depends on the file system and even on the seed
// it was made with, and the file panels list names in that order; sorted, a recorded screen
// is the same on every machine.
//
// The extension is .cc, not .cpp, so the test binary's tests/*.cpp glob never links these
// definitions of readdir() into itself.
#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

using ReaddirFn = dirent* (*)(DIR*);
using ClosedirFn = int (*)(DIR*);

struct Listing {
  std::vector<dirent> entries;
  size_t next = 0;
};

std::mutex& Lock() {
  static std::mutex m;
  return m;
}

std::map<DIR*, Listing>& Listings() {
  static std::map<DIR*, Listing> l;
  return l;
}

dirent* SortedNext(DIR* dir, const char* realName) {
  static auto real = reinterpret_cast<ReaddirFn>(dlsym(RTLD_NEXT, realName));
  std::lock_guard<std::mutex> guard(Lock());
  auto [it, fresh] = Listings().try_emplace(dir);
  Listing& l = it->second;
  if (fresh) {
    while (dirent* e = real(dir)) l.entries.push_back(*e);
    std::sort(l.entries.begin(), l.entries.end(),
              [](const dirent& a, const dirent& b) { return std::strcmp(a.d_name, b.d_name) < 0; });
  }
  return l.next < l.entries.size() ? &l.entries[l.next++] : nullptr;
}

}  // namespace

extern "C" dirent* readdir(DIR* dir) { return SortedNext(dir, "readdir"); }
extern "C" dirent64* readdir64(DIR* dir) {
  return reinterpret_cast<dirent64*>(SortedNext(dir, "readdir64"));
}

extern "C" int closedir(DIR* dir) {
  static auto real = reinterpret_cast<ClosedirFn>(dlsym(RTLD_NEXT, "closedir"));
  {
    std::lock_guard<std::mutex> guard(Lock());
    Listings().erase(dir);
  }
  return real(dir);
}
