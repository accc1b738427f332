// The SDL backend's display decisions as pure functions, so that tests can
// check them without a display: where the 640x480 frame goes on the screen,
// how presents are paced, which way a frame reaches the screen (and whether
// a renderer is worth making at all), and which video drivers count as
// showing a window.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The frame on an output of outWidth x outHeight: the largest rectangle of
// the frame's aspect that fits, centred (black bars elsewhere). The frame is
// first scaled nearest-neighbour by `wholeScale` (the next whole multiple at
// or above the fit), then smoothly down to the rectangle, so its pixels stay
// sharp and even; when the fit is a whole multiple no smooth step is needed.
struct FitPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  int wholeScale = 1;
  bool smoothStep = false;
};
FitPlacement FitFrame(int outWidth, int outHeight, int frameWidth, int frameHeight);

// Presents wait for the display's vertical sync where it refreshes at about
// 60 Hz (59 to 61 inclusive), elsewhere (or unknown, 0) for the 1/60 s timer.
enum class Pacing { kTimer, kVsync };
Pacing PacingForRefresh(int refreshHz);

// How a frame reaches the screen. With a graphics card the renderer scales
// it on the GPU; where the renderer only rasterises on the CPU (SDL's
// software renderer, or OpenGL on a software rasteriser such as llvmpipe)
// the frame is scaled by FitScaler straight into the window's surface,
// which costs a small part of the rasteriser's two passes.
enum class PresentPath { kRenderer, kWindowSurface };
// rendererName and softwareFlag are what SDL reports of the renderer it
// made; glRenderer is the GL_RENDERER string of an OpenGL renderer ("" for
// others, or when it cannot be read).
PresentPath PresentPathFor(std::string_view rendererName, bool softwareFlag, std::string_view glRenderer);

// Whether a graphics card's device node is there, so that a renderer on it
// can exist: a DRM card or render node (driNames, the names in /dev/dri, card*
// or renderD*) or the node of a GPU driver outside DRM (devNames, the names
// in /dev: NVIDIA's nvidia*, WSL's dxg, Mali's mali*, Vivante's galcore,
// Adreno's kgsl*).
bool GpuNodePresent(const std::vector<std::string>& devNames, const std::vector<std::string>& driNames);
// Whether to make an SDL renderer (and then choose by PresentPathFor) or to
// take the window surface at once. Without a GPU node any renderer would
// rasterise on the CPU, and making one costs far more than the game's whole
// start (OpenGL loads its CPU rasteriser, LLVM and all): a renderer is made
// only where a GPU node may be there (gpuNodeMayBeThere: found, or /dev could
// not be read), or whenever SDL_RENDER_DRIVER names one (renderDriver: its
// value, nullptr when unset), as the user asked.
bool RendererWanted(bool gpuNodeMayBeThere, const char* renderDriver);

// Whether the video driver SDL picked may run the game: one that shows a
// window, or any driver when SDL_VIDEODRIVER names one (the user asked for
// it). requestedDriver is SDL_VIDEODRIVER's value (nullptr when unset).
bool VideoDriverAccepted(std::string_view chosenDriver, const char* requestedDriver);

}  // namespace plat
