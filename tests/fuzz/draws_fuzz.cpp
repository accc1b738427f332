// The engine's draws, effects, GDI and text draws at any arguments they take:
// an input is a few draws, each a draw's number and its arguments (ints
// from INT_MIN to INT_MAX, floats with NaN and the infinities, object
// numbers in and out of the table), run on a small screen and pictures at
// every vector tier the CPU has from the same start. Every tier must end
// with the scalar tier's pixels, return value and kept state; a draw that
// faults, runs long or allocates much is a finding of the fuzzer itself
// (its -timeout and -malloc_limit_mb).
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/draw/blend.h"
#include "engine/draw/blit.h"
#include "engine/draw/objects.h"
#include "engine/draw/screen.h"
#include "engine/draw/gdi_draw.h"
#include "engine/draw/text.h"
#include "platform/vector_tier.h"
#include "engine/effects/alpha_blend.h"
#include "engine/effects/distort_glow.h"
#include "engine/effects/effects_screen.h"
#include "engine/effects/recolour.h"
#include "engine/effects/rotate_zoom.h"
#include "engine/effects/row_effects.h"
#include "engine/effects/text_wrap.h"
#include "engine/effects/tunnel.h"
#include "engine/shell/services.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "platform/font_raster.h"
#include "platform/headless/headless_system.h"
#include "platform/headless/headless_video.h"
#include "platform/video.h"

namespace {

// A small screen keeps each draw's pixel work short; its edges 48 and 64 also sit among kInts'
// values (47, 48, 63, 64, 65), so coordinates just inside and just outside the screen come up.
constexpr int kScreenW = 64, kScreenH = 48;

// The ints and floats an argument byte names: the edges of the types and of
// the screen, and values about them.
constexpr int kInts[] = {INT_MIN, INT_MIN + 1, -(1 << 30), -100000000,  -65536, -32768, -1000, -640,  -481,
                         -100,    -64,         -2,         -1,          0,      1,      2,     3,     8,
                         31,      32,          33,         47,          48,     63,     64,    65,    100,
                         359,     360,         450,        480,         640,    1000,   32767, 32768, 65535,
                         65536,   100000000,   1 << 30,    INT_MAX - 1, INT_MAX};
// Zero of both signs, the smallest subnormal, FLT_MIN, 2^24 (where floats stop holding every
// integer), 2^31 and the first float below -2^31 (just past int32's range), the largest finite
// values, both infinities and NaN.
const float kFloats[] = {0.0f,
                         -0.0f,
                         1.0f,
                         -1.0f,
                         0.5f,
                         -0.5f,
                         2.0f,
                         1.25f,
                         0.9f,
                         0.0322580673f,
                         31.0f,
                         32.0f,
                         1e-45f,
                         FLT_MIN,
                         1e-30f,
                         1e30f,
                         -1e30f,
                         FLT_MAX,
                         -FLT_MAX,
                         16777216.0f,
                         2147483648.0f,
                         -2147483904.0f,
                         __builtin_inff(),
                         -__builtin_inff(),
                         __builtin_nanf("")};

// The pictures the draws take by number (and numbers past them).
int Pictures[4];

// Reads an input's arguments; past its end every byte is 0.
struct Input {
  const uint8_t* p;
  size_t n;
  // Past the input's end it returns 0 without moving, so a short input reads as if padded with
  // zero bytes and every draw still gets all its arguments.
  uint8_t Byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  // Four bytes, least significant first; bytes missing at the input's end count as 0.
  uint32_t Raw() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{Byte()} << (8 * i);
    return v;
  }
  // Small values about the screen, the table's, or any four bytes.
  int Int() {
    // A byte below 0x80 gives b - 32, from -32 to 95 (0x25 gives 5), covering the screen and a
    // margin round it; 0x80 to 0xBF picks from the 41 kInts (0x80 gives INT_MIN, 0xA9 wraps back
    // to it); 0xC0 and above reads four more bytes as any int.
    const uint8_t b = Byte();
    if (b < 0x80) return b - 32;
    if (b < 0xC0) return kInts[(b - 0x80) % std::size(kInts)];
    return static_cast<int>(Raw());
  }
  float Float() {
    const uint8_t b = Byte();
    // A byte below 0x80 gives -4 to 11.875 in eighths (0x30 gives 2.0); 0x80 to 0xBF picks from
    // the 25 kFloats; the rest read four bytes as raw float bits, any NaN or subnormal included.
    if (b < 0x80) return static_cast<float>(b - 32) / 8.0f;
    if (b < 0xC0) return kFloats[(b - 0x80) % std::size(kFloats)];
    const uint32_t r = Raw();
    float f;
    std::memcpy(&f, &r, sizeof f);
    return f;
  }
  int Object() {
    const uint8_t b = Byte();
    // 240 of the 256 byte values name one of the four pictures (b mod 4); the last 16 read an Int,
    // so other object numbers, negatives and numbers past the table come up too.
    return b < 0xF0 ? Pictures[b % std::size(Pictures)] : Int();
  }
};

