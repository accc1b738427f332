// PresentFrame: one step of the running scene transition, the scroll viewer,
// the optional wait for the vertical blank and the copy to the display.
#include "engine/draw/presenter.h"

#include "engine/draw/blit.h"
#include "engine/draw/screen.h"
#include "engine/system/numeric.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "platform/keys.h"

TransitionState Transition;
ScrollViewerState ScrollViewer;

namespace {

constexpr int kSnapshot = kSnapshotObject;

// The random shift of the shaking wipes; false when the shift's range is
// empty (a covering step past a short length), which draws nothing.
bool Shake(int length, int k, int* x) {
  // The shift falls in [-(length-k+1), length-k] for a nonnegative random value; e.g. length 10, k
  // 4: modulus 14, so 0..13 minus 7 gives -7..6.
  const int64_t modulus = 2 * (static_cast<int64_t>(length) - k) + 2;
  if (modulus <= 0) return false;
  *x = static_cast<int>(varnosk::RandomNext() % modulus - (static_cast<int64_t>(length) - k + 1));
  return true;
}

void DrawTransitionStep() {
  const int k = Transition.Counter, L = Transition.Length;
  const int W = ScreenState.width, H = ScreenState.height;
  const int type = Transition.Type;
  if (type == kTileFade) {
    // A 10 by 10 grid of 64x48 tiles covers 640x480. Step k takes the k-th 64-wide frame of the
    // pattern, so k must lie in 1..10.
    for (int i = 0; i < 10; ++i)
      for (int j = 0; j < 10; ++j)
        BltObject(64 * i, 48 * j, Transition.PatternObject, 64 * (k - 1), 0, 64 * (k - 1) + 64, 48);
    return;
  }
  // A wipe's geometry is divided by its length: with none there is no wipe.
  if (type < kWipeThinningRows || type > kWipeShrinkToRight || L <= 0) return;
  // remaining is Length at k = 1 and 1 at k = Length.
  const int remaining = L - k + 1;
  switch (type) {
    case kWipeThinningRows:
    case kWipeShakingRows:
      for (int y = 0; y < H; ++y) {
        // k == 0 is skipped before y % k to avoid dividing by zero. Rows that are multiples of k
        // are left out, so at k = 1 no row is drawn and at k = 2 only odd rows are drawn.
        if (k == 0 || y % k == 0) continue;
        int x = 0;
        if (type == kWipeShakingRows && !Shake(L, k, &x)) continue;
        BltObjectOpaque(x, y, kSnapshot, 0, y, W, y + 1);
      }
      break;
    case kWipeNarrowingBands:
    case kWipeShakingBands:
      // A band starts every Length rows and is k + 1 rows high; e.g. k 3 copies rows y..y+3.
      for (int y = 0; y < H; y += L) {
        int x = 0;
        if (type == kWipeShakingBands && !Shake(L, k, &x)) continue;
        BltObjectOpaque(x, y, kSnapshot, 0, y, W, y + k + 1);
      }
      break;
    // The offset uses integer steps: H 480 and Length 10 give 48 * remaining, which is 480 (fully
    // off screen) at k = 1 and 48 at k = 10.
    case kWipeSlideUp: BltObjectOpaque(0, -(H / L) * remaining, kSnapshot, 0, 0, W, H); break;
    case kWipeSlideDown: BltObjectOpaque(0, (H / L) * remaining, kSnapshot, 0, 0, W, H); break;
    case kWipeSlideLeft: BltObjectOpaque(-(W / L) * remaining, 0, kSnapshot, 0, 0, W, H); break;
    case kWipeSlideRight: BltObjectOpaque((W / L) * remaining, 0, kSnapshot, 0, 0, W, H); break;
    case kWipeHalvesUpDown: {
      const int d = ((H / 2) / L) * remaining;
      BltObjectOpaque(0, -d, kSnapshot, 0, 0, W, H / 2);
      BltObjectOpaque(0, H / 2 + d, kSnapshot, 0, H / 2, W, H);
      break;
    }
    case kWipeHalvesLeftRight: {
      const int d = ((W / 2) / L) * remaining;
      BltObjectOpaque(-d, 0, kSnapshot, 0, 0, W / 2, H);
      BltObjectOpaque(W / 2 + d, 0, kSnapshot, W / 2, 0, W, H);
      break;
    }
    // The visible width grows with k: W 640 and Length 10 give 64 * k columns.
    case kWipeShrinkToLeft: BltObjectOpaque(0, 0, kSnapshot, 0, 0, (W / L) * k, H); break;
    case kWipeShrinkToRight: {
      const int x0 = (W / L) * remaining;
      BltObjectOpaque(x0, 0, kSnapshot, x0, 0, W, H);
      break;
    }
  }
}

void DrawScrollViewer() {
  ScrollViewerState& v = ScrollViewer;
  // Eleven tiles per axis keep the screen covered while the tile offsets run down to just above
  // -64 and -48.
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j)
      BltObject(64 * i + varnosk::SaturateToInt(v.TileX), 48 * j + varnosk::SaturateToInt(v.TileY), v.Tiles, 0, 0, 64,
                48);
  const float dt = SystemState.FrameDelta;
  v.TileX -= dt * 10.0f;
  v.TileY -= dt * 10.0f;
  // Each wrap adds one tile's size, which keeps the offset in range only if a frame moves it less
  // than a tile.
  if (v.TileX <= -64.0f) v.TileX += 64.0f;
  if (v.TileY <= -48.0f) v.TileY += 48.0f;
  // The picture fills the clip rectangle, starting at source row Scroll.
  const int clipW = ClipRect.right - ClipRect.left, clipH = ClipRect.bottom - ClipRect.top;
  const int s = varnosk::SaturateToInt(v.Scroll);
  BltObject(ClipRect.left, ClipRect.top, v.Picture, 0, s, clipW, s + clipH);
  switch (SystemState.ViewerKey) {
    case plat::kKeyUp: v.Scroll -= dt * 100.0f; break;
    case plat::kKeyLeft: v.Scroll -= dt * 300.0f; break;
    case plat::kKeyDown: v.Scroll += dt * 100.0f; break;
    case plat::kKeyRight: v.Scroll += dt * 300.0f; break;
    default: break;
  }
  // The zero clamp comes first, then the clamp to the last row that still fills the clip height.
  if (v.Scroll < 0.0f) v.Scroll = 0.0f;
  const float last = static_cast<float>(v.PictureHeight - clipH);
  if (v.Scroll > last) v.Scroll = last;
}

