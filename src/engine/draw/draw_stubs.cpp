// Temporary stand-ins until the screen and presenter land; their owner deletes this file.
#include "engine/draw/blit.h"
#include "engine/draw/clip_wipe.h"
#include "engine/draw/presenter.h"
#include "engine/draw/screen.h"

TransitionState Transition;
int32_t WipeState = 0;
RectI FullRect;
RectI ClipRect{0, 0, 640, 480};
namespace zaRizi {
int Screen(int, int, int) { return 1; }
}
void ReleaseScreen() {}
void RestoreSurfaces() {}
void PresentFrame() {}
void SetWaitVBlank(int) {}
void CaptureScreen(int, int, int, int, int) {}
void SetClipRect(int l, int t, int r, int b) { ClipRect = {l, t, r, b}; }
