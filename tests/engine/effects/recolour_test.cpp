// Recoloured and filtered object draws, pixel by pixel in both layouts.
#include <functional>

#include "engine/effects/recolour.h"
#include "engine/draw/layout_fixture.h"

namespace {

using fxtest::ScreenFixture;

// No state of its own; each test uses ScreenFixture's helpers and the layout parameter.
class RecolourTest : public ScreenFixture {};

// A named step; its name is put in a SCOPED_TRACE in the loop below.
struct Case {
  const char* name;
  std::function<void()> run;
};

TEST_P(RecolourTest, Members) {
  // Full white in either layout: green is 31 in the 555 layout and 63 in the 565 one.
  const uint16_t white = N(31, Is555() ? 31 : 63, 31);
  const uint16_t red = N(31, 0, 0);
  const uint16_t magenta = N(31, 0, 31);
  const uint16_t bg = P(1, 2, 3);
  const std::vector<Case> cases = {
      {"Grey writes the channel mean into all three",
       [&] {
         // The source pixel 0 is left out of the draw, so bg at (2,0) must survive.
         const int n = MakeObject(3, 1, {red, white, 0});
         BB(2, 0) = bg;
         EXPECT_EQ(BltObjectGrey(0, 0, n, 0, 0, 3, 1), 1);
         // Red alone averages to 31/3 = 10 in each channel, and white stays 31.
         EXPECT_EQ(BB(0, 0), P(10, 10, 10));
         EXPECT_EQ(BB(1, 0), P(31, 31, 31));
         EXPECT_EQ(BB(2, 0), bg);  // 0 is transparent
         if (!Is555()) {
           EXPECT_EQ(BB(0, 0), 0x528A);
           EXPECT_EQ(BB(1, 0), 0xFFDF);
         }
       }},
      {"Channels masks the pixel and writes black too",
       [&] {
         const int n = MakeObject(3, 1, {magenta, white, 0});
         FillRect(0, 0, 3, 1, bg);
         // The three flags keep green only. Magenta has no green, so it is written as black rather
         // than skipped. White keeps only its full green.
         EXPECT_EQ(BltObjectChannels(0, 0, 0, 1, 0, n, 0, 0, 3, 1), 1);
         EXPECT_EQ(BB(0, 0), 0);
         EXPECT_EQ(BB(1, 0), N(0, Is555() ? 31 : 63, 0));
         EXPECT_EQ(BB(2, 0), bg);
       }},
      {"Darken: level 31 keeps the 5-bit channels, 0 is black, outside levels clamp",
       [&] {
         // In 565, green 21 is 10 as a 5-bit channel. The expectations below work with (20,10,5).
         const int n = MakeObject(1, 1, {N(20, Is555() ? 10 : 21, 5)});
         EXPECT_EQ(BltObjectDarken(0, 0, 31, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(0, 0), P(20, 10, 5));
         EXPECT_EQ(BltObjectDarken(1, 0, 0, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(1, 0), 0);
         // Level 25 takes 31 - 25 = 6 from each 5-bit channel: 20 becomes 14, 10 becomes 4, and 5
         // stops at 0.
         EXPECT_EQ(BltObjectDarken(2, 0, 25, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(2, 0), P(14, 4, 0));
         // Level 99 is held to 31 and leaves the colour unchanged. Level -7 is held to 0, giving
         // black written over bg.
         EXPECT_EQ(BltObjectDarken(3, 0, 99, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(3, 0), P(20, 10, 5));
         BB(4, 0) = bg;
         EXPECT_EQ(BltObjectDarken(4, 0, -7, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(4, 0), 0);
         // Per channel, green level 21 takes 10 and leaves 0, and blue level 0 takes 31 and leaves
         // 0.
         EXPECT_EQ(BltObjectDarkenRgb(5, 0, 31, 21, 0, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(5, 0), P(20, 0, 0));
       }},
      {"Bright scales native channels; factors beyond 0..1 clamp",
       [&] {
         const int n = MakeObject(1, 1, {white});
         // 31 x 0.5 truncates to 15, and 63 x 0.5 to 31. A factor of 3 is held to 1, and -2 to 0.
         EXPECT_EQ(BltObjectBright(0, 0, 0.5f, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(0, 0), N(15, Is555() ? 15 : 31, 15));
         EXPECT_EQ(BltObjectBright(1, 0, 3.0f, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(1, 0), white);
         EXPECT_EQ(BltObjectBrightRgb(2, 0, 1.0f, 0.5f, -2.0f, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(2, 0), N(31, Is555() ? 15 : 31, 0));
       }},
      {"Mirror modes read the source reversed; clipping keeps the mapping",
       [&] {
         const int n = MakeObject(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
         // Modes 1, 2 and 3 reverse the columns, the rows, and both.
         EXPECT_EQ(BltObjectMirror(0, 0, 1, n, 0, 0, 4, 2), 1);
         EXPECT_EQ(Grab(0, 0, 4, 2), (std::vector<uint16_t>{4, 3, 2, 1, 8, 7, 6, 5}));
         EXPECT_EQ(BltObjectMirror(0, 2, 2, n, 0, 0, 4, 2), 1);
         EXPECT_EQ(Grab(0, 2, 4, 2), (std::vector<uint16_t>{5, 6, 7, 8, 1, 2, 3, 4}));
         EXPECT_EQ(BltObjectMirror(0, 4, 3, n, 0, 0, 4, 2), 1);
         EXPECT_EQ(Grab(0, 4, 4, 2), (std::vector<uint16_t>{8, 7, 6, 5, 4, 3, 2, 1}));
         // With the left clip at 11, column 10 stays 0. The other columns keep their reversed
         // source pixels (3,2,1) instead of shifting left.
         SetClipRect(11, 0, kW, kH);
         EXPECT_EQ(BltObjectMirror(10, 6, 1, n, 0, 0, 4, 1), 1);
         EXPECT_EQ(Grab(10, 6, 4, 1), (std::vector<uint16_t>{0, 3, 2, 1}));
         // With the right clip at 12, only columns 10 and 11 are drawn, with 4 and 3.
         SetClipRect(0, 0, 12, kH);
         EXPECT_EQ(BltObjectMirror(10, 7, 1, n, 0, 0, 4, 1), 1);
         EXPECT_EQ(Grab(10, 7, 4, 1), (std::vector<uint16_t>{4, 3, 0, 0}));
         SetClipRect(0, 0, kW, kH);
         // Mode 7 is expected to leave the area black while still returning 1.
         EXPECT_EQ(BltObjectMirror(0, 8, 7, n, 0, 0, 4, 2), 1);
         EXPECT_EQ(Grab(0, 8, 4, 2), std::vector<uint16_t>(8, 0));
       }},
      {"Smooth mixes the outline with the background beside it",
       [&] {
         const int n = MakeObject(3, 3, {0, white, 0, 0, white, 0, 0, white, 0});
         // The middle of the white column averages itself with black on both sides: 31/3 = 10.
         EXPECT_EQ(BltObjectSmooth(0, 0, n, 0, 0, 3, 3), 1);
         // Middle pixel: itself plus black left and right.
         EXPECT_EQ(BB(1, 1), P(10, 10, 10));
         if (!Is555()) {
           EXPECT_EQ(BB(1, 1), 0x528A);
         }
         const int m = MakeObject(3, 3, std::vector<uint16_t>(9, white));
         FillRect(10, 10, 3, 3, bg);
         // In an all-white area, even the corner pixels stay white, because neighbours outside the
         // area are not counted.
         EXPECT_EQ(BltObjectSmooth(10, 10, m, 0, 0, 3, 3), 1);
         EXPECT_EQ(BB(11, 11), white);  // inside: copied unchanged
         EXPECT_EQ(BB(10, 10), white);  // neighbours outside the area never count
       }},
      {"Blur k=1 copies through 5-bit channels; k=2 means 2x2; edges move the block",
       [&] {
         // In 565, green 15 is 7 as a 5-bit channel, so a size-1 blur gives (4,7,8). (1,1)'s
         // source is 0, and bg stays.
         const uint16_t g = N(4, Is555() ? 7 : 15, 8);
         const int n = MakeObject(2, 2, {g, P(8, 0, 0), P(0, 0, 16), 0});
         BB(1, 1) = bg;
         EXPECT_EQ(BltObjectBlur(0, 0, 1, n, 0, 0, 2, 2), 1);
         EXPECT_EQ(BB(0, 0), P(4, 7, 8));
         EXPECT_EQ(BB(1, 1), bg);
         EXPECT_EQ(BltObjectBlur(4, 0, 2, n, 0, 0, 2, 2), 1);
         // Every pixel's block is moved to the whole 2x2: the same mean.
         const uint16_t mean = P((4 + 8) / 4, 7 / 4, (8 + 16) / 4);
         EXPECT_EQ(BB(4, 0), mean);
         EXPECT_EQ(BB(5, 0), mean);
         EXPECT_EQ(BB(4, 1), mean);
         EXPECT_EQ(BB(5, 1), 0);  // its own pixel is transparent
       }},
      {"Blur of size 0 is refused; a huge size is held to 45",
       [&] {
         const int n = MakeObject(2, 1, {P(3, 3, 3), P(3, 3, 3)});
         FillRect(0, 0, 2, 1, bg);
         EXPECT_EQ(BltObjectBlur(0, 0, 0, n, 0, 0, 2, 1), 0);
         EXPECT_EQ(BltObjectBlur(0, 0, -4, n, 0, 0, 2, 1), 0);
         EXPECT_EQ(Grab(0, 0, 2, 1), std::vector<uint16_t>(2, bg));
         // The size is held to 45, so two pixels of 3 sum to 6 over 2025 and give 0.
         EXPECT_EQ(BltObjectBlur(0, 0, 100000, n, 0, 0, 2, 1), 1);
         EXPECT_EQ(BB(0, 0), P(0, 0, 0));  // 2 lit pixels over 45 x 45
       }},
      {"Clipping moves the source start; rectangles past the surface are cut",
       [&] {
         const int n = MakeObject(4, 1, {1, 2, 3, 4});
         SetClipRect(10, 0, kW, kH);
         // With the clip at 10, the first two source pixels fall left of it. 3 and 4 land at
         // columns 10 and 11.
         EXPECT_EQ(BltObjectChannels(8, 0, 1, 1, 1, n, 0, 0, 4, 1), 1);
         EXPECT_EQ(Grab(8, 0, 4, 1), (std::vector<uint16_t>{0, 0, 3, 4}));
         SetClipRect(0, 0, kW, kH);
         // The source starts 2 pixels left of and 5 above the object. Those parts are cut, and the
         // draw moves by the same amounts, so the object's row lands at (2,7).
         EXPECT_EQ(BltObjectChannels(0, 2, 1, 1, 1, n, -2, -5, 400, 300), 1);
         EXPECT_EQ(Grab(0, 2, 8, 1), (std::vector<uint16_t>{0, 0, 0, 0, 0, 0, 0, 0}));
         EXPECT_EQ(Grab(2, 7, 5, 1), (std::vector<uint16_t>{1, 2, 3, 4, 0}));
         EXPECT_EQ(BltObjectGrey(kW - 1, kH - 1, n, 0, 0, 4, 1), 1);
         EXPECT_EQ(BltObjectBlur(100, 100, 3, n, 0, 0, 4, 1), 1);
       }},
  };
  // The screen is cleared before each step. The clip is not, so steps that change it restore it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillScreen(0);
    c.run();
  }
}

TEST_P(RecolourTest, FailedLockDrawsNothing) {
  const int n = MakeObject(2, 2, {P(9, 9, 9), P(9, 9, 9), P(9, 9, 9), P(9, 9, 9)});
  headless::ForceLockFailure(true);
  EXPECT_EQ(BltObjectMirror(0, 0, 1, n, 0, 0, 2, 2), 0);
  EXPECT_EQ(BltObjectChannels(0, 0, 1, 1, 1, n, 0, 0, 2, 2), 0);
  EXPECT_EQ(BltObjectBright(0, 0, 0.5f, n, 0, 0, 2, 2), 0);
  EXPECT_EQ(BltObjectDarken(0, 0, 3, n, 0, 0, 2, 2), 0);
  EXPECT_EQ(BltObjectGrey(0, 0, n, 0, 0, 2, 2), 0);
  EXPECT_EQ(BltObjectSmooth(0, 0, n, 0, 0, 2, 2), 0);
  EXPECT_EQ(BltObjectBlur(0, 0, 2, n, 0, 0, 2, 2), 0);
  // Clipped to a width below 0: no lock is needed (at kW, a width of 0
  // still locks).
  EXPECT_EQ(BltObjectGrey(kW + 1, 0, n, 0, 0, 2, 2), 1);
  headless::ForceLockFailure(false);
  EXPECT_EQ(Grab(0, 0, 2, 2), std::vector<uint16_t>(4, 0));
  // Both surfaces must end with no lock held after the failed calls.
  EXPECT_EQ(ObjectSurface(n)->lockCount, 0);
  EXPECT_EQ(BackBuffer()->lockCount, 0);
}

// channel * factor truncated as the exact product is: the floats nearest
// 0.9 and 0.7 lie just below them, so at every tenth channel the product
// falls just short of a whole number (10 * 0.9f is 8.99999976, giving 8).
TEST_P(RecolourTest, BrightTruncatesTheExactProduct) {
  const struct Case {
    float factor;
    uint32_t channel, expect;
  } cases[] = {
      {0.9f, 10, 8}, {0.9f, 20, 17}, {0.9f, 30, 26}, {0.9f, 40, 35}, {0.9f, 50, 44}, {0.9f, 60, 53},
      {0.7f, 10, 6}, {0.7f, 20, 13}, {0.7f, 30, 20}, {0.7f, 40, 27}, {0.7f, 50, 34}, {0.7f, 60, 41},
      {0.9f, 11, 9}, {0.7f, 31, 21}, {0.5f, 63, 31}, {1.0f, 63, 63},
  };
  // The shifts and maxima of the current layout place a test value in one channel.
  const PixelFormatInfoRecord& f = PixelFormatInfo;
  const uint32_t shifts[3] = {f.redShift, f.greenShift, f.blueShift};
  const uint32_t maxima[3] = {f.redMax, f.greenMax, f.blueMax};
  const int n = MakeObject(1, 1, {1});
  for (const Case& c : cases)
    for (int ch = 0; ch < 3; ++ch) {
      // Values above a channel's maximum are skipped. In 565 the values 40 to 63 run on green
      // only, and in 555 they do not run at all.
      if (c.channel > maxima[ch]) continue;
      SCOPED_TRACE(::testing::Message() << c.factor << " x " << c.channel << " in channel " << ch);
      // Only channel ch is set, so expect holds that channel alone, with the others left at 0.
      Px(ObjectSurface(n), 0, 0) = static_cast<uint16_t>(c.channel << shifts[ch]);
      const uint16_t expect = static_cast<uint16_t>(c.expect << shifts[ch]);
      EXPECT_EQ(BltObjectBright(0, 0, c.factor, n, 0, 0, 1, 1), 1);
      EXPECT_EQ(BB(0, 0), expect);
      // The other channels are 0, so their factor of 0.25 cannot change the result. The
      // per-channel form must truncate exactly as the single-factor form does, for example 10 x
      // 0.7f = 6.99999... giving 6.
      float factors[3] = {0.25f, 0.25f, 0.25f};
      factors[ch] = c.factor;
      EXPECT_EQ(BltObjectBrightRgb(1, 0, factors[0], factors[1], factors[2], n, 0, 0, 1, 1), 1);
      EXPECT_EQ(BB(1, 0), expect);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RecolourTest, ::testing::Bool(), fxtest::LayoutName);

}  // namespace
