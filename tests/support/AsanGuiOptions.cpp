// Qt and fontconfig keep caches for the life of the process: no leak report for GUI tests.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
