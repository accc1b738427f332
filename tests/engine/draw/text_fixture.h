// A started screen with the fixed-metrics test font: single-byte characters
// 6 pixels wide and double-byte ones 12 at height 12, each glyph a solid
// block one pixel short of its cell on the right and at the bottom.
#pragma once
#include <string>

#include "engine/draw/draw_fixture.h"
#include "engine/draw/gdi_draw.h"
#include "engine/draw/pixel_format.h"
#include "engine/draw/text.h"
#include "platform/font_raster.h"
#include "platform/sjis.h"

class TextTest : public ScreenTest {
 protected:
  void SetUp() override {
    plat::UseFixedTestFont(true);
    ScreenTest::SetUp();
    TextColour = 0;
    TextBackColour = 0;
    TextDrawNow = 1;
  }
  void TearDown() override {
    EndText();
    ScreenTest::TearDown();
    plat::UseFixedTestFont(false);
  }

  static std::string Sjis(const std::string& utf8) { return plat::Utf8ToSjis(utf8); }
  static uint16_t White() { return ColourToPixel(MakeRgb(255, 255, 255)); }
  static uint16_t Navy() { return ColourToPixel(MakeRgb(0, 0, 128)); }
  static uint16_t TextPixel(int x, int y) { return Pixel(ObjectSurface(kTextObject), x, y); }
  // Pixels of the back buffer that are not 0 within [x0, x1) x [y0, y1).
  static int LitIn(int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Back(x, y) != 0;
    return n;
  }
};
