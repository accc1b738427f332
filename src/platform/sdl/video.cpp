// SDL display: the 640x480 16-bit primary surface is shown on the main
// window filling the screen with the aspect kept (FitFrame): nearest-neighbour
// up to the next whole multiple, then a smooth scale down to the fit, black
// bars elsewhere. With a graphics card the renderer does both steps from a
// streaming RGB565 texture, and presents follow the display's vertical sync
// where it runs at about 60 Hz, else the 1/60 s timer. Where no graphics
// card can be there no renderer is made (RendererWanted), and where the one
// made rasterises on the CPU (PresentPathFor) it is let go: FitScaler writes
// the fit straight into the window's surface and only that rectangle is
// sent, on the timer. SDL's Wayland driver has no window surface: there the
// fit is written into shared-memory buffers that go to the compositor
// (WaylandBuffers), the same way.
// An exposed window shows the last frame again, and black before the first;
// a picture laid over the window (the message box drawn in it) is drawn
// over the frame until it is taken away.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/present/display_rules.h"
#include "platform/present/fit_scale.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/wayland_buffers.h"
#include "platform/system.h"
#include "platform/system/timing_trace.h"
#include "platform/video.h"
#include "platform/visible_text.h"

namespace plat {
namespace {

struct SdlVideo {
  PresentPath path = PresentPath::kRenderer;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Texture* upscaled = nullptr;  // the frame at a whole multiple, nearest-neighbour
  int upscaledScale = 0;
  Surface* primary = nullptr;
  // The window-surface path: the frame last presented, the scaler set for
  // the surface's size, and whether the surface must be made and cleared
  // again (new, or the window changed size).
  std::vector<uint16_t> lastFrame;
  FitScaler scaler;
  FitPlacement fit;
  std::vector<uint32_t> staging;              // for a surface that is not 0x00RRGGBB
  int preparedWidth = 0, preparedHeight = 0;  // the target size the scaler is set for
  bool surfaceStale = true;
  sdl::WaylandBuffers wayland;
  // Drawn over the frame where it is set (not owned), at overlayAt.
  SDL_Surface* overlay = nullptr;
  SDL_Rect overlayAt{0, 0, 0, 0};
  Pacing pacing = Pacing::kTimer;
  Uint64 lastPresent = 0;
  int quickPresents = 0;
  bool open = false;
  bool unshownSaid = false;  // the line on a window not yet shown is on stderr
  bool placed = false;       // full-screen asked for where the compositor put the window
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
  v.surfaceStale = true;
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
  if (v.haveFrame) SDL_RenderCopy(v.renderer, big != nullptr ? big : v.texture, nullptr, &dst);
  if (v.overlay != nullptr) {
    if (SDL_Texture* over = SDL_CreateTextureFromSurface(v.renderer, v.overlay)) {
      SDL_RenderCopy(v.renderer, over, nullptr, &v.overlayAt);
      SDL_DestroyTexture(over);
    }
  }
  SDL_RenderPresent(v.renderer);
}

// What is made on the window goes before it: the renderer, the buffers
// attached to its Wayland surface.
void DropWindowResources() {
  DropRenderer();
  V().wayland.Close();
}

long long MicrosecondsSince(Uint64 start) {
  return static_cast<long long>((SDL_GetPerformanceCounter() - start) * 1000000 / SDL_GetPerformanceFrequency());
}

void MarkStale() {
  V().surfaceStale = true;
  V().wayland.Invalidate();
}

// Where the window-surface path draws: SDL's window surface, or on SDL's
// Wayland driver (no window surface) the next buffer for the compositor.
// *whole is set where nothing drawn before can be kept.
SDL_Surface* BeginTarget(SDL_Window* window, bool* whole) {
  SdlVideo& v = V();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!v.wayland.IsOpen() && driver != nullptr && std::strcmp(driver, "wayland") == 0) v.wayland.Open(window);
  if (v.wayland.IsOpen()) {
    SDL_Surface* s = v.wayland.Begin(whole);
    *whole = *whole || v.surfaceStale;
    return s;
  }
  *whole = v.surfaceStale;
  return SDL_GetWindowSurface(window);
}

void SendTarget(SDL_Window* window, const SDL_Surface* s, bool whole, SDL_Rect changed) {
  SdlVideo& v = V();
  if (whole) changed = {0, 0, s->w, s->h};
  if (v.wayland.IsOpen()) {
    v.wayland.Send(changed);
  } else if (whole) {
    SDL_UpdateWindowSurface(window);
  } else {
    SDL_UpdateWindowSurfaceRects(window, &changed, 1);
  }
}

// The window-surface path: the bars are cleared when the target is new,
// then each frame rewrites and sends the fit rectangle only (and the
// overlay's, where one is up). Black where no frame can be shown yet.
void DrawSurface() {
  SdlVideo& v = V();
  SDL_Window* window = sdl::MainSdlWindow();
  if (window == nullptr) return;
  // The first buffer maps the window; until the compositor shows it, the
  // window has no output, so neither SDL's scale nor the window's size
  // there is known: what would follow is kept for then.
  if (v.wayland.IsOpen() && v.wayland.UnshownForMs() > 0) return;
  bool whole = false;
  SDL_Surface* s = BeginTarget(window, &whole);
  if (s == nullptr) return;
  const bool framed = v.primary != nullptr && !v.lastFrame.empty();
  if (framed && (s->w != v.preparedWidth || s->h != v.preparedHeight)) {
    v.fit = FitFrame(s->w, s->h, v.primary->width, v.primary->height);
    if (!v.scaler.Prepare(v.primary->width, v.primary->height, DisplayPixelMasks(), v.fit)) return;
    v.preparedWidth = s->w;
    v.preparedHeight = s->h;
    whole = true;
    const std::string size = std::to_string(s->w) + "x" + std::to_string(s->h);
    NoteStartupPhase("picture fitted", size.c_str());
  }
  if (whole) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  v.surfaceStale = false;
  // FitFrame keeps the rectangle inside the output; a surface smaller than
  // the frame's one-pixel minimum would not hold it.
  const bool fits = framed && v.fit.x + v.fit.width <= s->w && v.fit.y + v.fit.height <= s->h;
  if (fits) {
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    const int framePitch = v.primary->width * 2;
    uint8_t* at = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(v.fit.y) * s->pitch + v.fit.x * 4;
    const Uint32 format = s->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
      v.scaler.Scale(v.lastFrame.data(), framePitch, reinterpret_cast<uint32_t*>(at), s->pitch);
    } else {
      at = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(v.fit.y) * s->pitch +
           v.fit.x * s->format->BytesPerPixel;
      v.staging.resize(static_cast<size_t>(v.fit.width) * v.fit.height);
      v.scaler.Scale(v.lastFrame.data(), framePitch, v.staging.data(), v.fit.width * 4);
      SDL_ConvertPixels(v.fit.width, v.fit.height, SDL_PIXELFORMAT_RGB888, v.staging.data(), v.fit.width * 4, format,
                        at, s->pitch);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  }
  SDL_Rect changed{0, 0, 0, 0};
  if (fits) changed = {v.fit.x, v.fit.y, v.fit.width, v.fit.height};
  if (v.overlay != nullptr) {
    SDL_Rect at = v.overlayAt;
    SDL_BlitSurface(v.overlay, nullptr, s, &at);
    SDL_UnionRect(&changed, &v.overlayAt, &changed);
  }
  SendTarget(window, s, whole, changed);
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

// GL_RENDERER of an OpenGL renderer, read through its current context; ""
// for other renderers.
const char* GlRendererName(const char* rendererName) {
  if (rendererName == nullptr || std::strncmp(rendererName, "opengl", 6) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// Whether a graphics card's device node is there, or cannot be ruled out
// because /dev cannot be read.
bool GpuNodeMayBeThere() {
  namespace fs = std::filesystem;
  const auto names = [](const char* folder, std::vector<std::string>* out) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      out->push_back(it->path().filename().string());
    return !ec;
  };
  std::vector<std::string> dev, dri;
  if (!names("/dev", &dev)) return true;
  names("/dev/dri", &dri);  // absent where there is no DRM device
  return GpuNodePresent(dev, dri);
}

// SDL takes a renderer SDL_RENDER_DRIVER names where it can and, where it
// has none of that name or cannot make it, another without a word: the
// player is told, once, which one SDL made instead.
void SayRendererNotNamed(const char* made) {
  static bool said = false;
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (said || named == nullptr || *named == 0 || SDL_strcasecmp(named, made) == 0) return;
  said = true;
  std::string there;
  bool known = false;
  for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
    there += (there.empty() ? "" : ", ") + std::string(info.name);
    known = known || SDL_strcasecmp(named, info.name) == 0;
  }
  const std::string why = known ? " names a renderer SDL could not make here" : " names no renderer SDL has";
  const std::string instead = *made != 0 ? std::string("its ") + made + " renderer" : "another";
  std::fprintf(stderr,
               "VARNOSK: SDL_RENDER_DRIVER=%s%s (it has %s): SDL made %s instead; set SDL_RENDER_DRIVER to one of "
               "those, or unset it\n",
               VisibleName(named).c_str(), why.c_str(), there.c_str(), instead.c_str());
}

int ExposeWatch(void*, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) MarkStale();
  if (e->type == SDL_WINDOWEVENT &&
      (e->window.event == SDL_WINDOWEVENT_EXPOSED || e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
    RepaintDisplay();
  if (e->type == SDL_RENDER_DEVICE_RESET || e->type == SDL_RENDER_TARGETS_RESET) {
    // The texture's contents may be gone: the next present uploads again.
    V().haveFrame = false;
  }
  return 0;
}

// The likely reason the compositor shows nothing of the window: SDL gave
// it no role on the desktop (libdecor, asked for, found no plugin to make
// its frame), or the compositor keeps it out of view.
const char* UnshownCause(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND &&
      info.info.wl.xdg_toplevel == nullptr)
    return "SDL gave the window no role on the desktop (SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=1 has libdecor make it, and "
           "libdecor found no plugin: unset it)";
  return "the window is on a workspace not in view or minimized, or the compositor is busy (switch to the game's "
         "workspace)";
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
  // The window surface, where it is used, is the X11 (shared-memory) image
  // itself, not a texture of yet another renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  v.pacing = PacingForRefresh(RefreshRate(window));
  v.path = PresentPath::kWindowSurface;
  std::string how = "no renderer made: no graphics card's device node";
  if (RendererWanted(GpuNodeMayBeThere(), SDL_GetHint(SDL_HINT_RENDER_DRIVER))) {
    const Uint32 sync = v.pacing == Pacing::kVsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    v.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | sync);
    if (v.renderer == nullptr) v.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync);
    if (v.renderer == nullptr) v.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (v.renderer == nullptr) {
      sdl::NoteDisplayUnusable(std::string("no renderer can be made: ") + SDL_GetError());
      return false;
    }
    SDL_RendererInfo info;
    const bool haveInfo = SDL_GetRendererInfo(v.renderer, &info) == 0;
    SayRendererNotNamed(haveInfo ? info.name : "");
    if (!haveInfo || (info.flags & SDL_RENDERER_PRESENTVSYNC) == 0) v.pacing = Pacing::kTimer;
    const char* glRenderer = haveInfo ? GlRendererName(info.name) : "";
    v.path = haveInfo ? PresentPathFor(info.name, (info.flags & SDL_RENDERER_SOFTWARE) != 0, glRenderer)
                      : PresentPath::kRenderer;
    how = std::string(haveInfo ? info.name : "?") + (*glRenderer != 0 ? std::string(" on ") + glRenderer : "");
    if (v.path == PresentPath::kWindowSurface) how = "in place of the renderer " + how;
  }
  v.quickPresents = 0;
  v.lastPresent = 0;
  if (v.path == PresentPath::kWindowSurface) {
    // The window's surface replaces the renderer, if one was made to tell
    // what it is.
    DropRenderer();
    v.pacing = Pacing::kTimer;
    v.primary = CreateSurface(width, height);
    v.lastFrame.assign(static_cast<size_t>(width) * height, 0);
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool wayland = driver != nullptr && std::strcmp(driver, "wayland") == 0;
    if (wayland && v.wayland.Open(window)) how += ", Wayland shared-memory buffers";
    if (v.primary == nullptr || (!v.wayland.IsOpen() && SDL_GetWindowSurface(window) == nullptr)) {
      if (v.primary != nullptr)
        sdl::NoteDisplayUnusable(std::string(wayland ? "the compositor takes no shared-memory buffer: "
                                                     : "the window has no surface to draw on: ") +
                                 SDL_GetError());
      CloseDisplay();
      return false;
    }
  } else {
    // SDL's presents map the window; there is no telling here when it is
    // shown, and full-screen is asked for at once.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "wayland") == 0) sdl::KeepFullScreen();
    v.texture = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (v.texture != nullptr) SDL_SetTextureScaleMode(v.texture, SDL_ScaleModeNearest);
    v.primary = CreateSurface(width, height);
  }
  if ((v.path == PresentPath::kRenderer && v.texture == nullptr) || v.primary == nullptr) {
    CloseDisplay();
    return false;
  }
  sdl::SetWindowDestroyHook(&DropWindowResources);
  if (!v.watching) {
    SDL_AddEventWatch(&ExposeWatch, nullptr);
    v.watching = true;
  }
  v.open = true;
  how = (v.path == PresentPath::kWindowSurface ? "window surface, " : "renderer ") + how;
  NoteStartupPhase("display opened", how.c_str());
  // Black until the first frame: the window is there, and a box that comes
  // before that frame stands over it, not over whatever was on the screen.
  MarkStale();
  sdl::RepaintWindow();
  return true;
}

