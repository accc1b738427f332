/*
 * Reports an unset start-up hook or link by name on stderr, then aborts the program.
 */
#include "engine/system/start_hooks.h"

#include <cstdio>
#include <cstdlib>

void MissingStartHook(const char* name, int index) {
  if (index >= 0)
    std::fprintf(stderr, "VARNOSK: %s[%d] was called but never set: the program's start-up leaves it out\n", name,
                 index);
  else
    std::fprintf(stderr, "VARNOSK: %s was called but never set: the program's start-up leaves it out\n", name);
  // Flushed first, because abort need not flush open streams.
  std::fflush(stderr);
  std::abort();
}
