// SDL display: the 640x480 16-bit primary surface is shown on the main
// window through a streaming RGB565 texture, fullscreen with the aspect kept,
// nearest-neighbour, at an integer scale wherever one fits. Presents are
// paced to at most 60 a second; an exposed window shows the last frame again.
#include <SDL.h>

#include <algorithm>

#include "platform/sdl/sdl_window.h"
#include "platform/system.h"
#include "platform/video.h"

namespace plat {
namespace {

struct SdlVideo {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  Surface* primary = nullptr;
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
  if (v.texture != nullptr) SDL_DestroyTexture(v.texture);
  if (v.renderer != nullptr) SDL_DestroyRenderer(v.renderer);
  v.texture = nullptr;
  v.renderer = nullptr;
  v.haveFrame = false;
}

// The largest integer scale that fits the output; below 1x the largest
// fractional scale that keeps the aspect. Centred, black around it.
SDL_Rect DestinationRect(int w, int h) {
  int ow = w, oh = h;
  if (SDL_GetRendererOutputSize(V().renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return SDL_Rect{0, 0, w, h};
  int dw, dh;
  const int scale = std::min(ow / w, oh / h);
  if (scale >= 1) {
    dw = w * scale;
    dh = h * scale;
  } else {
    const double f = std::min(static_cast<double>(ow) / w, static_cast<double>(oh) / h);
    dw = std::max(1, static_cast<int>(w * f));
    dh = std::max(1, static_cast<int>(h * f));
  }
  return SDL_Rect{(ow - dw) / 2, (oh - dh) / 2, dw, dh};
}

void Draw() {
  SdlVideo& v = V();
  if (v.renderer == nullptr || v.texture == nullptr || v.primary == nullptr) return;
  const SDL_Rect dst = DestinationRect(v.primary->width, v.primary->height);
  SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
  SDL_RenderClear(v.renderer);
  SDL_RenderCopy(v.renderer, v.texture, nullptr, &dst);
  SDL_RenderPresent(v.renderer);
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
  v.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (v.renderer == nullptr) v.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (v.renderer == nullptr) return false;
  v.texture = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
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
  WaitForFrameTick();
  Draw();
  return kVideoOk;
}

void RepaintDisplay() {
  SdlVideo& v = V();
  if (!v.haveFrame) return;
  Draw();
}

}  // namespace plat
