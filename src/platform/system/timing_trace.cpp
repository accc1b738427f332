/*
 * Writes the start-up benchmark's timing lines to stderr, and only when VARNOSK_TIMING is set to
 * something non-empty. On reads that setting once and caches it. Start-up phases are stamped with
 * wall-clock seconds and microseconds. NotePresent keeps its running count, total cost and window
 * start in function statics. It prints one summary per window of five seconds or more, and its
 * very first call is reported as the phase "first present" instead.
 */
#include "platform/system/timing_trace.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace plat {
namespace {

bool On() {
  // The environment is read on the first call only, so a later change to VARNOSK_TIMING has no
  // effect.
  static const bool on = [] {
    const char* v = std::getenv("VARNOSK_TIMING");
    return v != nullptr && *v != 0;
  }();
  return on;
}

// One write per line, so that lines from other threads do not interleave.
void Line(const char* line) {
  std::fputs(line, stderr);
  std::fflush(stderr);
}

}  // namespace

void NoteStartupPhase(const char* phase, const char* detail) {
  if (!On()) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const bool withDetail = detail != nullptr && *detail != 0;
  char line[256];
  std::snprintf(line, sizeof line, "VARNOSK: timing: %s%s%s%s at %lld.%06ld\n", phase, withDetail ? " (" : "",
                withDetail ? detail : "", withDetail ? ")" : "", static_cast<long long>(now.tv_sec),
                now.tv_nsec / 1000);
  Line(line);
}

void NoteVectorTier(const char* tier, const char* how) {
  if (!On()) return;
  char line[256];
  std::snprintf(line, sizeof line, "VARNOSK: timing: vector tier %s (%s)\n", tier, how);
  Line(line);
}

void NotePresent(long long costUs) {
  if (!On()) return;
  // A count of -1 means no present has been seen yet. The first call only starts the window, so
  // its cost is never part of a mean.
  static long long count = -1, cost = 0;
  static timespec since{};
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (count < 0) {
    NoteStartupPhase("first present");
    count = 0;
    since = now;
    return;
  }
  ++count;
  cost += costUs;
  // The window's length is measured on the monotonic clock, so a change to the wall clock cannot
  // stretch or shorten it.
  const double seconds = static_cast<double>(now.tv_sec - since.tv_sec) + (now.tv_nsec - since.tv_nsec) * 1e-9;
  if (seconds < 5) return;
  char line[128];
  std::snprintf(line, sizeof line, "VARNOSK: timing: %lld presents in %.3f s (%lld us a present)\n", count, seconds,
                cost / count);
  Line(line);
  count = 0;
  cost = 0;
  since = now;
}

}  // namespace plat
