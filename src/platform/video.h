// The display and the 16-bit in-memory surfaces the engine draws into.
// Surfaces are plain memory in both backends (common code); the backends
// differ only in how the display is opened and how a frame is shown.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

// Result codes of the surface calls (0 = success, as the engine expects).
enum VideoResult : int32_t {
  kVideoOk = 0,
  kVideoFailed = 1,       // refused: bad size, rectangle outside, no memory
  kVideoSurfaceLost = 2,  // the surface lost its memory; Restore before use
  kVideoLockFailed = 3,   // a lock was refused (tests force this)
};

// Channel masks of a 16-bit pixel.
struct PixelMasks {
  uint32_t red = 0xF800, green = 0x07E0, blue = 0x001F;
};
inline constexpr PixelMasks kMasks565{0xF800, 0x07E0, 0x001F};
inline constexpr PixelMasks kMasks555{0x7C00, 0x03E0, 0x001F};

// A 16-bit surface. The engine may read and write `pixels` directly while it
// holds no lock only where it acts as the blitter (the blit module, which
// calls MarkSurfaceChanged on what it writes); every other pixel access goes
// through LockSurface/UnlockSurface.
struct Surface {
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;           // bytes per row (a multiple of 16)
  uint16_t* pixels = nullptr;  // row y starts at pixels + y * (pitch / 2)
  uint32_t colourKey = 0;      // raw pixel value made transparent by keyed blits
  bool hasColourKey = false;
  bool lost = false;  // memory taken away (display taken by another program)
  int32_t lockCount = 0;
  // Taken from one counter for all surfaces whenever the pixels or the key
  // may have changed (made, locked, restored, key set, written by the
  // blitter), so a record of the pixels made at stamp S is current while the
  // stamp is still S.
  uint64_t stamp = 0;
  Surface* nextLive = nullptr;  // registry of live surfaces (loss simulation)
  Surface* prevLive = nullptr;
};

inline constexpr int kMaxSurfaceSide = 16384;

// Creates a surface of width x height (1..16384 each); nullptr when refused.
Surface* CreateSurface(int width, int height);
void ReleaseSurface(Surface* surface);

// Lock: on success *pixels and *pitch (bytes) describe the whole surface.
// Fails with kVideoSurfaceLost on a lost surface, kVideoLockFailed while a
// test forces lock failures.
int32_t LockSurface(Surface* surface, uint16_t** pixels, int32_t* pitch);
void UnlockSurface(Surface* surface);

// Source colour key (raw pixel value); SetSurfaceKey(s, false, 0) removes it.
void SetSurfaceKey(Surface* surface, bool on, uint32_t key);
// A new stamp for a surface whose pixels were written outside a lock.
void MarkSurfaceChanged(Surface* surface);

inline bool IsSurfaceLost(const Surface* surface) { return surface != nullptr && surface->lost; }
// Gives a lost surface its memory back (contents cleared to 0); kVideoOk.
int32_t RestoreSurface(Surface* surface);

// Marks every live surface lost (the headless backend's surface-loss hook).
void LoseAllSurfaces();
// Forced lock failures for tests: while on, every LockSurface fails.
void SetLockFailure(bool on);
bool LockFailureForced();

// The display layout the backend offers: 5-6-5, or 5-5-5 when chosen (headless).
PixelMasks DisplayPixelMasks();

// The display (backend). OpenDisplay takes it at width x height x bitsPerPixel;
// false when the mode is refused. The primary surface is the display's own
// surface; PresentDisplay shows it (the SDL backend paces to 60 per second).
bool OpenDisplay(int width, int height, int bitsPerPixel);
void CloseDisplay();
// The depth of the display: the mode's after OpenDisplay, else the desktop's.
int DisplayBitsPerPixel();
// The visible surface (nullptr before OpenDisplay). Owned by the backend.
Surface* PrimarySurface();
// Waits for the start of the next vertical blank; false when the wait fails.
bool WaitVerticalBlank();
// Shows the primary surface's contents. kVideoSurfaceLost when it is lost.
int32_t PresentDisplay();
// Shows the last presented frame again (window exposed).
void RepaintDisplay();

}  // namespace plat