void CloseDisplay() {
  SdlVideo& v = V();
  DropRenderer();
  ReleaseSurface(v.primary);
  v.primary = nullptr;
  v.lastFrame.clear();
  v.wayland.Close();
  v.preparedWidth = v.preparedHeight = 0;
  v.path = PresentPath::kRenderer;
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
  if (v.path == PresentPath::kWindowSurface) {
    const int w = v.primary->width;
    for (int y = 0; y < v.primary->height; ++y)
      std::memcpy(&v.lastFrame[static_cast<size_t>(y) * w], v.primary->pixels + y * (v.primary->pitch / 2),
                  static_cast<size_t>(w) * 2);
    v.haveFrame = true;
    WaitForFrameTick();
    const Uint64 start = SDL_GetPerformanceCounter();
    DrawSurface();
    NotePresent(MicrosecondsSince(start));
    return kVideoOk;
  }
  if (v.texture == nullptr) return kVideoFailed;
  SDL_UpdateTexture(v.texture, nullptr, v.primary->pixels, v.primary->pitch);
  v.haveFrame = true;
  Uint64 start = 0;
  if (v.pacing == Pacing::kVsync) {
    sdl::NoteFramePaced();
    start = SDL_GetPerformanceCounter();
    Draw();
    WatchVsync();
  } else {
    WaitForFrameTick();
    start = SDL_GetPerformanceCounter();
    Draw();
  }
  NotePresent(MicrosecondsSince(start));
  return kVideoOk;
}

