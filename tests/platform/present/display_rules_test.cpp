// The SDL backend's display decisions: where the frame goes on common
// displays, which refresh rates present with vertical sync, which renderers
// present through the window surface, when a renderer is made at all, and
// which video drivers may run the game.
#include "platform/present/display_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

TEST(FitFrame, LargestFrameShapedRectangleCentredOnCommonDisplays) {
  struct Case {
    int outW, outH;
    plat::FitPlacement want;
  };
  // The fit is as large as the output allows at 4:3; for 1280x720 the height limits it, 720/480 =
  // 1.5 gives a width of 960, and x = (1280 - 960) / 2 = 160. The whole scale is the fit scale
  // rounded up (1.5 gives 2, 2.25 gives 3, 4.5 gives 5), and the smooth step is wanted only where
  // the fit is not that multiple exactly, as at 2560x1440 and 640x480.
  const Case cases[] = {
      {1024, 768, {0, 0, 1024, 768, 2, true}},
      {1280, 720, {160, 0, 960, 720, 2, true}},
      {1366, 768, {171, 0, 1024, 768, 2, true}},
      {1600, 900, {200, 0, 1200, 900, 2, true}},
      {1920, 1080, {240, 0, 1440, 1080, 3, true}},
      {2560, 1440, {320, 0, 1920, 1440, 3, false}},  // a whole multiple: nearest only
      {3840, 2160, {480, 0, 2880, 2160, 5, true}},
      {640, 480, {0, 0, 640, 480, 1, false}},
      {1080, 1920, {0, 555, 1080, 810, 2, true}},  // portrait: bars above and below
      {320, 200, {27, 0, 266, 200, 1, true}},      // smaller than the frame
  };
  for (const Case& c : cases) {
    // Every case fits the same 640x480 frame.
    const plat::FitPlacement p = plat::FitFrame(c.outW, c.outH, 640, 480);
    SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH);
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
    EXPECT_EQ(p.width, c.want.width);
    EXPECT_EQ(p.height, c.want.height);
    EXPECT_EQ(p.wholeScale, c.want.wholeScale);
    EXPECT_EQ(p.smoothStep, c.want.smoothStep);
  }
}

// A zero output size, as when no size is known yet, leaves the frame at its own size with no
// smooth step.
TEST(FitFrame, NoOutputSizeKeepsTheFrameAsItIs) {
  const plat::FitPlacement p = plat::FitFrame(0, 0, 640, 480);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 480);
  EXPECT_FALSE(p.smoothStep);
}

TEST(PacingForRefresh, VsyncOnlyAtAboutSixtyHertz) {
  struct Case {
    int hz;
    plat::Pacing want;
  };
  // Only 59, 60 and 61 Hz pace by vertical sync; the neighbours on each side, 58 and 62, and an
  // unknown rate of 0 fall back to the timer.
  const Case cases[] = {{0, plat::Pacing::kTimer},  {50, plat::Pacing::kTimer}, {58, plat::Pacing::kTimer},
                        {59, plat::Pacing::kVsync}, {60, plat::Pacing::kVsync}, {61, plat::Pacing::kVsync},
                        {62, plat::Pacing::kTimer}, {75, plat::Pacing::kTimer}, {120, plat::Pacing::kTimer},
                        {144, plat::Pacing::kTimer}};
  for (const Case& c : cases) EXPECT_EQ(plat::PacingForRefresh(c.hz), c.want) << c.hz << " Hz";
}

