// The address checker's defaults for a program that starts the browser. The
// browser engine is built without the checkers: its sized deletes do not
// match what the checker sees of its allocations, and it keeps objects of
// its own threads and fonts until the process ends. Neither is this
// program's fault. Options given in the environment still win.

#if defined(__SANITIZE_ADDRESS__)

extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6WebEngineCore.so\n"
         "leak:libfontconfig.so\n";
}

#endif
