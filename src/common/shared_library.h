#pragma once
// A shared library the program is not linked with, opened when one of its functions is first
// wanted, so that a run that never needs it never loads it (nor the libraries it brings).
// The files that define a library's functions in the program (SDL's, cairo's ...) keep one
// as a function's static, made on the first call; each function looks itself up once, through
// VELDMARK_LAZY.
#include <string>
#include <string_view>

class SharedLibrary {
 public:
  // Opens the library. soname: the file name the dynamic loader looks for
  // ("libcairo.so.2"); what: the name the user knows it by ("cairo"), for the message when it
  // cannot be loaded. It stays loaded for the rest of the run.
  SharedLibrary(const char* soname, const char* what);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The library's function of that name; null when the library or the function is not there.
  void* Symbol(const char* name) const;
  // Empty when the library is loaded; else a sentence for the user naming it and saying why
  // it could not be.
  [[nodiscard]] std::string_view LoadFailure() const { return error_; }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

// The definition of a function of library (an expression giving a SharedLibrary) by its own
// name and signature: the library's function once the library is loaded; without it,
// fallback, which is what the library itself answers when it cannot do a thing (an error, no
// object, nothing done).
#define VELDMARK_LAZY(library, R, name, params, args, fallback)                          \
  R name params {                                                                        \
    static const auto real = reinterpret_cast<decltype(&name)>((library).Symbol(#name)); \
    return real != nullptr ? real args : fallback;                                       \
  }
