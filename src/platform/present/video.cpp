// The 16-bit in-memory surfaces, shared by both backends.
#include "platform/video.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace plat {
namespace {

// Head of a doubly linked list of every surface created and not yet released; LoseAllSurfaces
// walks it.
Surface* g_live = nullptr;
bool g_lockFailure = false;
// Each change to a surface takes the next value, so a surface's stamp never repeats one it had
// before.
uint64_t g_lastStamp = 0;

}  // namespace

Surface* CreateSurface(int width, int height) {
  // Sizes outside 1 to kMaxSurfaceSide give nullptr.
  if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
  auto* s = new (std::nothrow) Surface;
  if (s == nullptr) return nullptr;
  // Rows start on 16-byte boundaries so row loops can use whole vectors.
  const int32_t pitch = ((width * 2) + 15) & ~15;
  const size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(height);
  // aligned_alloc needs a size that is a multiple of the alignment, hence the round up to 64; for
  // example, width 100 gives 200 bytes, padded to a pitch of 208.
  s->pixels = static_cast<uint16_t*>(std::aligned_alloc(64, (bytes + 63) & ~size_t{63}));
  if (s->pixels == nullptr) {
    delete s;
    return nullptr;
  }
  std::memset(s->pixels, 0, bytes);
  s->width = width;
  s->height = height;
  s->pitch = pitch;
  s->stamp = ++g_lastStamp;
  // New surfaces go on the front of the live list.
  s->nextLive = g_live;
  if (g_live != nullptr) g_live->prevLive = s;
  g_live = s;
  return s;
}

void ReleaseSurface(Surface* s) {
  if (s == nullptr) return;
  // A surface with no previous entry unlinks the list's head only if it is the head.
  if (s->prevLive != nullptr)
    s->prevLive->nextLive = s->nextLive;
  else if (g_live == s)
    g_live = s->nextLive;
  if (s->nextLive != nullptr) s->nextLive->prevLive = s->prevLive;
  std::free(s->pixels);
  delete s;
}

int32_t LockSurface(Surface* s, uint16_t** pixels, int32_t* pitch) {
  if (s == nullptr) return kVideoFailed;
  if (s->lost) return kVideoSurfaceLost;
  if (g_lockFailure) return kVideoLockFailed;
  // Locks nest; UnlockSurface never takes the count below zero.
  ++s->lockCount;
  s->stamp = ++g_lastStamp;  // the holder may write
  if (pixels != nullptr) *pixels = s->pixels;
  if (pitch != nullptr) *pitch = s->pitch;
  return kVideoOk;
}

void UnlockSurface(Surface* s) {
  if (s != nullptr && s->lockCount > 0) --s->lockCount;
}

void SetSurfaceKey(Surface* s, bool on, uint32_t key) {
  if (s == nullptr) return;
  s->hasColourKey = on;
  s->colourKey = on ? (key & 0xFFFF) : 0;
  s->stamp = ++g_lastStamp;
}

void MarkSurfaceChanged(Surface* s) {
  if (s != nullptr) s->stamp = ++g_lastStamp;
}

int32_t RestoreSurface(Surface* s) {
  if (s == nullptr) return kVideoFailed;
  // A lost surface comes back cleared to zero with a new stamp; one not lost is left as it is.
  if (s->lost) {
    std::memset(s->pixels, 0, static_cast<size_t>(s->pitch) * static_cast<size_t>(s->height));
    s->lost = false;
    s->stamp = ++g_lastStamp;
  }
  return kVideoOk;
}

void LoseAllSurfaces() {
  for (Surface* s = g_live; s != nullptr; s = s->nextLive) s->lost = true;
}

void SetLockFailure(bool on) { g_lockFailure = on; }
bool LockFailureForced() { return g_lockFailure; }

}  // namespace plat