TEST(PresentPathFor, CpuRasterisersPresentThroughTheWindowSurface) {
  struct Case {
    const char* renderer;
    bool softwareFlag;
    const char* glRenderer;
    plat::PresentPath want;
  };
  using plat::PresentPath;
  // A CPU rasteriser is told by its GL renderer string (llvmpipe, softpipe, Software Rasterizer)
  // or by the renderer's name "software", whatever its flag says; any other string, or none, goes
  // through the renderer.
  const Case cases[] = {
      {"opengl", false, "llvmpipe (LLVM 15.0.6, 256 bits)", PresentPath::kWindowSurface},
      {"opengles2", false, "llvmpipe (LLVM 15.0.6, 128 bits)", PresentPath::kWindowSurface},
      {"opengl", false, "softpipe", PresentPath::kWindowSurface},
      {"opengl", false, "Software Rasterizer", PresentPath::kWindowSurface},
      {"software", true, "", PresentPath::kWindowSurface},
      {"software", false, "", PresentPath::kWindowSurface},  // named so, whatever its flags say
      {"opengl", false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", PresentPath::kRenderer},
      {"opengl", false, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", PresentPath::kRenderer},
      {"opengl", false, "NVIDIA GeForce GTX 1060/PCIe/SSE2", PresentPath::kRenderer},
      {"opengl", false, "", PresentPath::kRenderer},  // unreadable: trusted as a card
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::PresentPathFor(c.renderer, c.softwareFlag, c.glRenderer), c.want)
        << c.renderer << " / " << c.glRenderer;
}

TEST(GpuNodePresent, DrmAndOtherGpuNodesCountNothingElseDoes) {
  struct Case {
    const char* what;
    std::vector<std::string> dev, dri;
    bool want;
  };
  const std::vector<std::string> plainDev = {"null", "zero", "tty0", "pts", "shm", "snd", "input", "fb0", "loop0"};
  // Each case's /dev listing is the plain devices above plus the given extra names.
  const auto with = [&](std::initializer_list<std::string> extra) {
    std::vector<std::string> d = plainDev;
    d.insert(d.end(), extra);
    return d;
  };
  // A DRM node counts only as a cardN or renderDN entry in /dev/dri, so "by-path" alone, or "card"
  // and "renderD" without a number, count for nothing; the other GPU nodes are matched by their
  // whole names in /dev, so names that merely begin alike fail, and a framebuffer counts for
  // nothing.
  const Case cases[] = {
      {"no GPU (a container, a VM without one)", plainDev, {}, false},
      {"DRM card and render node", with({"dri"}), {"by-path", "card0", "renderD128"}, true},
      {"render node only", with({"dri"}), {"renderD129"}, true},
      {"card only (no render nodes)", with({"dri"}), {"card1"}, true},
      {"empty /dev/dri", with({"dri"}), {"by-path"}, false},
      {"NVIDIA's own nodes", with({"nvidia0", "nvidiactl", "nvidia-modeset"}), {}, true},
      {"WSL's GPU", with({"dxg"}), {}, true},
      {"Mali", with({"mali0"}), {}, true},
      {"Vivante", with({"galcore"}), {}, true},
      {"Adreno", with({"kgsl-3d0"}), {}, true},
      {"names that only start alike", with({"cardreader", "dxgi", "galcore2"}), {"card", "renderD"}, false},
      {"a framebuffer alone is no GPU", with({"fb1"}), {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::GpuNodePresent(c.dev, c.dri), c.want) << c.what;
}

TEST(RendererWanted, MadeWhereAGpuMayBeOrTheUserNamesOne) {
  struct Case {
    bool gpuNode;
    const char* renderDriver;  // SDL_RENDER_DRIVER
    bool want;
  };
  // A renderer is made where a GPU node is present or SDL_RENDER_DRIVER names any driver, software
  // included; an empty value counts the same as an unset one.
  const Case cases[] = {
      {false, nullptr, false}, {false, "", false},        {true, nullptr, true},
      {false, "opengl", true}, {false, "software", true}, {true, "opengles2", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::RendererWanted(c.gpuNode, c.renderDriver), c.want)
        << c.gpuNode << " with SDL_RENDER_DRIVER=" << (c.renderDriver ? c.renderDriver : "(unset)");
}

TEST(VideoDriverAccepted, OnlyDriversThatShowAWindowUnlessOneIsNamed) {
  struct Case {
    const char* chosen;
    const char* requested;  // SDL_VIDEODRIVER
    bool want;
  };
  // x11, wayland and kmsdrm are taken as SDL chooses them; offscreen, dummy and evdev are refused
  // unless SDL_VIDEODRIVER names that very driver, and an empty value names none.
  const Case cases[] = {
      {"x11", nullptr, true},    {"wayland", nullptr, true},
      {"kmsdrm", nullptr, true}, {"offscreen", nullptr, false},
      {"dummy", nullptr, false}, {"offscreen", "", false},
      {"evdev", nullptr, false}, {"offscreen", "offscreen", true},  // asked for by name
      {"dummy", "dummy", true},  {"x11", "x11", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::VideoDriverAccepted(c.chosen, c.requested), c.want)
        << c.chosen << " with SDL_VIDEODRIVER=" << (c.requested ? c.requested : "(unset)");
}

}  // namespace