void Present() {
  ScreenStateRecord& s = ScreenState;
  // Without both surfaces there is nothing to copy or show.
  if (s.primary == nullptr || s.backBuffer == nullptr) return;
  const RectI& src = s.presentSource;
  const RectI& dst = s.presentDest;
  // The present copies without stretching: the destination takes the source's size.
  int32_t result = plat::kVideoFailed;
  if (dst.right - dst.left == src.right - src.left && dst.bottom - dst.top == src.bottom - src.top)
    result = BlitSurface(s.primary, dst.left, dst.top, s.backBuffer, src.left, src.top, src.right, src.bottom, false);
  // The display is presented only after the copy succeeded. A lost surface from either the copy or
  // the present triggers RestoreSurfaces.
  if (result == plat::kVideoOk) result = plat::PresentDisplay();
  if (result == plat::kVideoSurfaceLost) RestoreSurfaces();
}

}  // namespace

void PresentFrame() {
  TransitionState& t = Transition;
  // The step is drawn at the current Counter before it advances. Covering runs 1..10 and revealing
  // runs 10..1; then Counter and Direction return to 0 and the transition stops.
  if (t.Counter != 0) {
    DrawTransitionStep();
    t.Counter += t.Direction;
    if ((t.Direction == -1 && t.Counter < 1) || (t.Direction == 1 && t.Counter > 10)) {
      t.Counter = 0;
      t.Direction = 0;
    }
  }
  if (ScrollViewer.On) DrawScrollViewer();
  if (ScreenState.waitVBlank != 0) {
    // With waiting on, a failed wait skips this frame's present.
    if (plat::WaitVerticalBlank()) Present();
  } else {
    Present();
  }
}

void SetWaitVBlank(int flag) { ScreenState.waitVBlank = flag; }

void CaptureScreen(int object, int left, int top, int right, int bottom) {
  plat::Surface* dst = ObjectSurface(object);
  if (dst == nullptr || ScreenState.backBuffer == nullptr) return;
  // The captured rectangle lands at the object's top-left corner.
  if (BlitSurface(dst, 0, 0, ScreenState.backBuffer, left, top, right, bottom, false) == plat::kVideoSurfaceLost)
    RestoreSurfaces();
}

void StartTransitionOut() {
  Transition.Counter = 1;
  Transition.Direction = 1;
}

void StartTransitionIn() {
  Transition.Counter = 10;
  Transition.Direction = -1;
}

void LoadTransitionPattern(const char* file) {
  SetColourKey(0);
  Transition.PatternObject = zaRizi::LoadObject(file, 2);
}

void LoadScrollViewer(const char* pictureFile, const char* tileFile, int pictureHeight) {
  SetColourKey(0);
  // The first load creates both objects. Later loads swap new pictures into the same object
  // numbers, so Picture and Tiles stay valid.
  if (ScrollViewer.Picture == 0) {
    ScrollViewer.Picture = zaRizi::LoadObject(pictureFile, 2);
    ScrollViewer.Tiles = zaRizi::LoadObject(tileFile, 2);
  } else {
    zaRizi::SwapObject(pictureFile, ScrollViewer.Picture, 2);
    zaRizi::SwapObject(tileFile, ScrollViewer.Tiles, 2);
  }
  ScrollViewer.Scroll = 0.0f;
  ScrollViewer.PictureHeight = pictureHeight;
}

void ToggleScrollViewer() {
  // The viewer can only be turned on once LoadScrollViewer has set a nonzero picture height.
  if (ScrollViewer.On)
    ScrollViewer.On = 0;
  else if (ScrollViewer.PictureHeight != 0)
    ScrollViewer.On = 1;
}
