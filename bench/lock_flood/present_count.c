/* Preloaded into the game: counts the frames it presents, whichever way it
   presents them, and appends "seconds count" to $PRESENT_LOG about every
   quarter second. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

/* Atomic so that presents from any thread are each counted once. */
static atomic_long presents;
static double lastLog;

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

static void Count(void) {
  /* fetch_add returns the count before this present, so n includes it: the third present gets 2
     back and logs 3. */
  const long n = atomic_fetch_add(&presents, 1) + 1;
  const double now = Now();
  if (now - lastLog < 0.25) return;
  lastLog = now;
  const char* path = getenv("PRESENT_LOG");
  /* With no PRESENT_LOG or a file that will not open, the present still counts, but lastLog has
     moved on, so the next try waits another quarter second. */
  FILE* f = path ? fopen(path, "a") : NULL;
  if (!f) return;
  fprintf(f, "%.6f %ld\n", now, n);
  fclose(f);
}

/* Defines a function of that name that finds the next definition through RTLD_NEXT on its first
   call, counts, then returns that function's int. */
#define FORWARD(name, params, args)                           \
  int name params {                                           \
    static int(*real) params;                                 \
    if (!real) real = (int(*) params)dlsym(RTLD_NEXT, #name); \
    Count();                                                  \
    return real args;                                         \
  }

FORWARD(SDL_UpdateWindowSurface, (void* w), (w))
FORWARD(SDL_UpdateWindowSurfaceRects, (void* w, const void* r, int n), (w, r, n))

void SDL_RenderPresent(void* r) {
  /* Written out because this function returns void, which FORWARD's int return cannot express. */
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  Count();
  real(r);
}
