// fontconfig keeps its configuration and the patterns that cairo's font faces hold for the
// whole run, linked by offsets instead of pointers, so the leak checker of the sanitizer
// builds takes them for lost at exit. Key W's plot makes them here; the checker is told to
// pass them by, and only them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
