// The screen's start-up: pixel format, lookup tables, internal objects,
// refused modes, release, and the restore after a surface loss.
#include "engine/draw/draw_fixture.h"
#include "engine/system/random.h"

namespace {

class ScreenStartTest : public ScreenTest {};

// The expected values follow from the masks alone: halfMask is each channel's mask with its top
// bit cleared (565: 0x7800 | 0x03E0 | 0x000F = 0x7BEF), halfMask2 repeats it in both 16-bit
// halves, and shift5 puts a 5-bit value at the top of its channel, so 565's six-bit green gets 6
// where its shift is 5.
TEST_F(ScreenStartTest, PixelFormatOfBothLayouts) {
  struct Expect {
    uint32_t masks[3], max[3];
    uint16_t shift[3], shift5[3];
    uint32_t half, white;
  };
  const Expect e565{{0xF800, 0x07E0, 0x001F}, {31, 63, 31}, {11, 5, 0}, {11, 6, 0}, 0x7BEF, 0xFFFF};
  const Expect e555{{0x7C00, 0x03E0, 0x001F}, {31, 31, 31}, {10, 5, 0}, {10, 5, 0}, 0x3DEF, 0x7FFF};
  for (bool layout555 : {false, true}) {
    // The first pass checks the fixture's 565 screen and the second checks it after Restart555, so
    // the 565 pass has to come first.
    if (layout555) Restart555();
    const Expect& e = layout555 ? e555 : e565;
    const PixelFormatInfoRecord& f = PixelFormatInfo;
    EXPECT_EQ(f.redMask, e.masks[0]);
    EXPECT_EQ(f.greenMask, e.masks[1]);
    EXPECT_EQ(f.blueMask, e.masks[2]);
    EXPECT_EQ(f.redMax, e.max[0]);
    EXPECT_EQ(f.greenMax, e.max[1]);
    EXPECT_EQ(f.blueMax, e.max[2]);
    EXPECT_EQ(f.redShift, e.shift[0]);
    EXPECT_EQ(f.greenShift, e.shift[1]);
    EXPECT_EQ(f.blueShift, e.shift[2]);
    EXPECT_EQ(f.redShift5, e.shift5[0]);
    EXPECT_EQ(f.greenShift5, e.shift5[1]);
    EXPECT_EQ(f.blueShift5, e.shift5[2]);
    EXPECT_EQ(f.halfMask, e.half);
    EXPECT_EQ(f.halfMask2, (e.half << 16) | e.half);
    EXPECT_EQ(f.whitePixel, e.white);
  }
}

// Each channel keeps only its top bits: (8, 4, 8) becomes 1, 1, 1 in 565 (0x0800 | 0x0020 | 0x0001
// = 0x0821), but in 555 the green 4 shifts down to 0, giving 0x0401; (7, 3, 7) drops to black in
// both.
TEST_F(ScreenStartTest, RgbToPixelTruncates) {
  struct Case {
    int32_t rgb;
    uint16_t p565, p555;
  } cases[] = {
      {MakeRgb(255, 255, 255), 0xFFFF, 0x7FFF}, {MakeRgb(0, 0, 0), 0x0000, 0x0000},
      {MakeRgb(7, 3, 7), 0x0000, 0x0000},       {MakeRgb(8, 4, 8), 0x0821, 0x0401},
      {MakeRgb(255, 0, 0), 0xF800, 0x7C00},     {MakeRgb(0, 255, 0), 0x07E0, 0x03E0},
      {MakeRgb(0, 0, 255), 0x001F, 0x001F},     {MakeRgb(128, 128, 128), 0x8410, 0x4210},
  };
  const PixelFormatInfoRecord f565 = MakePixelFormatInfo(0xF800, 0x07E0, 0x001F);
  const PixelFormatInfoRecord f555 = MakePixelFormatInfo(0x7C00, 0x03E0, 0x001F);
  for (const Case& c : cases) {
    EXPECT_EQ(RgbToPixel(f565, RgbRed(c.rgb), RgbGreen(c.rgb), RgbBlue(c.rgb)), c.p565);
    EXPECT_EQ(RgbToPixel(f555, RgbRed(c.rgb), RgbGreen(c.rgb), RgbBlue(c.rgb)), c.p555);
  }
}

TEST_F(ScreenStartTest, LookupTables) {
  struct Sine {
    int i, v;
  } sines[] = {{0, 0},    {1, 6},   {30, 179}, {45, 254},   {89, 359},
               {90, 360}, {180, 0}, {181, -6}, {270, -360}, {449, 359}};
  // The sine table holds 360 times the sine of each whole degree, truncated toward zero (45 gives
  // 254, 181 gives -6), and runs past a full turn, so index 449 repeats 89.
  for (const Sine& s : sines) EXPECT_EQ(SineTable[s.i], s.v) << s.i;
  EXPECT_EQ(AddBlendTable[0][0][20][20], 31 << 11);
  EXPECT_EQ(CrossfadeTable[1][0][7][31], 7 << 6);
  EXPECT_EQ(SubBlendTable[2][3][5], 0);
  EXPECT_EQ(SubBlendTable[1][9][5], 4 << 6);
  EXPECT_EQ(GreyTable[93], 31);
  EXPECT_EQ(GreyTable[5], 1);
  // The pixel-to-channel table reduces green to five bits as well: white's green of 63 reads as
  // 31, and green's lowest bit 0x0020 on its own reads as 0.
  const PixelRgb w = PixelRgbTable[0xFFFF];
  EXPECT_EQ(w.red, 31);
  EXPECT_EQ(w.green, 31);
  EXPECT_EQ(w.blue, 31);
  EXPECT_EQ(PixelRgbTable[0x07E0].green, 31);
  EXPECT_EQ(PixelRgbTable[0x0020].green, 0);

  // RandomTable draws the shared generator 10,000 times in index order.
  varnosk::RandomSeed(1);
  // Rebuilding right after a fixed seed makes the table the exact sequence that the loop below
  // replays.
  BuildPixelTables(PixelFormatInfo);
  varnosk::RandomSeed(1);
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(RandomTable[i], varnosk::RandomNext() % 3) << i;
  // With seed 1 the first draw is 41, so entry 0 is 41 % 3 = 2.
  EXPECT_EQ(RandomTable[0], 41 % 3);
}

// The first four entries are the screen's own 640 by 480 objects with colour key 0, so any object
// made later starts at entry 4.
TEST_F(ScreenStartTest, InternalObjectsAndEmptyTable) {
  const char* names[4] = {"内部用１", "内部用２", "内部用３", "内部用４"};
  for (int i = 0; i < 4; ++i) {
    const DrawObject& o = ObjectTable[i];
    ASSERT_NE(o.surface, nullptr);
    EXPECT_STREQ(o.name, names[i]);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.colourKey, 0);
    EXPECT_EQ(o.memoryType, 2);
    EXPECT_TRUE(o.surface->hasColourKey);
    EXPECT_EQ(o.surface->colourKey, 0u);
  }
  for (int n = 4; n < kObjectCount; ++n) ASSERT_EQ(ObjectTable[n].name[0], '\0');
  EXPECT_EQ(ClipRect.left, 0);
  EXPECT_EQ(ClipRect.right, 640);
  EXPECT_EQ(ClipRect.bottom, 480);
  EXPECT_EQ(ScreenState.waitVBlank, 1);
  EXPECT_EQ(ScreenState.presentSource.right, 640);
}