void RepaintDisplay() {
  if (!V().open) return;
  // The target may hold the picture still, but an exposed window is sent whole.
  MarkStale();
  sdl::RepaintWindow();
}

namespace sdl {

void FollowCompositor() {
  // A frame's first showing takes a refresh or a few of the compositor's:
  // the game is held inactive only where it takes longer, so that a start
  // in view never sees it. Seconds of it are said once.
  constexpr Uint64 kHeldAfterMs = 200, kSaidAfterMs = 3000;
  SdlVideo& v = V();
  v.wayland.CommitIdle();
  const Uint64 unshown = v.wayland.UnshownForMs();
  HoldInactive(unshown > kHeldAfterMs);
  if (unshown > kSaidAfterMs && !v.unshownSaid) {
    v.unshownSaid = true;
    std::fprintf(stderr,
                 "VARNOSK: the compositor has shown none of the window's frames in %llu s: %s; the game waits, "
                 "inactive, until its window is shown\n",
                 static_cast<unsigned long long>(kSaidAfterMs / 1000), UnshownCause(MainSdlWindow()));
  }
  if (v.wayland.Shown() && !v.placed) {
    // Mapped, the window has its output (the one the compositor gives new
    // windows, the focused one): full-screen is asked for there, where a
    // compositor asked before the window had any may take its first output.
    v.placed = true;
    KeepFullScreen();
    RepaintDisplay();
  }
}

void RepaintWindow() {
  SdlVideo& v = V();
  if (v.path == PresentPath::kRenderer && v.renderer != nullptr) {
    Draw();
  } else {
    DrawSurface();
  }
}

void SetWindowOverlay(SDL_Surface* picture, int x, int y) {
  SdlVideo& v = V();
  // Where it was, the frame shows again.
  if (v.overlay != nullptr && picture == nullptr) MarkStale();
  v.overlay = picture;
  v.overlayAt = picture != nullptr ? SDL_Rect{x, y, picture->w, picture->h} : SDL_Rect{0, 0, 0, 0};
  RepaintWindow();
}

}  // namespace sdl

}  // namespace plat
