// The sanitizer settings every fuzz target starts with. A freed block waits
// in a quarantine of 4 MB, not 256: the readers open a file (and its stdio
// buffer) a few times an input, and fresh memory for each would cost more
// page faults than the reading itself.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4"; }
