// zaRizi's screen: the display, the back buffer, the internal objects, the
// pixel format and the lookup tables; at its end it calls the hook that
// starts the other engine services.
#pragma once
#include <cstdint>

#include "engine/draw/geometry.h"
#include "engine/draw/lookup_tables.h"
#include "engine/draw/objects.h"
#include "engine/draw/pixel_format.h"
#include "platform/video.h"

struct ScreenStateRecord {
  int32_t directDraw = 0;               // 1 while the display is held
  plat::Surface* primary = nullptr;     // the visible surface
  plat::Surface* backBuffer = nullptr;  // every draw of the engine targets it
  int32_t clipper = 0;                  // windowed mode only (unused here)
  int32_t width = 0, height = 0;
  int32_t bitsPerPixel = 16;
  int32_t fallbackDepth1 = 0, fallbackDepth2 = 0;
  int32_t canStretch = 1;  // stretches go through the blitter
  int32_t driver3D = 0;
  int32_t waitVBlank = 1;
  int32_t defaultColourKey = 0;  // RGB colour given to objects made later
  int32_t cornerKeyMode = 0;
  char packPath[256] = {};
  RectI presentSource{};
  RectI presentDest{};
};
extern ScreenStateRecord ScreenState;

// Internal objects 0..3 of the object table.
inline constexpr int kWorkObject = 0;      // stretches and zooms
inline constexpr int kSnapshotObject = 1;  // scene transitions
inline constexpr int kTextObject = 2;      // text work surface
inline constexpr int kTextBufferObject = 3;

// Called at the end of a zaRizi::Screen that succeeded: the shell sets it to
// start the services it sits above (engine/shell/services.h). It must be set
// (a program that wants none sets one that does nothing): a screen opened
// with it unset stops the program (start_hooks.h).
extern void (*ScreenServicesHook)();

// zaRizi: the engine's screen and picture class; in it the members whose error boxes name the class.
namespace zaRizi {
int Screen(int width, int height, int screenType);
}
void SetDisplayDepths(int depth, int fallback1, int fallback2);
void ReleaseScreen();
void RestoreSurfaces();

// The back buffer's pixels for code that draws into it directly (after
// locking it); pitch is in bytes. nullptr before zaRizi::Screen.
inline plat::Surface* BackBuffer() { return ScreenState.backBuffer; }
