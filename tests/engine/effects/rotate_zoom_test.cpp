// Rotated and zoomed draws by inverse mapping, both layouts.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/draw/lookup_tables.h"
#include "engine/effects/rotate_zoom.h"
#include "engine/system/numeric.h"
#include "engine/system/random.h"
#include "platform/video.h"
#include "engine/draw/layout_fixture.h"

namespace {

using fxtest::ScreenFixture;

enum Member { kRotate, kTile, kZoom, kZoomTile };

class RotateTest : public ScreenFixture {
 protected:
  // A random picture of at most maxW x maxH pixels, one in holes of them 0.
  struct Picture {
    std::vector<uint16_t> pixels;
    int w, h, object;
  };
  Picture RandomPicture(int maxW, int maxH, int holes) {
    const int w = 1 + Rand(maxW);
    const int h = 1 + Rand(maxH);
    return SizedPicture(w, h, holes);
  }
  // A random picture of w x h pixels, one in holes of them 0 (none for 0).
  Picture SizedPicture(int w, int h, int holes) {
    Picture p;
    p.w = w, p.h = h;
    p.pixels.resize(static_cast<size_t>(p.w * p.h));
    for (uint16_t& v : p.pixels) v = holes > 0 && Rand(holes) == 0 ? 0 : static_cast<uint16_t>(1 + Rand(65535));
    p.object = MakeObject(p.w, p.h, p.pixels);
    return p;
  }
  static int Rand(int n) { return static_cast<int>(varnosk::RandomNext() % n); }
  // How far the random rectangles reach: the destination's left and top
  // edges in [-off, range - off), its size below size; the source's left
  // and top edges likewise, its size up to the picture's plus extra; the
  // clip's edges up to range - off inside the screen's (or off outside).
  struct Spread {
    int leftRange, leftOff, topRange, topOff, width, height;
    int sourceRange, sourceOff, sourceExtra;
    int clipXRange, clipYRange, clipOff;
  };
  // Draws member m over a pattern filling the screen into random
  // rectangles and expects what the mapping done pixel by pixel makes of
  // it;
  // releases the picture unless keep.
  void ExpectAsMapped(Member m, int angle, float zoom, const Picture& pic, const Spread& s, bool keep = false);
  // Destination, source and clip rectangles.
  struct Rects {
    int dl, dt, dr, db, sl, st, sr, sb;
    RectI clip;
  };
  Rects RandomRects(const Picture& pic, const Spread& s);
  // Draws member m into r draws times, each over a fresh pattern, and
  // expects each time what the mapping done pixel by pixel makes of it.
  void ExpectDrawsAsMapped(Member m, int angle, float zoom, const Picture& pic, const Rects& r, int draws = 1);
  // A 4 x 4 picture whose pixels are 1..16, row by row (never 0).
  int Numbers() {
    std::vector<uint16_t> px;
    for (int i = 1; i <= 16; ++i) px.push_back(static_cast<uint16_t>(i));
    return MakeObject(4, 4, px);
  }
  static uint16_t Num(int col, int row) { return static_cast<uint16_t>(row * 4 + col + 1); }
};

struct Case {
  const char* name;
  std::function<void()> run;
};

// The one-zoom members' mapping done pixel by pixel over the whole
// destination rectangle, on a copy of the back buffer (bw x bh pixels)
// under ClipRect; pic is the object's pw x ph pixels.
void MapByRule(std::vector<uint16_t>* back, int bw, int bh, Member m, int dl, int dt, int dr, int db, int angle,
               float zoom, const std::vector<uint16_t>& pic, int pw, int ph, int sl, int st, int sr, int sb) {
  const auto zoomed = [](int64_t q, float z) -> int64_t { return varnosk::SaturateToInt(q / z); };
  const int64_t sw = sr - sl, sh = sb - st, W = dr - dl, H = db - dt;
  const bool tiles = m == kTile || m == kZoomTile;
  if (tiles && (sw <= 0 || sh <= 0)) return;
  if ((m == kZoom || m == kZoomTile) && (zoom == 0.0f || std::isnan(zoom))) return;
  const int a = ((angle % 360) + 360) % 360;
  const int64_t sn = SineTable[a], cs = SineTable[a + 90], hw = W >> 1, hh = H >> 1;
  const int64_t offX = (W - sw) >> 1, offY = (H - sh) >> 1;
  for (int64_t row = 0; row < H; ++row)
    for (int64_t col = 0; col < W; ++col) {
      const int64_t x = dl + col, y = dt + row;
      if (x < std::max(ClipRect.left, 0) || x >= std::min(ClipRect.right, bw) || y < std::max(ClipRect.top, 0) ||
          y >= std::min(ClipRect.bottom, bh))
        continue;
      const int64_t U = 360 * hw - cs * hw + sn * hh - row * sn + col * cs;
      const int64_t V = 360 * hh - sn * hw - cs * hh + row * cs + col * sn;
      const int64_t q = U / 360 - offX, p = V / 360 - offY;
      int64_t u = q, v = p;
      if (m == kTile) u = std::llabs(q) % sw, v = std::llabs(p) % sh;
      if (m == kZoom) u = zoomed(q, zoom), v = zoomed(p, zoom);
      if (m == kZoomTile) u = std::llabs(zoomed(q, zoom)) % sw, v = std::llabs(zoomed(p, zoom)) % sh;
      if (!tiles && (u < 0 || u >= sw || v < 0 || v >= sh)) continue;
      const int64_t sx = sl + u, sy = st + v;
      if (sx < 0 || sx >= pw || sy < 0 || sy >= ph) continue;
      const uint16_t s = pic[static_cast<size_t>(sy * pw + sx)];
      if (s != 0) (*back)[static_cast<size_t>(y * bw + x)] = s;
    }
}

int DrawMember(Member m, int dl, int dt, int dr, int db, int angle, float zoom, int n, int sl, int st, int sr, int sb) {
  switch (m) {
    case kRotate: return BltObjectRotate(dl, dt, dr, db, angle, n, sl, st, sr, sb);
    case kTile: return BltObjectRotateTile(dl, dt, dr, db, angle, n, sl, st, sr, sb);
    case kZoom: return BltObjectRotateZoom(dl, dt, dr, db, angle, zoom, n, sl, st, sr, sb);
    default: return BltObjectRotateZoomTile(dl, dt, dr, db, angle, zoom, n, sl, st, sr, sb);
  }
}

RotateTest::Rects RotateTest::RandomRects(const Picture& pic, const Spread& s) {
  const int bw = ScreenWidth(), bh = ScreenHeight();
  Rects r;
  r.dl = Rand(s.leftRange) - s.leftOff, r.dt = Rand(s.topRange) - s.topOff;
  r.dr = r.dl + Rand(s.width), r.db = r.dt + Rand(s.height);
  r.sl = Rand(s.sourceRange) - s.sourceOff, r.st = Rand(s.sourceRange) - s.sourceOff;
  r.sr = r.sl + Rand(pic.w + s.sourceExtra), r.sb = r.st + Rand(pic.h + s.sourceExtra);
  r.clip = {Rand(s.clipXRange) - s.clipOff, Rand(s.clipYRange) - s.clipOff, bw - Rand(s.clipXRange) + s.clipOff,
            bh - Rand(s.clipYRange) + s.clipOff};
  return r;
}

void RotateTest::ExpectDrawsAsMapped(Member m, int angle, float zoom, const Picture& pic, const Rects& r, int draws) {
  const int bw = ScreenWidth(), bh = ScreenHeight();
  SetClipRect(r.clip.left, r.clip.top, r.clip.right, r.clip.bottom);
  const auto pattern = [&] {
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) BB(x, y) = static_cast<uint16_t>(x * 131 + y * 7 + 1);
  };
  pattern();
  std::vector<uint16_t> want = Whole();
  MapByRule(&want, bw, bh, m, r.dl, r.dt, r.dr, r.db, angle, zoom, pic.pixels, pic.w, pic.h, r.sl, r.st, r.sr, r.sb);
  SCOPED_TRACE(testing::Message() << "member " << m << " angle " << angle << " zoom " << zoom << " picture " << pic.w
                                  << "x" << pic.h);
  // The tiling members refuse an empty source.
  const bool refused = (m == kTile || m == kZoomTile) && (r.sr <= r.sl || r.sb <= r.st);
  for (int draw = 0; draw < draws; ++draw) {
    SCOPED_TRACE(testing::Message() << "draw " << draw);
    if (draw > 0) pattern();
    EXPECT_EQ(DrawMember(m, r.dl, r.dt, r.dr, r.db, angle, zoom, pic.object, r.sl, r.st, r.sr, r.sb), refused ? 0 : 1);
    EXPECT_EQ(Whole(), want);
  }
  SetClipRect(0, 0, bw, bh);
}

