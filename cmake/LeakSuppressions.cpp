// Part of every program that is built with the sanitizers.

/// The font configuration that cairo loads lives as long as the process, but links its parts by offsets, which the leak
/// checker cannot follow.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