// Four ints read in turn (a call's own arguments are read in no set order).
struct Four {
  int a, b, c, d;
};
Four FourOf(Input& in) {
  // Each declarator's initializer is sequenced before the next, so a, b, c and d take the bytes in
  // this order; the lambdas below rely on the same rule for their own multi-name declarations.
  const int a = in.Int(), b = in.Int(), c = in.Int(), d = in.Int();
  return {a, b, c, d};
}

// A name for the failure report, and a runner that reads the draw's arguments from the input,
// calls it and returns its result, or 0 for draws with none; the result is compared across tiers
// with the pixels.
struct Draw {
  const char* name;
  int (*run)(Input&);
};

// Up to 23 bytes of Shift-JIS or anything else, ended at the first 0.
std::string Text(Input& in) {
  // The length is one byte mod 24, so 0 to 23; at the input's end it is 0 and the text is empty.
  std::string t(in.Byte() % 24, '\0');
  for (char& c : t) c = static_cast<char>(in.Byte());
  return t;
}
// Up to 10 points.
std::vector<GdiPoint> Points(Input& in) {
  // The count is one byte mod 11, so 0 to 10; each point reads x then y. A count of 0 hands the
  // draw an empty vector's data().
  std::vector<GdiPoint> points(in.Byte() % 11);
  for (GdiPoint& p : points) p.x = in.Int(), p.y = in.Int();
  return points;
}
// A text bracket of the face and height from the input, then the draw.
void InText(Input& in, void (*draw)(Input&)) {
  // The six bracket values come first in the input, ahead of the draw's own arguments; EndText
  // runs after every draw, so no bracket stays open into the next draw or tier.
  const int face = in.Int(), height = in.Int(), angle = in.Int(), weight = in.Int();
  const int italic = in.Int(), underline = in.Int();
  BeginText(face, height, angle, weight, italic, underline);
  draw(in);
  EndText();
}