// With depth 16 refused, Screen returns 0, shows one message box and leaves no back buffer, and
// the calls after it must still run without one.
TEST_F(ScreenStartTest, RefusedModeAndFallbacks) {
  ReleaseScreen();
  ScreenState = ScreenStateRecord{};
  headless::RefuseDisplayDepth(16);
  EXPECT_EQ(zaRizi::Screen(640, 480, 2), 0);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "zaRizi::Screen : 解像度が変更できません");
  EXPECT_EQ(ScreenState.backBuffer, nullptr);
  // Everything after the failure stays harmless.
  BltObject(0, 0, 0, 0, 0, 10, 10);
  ClearScreen();
  PresentFrame();
  ReleaseScreen();

  // A fallback depth is kept in bitsPerPixel whether or not it was accepted.
  plat::headless::ClearBoxes();
  SetDisplayDepths(16, 24, 0);
  EXPECT_EQ(zaRizi::Screen(640, 480, 2), 0);
  EXPECT_EQ(ScreenState.bitsPerPixel, 24);
  headless::RefuseDisplayDepth(0);
  ReleaseScreen();
}

// An object made after start-up takes entry 4, the first after the internal ones; release must
// empty it along with those four, and a fresh Screen afterwards returns 1.
TEST_F(ScreenStartTest, ReleaseClearsEveryEntry) {
  const int n = zaRizi::CreateObject(8, 8, 1);
  ASSERT_EQ(n, 4);
  ReleaseScreen();
  for (const DrawObject& o : ObjectTable) {
    ASSERT_EQ(o.surface, nullptr);
    ASSERT_EQ(o.name[0], '\0');
  }
  EXPECT_EQ(ScreenState.backBuffer, nullptr);
  EXPECT_EQ(plat::PrimarySurface(), nullptr);
  ReleaseScreen();  // twice is harmless
  ASSERT_EQ(zaRizi::Screen(640, 480, 2), 1);
}

// The 4 by 2 picture is red with a white top-left pixel and is loaded in corner-key mode, so its
// key comes from that pixel (0xFFFF) and its entry records -1; SetColourKey then moves the default
// to blue before the loss, so the checks below show that the reload brings back the corner key.
TEST_F(ScreenStartTest, RestoreAfterForcedLossReloadsPictures) {
  std::vector<uint32_t> rgb(4 * 2, 0xFF0000);
  rgb[0] = 0xFFFFFF;
  WriteBmp("pic.bmp", bmptest::Rgb24(4, 2, rgb));
  SetObjectColourKey(0, 0);
  UseCornerColourKey();
  const int pic = zaRizi::LoadObject("PIC.BMP", 1);
  ASSERT_EQ(pic, 4);
  EXPECT_EQ(ObjectTable[pic].colourKey, -1);
  SetColourKey(MakeRgb(0, 0, 255));
  const int made = zaRizi::CreateObject(4, 4, 1);
  ObjectSurface(made)->pixels[0] = 0x1234;
  FillBack(0x5555);

  headless::ForceSurfaceLoss();
  BltObject(0, 0, pic, 0, 0, 4, 2);  // meets the loss: restores, draws nothing

  EXPECT_FALSE(ScreenState.backBuffer->lost);
  const plat::Surface* s = ObjectSurface(pic);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->lost);
  EXPECT_EQ(Pixel(s, 0, 0), 0xFFFF);
  EXPECT_EQ(Pixel(s, 1, 0), 0xF800);
  EXPECT_EQ(s->colourKey, 0xFFFFu);  // its own corner key again
  EXPECT_EQ(ObjectTable[pic].colourKey, -1);
  EXPECT_EQ(ScreenState.defaultColourKey, -1);  // the last reloaded object's key
  EXPECT_EQ(ScreenState.cornerKeyMode, 0);
  // A made object comes back blank; the back buffer is not redrawn.
  EXPECT_EQ(Pixel(ObjectSurface(made), 0, 0), 0);
  EXPECT_EQ(Back(0, 0), 0);
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
