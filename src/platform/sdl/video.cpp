// SDL display: the 640x480 16-bit primary surface is shown on the main
// window through a streaming RGB565 texture, filling the screen with the
// aspect kept (FitFrame): nearest-neighbour up to the next whole multiple,
// then a smooth scale down to the fit, black bars elsewhere. Presents follow
// the display's vertical sync where it runs at about 60 Hz, else the 1/60 s
// timer; an exposed window shows the last frame again.
#include <SDL.h>

#include "platform/display_rules.h"
#include "platform/sdl/sdl_window.h"
#include "platform/system.h"
#include "platform/video.h"

namespace plat {
namespace {

struct SdlVideo {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Texture* upscaled = nullptr;  // the frame at a whole multiple, nearest-neighbour
  int upscaledScale = 0;
  Surface* primary = nullptr;
  Pacing pacing = Pacing::kTimer;
  Uint64 lastPresent = 0;
  int quickPresents = 0;
  bool open = false;
  bool haveFrame = false;
  bool watching = false;
};

SdlVideo& V() {
  static SdlVideo v;
  return v;
}

void DropRenderer() {
  SdlVideo& v = V();
  if (v.upscaled != nullptr) SDL_DestroyTexture(v.upscaled);
  if (v.texture != nullptr) SDL_DestroyTexture(v.texture);
  if (v.renderer != nullptr) SDL_DestroyRenderer(v.renderer);
  v.upscaled = nullptr;
  v.upscaledScale = 0;
  v.texture = nullptr;
  v.renderer = nullptr;
  v.haveFrame = false;
}

// The whole-multiple copy of the frame for the smooth step, made again when
// the multiple changes; nullptr where the renderer has no render targets.
SDL_Texture* Upscaled(int scale, int w, int h) {
  SdlVideo& v = V();
  if (v.upscaled != nullptr && v.upscaledScale == scale) return v.upscaled;
  if (v.upscaled != nullptr) SDL_DestroyTexture(v.upscaled);
  v.upscaled = nullptr;
  v.upscaledScale = scale;
  if (!SDL_RenderTargetSupported(v.renderer)) return nullptr;
  v.upscaled = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_TARGET, w * scale, h * scale);
  if (v.upscaled != nullptr) SDL_SetTextureScaleMode(v.upscaled, SDL_ScaleModeLinear);
  return v.upscaled;
}

void Draw() {
  SdlVideo& v = V();
  if (v.renderer == nullptr || v.texture == nullptr || v.primary == nullptr) return;
  const int w = v.primary->width, h = v.primary->height;
  int ow = w, oh = h;
  if (SDL_GetRendererOutputSize(v.renderer, &ow, &oh) != 0) ow = oh = 0;
  const FitPlacement fit = FitFrame(ow, oh, w, h);
  const SDL_Rect dst{fit.x, fit.y, fit.width, fit.height};
  SDL_Texture* big = fit.smoothStep ? Upscaled(fit.wholeScale, w, h) : nullptr;
  if (big != nullptr) {
    SDL_SetRenderTarget(v.renderer, big);
    SDL_RenderCopy(v.renderer, v.texture, nullptr, nullptr);
    SDL_SetRenderTarget(v.renderer, nullptr);
  }
  SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
  SDL_RenderClear(v.renderer);
  SDL_RenderCopy(v.renderer, big != nullptr ? big : v.texture, nullptr, &dst);
  SDL_RenderPresent(v.renderer);
}

// A driver may accept vertical sync and then not wait for it: presents that
// keep coming back far sooner than a refresh go over to the timer.
void WatchVsync() {
  SdlVideo& v = V();
  const Uint64 now = SDL_GetPerformanceCounter();
  const Uint64 quick = SDL_GetPerformanceFrequency() / 100;  // 10 ms
  v.quickPresents = (v.lastPresent != 0 && now - v.lastPresent < quick) ? v.quickPresents + 1 : 0;
  v.lastPresent = now;
  if (v.quickPresents >= 30) v.pacing = Pacing::kTimer;
}

// The refresh rate of the display the window is on; 0 when unknown.
int RefreshRate(SDL_Window* window) {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

int ExposeWatch(void*, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT &&
      (e->window.event == SDL_WINDOWEVENT_EXPOSED || e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
    RepaintDisplay();
  if (e->type == SDL_RENDER_DEVICE_RESET || e->type == SDL_RENDER_TARGETS_RESET) {
    // The texture's contents may be gone: the next present uploads again.
    V().haveFrame = false;
  }
  return 0;
}

}  // namespace

PixelMasks DisplayPixelMasks() { return kMasks565; }

bool OpenDisplay(int width, int height, int bitsPerPixel) {
  SdlVideo& v = V();
  if (bitsPerPixel != 16) return false;
  SDL_Window* window = sdl::MainSdlWindow();
  if (window == nullptr) return false;
  CloseDisplay();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  v.pacing = PacingForRefresh(RefreshRate(window));
  const Uint32 sync = v.pacing == Pacing::kVsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  v.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | sync);
  if (v.renderer == nullptr) v.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync);
  if (v.renderer == nullptr) v.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (v.renderer == nullptr) return false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(v.renderer, &info) != 0 || (info.flags & SDL_RENDERER_PRESENTVSYNC) == 0)
    v.pacing = Pacing::kTimer;
  v.quickPresents = 0;
  v.lastPresent = 0;
  v.texture = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (v.texture != nullptr) SDL_SetTextureScaleMode(v.texture, SDL_ScaleModeNearest);
  v.primary = CreateSurface(width, height);
  if (v.texture == nullptr || v.primary == nullptr) {
    CloseDisplay();
    return false;
  }
  sdl::SetWindowDestroyHook(&DropRenderer);
  if (!v.watching) {
    SDL_AddEventWatch(&ExposeWatch, nullptr);
    v.watching = true;
  }
  v.open = true;
  return true;
}

void CloseDisplay() {
  SdlVideo& v = V();
  DropRenderer();
  ReleaseSurface(v.primary);
  v.primary = nullptr;
  v.open = false;
}

int DisplayBitsPerPixel() { return V().open ? 16 : GetDesktopBitsPerPixel(); }
Surface* PrimarySurface() { return V().primary; }

// The pacing of PresentDisplay stands in for the wait; it never fails.
bool WaitVerticalBlank() { return V().open; }

int32_t PresentDisplay() {
  SdlVideo& v = V();
  if (v.primary == nullptr) return kVideoFailed;
  if (v.primary->lost) return kVideoSurfaceLost;
  if (v.texture == nullptr) return kVideoFailed;
  SDL_UpdateTexture(v.texture, nullptr, v.primary->pixels, v.primary->pitch);
  v.haveFrame = true;
  if (v.pacing == Pacing::kVsync) {
    sdl::NoteFramePaced();
    Draw();
    WatchVsync();
  } else {
    WaitForFrameTick();
    Draw();
  }
  return kVideoOk;
}

void RepaintDisplay() {
  SdlVideo& v = V();
  if (!v.haveFrame) return;
  Draw();
}

}  // namespace plat
