// The screen: display, back buffer, internal objects, pixel format, tables,
// and the start of the other engine services.
#include "engine/draw/screen.h"

#include <cstring>

#include "engine/draw/blit.h"
#include "engine/draw/pack.h"
#include "engine/draw/presenter.h"
#include "engine/system/boxes.h"
#include "engine/system/start_hooks.h"
#include "engine/system/system_state.h"
#include "engine/system/utilities.h"
#include "platform/system.h"

// The one screen record: zaRizi::Screen fills it, ReleaseScreen empties it and RestoreSurfaces
// reads its surfaces back.
ScreenStateRecord ScreenState;
// Run through CallStartHook as the last step of a zaRizi::Screen that succeeded.
void (*ScreenServicesHook)() = nullptr;

namespace {

constexpr const char* kPlace = "zaRizi::Screen";

// Leaves an entry free without releasing its surface, so every caller releases the old surface
// first; the empty name is what RestoreSurfaces reads as "no object here".
void ClearEntry(DrawObject& o) {
  o.surface = nullptr;
  o.name[0] = '\0';
  o.fromPack = 0;
  o.memoryType = 2;
  o.colourKey = 0;
  o.width = o.height = 0;
}

// Tries the requested depth, then fallbackDepth1, then fallbackDepth2, stopping at the first zero.
// With depth 16 and fallbacks 32 and 0, it opens 16, then 32, then gives up. bitsPerPixel ends as
// the depth that opened, or as the last one tried.
bool OpenMode() {
  ScreenStateRecord& s = ScreenState;
  if (plat::OpenDisplay(s.width, s.height, s.bitsPerPixel)) return true;
  for (int fallback : {s.fallbackDepth1, s.fallbackDepth2}) {
    if (fallback == 0) break;
    s.bitsPerPixel = fallback;
    if (plat::OpenDisplay(s.width, s.height, s.bitsPerPixel)) return true;
  }
  return false;
}

}  // namespace

namespace zaRizi {

// The steps run in order: clip, display mode, primary, back buffer, internal objects, pixel
// format, tables, free objects, hook. A failure returns ErrorBox's result at once and keeps
// whatever was already made; only full success returns 1.
int Screen(int width, int height, int screenType) {
  (void)screenType;  // every surface lives in memory here, whatever the placement asked
  ScreenStateRecord& s = ScreenState;
  s.width = width;
  s.height = height;
  SetClipRect(0, 0, width, height);

  // The one device has no 3D hardware, so the default device is taken.
  s.driver3D = 0;
  s.directDraw = 1;

  if (SystemState.FullScreen) {
    if (!OpenMode()) return ErrorBox(kPlace, "解像度が変更できません");
  } else {
    // A window does not change the mode, so it takes the desktop's depth as it is.
    s.bitsPerPixel = GetDesktopBitsPerPixel();
  }

  s.primary = plat::PrimarySurface();
  if (s.primary == nullptr) return ErrorBox(kPlace, "表画面が生成できません");
  s.backBuffer = plat::CreateSurface(width, height);
  if (s.backBuffer == nullptr) return ErrorBox(kPlace, "裏画面が生成できません");

  static const struct {
    const char* name;
    const char* failure;
  } kInternal[4] = {
      {"内部用１", "Bufferスプライトが生成できません"},
      {"内部用２", "Screenスプライトが生成できません"},
      {"内部用３", "Fontスプライトが生成できません"},
      {"内部用４", "Fontバッファスプライトが生成できません"},
  };
  // Calling Screen again replaces these objects: each old surface is released and a screen-sized
  // one takes its place, keyed on colour 0.
  for (int i = 0; i < 4; ++i) {
    DrawObject& o = ObjectTable[i];
    if (o.surface != nullptr) plat::ReleaseSurface(o.surface);
    ClearEntry(o);
    o.surface = plat::CreateSurface(width, height);
    if (o.surface == nullptr) return ErrorBox(kPlace, kInternal[i].failure);
    SetSurfaceColourKey(o.surface, 0);
    std::strncpy(o.name, kInternal[i].name, sizeof o.name - 1);
    o.width = static_cast<uint16_t>(width);
    o.height = static_cast<uint16_t>(height);
  }

  // Our blitter stretches, so stretches take the direct path.
  s.canStretch = 1;

  const plat::PixelMasks masks = plat::DisplayPixelMasks();
  // MakePixelFormatInfo needs all three channel masks, so a zero mask stops the screen here.
  if (masks.red == 0 || masks.green == 0 || masks.blue == 0) return ErrorBox(kPlace, "ピクセル情報が取得できません");
  PixelFormatInfo = MakePixelFormatInfo(masks.red, masks.green, masks.blue);

  BuildSineTable();
  // The other tables follow the desktop's depth, which in full-screen mode
  // is the depth just set.
  const int depth = SystemState.FullScreen ? plat::DisplayBitsPerPixel() : GetDesktopBitsPerPixel();
  // The pixel tables are made only for 16-bit pixels; other depths leave them as they were.
  if (depth == 16) BuildPixelTables(PixelFormatInfo);

  // Every object above the internal ones is released and emptied, so an object loaded before this
  // call does not survive it.
  for (int n = kFirstFreeObject; n < kObjectCount; ++n) {
    if (ObjectTable[n].surface != nullptr) plat::ReleaseSurface(ObjectTable[n].surface);
    ClearEntry(ObjectTable[n]);
  }

  ScrollViewer.Picture = 0;
  ScrollViewer.Tiles = 0;
  s.presentSource = {0, 0, width, height};
  s.presentDest = {0, 0, width, height};

  // The hook comes last, so the services it starts find the screen, objects and tables already in
  // place.
  CallStartHook(ScreenServicesHook, "ScreenServicesHook");
  return 1;
}

}  // namespace zaRizi