// A draw is picked by one input byte mod this table's size, so the order of entries decides which
// byte runs which draw: adding, removing or moving one changes what every saved input does.
const Draw kDraws[] = {
    {"BltObject",
     [](Input& in) {
       // Each runner reads its arguments in the order the call takes them, so an input's byte
       // layout follows the draw's signature.
       const int x = in.Int(), y = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       BltObject(x, y, n, r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"BltObjectOpaque",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       BltObjectOpaque(x, y, n, r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"BltObjectToObject",
     [](Input& in) {
       const int d = in.Object(), x = in.Int(), y = in.Int(), s = in.Object();
       const Four r4 = FourOf(in);
       BltObjectToObject(d, x, y, s, r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"BltObjectToObjectOpaque",
     [](Input& in) {
       const int d = in.Object(), x = in.Int(), y = in.Int(), s = in.Object();
       const Four r4 = FourOf(in);
       BltObjectToObjectOpaque(d, x, y, s, r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"StretchObject",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), n = in.Object(), l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int();
       const int w = in.Int(), h = in.Int();
       StretchObject(x, y, n, l, t, r, b, w, h);
       return 0;
     }},
    {"StretchObjectOpaque",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), n = in.Object(), l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int();
       const int w = in.Int(), h = in.Int();
       StretchObjectOpaque(x, y, n, l, t, r, b, w, h);
       return 0;
     }},
    {"ClearScreenRect",
     [](Input& in) {
       const Four r4 = FourOf(in);
       ClearScreenRect(r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"ClearRectOutline",
     [](Input& in) {
       const Four r4 = FourOf(in);
       ClearRectOutline(r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"FillRectWhite",
     [](Input& in) {
       const Four r4 = FourOf(in);
       FillRectWhite(r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"FillRectColour",
     [](Input& in) {
       const int l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int();
       FillRectColour(l, t, r, b, in.Int());
       return 0;
     }},
    {"ClearObject",
     [](Input& in) {
       ClearObject(in.Object());
       return 0;
     }},
    {"BltObjectHalf",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       // Draws with a result return it, so a tier that changes the result is caught even when the
       // pixels agree.
       return BltObjectHalf(x, y, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectAdd",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectAdd(x, y, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectAlpha",
     [](Input& in) {
       const int x = in.Int(), y = in.Int();
       const float a = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectAlpha(x, y, a, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectAlphaRgb",
     [](Input& in) {
       const int x = in.Int(), y = in.Int();
       const float r = in.Float(), g = in.Float(), b = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectAlphaRgb(x, y, r, g, b, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectFade",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), level = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectFade(x, y, level, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectFadeRgb",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), r = in.Int(), g = in.Int(), b = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectFadeRgb(x, y, r, g, b, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectAlphaRamp",
     [](Input& in) {
       const int x = in.Int(), y = in.Int();
       const float r = in.Float(), g = in.Float(), b = in.Float();
       const int vertical = in.Int(), start = in.Int(), step = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectAlphaRamp(x, y, r, g, b, vertical, start, step, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectFadeRamp",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), r = in.Int(), g = in.Int(), b = in.Int();
       const int vertical = in.Int(), start = in.Int(), step = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectFadeRamp(x, y, r, g, b, vertical, start, step, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectAddLevel",
     [](Input& in) {
       const int x = in.Int(), y = in.Int();
       const float s = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectAddLevel(x, y, s, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectShadow",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectShadow(x, y, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"FillRectHalf",
     [](Input& in) {
       const int l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int();
       return FillRectHalf(l, t, r, b, in.Int());
     }},
    {"BltObjectMirror",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), mode = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectMirror(x, y, mode, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectChannels",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), r = in.Int(), g = in.Int(), b = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectChannels(x, y, r, g, b, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectBright",
     [](Input& in) {
       const int x = in.Int(), y = in.Int();
       const float f = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectBright(x, y, f, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectBrightRgb",
     [](Input& in) {
       const int x = in.Int(), y = in.Int();
       const float r = in.Float(), g = in.Float(), b = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectBrightRgb(x, y, r, g, b, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectDarken",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), level = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectDarken(x, y, level, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectDarkenRgb",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), r = in.Int(), g = in.Int(), b = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectDarkenRgb(x, y, r, g, b, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectGrey",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectGrey(x, y, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectSmooth",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectSmooth(x, y, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectBlur",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), k = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectBlur(x, y, k, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectRotate",
     [](Input& in) {
       const int l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int(), angle = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectRotate(l, t, r, b, angle, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectRotateTile",
     [](Input& in) {
       const int l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int(), angle = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectRotateTile(l, t, r, b, angle, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectRotateZoom",
     [](Input& in) {
       const int l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int(), angle = in.Int();
       const float zoom = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectRotateZoom(l, t, r, b, angle, zoom, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectRotateZoomTile",
     [](Input& in) {
       const int l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int(), angle = in.Int();
       const float zoom = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectRotateZoomTile(l, t, r, b, angle, zoom, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectRowZoom",
     [](Input& in) {
       const int l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int(), angle = in.Int();
       const float zx = in.Float(), zxs = in.Float(), zy = in.Float(), zys = in.Float();
       const float tr = in.Float(), tg = in.Float(), tb = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectRowZoom(l, t, r, b, angle, zx, zxs, zy, zys, tr, tg, tb, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectRipple",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), amplitude = in.Int(), frequency = in.Int(), step = in.Int();
       const float scale = in.Float(), slant = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectRipple(x, y, amplitude, frequency, step, scale, slant, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectExtend",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), mode = in.Int(), k = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectExtend(x, y, mode, k, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"DisplaceByObject",
     [](Input& in) {
       const int x = in.Int(), y = in.Int();
       const float s = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       return DisplaceByObject(x, y, s, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"BltObjectGlow",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), r = in.Int(), g = in.Int(), b = in.Int(), beams = in.Int();
       const int drawSource = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       return BltObjectGlow(x, y, r, g, b, beams, drawSource, n, r4.a, r4.b, r4.c, r4.d);
     }},
    {"RisingBlur",
     [](Input& in) {
       const Four r4 = FourOf(in);
       return RisingBlur(r4.a, r4.b, r4.c, r4.d);
     }},
    {"RisingBlurFade",
     [](Input& in) {
       const int r = in.Int(), g = in.Int(), b = in.Int();
       const Four r4 = FourOf(in);
       return RisingBlurFade(r, g, b, r4.a, r4.b, r4.c, r4.d);
     }},
    {"Blur4",
     [](Input& in) {
       const Four r4 = FourOf(in);
       return Blur4(r4.a, r4.b, r4.c, r4.d);
     }},
    {"Blur4Fade",
     [](Input& in) {
       const int r = in.Int(), g = in.Int(), b = in.Int();
       const Four r4 = FourOf(in);
       return Blur4Fade(r, g, b, r4.a, r4.b, r4.c, r4.d);
     }},
    {"Zoom2x",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), w = in.Int(), h = in.Int();
       return Zoom2x(x, y, w, h, in.Int());
     }},
    {"Zoom4x",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), w = in.Int(), h = in.Int();
       return Zoom4x(x, y, w, h, in.Int());
     }},
    {"CircleMosaic",
     [](Input& in) {
       const Four r4 = FourOf(in);
       return CircleMosaic(r4.a, r4.b, r4.c, r4.d);
     }},
    {"Noise",
     [](Input& in) {
       const int shift = in.Int();
       const Four r4 = FourOf(in);
       return Noise(shift, r4.a, r4.b, r4.c, r4.d);
     }},
    {"ChannelNoise",
     [](Input& in) {
       const int r = in.Int(), g = in.Int(), b = in.Int(), shift = in.Int();
       const Four r4 = FourOf(in);
       return ChannelNoise(r, g, b, shift, r4.a, r4.b, r4.c, r4.d);
     }},
    {"WaveRows",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), amplitude = in.Int(), rows = in.Int();
       const float speed = in.Float();
       const int n = in.Object(), l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int();
       WaveRows(x, y, amplitude, rows, speed, n, l, t, r, b, in.Int());
       return 0;
     }},
    {"ScrollTiles",
     [](Input& in) {
       const float sx = in.Float(), sy = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       ScrollTiles(sx, sy, n, r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"WaveScrollRows",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), amplitude = in.Int(), rows = in.Int();
       const float wave = in.Float(), scroll = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       WaveScrollRows(x, y, amplitude, rows, wave, scroll, n, r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"WaveTileRows",
     [](Input& in) {
       const int top = in.Int(), bottom = in.Int(), amplitude = in.Int(), rows = in.Int();
       const float wave = in.Float(), scroll = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       WaveTileRows(top, bottom, amplitude, rows, wave, scroll, n, r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"RepeatRows",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), step = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       RepeatRows(x, y, step, n, r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"SkipRows",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), gap = in.Int(), n = in.Object();
       // Not const: the last value may be narrowed just below before the call.
       Four r4 = FourOf(in);
       // Random steps take one rand() each over the whole source range, off
       // the clip too (the generator's state after the draw depends on every
       // one): that walk costs the rows asked for, not the pixels drawn, so
       // its range is kept to what a timeout allows.
       if (gap < 0)
         r4.d = static_cast<int>(std::clamp<int64_t>(r4.d, int64_t{r4.b} - (1 << 24), int64_t{r4.b} + (1 << 24)));
       SkipRows(x, y, gap, n, r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"JitterRows",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), amount = in.Int(), n = in.Object();
       const Four r4 = FourOf(in);
       JitterRows(x, y, amount, n, r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"RollRows",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), direction = in.Int();
       const float speed = in.Float();
       const int n = in.Object();
       const Four r4 = FourOf(in);
       RollRows(x, y, direction, speed, n, r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"BuildTunnelMap",
     [](Input& in) {
       const int tw = in.Int(), th = in.Int(), mw = in.Int(), mh = in.Int(), cx = in.Int(), cy = in.Int();
       const int fov = in.Int(), motion = in.Int(), distance = in.Int();
       BuildTunnelMap(tw, th, mw, mh, cx, cy, fov, motion, distance, in.Int());
       return 0;
     }},
    {"DrawTunnel",
     [](Input& in) {
       const int x = in.Int(), y = in.Int(), du = in.Int(), dv = in.Int();
       return DrawTunnel(x, y, du, dv, in.Object());
     }},
    {"DrawString",
     [](Input& in) {
       InText(in, [](Input& i) {
         const int x = i.Int(), y = i.Int();
         DrawString(x, y, Text(i).c_str());
       });
       return 0;
     }},
    {"DrawTextBox",
     [](Input& in) {
       InText(in, [](Input& i) {
         const int l = i.Int(), t = i.Int(), r = i.Int(), b = i.Int(), align = i.Int();
         DrawTextBox(l, t, r, b, Text(i).c_str(), align);
       });
       return 0;
     }},
    {"MeasureTextBox",
     [](Input& in) {
       int measured = 0;
       // InText takes a plain function pointer, so its lambda can capture nothing; this static
       // pointer is how the lambda hands MeasureTextBox's result back to measured.
       static int* out;
       out = &measured;
       InText(in, [](Input& i) {
         const int l = i.Int(), t = i.Int(), r = i.Int(), b = i.Int();
         *out = MeasureTextBox(l, t, r, b, Text(i).c_str());
       });
       return measured;
     }},
    {"WrapText",
     [](Input& in) {
       InText(in, [](Input& i) {
         const int l = i.Int(), t = i.Int(), r = i.Int(), b = i.Int(), flags = i.Int();
         const std::string text = Text(i);
         // Bit 0x1000 chooses the hidden variant; all flag bits go on to the call unchanged.
         // RevealText then reads one more float.
         if (flags & 0x1000)
           WrapTextHidden(l, t, r, b, text.c_str(), flags);
         else
           WrapText(l, t, r, b, text.c_str(), flags);
         RevealText(i.Float());
       });
       return 0;
     }},
    {"SmoothWrapText",
     [](Input& in) {
       // Its own bracket, opened with the face and height read here rather than through InText;
       // the wrap, ReduceTextLine and RevealText all run inside it, and ReduceTextLine's result is
       // the one compared.
       const int face = in.Int(), height = in.Int();
       BeginSmoothText(face, height);
       const int l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int(), flags = in.Int();
       const std::string text = Text(in);
       if (flags & 0x1000)
         SmoothWrapTextHidden(l, t, r, b, text.c_str(), flags);
       else
         SmoothWrapText(l, t, r, b, text.c_str(), flags);
       const int dx = in.Int(), dy = in.Int(), sl = in.Int(), st = in.Int(), sr = in.Int();
       const int reduced = ReduceTextLine(dx, dy, sl, st, sr, in.Int());
       RevealText(in.Float());
       EndSmoothText();
       return reduced;
     }},
    {"DrawLine",
     [](Input& in) {
       const int x1 = in.Int(), y1 = in.Int(), x2 = in.Int(), y2 = in.Int(), colour = in.Int();
       DrawLine(x1, y1, x2, y2, colour, in.Int());
       return 0;
     }},
    {"DrawRectangle",
     [](Input& in) {
       const Four r4 = FourOf(in);
       const int fill = in.Int(), pen = in.Int();
       DrawRectangle(r4.a, r4.b, r4.c, r4.d, fill, pen, in.Int());
       return 0;
     }},
    {"DrawPolygon",
     [](Input& in) {
       // The points stay alive until the call returns, as the draw is handed only their data() and
       // count.
       const std::vector<GdiPoint> points = Points(in);
       const int colour = in.Int(), back = in.Int(), pen = in.Int();
       DrawPolygon(points.data(), static_cast<int>(points.size()), colour, back, pen, in.Int());
       return 0;
     }},
    {"DrawBezier",
     [](Input& in) {
       const std::vector<GdiPoint> points = Points(in);
       const int colour = in.Int();
       DrawBezier(points.data(), static_cast<int>(points.size()), colour, in.Int());
       return 0;
     }},
    {"SetPixelAt",
     [](Input& in) {
       const int x = in.Int(), y = in.Int();
       SetPixelAt(x, y, in.Int());
       return 0;
     }},
    {"InvertRectangle",
     [](Input& in) {
       const Four r4 = FourOf(in);
       InvertRectangle(r4.a, r4.b, r4.c, r4.d);
       return 0;
     }},
    {"DrawDebugText",
     [](Input& in) {
       const int x = in.Int(), y = in.Int();
       DrawDebugText(x, y, Text(in).c_str());
       return 0;
     }},
};

// Every surface a draw may write, with its pixels.
struct Snapshot {
  // Each surface's pointer as it was when taken; pixels[i] holds surfaces[i]'s bytes, so Restore
  // writes them back to the same surfaces.
  std::vector<plat::Surface*> surfaces;
  std::vector<std::vector<uint8_t>> pixels;
  RectI clip;
  int glowCursor;
  ScreenEffectCursors cursors;
  // Copied whole and compared byte for byte, so any field a draw leaves different counts.
  RowEffectState rows;
  TunnelShape tunnelSize;
  // 0 unless the snapshot was taken for the tunnel build: the map is hashed only when
  // BuildTunnelMap ran.
  uint64_t tunnelHash;
  uint32_t random;           // the generator's state: some row effects draw from it
  // CharRectCount + 1 entries, clamped to the table's capacity.
  std::vector<RectI> chars;  // the wrapped text's character table and reveal
  int32_t revealAt;
  float revealTimer;
  // The draw's return value, or 0 for draws without one and for snapshots taken before a draw.
  int result;
};

// The back buffer first, then each object's surface in object order, skipping empty entries and
// the back buffer itself; two snapshots with the same objects therefore line up index by index,
// and a made or freed object changes the count, which Same sees as a difference.
std::vector<plat::Surface*> Surfaces() {
  std::vector<plat::Surface*> all{BackBuffer()};
  for (int n = 0; n < kObjectCount; ++n)
    if (plat::Surface* s = ObjectSurface(n); s != nullptr && s != BackBuffer()) all.push_back(s);
  return all;
}

// Folds TunnelMap into one 64-bit value, eight bytes at a time with xor then multiply, so the
// tiers' maps are compared without a copy of the map each time.
uint64_t TunnelHash() {
  uint64_t h = 1469598103934665603ull;
  const auto* b = reinterpret_cast<const uint8_t*>(TunnelMap);
  for (size_t i = 0; i < sizeof TunnelMap; i += 8) {
    uint64_t v;
    std::memcpy(&v, b + i, sizeof v);
    h = (h ^ v) * 1099511628211ull;
  }
  return h;
}

// Copies the pixels of every surface Surfaces() lists and every piece of state a draw may change,
// with the result given; the tunnel map is hashed only when tunnel is true.
Snapshot Take(int result, bool tunnel) {
  Snapshot s{};
  s.surfaces = Surfaces();
  for (plat::Surface* f : s.surfaces) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(f->pixels);
    // pitch times height bytes, the whole rows with any padding past the width, so a write into
    // that padding also shows as a difference.
    s.pixels.emplace_back(p, p + static_cast<size_t>(f->pitch) * static_cast<size_t>(f->height));
  }
  s.clip = ClipRect, s.glowCursor = GlowNoiseCursor, s.cursors = ScreenEffects16, s.rows = RowEffects;
  s.tunnelSize = TunnelSize, s.tunnelHash = tunnel ? TunnelHash() : 0, s.random = varnosk::RandomState();
  // A count of -1 keeps no entries and a count at or above the capacity keeps the capacity;
  // Restore undoes the + 1.
  s.chars.assign(CharRectTable, CharRectTable + std::clamp<int32_t>(CharRectCount + 1, 0, kCharRectCapacity));
  s.revealAt = RevealPosition, s.revealTimer = RevealTimer;
  s.result = result;
  return s;
}

// Writes the saved pixels back into the same surfaces and marks each changed, as after every
// direct pixel write here, then puts back the clip, cursors, row state, tunnel size, the
// generator's saved state through RandomSeed, the character table and the reveal; TunnelMap itself
// is not restored.
void Restore(const Snapshot& s) {
  for (size_t i = 0; i < s.surfaces.size(); ++i) {
    std::memcpy(s.surfaces[i]->pixels, s.pixels[i].data(), s.pixels[i].size());
    plat::MarkSurfaceChanged(s.surfaces[i]);
  }
  ClipRect = s.clip, GlowNoiseCursor = s.glowCursor, ScreenEffects16 = s.cursors, RowEffects = s.rows;
  TunnelSize = s.tunnelSize;
  varnosk::RandomSeed(s.random);
  std::copy(s.chars.begin(), s.chars.end(), CharRectTable);
  // Saved size less one, matching Take's CharRectCount + 1: a saved table of 0 entries sets the
  // count to -1.
  CharRectCount = static_cast<int32_t>(s.chars.size()) - 1;
  RevealPosition = s.revealAt, RevealTimer = s.revealTimer;
}

// Structs and the reveal timer are compared with memcmp, by bytes: a NaN timer left by both tiers
// matches, while -0 and +0 differ, and any byte the draw wrote in a struct is seen.
bool Same(const Snapshot& a, const Snapshot& b) {
  return a.pixels == b.pixels && std::memcmp(&a.clip, &b.clip, sizeof a.clip) == 0 && a.glowCursor == b.glowCursor &&
         std::memcmp(&a.cursors, &b.cursors, sizeof a.cursors) == 0 &&
         std::memcmp(&a.rows, &b.rows, sizeof a.rows) == 0 &&
         std::memcmp(&a.tunnelSize, &b.tunnelSize, sizeof a.tunnelSize) == 0 && a.tunnelHash == b.tunnelHash &&
         a.random == b.random && a.revealAt == b.revealAt &&
         std::memcmp(&a.revealTimer, &b.revealTimer, sizeof a.revealTimer) == 0 && a.chars.size() == b.chars.size() &&
         std::memcmp(a.chars.data(), b.chars.data(), a.chars.size() * sizeof(RectI)) == 0 && a.result == b.result;
}

// The screen, the pictures (pixels with holes of 0) and the state every
// input starts from.
const Snapshot& Start() {
  // Built once per process, on the first input, and kept; every later input restores from it
  // instead of rebuilding the screen and pictures.
  static const Snapshot start = [] {
    plat::headless::ResetSystem();
    headless::ResetVideo();
    // The fixed-metrics font: the text draws' layout at any size without a
    // font file's glyphs.
    plat::UseFixedTestFont(true);
    SystemState.FrameDelta = 1.0f / 60.0f;
    InstallEngineServices();
    zaRizi::Screen(kScreenW, kScreenH, 2);
    // An odd 13 by 9, a single pixel, and two larger ones; 70 by 50 is wider and taller than the
    // 64 by 48 screen.
    const int sizes[][2] = {{13, 9}, {1, 1}, {40, 30}, {70, 50}};
    uint32_t seed = 12345;
    for (size_t i = 0; i < std::size(Pictures); ++i) {
      Pictures[i] = zaRizi::CreateObject(sizes[i][0], sizes[i][1], 1);
      plat::Surface* s = ObjectSurface(Pictures[i]);
      for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) {
          // A fixed linear step from a fixed seed, so every process builds the same pictures; when
          // (seed >> 16) % 5 is 0, about one pixel in five, the pixel is 0, the holes the comment
          // above names. pitch / 2 turns the byte pitch into 16-bit pixels.
          seed = seed * 1103515245u + 12345u;
          s->pixels[y * (s->pitch / 2) + x] = (seed >> 16) % 5 == 0 ? 0 : static_cast<uint16_t>(seed >> 8);
        }
      plat::MarkSurfaceChanged(s);
    }
    plat::Surface* bb = BackBuffer();
    for (int y = 0; y < bb->height; ++y)
      for (int x = 0; x < bb->width; ++x)
        bb->pixels[y * (bb->pitch / 2) + x] = static_cast<uint16_t>(x * 131 + y * 7 + 1);
    plat::MarkSurfaceChanged(bb);
    // The whole screen, so draws clip only at its edges unless an input sets the clip.
    SetClipRect(0, 0, kScreenW, kScreenH);
    return Take(0, true);
  }();
  return start;
}

}  // namespace

// The font lookup's caches, kept by the system library for the life of the
// process (as scripts/lsan.supp says for the other builds).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Snapshot& start = Start();
  // Each input starts from the start's pixels and saved state, so a finding does not depend on the
  // inputs run before it.
  Restore(start);
  Input in{data, size};
  // Up to four draws in a row, each at every tier from where the scalar
  // tier's run of the one before left things; a first byte with its top
  // bit set sets the clip from the input first, the next whether the row
  // effects' phases come from it too.
  const uint8_t flags = in.Byte();
  if (flags & 0x80) {
    const int l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int();
    SetClipRect(l, t, r, b);
  }
  if (flags & 0x40) {
    // An even byte gives the wave a sign of 1, an odd one -1.
    RowEffects.wavePhase = in.Float(), RowEffects.waveSign = in.Byte() % 2 == 0 ? 1 : -1;
    RowEffects.tileOffsetX = in.Float(), RowEffects.tileOffsetY = in.Float();
    RowEffects.waveScrollPhase = in.Float(), RowEffects.waveScrollScroll = in.Float();
    RowEffects.waveTilePhase = in.Float(), RowEffects.waveTileScroll = in.Float();
    RowEffects.rollPhase = in.Float();
  }
  // Tiers run from 0, the scalar tier, up to the best this CPU has, each in turn for every draw.
  const plat::VectorTier best = plat::CpuVectorTier();
  // At most four draws, fewer when the input runs out first.
  for (int k = 0; k < 4 && in.n > 0; ++k) {
    const Draw& draw = kDraws[in.Byte() % std::size(kDraws)];
    // Only the tunnel build writes the map, so only then is it hashed after each tier.
    const bool tunnel = std::strcmp(draw.name, "BuildTunnelMap") == 0;
    // The state every tier of this draw starts from.
    const Snapshot before = Take(0, false);
    // Holds the reader's position, so each tier reads the same argument bytes; the reads depend on
    // the bytes alone, so the reader ends at the same point after every tier and the next draw's
    // byte follows.
    const Input args = in;
    Snapshot scalar{};
    for (int t = 0; t <= static_cast<int>(best); ++t) {
      const plat::VectorTier tier = static_cast<plat::VectorTier>(t);
      // Tier 0 starts from the state already in place; each later tier first puts back that same
      // state, so any difference comes from the tier alone.
      if (t > 0) Restore(before);
      plat::SetVectorTierForMeasuring(tier);
      in = args;
      const int result = draw.run(in);
      const Snapshot after = Take(result, tunnel);
      // The scalar run's snapshot is the reference every other tier must match.
      if (t == 0) {
        scalar = after;
      } else if (!Same(after, scalar)) {
        std::fprintf(stderr, "%s: the %s tier differs from the scalar tier\n", draw.name, plat::VectorTierName(tier));
        // The abort makes the fuzzer keep the input as a crash, after the message names the draw
        // and the tier.
        std::abort();
      }
    }
    // When higher tiers ran, the scalar run's pixels and state are put back, so the next draw
    // continues from the scalar tier's results; with only the scalar tier they are already in
    // place.
    if (best != plat::VectorTier::kScalar) Restore(scalar);
    TunnelSize = scalar.tunnelSize;
  }
  // Leaves the scalar tier selected after the last draw, so nothing run between inputs uses a tier
  // chosen here for measuring.
  plat::SetVectorTierForMeasuring(plat::VectorTier::kScalar);
  return 0;
}