void RotateTest::ExpectAsMapped(Member m, int angle, float zoom, const Picture& pic, const Spread& s, bool keep) {
  ExpectDrawsAsMapped(m, angle, zoom, pic, RandomRects(pic, s));
  if (!keep) ReleaseObject(pic.object);
}

TEST_P(RotateTest, Members) {
  const std::vector<Case> cases = {
      {"Angle 0 with equal rectangles is a keyed copy",
       [&] {
         const int n = MakeObject(3, 2, {1, 0, 3, 4, 5, 6});
         BB(11, 10) = 77;
         EXPECT_EQ(BltObjectRotate(10, 10, 13, 12, 0, n, 0, 0, 3, 2), 1);
         EXPECT_EQ(Grab(10, 10, 3, 2), (std::vector<uint16_t>{1, 77, 3, 4, 5, 6}));
       }},
      {"A wider destination centres the source",
       [&] {
         const int n = MakeObject(2, 1, {5, 6});
         EXPECT_EQ(BltObjectRotate(0, 0, 22, 1, 0, n, 0, 0, 2, 1), 1);
         std::vector<uint16_t> want(22, 0);
         want[10] = 5;
         want[11] = 6;
         EXPECT_EQ(Grab(0, 0, 22, 1), want);
       }},
      {"Angle 90: right of the centre shows the source below its centre",
       [&] {
         const int n = Numbers();
         EXPECT_EQ(BltObjectRotate(0, 0, 4, 4, 90, n, 0, 0, 4, 4), 1);
         for (int row = 0; row < 4; ++row)
           for (int col = 0; col < 4; ++col)
             EXPECT_EQ(BB(col, row), row == 0 ? 0 : Num(4 - row, col)) << col << "," << row;
         EXPECT_EQ(BB(3, 2), Num(2, 3));
       }},
      {"Angles wrap modulo 360, negative ones too",
       [&] {
         const int n = Numbers();
         EXPECT_EQ(BltObjectRotate(0, 0, 4, 4, 90, n, 0, 0, 4, 4), 1);
         const auto want = Grab(0, 0, 4, 4);
         for (int angle : {450, -270, 90 + 360 * 1000, std::numeric_limits<int>::min() + 2}) {
           FillScreen(0);
           EXPECT_EQ(BltObjectRotate(0, 0, 4, 4, angle, n, 0, 0, 4, 4), 1);
           if (angle == std::numeric_limits<int>::min() + 2) continue;  // only: no fault
           EXPECT_EQ(Grab(0, 0, 4, 4), want) << angle;
         }
       }},
      {"Angle 180 shows source (W - i, H - j); column and row 0 undrawn",
       [&] {
         const int n = Numbers();
         EXPECT_EQ(BltObjectRotate(0, 0, 4, 4, 180, n, 0, 0, 4, 4), 1);
         for (int row = 0; row < 4; ++row)
           for (int col = 0; col < 4; ++col)
             EXPECT_EQ(BB(col, row), (row == 0 || col == 0) ? 0 : Num(4 - col, 4 - row));
       }},
      {"Coordinates truncate toward zero: at 1 degree the corner still maps to row 0",
       [&] {
         const int n = Numbers();
         EXPECT_EQ(BltObjectRotate(0, 0, 4, 4, 1, n, 0, 0, 4, 4), 1);
         EXPECT_EQ(BB(0, 0), Num(0, 0));
       }},
      {"RotateTile fills what Rotate leaves; tiles mirror about the source corner",
       [&] {
         const int n = Numbers();
         EXPECT_EQ(BltObjectRotate(0, 0, 8, 8, 45, n, 0, 0, 4, 4), 1);
         EXPECT_EQ(BB(0, 0), 0);
         EXPECT_EQ(BltObjectRotateTile(10, 0, 18, 8, 45, n, 0, 0, 4, 4), 1);
         for (uint16_t v : Grab(10, 0, 8, 8)) EXPECT_NE(v, 0);
         const int m = MakeObject(2, 1, {5, 6});
         EXPECT_EQ(BltObjectRotateTile(0, 20, 6, 21, 0, m, 0, 0, 2, 1), 1);
         EXPECT_EQ(Grab(0, 20, 6, 1), (std::vector<uint16_t>{5, 6, 5, 6, 5, 6}));
       }},
      {"RotateZoom 2 enlarges away from the source corner",
       [&] {
         const int n = Numbers();
         EXPECT_EQ(BltObjectRotateZoom(0, 0, 4, 4, 0, 2.0f, n, 0, 0, 4, 4), 1);
         for (int row = 0; row < 4; ++row)
           for (int col = 0; col < 4; ++col) EXPECT_EQ(BB(col, row), Num(col / 2, row / 2));
       }},
      {"A zoom below 0 maps the points before the source corner onto the source",
       [&] {
         const int n = Numbers();
         // q and p run from -2 to 5: u = -q and v = -p lie in the source for q, p in -2..0.
         EXPECT_EQ(BltObjectRotateZoom(0, 0, 8, 8, 0, -1.0f, n, 0, 0, 4, 4), 1);
         for (int row = 0; row < 8; ++row)
           for (int col = 0; col < 8; ++col)
             EXPECT_EQ(BB(col, row), col < 3 && row < 3 ? Num(2 - col, 2 - row) : 0) << col << "," << row;
         // Tiled, |trunc(q / -1)| is |q|: the same tiles as a zoom of 1.
         EXPECT_EQ(BltObjectRotateZoomTile(10, 0, 18, 8, 30, -1.0f, n, 0, 0, 4, 4), 1);
         EXPECT_EQ(BltObjectRotateTile(20, 0, 28, 8, 30, n, 0, 0, 4, 4), 1);
         EXPECT_EQ(Grab(10, 0, 8, 8), Grab(20, 0, 8, 8));
       }},
      {"An infinite zoom maps every point to the source corner",
       [&] {
         const int n = Numbers();
         for (float z : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
           FillScreen(0);
           EXPECT_EQ(BltObjectRotateZoom(0, 0, 8, 8, 45, z, n, 0, 0, 4, 4), 1);
           EXPECT_EQ(BltObjectRotateZoomTile(10, 0, 18, 8, 45, z, n, 0, 0, 4, 4), 1);
           EXPECT_EQ(Grab(0, 0, 8, 8), std::vector<uint16_t>(64, Num(0, 0)));
           EXPECT_EQ(Grab(10, 0, 8, 8), std::vector<uint16_t>(64, Num(0, 0)));
         }
       }},
      {"A zoom of 0 or not a number draws nothing, under the locks",
       [&] {
         const int n = Numbers();
         for (float z : {0.0f, -0.0f, std::nanf(""), -std::nanf("")}) {
           EXPECT_EQ(BltObjectRotateZoom(0, 0, 4, 4, 0, z, n, 0, 0, 4, 4), 1);
           EXPECT_EQ(BltObjectRotateZoomTile(0, 0, 4, 4, 0, z, n, 0, 0, 4, 4), 1);
           headless::ForceLockFailure(true);
           EXPECT_EQ(BltObjectRotateZoom(0, 0, 4, 4, 0, z, n, 0, 0, 4, 4), 0);
           EXPECT_EQ(BltObjectRotateZoomTile(0, 0, 4, 4, 0, z, n, 0, 0, 4, 4), 0);
           headless::ForceLockFailure(false);
         }
         EXPECT_EQ(Grab(0, 0, 4, 4), std::vector<uint16_t>(16, 0));
       }},
      {"RowZoom draws the rows whose zoom is below 0, not those at 0",
       [&] {
         const int n = Numbers();
         // Steps 0: as RotateZoomTile at the same zoom, through 5-bit channels.
         EXPECT_EQ(BltObjectRotateZoomTile(0, 0, 6, 6, 20, -1.5f, n, 0, 0, 4, 4), 1);
         EXPECT_EQ(BltObjectRowZoom(10, 0, 16, 6, 20, -1.5f, 0, -1.5f, 0, 1, 1, 1, n, 0, 0, 4, 4), 1);
         for (int row = 0; row < 6; ++row)
           for (int col = 0; col < 6; ++col) {
             const PixelRgb& c = PixelRgbTable[BB(col, row)];
             EXPECT_EQ(BB(10 + col, row), P(c.red, c.green, c.blue)) << col << "," << row;
           }
         // zoomY -2, -1, 0 (nothing drawn) and 1 in rows 0 to 3, where p = row.
         EXPECT_EQ(BltObjectRowZoom(0, 10, 4, 14, 0, 1, 0, -2, 1, 1, 1, 1, n, 0, 0, 4, 4), 1);
         EXPECT_EQ(Grab(0, 12, 4, 1), std::vector<uint16_t>(4, 0));
         const auto tinted = [&](int col, int row) {
           const PixelRgb& c = PixelRgbTable[Num(col, row)];
           return P(c.red, c.green, c.blue);
         };
         for (int col = 0; col < 4; ++col) {
           EXPECT_EQ(BB(col, 10), tinted(col, 0));
           EXPECT_EQ(BB(col, 11), tinted(col, 1));
           EXPECT_EQ(BB(col, 13), tinted(col, 3));
         }
       }},
      {"Tiling an empty source is refused",
       [&] {
         const int n = Numbers();
         EXPECT_EQ(BltObjectRotateTile(0, 0, 4, 4, 0, n, 2, 0, 2, 4), 0);
         EXPECT_EQ(BltObjectRowZoom(0, 0, 4, 4, 0, 1, 0, 1, 0, 1, 1, 1, n, 0, 3, 4, 3), 0);
         EXPECT_EQ(Grab(0, 0, 4, 4), std::vector<uint16_t>(16, 0));
       }},
      {"RowZoom with steps 0, tint 1, zoom 1 is RotateTile through 5-bit channels",
       [&] {
         const uint16_t g = N(3, Is555() ? 5 : 11, 7);
         const int n = MakeObject(2, 2, {g, N(1, 2, 3), N(4, 6, 8), g});
         EXPECT_EQ(BltObjectRotateTile(0, 0, 5, 5, 30, n, 0, 0, 2, 2), 1);
         EXPECT_EQ(BltObjectRowZoom(10, 0, 15, 5, 30, 1, 0, 1, 0, 1, 1, 1, n, 0, 0, 2, 2), 1);
         for (int row = 0; row < 5; ++row)
           for (int col = 0; col < 5; ++col) {
             const PixelRgb& c = PixelRgbTable[BB(col, row)];
             EXPECT_EQ(BB(10 + col, row), P(c.red, c.green, c.blue));
           }
       }},
      {"RowZoom tints per channel (held to 0..1) and grows the zoom row by row",
       [&] {
         const int n = MakeObject(1, 1, {P(31, 20, 9)});
         EXPECT_EQ(BltObjectRowZoom(0, 0, 1, 1, 0, 1, 0, 1, 0, 0.5f, 4.0f, -1.0f, n, 0, 0, 1, 1), 1);
         EXPECT_EQ(BB(0, 0), P(15, 20, 0));
         const int m = Numbers();
         // zoomY 0 in row 0 (nothing drawn), 1 in row 1, 2 in row 2, 3 in row 3.
         EXPECT_EQ(BltObjectRowZoom(0, 4, 4, 8, 0, 1, 0, 0, 1, 1, 1, 1, m, 0, 0, 4, 4), 1);
         EXPECT_EQ(Grab(0, 4, 4, 1), std::vector<uint16_t>(4, 0));
         // Every later row divides its row index by itself: source row 1.
         for (int row = 5; row < 8; ++row) EXPECT_EQ(Grab(0, row, 4, 1), (std::vector<uint16_t>{5, 6, 7, 8})) << row;
       }},
      {"Clipped walk draws only inside ClipRect; a draw outside it returns 1 unlocked",
       [&] {
         const int n = Numbers();
         SetClipRect(2, 1, kW, kH);
         EXPECT_EQ(BltObjectRotate(0, 0, 4, 4, 0, n, 0, 0, 4, 4), 1);
         EXPECT_EQ(BB(1, 1), 0);
         EXPECT_EQ(BB(2, 0), 0);
         EXPECT_EQ(BB(2, 1), Num(2, 1));
         EXPECT_EQ(BB(3, 3), Num(3, 3));
         SetClipRect(0, 0, kW, kH);
         headless::ForceLockFailure(true);
         EXPECT_EQ(BltObjectRotate(kW + 1, 0, kW + 5, 4, 0, n, 0, 0, 4, 4), 1);
         EXPECT_EQ(BltObjectRotate(0, 0, 4, 4, 0, n, 0, 0, 4, 4), 0);
         EXPECT_EQ(BltObjectRowZoom(0, 0, 4, 4, 0, 1, 0, 1, 0, 1, 1, 1, n, 0, 0, 4, 4), 0);
         headless::ForceLockFailure(false);
         EXPECT_EQ(ObjectSurface(n)->lockCount, 0);
       }},
      {"Huge destinations and sources past the surface stay bounded",
       [&] {
         const int n = Numbers();
         EXPECT_EQ(BltObjectRotate(-1000000000, -1000000000, 1000000000, 1000000000, 33, n, 0, 0, 4, 4), 1);
         EXPECT_EQ(BltObjectRotateTile(0, 0, kW, kH, 10, n, -50, -50, 1000, 1000), 1);
         EXPECT_EQ(BltObjectRotate(0, 0, 8, 8, 0, n, 0, 0, 8, 8), 1);
         EXPECT_EQ(BB(0, 0), Num(0, 0));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillScreen(0);
    c.run();
  }
}

// The four one-zoom members against their mapping done pixel by pixel over
// the whole destination rectangle: random pictures with holes, angles,
// zooms, clip rectangles, and destination and source rectangles partly off
// the screen or past the picture.
TEST_P(RotateTest, OneZoomMembersFollowThePerPixelMapping) {
  varnosk::RandomSeed(Is555() ? 55 : 65);
  const float zooms[] = {1.0f,
                         0.5f,
                         0.3f,
                         0.75f,
                         1.25f,
                         2.0f,
                         3.3f,
                         7.0f,
                         -1.0f,
                         -0.6f,
                         -2.5f,
                         0.0f,
                         std::numeric_limits<float>::infinity(),
                         1e30f,
                         -1e-30f,
                         std::nanf("")};
  for (int round = 0; round < 200 && !HasFailure(); ++round) {
    const Picture pic = RandomPicture(40, 30, 4);
    const Member m = static_cast<Member>(round % 4);
    const int angle = Rand(4) == 0 ? Rand(2000) - 1000 : Rand(360);
    const float zoom = zooms[Rand(16)];
    SCOPED_TRACE(testing::Message() << "round " << round);
    ExpectAsMapped(m, angle, zoom, pic,
                   {.leftRange = 90,
                    .leftOff = 20,
                    .topRange = 70,
                    .topOff = 15,
                    .width = 80,
                    .height = 60,
                    .sourceRange = 8,
                    .sourceOff = 3,
                    .sourceExtra = 6,
                    .clipXRange = 20,
                    .clipYRange = 15,
                    .clipOff = 5});
  }
}

// The same over a screen wide enough for rows of many steps of 32 columns:
// pictures up to 300 x 180 (steep angles transpose them in blocks of
// 8 x 16), destinations up to 520 x 230 partly off every edge, the
// turning points 0, 90, 180 and 270 and angles beside and between them,
// zooms that spread a step over more than 32 source columns or rows (and
// so fall back to the scalar rule) or keep it on one row.
class RotateWideTest : public RotateTest {
 protected:
  static constexpr int kWideW = 480, kWideH = 200;
  int ScreenWidth() const override { return kWideW; }
  int ScreenHeight() const override { return kWideH; }
};

TEST_P(RotateWideTest, WideStepsFollowThePerPixelMapping) {
  varnosk::RandomSeed(Is555() ? 5 : 6);
  const int angles[] = {0, 90, 180, 270, -90, 405, -725, 1, 359, 44, 45, 46, 89, 91, 135, 181, 226, 300};
  const float zooms[] = {1.0f, 1.25f, 1.3f, 0.97f, 0.5f, 0.3f, 2.0f, 5.5f, 0.01f, 1e-4f, -1.0f, -1.25f, -0.5f};
  for (int round = 0; round < 110 && !HasFailure(); ++round) {
    const Picture pic = RandomPicture(300, 180, 5);
    // Mostly the members without tiles, which read whole rows.
    const Member m = static_cast<Member>(round % 8 < 6 ? (round % 2 == 0 ? kZoom : kRotate) : round % 8 - 5);
    const int angle = round % 3 == 2 ? Rand(720) - 360 : angles[Rand(18)];
    const float zoom = zooms[Rand(13)];
    SCOPED_TRACE(testing::Message() << "round " << round);
    ExpectAsMapped(m, angle, zoom, pic,
                   {.leftRange = 120,
                    .leftOff = 60,
                    .topRange = 60,
                    .topOff = 30,
                    .width = 520,
                    .height = 230,
                    .sourceRange = 20,
                    .sourceOff = 8,
                    .sourceExtra = 16,
                    .clipXRange = 40,
                    .clipYRange = 30,
                    .clipOff = 10});
  }
}

// Steep angles transpose the drawn part of the picture in blocks of 8
// columns by 16 rows, and the lanes read 32 columns of it a step:
// parts of sizes on either side of those, down to a pixel.
TEST_P(RotateWideTest, SteepDrawsOfPartsAroundTheTurnedBlocks) {
  varnosk::RandomSeed(Is555() ? 7 : 8);
  const int sizes[] = {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100};
  const int angles[] = {90, 270, 60, 120, 300, 46, 134};
  for (int round = 0; round < 80 && !HasFailure(); ++round) {
    const int w = sizes[Rand(14)];
    const int h = sizes[Rand(14)];
    const Picture pic = SizedPicture(w, h, 5);
    SCOPED_TRACE(testing::Message() << "round " << round);
    ExpectAsMapped(round % 2 == 0 ? kZoom : kRotate, angles[Rand(7)], round % 4 < 2 ? 1.25f : 1.0f, pic,
                   {.leftRange = 40,
                    .leftOff = 10,
                    .topRange = 20,
                    .topOff = 10,
                    .width = 240,
                    .height = 200,
                    .sourceRange = 4,
                    .sourceOff = 2,
                    .sourceExtra = 4,
                    .clipXRange = 10,
                    .clipYRange = 10,
                    .clipOff = 0});
  }
}

// The AVX2 draws without tiles read pic's rows in lanes of 8 columns, 32
// columns a step, and transpose steep pictures in blocks of 8 columns by
// 16 rows: parts of sizes on either side of those, at shallow
// and steep angles, with zooms that keep a lane within 8 columns of pic
// (1 and above) or not, drawn up to the picture's last rows and columns.
TEST_P(RotateWideTest, DrawsOfPartsAroundTheLanes) {
  varnosk::RandomSeed(Is555() ? 11 : 12);
  const int sizes[] = {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100};
  const int angles[] = {0, 1, 10, 30, 44, 180, 200, 330, 359, -20, 90, 100, 250};
  const float zooms[] = {1.0f, 1.25f, 1.01f, 2.0f, 0.99f};
  for (int round = 0; round < 100 && !HasFailure(); ++round) {
    const int w = sizes[Rand(14)];
    const int h = sizes[Rand(14)];
    const Picture pic = SizedPicture(w, h, 5);
    SCOPED_TRACE(testing::Message() << "round " << round);
    ExpectAsMapped(round % 2 == 0 ? kZoom : kRotate, angles[Rand(13)], zooms[Rand(5)], pic,
                   {.leftRange = 60,
                    .leftOff = 20,
                    .topRange = 30,
                    .topOff = 15,
                    .width = 300,
                    .height = 220,
                    .sourceRange = 4,
                    .sourceOff = 2,
                    .sourceExtra = 4,
                    .clipXRange = 20,
                    .clipYRange = 10,
                    .clipOff = 0});
  }
}

// One picture drawn again and again at changing angles, zooms and
// rectangles (what a draw keeps of a picture for the next one must follow
// it), its pixels changed now and then in between: under a lock, by a blit
// into it, or under a lock held over a draw and written after it.
TEST_P(RotateWideTest, RepeatedDrawsOfOnePictureFollowItsChanges) {
  varnosk::RandomSeed(Is555() ? 9 : 10);
  Picture pic;
  pic.w = 150, pic.h = 120;
  pic.pixels.resize(static_cast<size_t>(pic.w * pic.h));
  const auto paint = [&] {
    for (uint16_t& v : pic.pixels) v = Rand(5) == 0 ? 0 : static_cast<uint16_t>(1 + Rand(65535));
  };
  paint();
  pic.object = MakeObject(pic.w, pic.h, pic.pixels);
  plat::Surface* surface = ObjectSurface(pic.object);
  // Writes pic.pixels into the picture while it is locked.
  const auto store = [&](uint16_t* px, int32_t pitch) {
    for (int y = 0; y < pic.h; ++y)
      std::memcpy(px + y * (pitch / 2), &pic.pixels[static_cast<size_t>(y * pic.w)], static_cast<size_t>(pic.w) * 2);
  };
  const int angles[] = {60, 90, 120, 300, 46, 134, 0, 30, 200, 250};
  const Spread spread{.leftRange = 60,
                      .leftOff = 30,
                      .topRange = 40,
                      .topOff = 20,
                      .width = 300,
                      .height = 200,
                      .sourceRange = 12,
                      .sourceOff = 4,
                      .sourceExtra = 8,
                      .clipXRange = 20,
                      .clipYRange = 20,
                      .clipOff = 0};
  for (int round = 0; round < 60 && !HasFailure(); ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const int angle = angles[Rand(10)];
    const float zoom = Rand(2) == 0 ? 1.25f : 0.8f;
    switch (round % 8) {
      case 3: {  // under a lock
        paint();
        uint16_t* px = nullptr;
        int32_t pitch = 0;
        ASSERT_EQ(plat::LockSurface(surface, &px, &pitch), plat::kVideoOk);
        store(px, pitch);
        plat::UnlockSurface(surface);
        break;
      }
      case 5: {  // by a blit of another picture into it
        for (uint16_t& v : pic.pixels) v = static_cast<uint16_t>(v ^ 0x5A5A);
        const int other = MakeObject(pic.w, pic.h, pic.pixels);
        BltObjectToObjectOpaque(pic.object, 0, 0, other, 0, 0, pic.w, pic.h);
        ReleaseObject(other);
        break;
      }
      case 7: {  // under a lock held over a draw, written after it
        uint16_t* px = nullptr;
        int32_t pitch = 0;
        ASSERT_EQ(plat::LockSurface(surface, &px, &pitch), plat::kVideoOk);
        ExpectAsMapped(round % 2 == 0 ? kZoom : kRotate, angle, zoom, pic, spread, true);
        paint();
        store(px, pitch);
        plat::UnlockSurface(surface);
        break;
      }
      default: break;
    }
    ExpectAsMapped(round % 2 == 0 ? kZoom : kRotate, angle, zoom, pic, spread, true);
  }
  ReleaseObject(pic.object);
}

// A picture drawn into the same rectangles again and again, the angle
// turning between the draws through shallow and steep ones (what a draw
// keeps of the picture for the next ones serves every angle), the picture
// changed now and then under a lock and by a blit into it, a copy of its
// rows held by another picture drawn in between.
TEST_P(RotateWideTest, DrawsIntoTheSameRectanglesAtTurningAngles) {
  varnosk::RandomSeed(Is555() ? 13 : 14);
  const float zooms[] = {1.0f, 1.25f, 1.01f, 2.0f, 3.3f, 1.7f};
  const Spread spread{.leftRange = 80,
                      .leftOff = 40,
                      .topRange = 40,
                      .topOff = 20,
                      .width = 400,
                      .height = 200,
                      .sourceRange = 12,
                      .sourceOff = 4,
                      .sourceExtra = 8,
                      .clipXRange = 20,
                      .clipYRange = 20,
                      .clipOff = 0};
  // Half the pictures have no pixel that is 0 until they change: their
  // padded copies are drawn whole where the walk lies inside them.
  for (int round = 0; round < 48 && !HasFailure(); ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const bool solid = round % 4 == 1 || round % 4 == 2;
    Picture pic = RandomPicture(round % 3 == 0 ? 20 : 200, round % 3 == 0 ? 12 : 120, solid ? 0 : 5);
    const Picture other = RandomPicture(60, 40, 3);
    const Rects r = RandomRects(pic, spread), ro = RandomRects(other, spread);
    const Member m = round % 2 == 0 ? kZoom : kRotate;
    const float zoom = zooms[Rand(6)];
    int angle = Rand(360);
    for (int turn = 0; turn < 12 && !HasFailure(); ++turn, angle += 7 + Rand(40)) {
      if (turn % 5 == 3) {
        for (uint16_t& v : pic.pixels) v = Rand(5) == 0 ? 0 : static_cast<uint16_t>(1 + Rand(65535));
        uint16_t* px = nullptr;
        int32_t pitch = 0;
        ASSERT_EQ(plat::LockSurface(ObjectSurface(pic.object), &px, &pitch), plat::kVideoOk);
        for (int y = 0; y < pic.h; ++y)
          std::memcpy(px + y * (pitch / 2), &pic.pixels[static_cast<size_t>(y * pic.w)],
                      static_cast<size_t>(pic.w) * 2);
        plat::UnlockSurface(ObjectSurface(pic.object));
      } else if (turn % 5 == 4) {
        const Picture patch = RandomPicture(pic.w, pic.h, 5);
        BltObjectToObjectOpaque(pic.object, 0, 0, patch.object, 0, 0, patch.w, patch.h);
        for (int y = 0; y < patch.h; ++y)
          std::memcpy(&pic.pixels[static_cast<size_t>(y * pic.w)], &patch.pixels[static_cast<size_t>(y * patch.w)],
                      static_cast<size_t>(patch.w) * 2);
        ReleaseObject(patch.object);
      } else if (turn % 5 == 1) {
        ExpectDrawsAsMapped(m, angle + 90, zoom, other, ro, 2);
      }
      ExpectDrawsAsMapped(m, angle, zoom, pic, r, 3);
    }
    ReleaseObject(other.object);
    ReleaseObject(pic.object);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RotateTest, ::testing::Bool(), fxtest::LayoutName);
INSTANTIATE_TEST_SUITE_P(Layouts, RotateWideTest, ::testing::Bool(), fxtest::LayoutName);

}  // namespace
