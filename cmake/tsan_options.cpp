// The ThreadSanitizer build's own options, read by its runtime before main,
// whatever environment the program was started with: the suppressions of
// reports that lie wholly in third-party libraries.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_options() {
  return "suppressions=" VARNOSK_TSAN_SUPPRESSIONS ":second_deadlock_stack=1";
}
