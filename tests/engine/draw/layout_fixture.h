// A small screen on the headless display, in either 16-bit layout, with
// helpers to set and read back-buffer and object pixels by 5-bit channels.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/draw/blit.h"
#include "engine/draw/objects.h"
#include "engine/draw/screen.h"
#include "engine/draw/text.h"
#include "platform/headless/headless_system.h"
#include "platform/headless/headless_video.h"

namespace fxtest {

inline const char* LayoutName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "rgb555" : "rgb565"; }

class ScreenFixture : public ::testing::TestWithParam<bool> {
 protected:
  static constexpr int kW = 64, kH = 48;
  virtual int ScreenWidth() const { return kW; }
  virtual int ScreenHeight() const { return kH; }

  void SetUp() override {
    plat::headless::ResetSystem();
    headless::ResetVideo();
    headless::SetPixelLayout555(GetParam());
    // The screen starts the one service of the draw layer, the fonts; the
    // shell's others (sound, MIDI, waits, joysticks) stay down.
    ScreenServicesHook = InitFonts;
    ASSERT_EQ(zaRizi::Screen(ScreenWidth(), ScreenHeight(), 2), 1);
    std::memset(RandomTable, 0, sizeof RandomTable);
    FillScreen(0);
  }
  void TearDown() override {
    headless::ForceLockFailure(false);
    ReleaseScreen();
    headless::SetPixelLayout555(false);
  }

  bool Is555() const { return GetParam(); }
  // A pixel from 5-bit channels, as the effects place them.
  static uint16_t P(uint32_t r, uint32_t g, uint32_t b) {
    const PixelFormatInfoRecord& f = PixelFormatInfo;
    return static_cast<uint16_t>((r << f.redShift5) | (g << f.greenShift5) | (b << f.blueShift5));
  }
  // A pixel from native channel values (6-bit green on 5-6-5).
  static uint16_t N(uint32_t r, uint32_t g, uint32_t b) {
    const PixelFormatInfoRecord& f = PixelFormatInfo;
    return static_cast<uint16_t>((r << f.redShift) | (g << f.greenShift) | (b << f.blueShift));
  }

  static uint16_t& Px(plat::Surface* s, int x, int y) { return s->pixels[y * (s->pitch / 2) + x]; }
  static uint16_t& BB(int x, int y) { return Px(BackBuffer(), x, y); }
  static void FillScreen(uint16_t v) {
    plat::Surface* s = BackBuffer();
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) Px(s, x, y) = v;
  }
  static void FillRect(int x, int y, int w, int h, uint16_t v) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) BB(i, j) = v;
  }
  // Rows of pixels written at (x, y) of the back buffer.
  static void PutRows(int x, int y, std::initializer_list<std::initializer_list<uint16_t>> rows) {
    int j = y;
    for (const auto& row : rows) {
      int i = x;
      for (uint16_t v : row) BB(i++, j) = v;
      ++j;
    }
  }
  static std::vector<uint16_t> Grab(int x, int y, int w, int h) {
    std::vector<uint16_t> v;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) v.push_back(BB(i, j));
    return v;
  }
  static std::vector<uint16_t> Whole() { return Grab(0, 0, BackBuffer()->width, BackBuffer()->height); }

  // A new object of w x h pixels, given row by row.
  static int MakeObject(int w, int h, const std::vector<uint16_t>& pixels) {
    const int n = zaRizi::CreateObject(w, h, 1);
    EXPECT_NE(n, 0);
    plat::Surface* s = ObjectSurface(n);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Px(s, x, y) = pixels[static_cast<size_t>(y * w + x)];
    return n;
  }
  static uint16_t Obj(int n, int x, int y) { return Px(ObjectSurface(n), x, y); }
};

}  // namespace fxtest
