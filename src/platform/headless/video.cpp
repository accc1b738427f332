// Headless display: an in-memory primary surface whose presented frames are
// captured for tests and the simulator.
#include <cstdio>
#include <cstring>

#include "platform/headless/headless_video.h"
#include "platform/system.h"
#include "platform/video.h"

namespace {

// Read only by OpenDisplay, so a change affects the masks only at the next open.
bool g_layout555 = false;
int g_refusedDepth = 0;
bool g_failVBlank = false;
// Owned here: created by OpenDisplay and released by a reopen or by CloseDisplay.
plat::Surface* g_primary = nullptr;
bool g_open = false;
int g_presents = 0;
int g_vblankWaits = 0;
std::vector<uint16_t> g_lastFrame;
// Starts as 5-6-5 and changes only in OpenDisplay; SaveLastFrameBmp writes these masks into the
// file.
plat::PixelMasks g_masks = plat::kMasks565;

// Writes little-endian on any host: 0x1234 becomes bytes 34 12.
void Put16(std::FILE* f, uint32_t v) {
  const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
// Low half first: 0x00010203 becomes 03 02 01 00.
void Put32(std::FILE* f, uint32_t v) {
  Put16(f, v & 0xFFFF);
  Put16(f, v >> 16);
}

}  // namespace

namespace plat {

PixelMasks DisplayPixelMasks() { return g_masks; }

bool OpenDisplay(int width, int height, int bitsPerPixel) {
  // Any depth but 16 fails, and RefuseDisplayDepth(16) makes the 16-bit mode fail as well.
  if (bitsPerPixel != 16 || bitsPerPixel == g_refusedDepth) return false;
  // The old primary is released first, so at most one primary exists.
  if (g_primary != nullptr) ReleaseSurface(g_primary);
  g_primary = CreateSurface(width, height);
  if (g_primary == nullptr) return false;
  // The layout is fixed at open time from g_layout555.
  g_masks = g_layout555 ? kMasks555 : kMasks565;
  g_open = true;
  return true;
}

// Clearing g_open makes DisplayBitsPerPixel fall back to the desktop depth.
void CloseDisplay() {
  ReleaseSurface(g_primary);
  g_primary = nullptr;
  g_open = false;
}

// With the display closed and SetDesktopBitsPerPixel(32), this returns 32.
int DisplayBitsPerPixel() { return g_open ? 16 : GetDesktopBitsPerPixel(); }
Surface* PrimarySurface() { return g_primary; }

// Counts every wait, failing or not.
bool WaitVerticalBlank() {
  ++g_vblankWaits;
  return !g_failVBlank;
}

int32_t PresentDisplay() {
  if (g_primary == nullptr) return kVideoFailed;
  // A lost surface captures no frame and leaves the present count unchanged.
  if (g_primary->lost) return kVideoSurfaceLost;
  const int w = g_primary->width, h = g_primary->height;
  g_lastFrame.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Copied row by row because the pitch, in bytes, may exceed width * 2; pitch / 2 is the row
  // stride in pixels, so a 1280-byte pitch gives 640.
  for (int y = 0; y < h; ++y)
    std::memcpy(&g_lastFrame[static_cast<size_t>(y) * w], g_primary->pixels + y * (g_primary->pitch / 2),
                static_cast<size_t>(w) * 2);
  ++g_presents;
  // This counts the tick, so a PaceFrame later in the same frame does not count a second one.
  WaitForFrameTick();  // where the SDL backend waits for its tick
  return kVideoOk;
}

void RepaintDisplay() {}

}  // namespace plat

namespace headless {

void SetPixelLayout555(bool on) { g_layout555 = on; }
void RefuseDisplayDepth(int bitsPerPixel) { g_refusedDepth = bitsPerPixel; }
void FailVerticalBlank(bool on) { g_failVBlank = on; }
void ForceLockFailure(bool on) { plat::SetLockFailure(on); }
void ForceSurfaceLoss() { plat::LoseAllSurfaces(); }

int PresentCount() { return g_presents; }
int VerticalBlankWaits() { return g_vblankWaits; }
// Zero with no display, which SaveLastFrameBmp treats as nothing to save.
int FrameWidth() { return g_primary != nullptr ? g_primary->width : 0; }
int FrameHeight() { return g_primary != nullptr ? g_primary->height : 0; }
const std::vector<uint16_t>& LastFrame() { return g_lastFrame; }

bool SaveLastFrameBmp(const std::string& path) {
  const int w = FrameWidth(), h = FrameHeight();
  // Also refuses when the captured frame no longer matches the display size, as after reopening at
  // a new size without a present.
  if (w == 0 || g_lastFrame.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  // Rows are padded to a multiple of 4 bytes: a width of 3 gives 6 bytes, rounded up to 8.
  const uint32_t rowBytes = (static_cast<uint32_t>(w) * 2 + 3) & ~3u;
  // 14 bytes of file header, 40 of info header, and 12 for the three colour masks.
  const uint32_t offset = 14 + 40 + 12;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(h);
  std::fwrite("BM", 1, 2, f);
  Put32(f, offset + imageBytes);
  Put32(f, 0);
  Put32(f, offset);
  Put32(f, 40);
  Put32(f, static_cast<uint32_t>(w));
  // A negative height marks rows as top-down, so row 0, written first, is the top.
  Put32(f, static_cast<uint32_t>(-h));  // top-down
  Put16(f, 1);
  Put16(f, 16);
  Put32(f, 3);  // bit fields
  Put32(f, imageBytes);
  // Resolution fields in pixels per metre, horizontal then vertical.
  Put32(f, 2835);
  Put32(f, 2835);
  // No palette: zero colours used and zero important.
  Put32(f, 0);
  Put32(f, 0);
  Put32(f, g_masks.red);
  Put32(f, g_masks.green);
  Put32(f, g_masks.blue);
  // The padding bytes stay zero because each row rewrites only its first w * 2 bytes.
  std::vector<uint8_t> row(rowBytes, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint16_t p = g_lastFrame[static_cast<size_t>(y) * w + x];
      row[x * 2] = static_cast<uint8_t>(p);
      row[x * 2 + 1] = static_cast<uint8_t>(p >> 8);
    }
    std::fwrite(row.data(), 1, rowBytes, f);
  }
  // Reports failure if closing the file fails.
  return std::fclose(f) == 0;
}

// Keeps the pixel layout, the primary surface and its masks; surfaces already lost stay lost.
void ResetVideo() {
  g_presents = 0;
  g_vblankWaits = 0;
  g_lastFrame.clear();
  g_failVBlank = false;
  g_refusedDepth = 0;
  plat::SetLockFailure(false);
}

}  // namespace headless
