// The effects at the ends of their arguments' ranges (positions and sizes
// at INT_MIN and INT_MAX, huge and negative zooms, NaN and infinite
// floats): each returns, draws alike at every tier and keeps its
// allocations bounded (tests/engine/draw/every_tier.h). Run under the
// sanitizers' build, a row is also free of undefined behaviour.
#include <climits>
#include <cmath>
#include <limits>

#include "engine/draw/every_tier.h"
#include "engine/effects/alpha_blend.h"
#include "engine/effects/distort_glow.h"
#include "engine/effects/effects_screen.h"
#include "engine/effects/recolour.h"
#include "engine/effects/rotate_zoom.h"
#include "engine/effects/row_effects.h"
#include "engine/effects/tunnel.h"

namespace {

// Infinite and NaN floats are fed to the float arguments of the effects below.
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

// Every row of these tests is run through ExpectAlikeAtEveryTier, which checks that all tiers draw
// alike.
class ExtremeEffectsTest : public fxtest::EveryTierFixture {
 protected:
  void SetUp() override {
    EveryTierFixture::SetUp();
    // MakePictures fills pictures. The rows use the first as a 50x40 source and the second as a
    // 13x9 one, going by the rectangles they pass.
    MakePictures();
  }
};

TEST_P(ExtremeEffectsTest, RotatedAndZoomedDraws) {
  // The tiled rows use the small picture, so the tiles repeat many times even inside a small
  // destination.
  const int big = pictures[0], small = pictures[1];
  // Each lambda returns the draw's own result, which is compared across tiers along with the
  // drawing. With coordinates at INT_MIN or INT_MAX, sums such as x plus width do not fit in an
  // int, and the code must still cut the rectangle to the screen.
  ExpectAlikeAtEveryTier({
      {"a 50x40 picture into (INT_MIN, INT_MIN)-(639, 640)",
       [&] { return BltObjectRotate(INT_MIN, INT_MIN, 639, 640, 0, big, 0, 0, 50, 40); }},
      {"the same turned", [&] { return BltObjectRotate(INT_MIN, INT_MIN, 639, 640, 33, big, 0, 0, 50, 40); }},
      {"the same steep", [&] { return BltObjectRotate(INT_MIN, INT_MIN, 639, 640, 100, big, 0, 0, 50, 40); }},
      {"(-100000000, 10)-(639, 30) at angle 0",
       [&] { return BltObjectRotate(-100000000, 10, 639, 30, 0, big, 0, 0, 50, 40); }},
      {"the whole int plane at angle INT_MIN",
       [&] { return BltObjectRotate(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, big, 0, 0, 50, 40); }},
      {"an inverted destination",
       [&] { return BltObjectRotate(INT_MAX, INT_MAX, INT_MIN, INT_MIN, 45, big, 0, 0, 50, 40); }},
      {"a source over every int",
       [&] { return BltObjectRotate(0, 0, 64, 48, 10, big, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
      {"tiles of a source over every int",
       [&] { return BltObjectRotateTile(-5, -5, 70, 50, 200, small, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
      {"tiles into the whole int plane",
       [&] { return BltObjectRotateTile(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 271, small, 0, 0, 13, 9); }},
      {"zoom -1 into a far destination",
       [&] { return BltObjectRotateZoom(INT_MIN, 0, 639, 48, 0, -1.0f, big, 0, 0, 50, 40); }},
      {"zoom -1e30", [&] { return BltObjectRotateZoom(0, 0, 64, 48, 30, -1e30f, big, 0, 0, 50, 40); }},
      {"zoom of the least subnormal", [&] { return BltObjectRotateZoom(0, 0, 64, 48, 30, 1e-45f, big, 0, 0, 50, 40); }},
      {"zoom of the greatest float",
       [&] { return BltObjectRotateZoom(0, 0, 64, 48, 120, std::numeric_limits<float>::max(), big, 0, 0, 50, 40); }},
      {"zoom -inf", [&] { return BltObjectRotateZoom(0, 0, 64, 48, 300, -kInf, big, 0, 0, 50, 40); }},
      {"zoom NaN", [&] { return BltObjectRotateZoom(0, 0, 64, 48, 300, kNaN, big, 0, 0, 50, 40); }},
      {"zoom -0.5 steep", [&] { return BltObjectRotateZoom(-10, -10, 80, 60, 95, -0.5f, big, 0, 0, 50, 40); }},
      {"tiled zoom -3 over the whole int plane",
       [&] { return BltObjectRotateZoomTile(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 7, -3.0f, small, 0, 0, 13, 9); }},
      {"tiled zoom 1e-30", [&] { return BltObjectRotateZoomTile(0, 0, 64, 48, 7, 1e-30f, small, 0, 0, 13, 9); }},
      {"row zoom from far above the clip, stepping through 0",
       [&] {
         // A start of -100 with a step of 1e-7, next to a start of 1.0, makes the row zoom step
         // through 0. The whole call is made from INT_MIN, far above the clip.
         return BltObjectRowZoom(0, INT_MIN, 64, 48, 20, 1.0f, 1e-7f, -100.0f, 1e-7f, 1, 1, 1, big, 0, 0, 50, 40);
       }},
      {"row zoom stepping by -inf and NaN tints",
       [&] {
         // Steps of -inf and tints of NaN, inf and -inf must still give the same picture at every
         // tier.
         return BltObjectRowZoom(0, -5, 64, 48, 20, 2.0f, -kInf, 1.0f, 0.5f, kNaN, kInf, -kInf, big, 0, 0, 50, 40);
       }},
      {"row zoom whose zooms start NaN",
       [&] { return BltObjectRowZoom(0, 0, 64, 48, 0, kNaN, 1.0f, kNaN, 1.0f, 1, 1, 1, big, 0, 0, 50, 40); }},
      {"row zoom over the whole int plane",
       [&] {
         // The whole int plane is drawn with an angle of INT_MAX and tiny opposite steps, using
         // the 13x9 source.
         return BltObjectRowZoom(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, -1e-3f, 3e-9f, 1e-3f, -3e-9f, 1, 1, 1,
                                 small, 0, 0, 13, 9);
       }},
  });
}

TEST_P(ExtremeEffectsTest, BlendsAndRecolours) {
  const int big = pictures[0];
  // The blends and recolours take alphas and levels far outside their usual range, including NaN,
  // ±inf and both int ends. The sources cover every int.
  ExpectAlikeAtEveryTier({
      {"alpha NaN over every int",
       [&] { return BltObjectAlpha(INT_MIN, INT_MIN, kNaN, big, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
      {"alpha inf", [&] { return BltObjectAlpha(-3, -3, kInf, big, 0, 0, 50, 40); }},
      {"alpha per channel past 0..1",
       [&] { return BltObjectAlphaRgb(INT_MAX, INT_MIN, -kInf, 1e30f, kNaN, big, INT_MIN, 0, INT_MAX, 40); }},
      {"fade at the int ends", [&] { return BltObjectFade(0, 0, INT_MIN, big, 0, 0, 50, 40); }},
      {"fade per channel at the int ends",
       [&] { return BltObjectFadeRgb(0, 0, INT_MAX, INT_MIN, 99, big, 0, 0, 50, 40); }},
      {"alpha ramp from INT_MIN by INT_MIN",
       [&] { return BltObjectAlphaRamp(-7, 0, 0.5f, kNaN, kInf, 0, INT_MIN, INT_MIN, big, 0, 0, 50, 40); }},
      {"vertical alpha ramp by INT_MAX",
       [&] { return BltObjectAlphaRamp(0, -7, 0.5f, 0.2f, 1.0f, INT_MAX, INT_MAX, INT_MAX, big, 0, 0, 50, 40); }},
      {"fade ramp at the int ends",
       [&] { return BltObjectFadeRamp(0, 0, INT_MIN, INT_MAX, 5, 1, INT_MIN, 0, big, 0, 0, 50, 40); }},
      {"add level NaN", [&] { return BltObjectAddLevel(0, 0, kNaN, big, 0, 0, 50, 40); }},
      {"add level -inf", [&] { return BltObjectAddLevel(0, 0, -kInf, big, 0, 0, 50, 40); }},
      {"shadow over every int",
       [&] { return BltObjectShadow(INT_MIN, INT_MAX, big, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
      {"half fill over every int", [&] { return FillRectHalf(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN); }},
      {"mirror mode INT_MIN", [&] { return BltObjectMirror(-20, -20, INT_MIN, big, 0, 0, 50, 40); }},
      {"channels of INT_MIN", [&] { return BltObjectChannels(0, 0, INT_MIN, INT_MAX, -1, big, 0, 0, 50, 40); }},
      {"bright NaN", [&] { return BltObjectBright(0, 0, kNaN, big, 0, 0, 50, 40); }},
      {"bright per channel inf", [&] { return BltObjectBrightRgb(0, 0, kInf, -kInf, 1e30f, big, 0, 0, 50, 40); }},
      {"darken INT_MIN", [&] { return BltObjectDarken(0, 0, INT_MIN, big, 0, 0, 50, 40); }},
      {"darken per channel INT_MAX", [&] { return BltObjectDarkenRgb(0, 0, INT_MAX, INT_MIN, 40, big, 0, 0, 50, 40); }},
      {"grey over every int", [&] { return BltObjectGrey(INT_MIN, INT_MIN, big, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
      {"smooth at INT_MAX", [&] { return BltObjectSmooth(INT_MAX, INT_MAX, big, 0, 0, 50, 40); }},
      {"blur INT_MAX", [&] { return BltObjectBlur(0, 0, INT_MAX, big, 0, 0, 50, 40); }},
      {"blur INT_MIN", [&] { return BltObjectBlur(-1, -1, INT_MIN, big, 0, 0, 50, 40); }},
  });
}

TEST_P(ExtremeEffectsTest, DistortionsScreenEffectsRowsAndTunnel) {
  const int big = pictures[0], small = pictures[1];
  // Clears the cursors that the row effects, screen effects and glow noise advance as they draw.
  // It is passed to ExpectAlikeAtEveryTier, so the tiers can be started from the same state rather
  // than from whatever an earlier draw left behind.
  const auto reset = [] {
    RowEffects = {};
    ScreenEffects16 = {};
    GlowNoiseCursor = 0;
  };
  // These rows mix object draws, the screen effects of effects_screen.h and row effects. The
  // screen-effect lambdas capture nothing, since they use no picture.
  ExpectAlikeAtEveryTier(
      {
          {"ripple at the int ends",
           [&] { return BltObjectRipple(0, 0, INT_MAX, INT_MIN, INT_MAX, kNaN, kInf, big, 0, 0, 50, 40); }},
          {"ripple over every int",
           [&] {
             // A ripple whose source covers every int, with float amounts of ±1e30.
             return BltObjectRipple(INT_MIN, INT_MIN, 3, 2, 1, 1e30f, -1e30f, big, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
           }},
          {"extend at the int ends", [&] { return BltObjectExtend(0, 0, INT_MIN, INT_MAX, big, 0, 0, 50, 40); }},
          {"extend mode INT_MAX", [&] { return BltObjectExtend(10, 10, INT_MAX, INT_MIN, big, 0, 0, 50, 40); }},
          {"displace by inf", [&] { return DisplaceByObject(0, 0, kInf, big, 0, 0, 50, 40); }},
          {"displace by NaN over every int",
           [&] { return DisplaceByObject(INT_MIN, INT_MIN, kNaN, big, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
          {"glow at the int ends",
           [&] { return BltObjectGlow(0, 0, INT_MIN, INT_MAX, 31, INT_MAX, INT_MIN, big, 0, 0, 50, 40); }},
          {"glow of every beam far off",
           [&] { return BltObjectGlow(INT_MAX, INT_MIN, 1, 1, 1, -1, 1, big, 0, 0, 50, 40); }},
          {"rising blur over every int", [] { return RisingBlur(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
          {"rising blur fade at the int ends",
           [] { return RisingBlurFade(INT_MIN, INT_MAX, 0, 0, 0, INT_MAX, INT_MAX); }},
          {"blur4 over every int", [] { return Blur4(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
          {"blur4 fade at the int ends",
           [] { return Blur4Fade(INT_MAX, INT_MIN, 1, INT_MAX, INT_MAX, INT_MAX, INT_MAX); }},
          {"zoom 2x over every int", [] { return Zoom2x(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN); }},
          {"zoom 4x sparse", [] { return Zoom4x(-100, -100, INT_MAX, INT_MAX, 1); }},
          {"circle mosaic of INT_MAX", [] { return CircleMosaic(INT_MIN, INT_MAX, INT_MAX, 1); }},
          {"circle mosaic of cells INT_MIN", [] { return CircleMosaic(30, 20, 25, INT_MIN); }},
          {"noise shift INT_MIN", [] { return Noise(INT_MIN, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
          {"channel noise at the int ends", [] { return ChannelNoise(INT_MAX, INT_MIN, 0, INT_MAX, 0, 0, 64, 48); }},
          {"wave rows of INT_MIN amplitude", fxtest::NoResult([&] {
             // fxtest::NoResult wraps calls that return nothing, so they fit the same rows as the
             // calls that return a result.
             WaveRows(INT_MAX, INT_MIN, INT_MIN, INT_MIN, kNaN, big, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1);
           })},
          {"scroll tiles of one pixel at inf", fxtest::NoResult([&] {
             // The call is made twice in one row, so a second draw with the same infinite steps is
             // checked as well.
             ScrollTiles(kInf, -kInf, small, 0, 0, 1, 1);
             ScrollTiles(kInf, -kInf, small, 0, 0, 1, 1);
           })},
          {"wave scroll rows over every int", fxtest::NoResult([&] {
             // Wave scroll rows with a source over every int and float arguments of 1e30 and NaN.
             WaveScrollRows(0, INT_MIN, INT_MAX, 0, 1e30f, kNaN, big, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
           })},
          {"wave tile rows over every int", fxtest::NoResult([&] {
             // Wave tile rows with int arguments at both ends and float arguments of inf and 1e30.
             WaveTileRows(INT_MIN, INT_MAX, INT_MIN, INT_MAX, kInf, 1e30f, big, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
           })},
          {"repeat rows by INT_MAX",
           fxtest::NoResult([&] { RepeatRows(0, INT_MIN, INT_MAX, big, 0, INT_MIN, 50, INT_MAX); })},
          {"skip rows by 1 over every int",
           fxtest::NoResult([&] { SkipRows(0, INT_MIN, 1, big, 0, INT_MIN, 50, INT_MAX); })},
          {"skip rows by random steps of 1 over 2^31 rows",
           fxtest::NoResult([&] { SkipRows(-65536, 20, -1, big, 0, 0, 64, 2147483646); })},
          {"jitter rows over every int",
           fxtest::NoResult([&] { JitterRows(0, INT_MIN, INT_MAX, big, 0, INT_MIN, 50, INT_MAX); })},
          {"roll rows over every int",
           fxtest::NoResult([&] { RollRows(INT_MIN, INT_MAX, 1, kInf, big, 0, INT_MIN, 50, INT_MAX); })},
          {"tunnel drawn far off",
           [&] {
             // Each tunnel row builds its own map before drawing. The draw therefore does not
             // depend on a map left by the row before.
             BuildTunnelMap(50, 40, 64, 48, -1, -1, INT_MAX, 0, 0, 0);
             return DrawTunnel(INT_MIN, INT_MAX, INT_MIN, INT_MAX, big);
           }},
          {"tunnel of the greatest map",
           [&] {
             // A 32768x32768 map, drawn at destination sizes of INT_MAX and INT_MIN.
             BuildTunnelMap(32768, 32768, 640, 480, 320, 240, -1, 2, 6, 5);
             return DrawTunnel(-300, -200, INT_MAX, INT_MIN, big);
           }},
      },
      reset);
}

// As in the other suites, each test runs once per layout.
INSTANTIATE_TEST_SUITE_P(Layouts, ExtremeEffectsTest, ::testing::Bool(), fxtest::LayoutName);

}  // namespace
