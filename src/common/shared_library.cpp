/*
 * Opens a library with all its symbols resolved at once, keeping the loader's reason if that
 * fails.
 */
#include "common/shared_library.h"

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const char* soname, const char* what) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error_ = std::string(what) + " cannot be loaded: " + (why != nullptr ? why : soname);
  }
}

// Given a null handle, dlsym would search the program's own global symbols instead.
void* SharedLibrary::Symbol(const char* name) const { return handle_ != nullptr ? dlsym(handle_, name) : nullptr; }
