#include "platform/present/display_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace plat {

FitPlacement FitFrame(int outWidth, int outHeight, int frameWidth, int frameHeight) {
  FitPlacement p;
  if (outWidth <= 0 || outHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) {
    p.width = std::max(frameWidth, 0);
    p.height = std::max(frameHeight, 0);
    return p;
  }
  // Compared as products so that the aspect test is exact.
  const int64_t ow = outWidth, oh = outHeight, fw = frameWidth, fh = frameHeight;
  int64_t w, h;
  if (ow * fh >= oh * fw) {  // wider than the frame: full height, bars left and right
    h = oh;
    w = std::max<int64_t>(1, oh * fw / fh);
  } else {  // taller: full width, bars above and below
    w = ow;
    h = std::max<int64_t>(1, ow * fh / fw);
  }
  p.width = static_cast<int>(w);
  p.height = static_cast<int>(h);
  p.x = static_cast<int>((ow - w) / 2);
  p.y = static_cast<int>((oh - h) / 2);
  p.wholeScale = static_cast<int>(std::max<int64_t>(1, (w + fw - 1) / fw));
  p.smoothStep = w != fw * p.wholeScale || h != fh * p.wholeScale;
  return p;
}

Pacing PacingForRefresh(int refreshHz) { return refreshHz >= 59 && refreshHz <= 61 ? Pacing::kVsync : Pacing::kTimer; }

PresentPath PresentPathFor(std::string_view rendererName, bool softwareFlag, std::string_view glRenderer) {
  if (softwareFlag || rendererName == "software") return PresentPath::kWindowSurface;
  // Mesa's CPU rasterisers, as they name themselves in GL_RENDERER
  // ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer").
  constexpr std::string_view kSoftware[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (std::string_view name : kSoftware)
    if (lower.find(name) != std::string::npos) return PresentPath::kWindowSurface;
  return PresentPath::kRenderer;
}

bool GpuNodePresent(const std::vector<std::string>& devNames, const std::vector<std::string>& driNames) {
  const auto startsWith = [](const std::string& name, std::string_view prefix) {
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
  };
  for (const std::string& name : driNames)
    if (startsWith(name, "card") || startsWith(name, "renderD")) return true;
  for (const std::string& name : devNames)
    if (startsWith(name, "nvidia") || startsWith(name, "mali") || startsWith(name, "kgsl") || name == "dxg" ||
        name == "galcore")
      return true;
  return false;
}

bool RendererWanted(bool gpuNodeMayBeThere, const char* renderDriver) {
  return gpuNodeMayBeThere || (renderDriver != nullptr && *renderDriver != 0);
}

bool VideoDriverAccepted(std::string_view chosenDriver, const char* requestedDriver) {
  if (requestedDriver != nullptr && *requestedDriver != 0) return true;
  // The drivers that put a picture in front of the user; SDL's offscreen and
  // dummy drivers (its fall-backs when no display opens) show nothing.
  constexpr std::string_view kShowing[] = {"x11", "wayland", "kmsdrm", "directfb", "rpi", "vivante"};
  return std::find(std::begin(kShowing), std::end(kShowing), chosenDriver) != std::end(kShowing);
}

}  // namespace plat