// Must come before zaRizi::Screen in full-screen mode, because OpenMode reads these three values.
void SetDisplayDepths(int depth, int fallback1, int fallback2) {
  ScreenState.bitsPerPixel = depth;
  ScreenState.fallbackDepth1 = fallback1;
  ScreenState.fallbackDepth2 = fallback2;
}

// Frees the surfaces only while the display is held, so a second call does not repeat the
// releases. The window is minimised in full-screen mode either way.
void ReleaseScreen() {
  ScreenStateRecord& s = ScreenState;
  if (s.directDraw) {
    for (DrawObject& o : ObjectTable) {
      if (o.surface == nullptr) continue;
      plat::ReleaseSurface(o.surface);
      ClearEntry(o);
    }
    if (s.backBuffer != nullptr) plat::ReleaseSurface(s.backBuffer);
    s.backBuffer = nullptr;
    s.primary = nullptr;
    plat::CloseDisplay();
    s.directDraw = 0;
  }
  if (SystemState.FullScreen && SystemState.MainWindow != 0) plat::MinimizeMainWindow(SystemState.MainWindow);
}

// The primary is always restored; the back buffer and the internal objects are restored only when
// lost, and their pixels are not reloaded.
void RestoreSurfaces() {
  ScreenStateRecord& s = ScreenState;
  plat::RestoreSurface(s.primary);
  if (plat::IsSurfaceLost(s.backBuffer)) plat::RestoreSurface(s.backBuffer);
  for (int i = 0; i < kFirstFreeObject; ++i)
    if (plat::IsSurfaceLost(ObjectTable[i].surface)) plat::RestoreSurface(ObjectTable[i].surface);
  for (int n = kFirstFreeObject; n < kObjectCount; ++n) {
    DrawObject& o = ObjectTable[n];
    // Entries with no name are free, and surfaces that were not lost still hold their pixels.
    if (o.name[0] == '\0' || !plat::IsSurfaceLost(o.surface)) continue;
    plat::RestoreSurface(o.surface);
    // An entry named "*" only gets its surface back, because there is no source to reload it from.
    if (std::strcmp(o.name, "*") == 0) continue;
    // The reload frees the entry's surface and takes the name it is given,
    // so both are copied out first.
    char name[sizeof o.name];
    std::memcpy(name, o.name, sizeof name);
    // The entry's own key is made current before the reload, so the reloaded object is keyed as it
    // was when made.
    SetColourKey(o.colourKey);
    if (o.fromPack == 1) {
      // A fromPack of 1 reloads the object from the pack; any other value goes through SwapObject.
      // Both reload into the same slot n with its memory type.
      zaRizi::SwapPack(name, n, o.memoryType);
    } else {
      zaRizi::SwapObject(name, n, o.memoryType);
    }
  }
}
