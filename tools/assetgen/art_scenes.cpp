// The seven stage backgrounds (each tiles vertically: every texture is periodic in y with the tile's
// height), the side panel, the title logo and attract pictures, the ship and option screens, the
// continue prompt and the ending message.
#include <cmath>

#include "art_common.h"
#include "assets.h"
#include "font.h"

namespace ag {

namespace {

// Builds the stage backgrounds, side panel, title, attract, ship-select, options, continue and
// ending pictures, each registered as a generator in AddScenePictures. Backgrounds are kW by kH,
// and their vertical seam is hidden by three means: noise through PFbm with period kH, sinusoids
// whose y frequencies are integer multiples of 2π/kH, and features either drawn three times
// through Wrapped or spaced at periods that divide 480. Most backgrounds start from PerPixel,
// overlay shapes, glows and Stars, then call Solid. Menu pictures are Frame panels with Lettering;
// ship and boss art reuse PaintPlayerShip and PaintBoss, and attract picture 2 reuses Nebula.
const float kPi = 3.14159265f;
// Every PFbm cell size used here (30, 40, 60, 80, 96, 120, 160) divides 480.
const int kW = 440, kH = 480;

// Fbm that repeats every kH pixels in y; cell must divide kH.
float PFbm(float x, float y, int cell, int oct, uint32_t seed) {
  // The period is given in cells, for example 480 / 120 = 4 cells.
  return Fbm(x / cell, y / cell, oct, seed, 0, kH / cell);
}

// stops needs at least one entry and ascending positions; t outside the range takes the end
// colour, and t = 0.25 between stops at 0 and 0.5 gives their midpoint.
Rgb Ramp(const std::vector<std::pair<float, Rgb>>& stops, float t) {
  if (t <= stops.front().first) return stops.front().second;
  // Reaching stop i means t is above the previous position, so equal positions can never reach the
  // division.
  for (size_t i = 1; i < stops.size(); ++i)
    if (t <= stops[i].first)
      return Mix(stops[i - 1].second, stops[i].second,
                 (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first));
  return stops.back().second;
}

// Draws with vertical wrap: anything near an edge also lands one tile above or below.
template <class F>
void Wrapped(F f) {
  // Three passes at offsets 0, -kH and +kH, so anything crossing the top or bottom edge also
  // appears on the opposite edge.
  f(0.f);
  f(float(-kH));
  f(float(kH));
}

void Stars(Canvas& c, int n, uint32_t seed, float bMin, float bMax, float rMax, bool glints = false) {
  Rng r(seed);
  for (int i = 0; i < n; ++i) {
    // Values come from the stream in a fixed order (x, y, brightness, radius, hue); reordering
    // them changes every star after the change.
    float x = r.R(0, float(c.w)), y = r.R(0, float(c.h)), b = r.R(bMin, bMax), rad = r.R(0.6f, rMax);
    float hue = r.F();
    // hue below 0.3 gives blue-white, 0.3 to 0.5 gives warm white and the rest near white.
    Rgb col = hue < 0.3f ? C(170, 200, 255) : (hue < 0.5f ? C(255, 230, 200) : C(230, 235, 255));
    Wrapped([&](float dy) {
      Glow(c, x, y + dy, rad, col, b);
      // Only stars above 80% of bMax get crosses; with bMax 1.1 that means b > 0.88.
      if (glints && b > 0.8f * bMax) {
        for (int k = -6; k <= 6; ++k) {
          // The cross arms fade linearly from 0.35·b at the centre to 0.05·b at ±6 px.
          float f = (1 - std::fabs(k) / 7.f) * 0.35f * b;
          c.Add(int(x) + k, int(y + dy), col, f);
          c.Add(int(x), int(y + dy) + k, col, f);
        }
      }
    });
  }
}

template <class F>
Canvas PerPixel(F f) {
  Canvas c(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) c.Set(x, y, f(float(x), float(y)));
  return c;
}

// 1: deep space.
Canvas DeepSpace() {
  Canvas c = PerPixel([](float x, float y) {
    // The second field is shifted 300 px in x and has its own seed, so it does not follow the
    // first.
    float n = PFbm(x, y, 120, 5, 11), m = PFbm(x + 300, y, 60, 4, 12);
    float dust = Smooth(0.45f, 0.8f, n) * 0.9f;
    Rgb base = C(6, 8, 20);
    base = base + C(40, 24, 70) * dust * (0.6f + 0.6f * m) + C(10, 30, 60) * Smooth(0.5f, 0.9f, m) * 0.6f;
    return base;
  });
  // Two distant galaxies: a faint disc, a warmer bulge and a speck of a core.
  GlowOval(c, 332, 118, 26, 8, C(90, 110, 200), 0.22f);
  GlowOval(c, 332, 118, 9, 4, C(255, 220, 180), 0.45f);
  Glow(c, 332, 118, 1.5f, C(255, 250, 230), 0.9f);
  GlowOval(c, 86, 352, 12, 16, C(150, 90, 200), 0.18f);
  GlowOval(c, 86, 352, 4, 5, C(255, 210, 200), 0.4f);
  // Three layers: many faint small stars, fewer brighter ones, and 14 of the brightest with glint
  // crosses.
  Stars(c, 420, 101, 0.15f, 0.45f, 0.8f);
  Stars(c, 90, 102, 0.4f, 0.8f, 1.2f);
  Stars(c, 14, 103, 0.7f, 1.1f, 1.8f, true);
  c.Solid();
  return c;
}

// 2: cloud sea at night.
Canvas CloudSea() {
  // Height field first (domain-warped fbm), then lit from its own slope.
  std::vector<float> h(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Warping the lookup by offsets that are themselves periodic in y keeps the warped field
      // periodic too.
      float wx = PFbm(x, y, 160, 3, 21) * 60, wy = PFbm(x + 77.f, y, 160, 3, 22) * 60;
      h[size_t(y) * kW + x] = PFbm(x + wx, y + wy, 96, 6, 23);
    }
  // Rows wrap modulo kH, so slope lookups near the top or bottom read the opposite edge and the
  // shading stays seamless; columns are only clamped since the tile wraps vertically only.
  auto at = [&](int x, int y) { return h[size_t((y + kH) % kH) * kW + std::clamp(x, 0, kW - 1)]; };
  Canvas c = PerPixel([&](float fx, float fy) {
    int x = int(fx), y = int(fy);
    float v = at(x, y);
    // A diagonal difference 3 px each way: surfaces higher toward the upper left come out
    // brighter.
    float shade = (at(x - 3, y - 3) - at(x + 3, y + 3)) * 9.f;
    float cover = Smooth(0.38f, 0.62f, v);
    Rgb deep = C(10, 14, 34),
        cloud = Ramp({{0, C(34, 42, 74)}, {0.5f, C(66, 78, 112)}, {1, C(108, 120, 152)}}, Clamp01((v - 0.45f) * 3));
    return Mix(deep, cloud * (0.85f + shade), cover);
  });
  Stars(c, 60, 201, 0.2f, 0.5f, 0.9f);  // lights of ships far below, between the clouds
  c.Solid();
  return c;
}

// 3: ocean with islands.
Canvas Ocean() {
  Canvas c = PerPixel([](float x, float y) {
    // With t = 2π/kH, y·t·9 makes exactly nine cycles per tile, so each swell joins itself; x
    // frequencies may be arbitrary since only y wraps.
    float t = 2 * kPi / kH;
    float warp = PFbm(x, y, 80, 3, 31) * 3;
    float w = std::sin(x * 0.09f + y * t * 9 + warp) * 0.5f + std::sin(x * -0.05f + y * t * 14 + warp * 1.3f) * 0.35f +
              std::sin(x * 0.13f + y * t * 5) * 0.25f;
    float deep = PFbm(x, y, 120, 4, 32);
    Rgb water = Mix(C(6, 26, 56), C(18, 62, 104), deep);
    // Crests: thin, broken lines running across the swell.
    float crest = std::sin(x * 0.012f + y * t * 30 + warp * 2.2f);
    float broken = Smooth(0.45f, 0.75f, PFbm(x * 2, y, 40, 3, 35));
    water = water + C(70, 120, 160) * Smooth(0.8f, 1.05f, w) * 0.35f +
            C(110, 160, 200) * Smooth(0.9f, 1.f, crest) * broken * 0.45f;
    // Islands come from a separate field shifted 500 px; values above 0.6 are land.
    float isl = PFbm(x + 500, y, 160, 5, 33);
    if (isl > 0.6f) {
      // k runs 0 to 1 across isl 0.6 to 1: a pale rim below 0.06, a sandy band below 0.16, then
      // noise-mixed greens.
      float k = (isl - 0.6f) / 0.4f;
      float shade = (PFbm(x - 2 + 500, y - 2, 160, 5, 33) - PFbm(x + 2 + 500, y + 2, 160, 5, 33)) * 25;
      Rgb land = k < 0.06f ? C(200, 220, 220)
                           : (k < 0.16f ? C(176, 160, 112) : Mix(C(40, 90, 50), C(70, 110, 60), PFbm(x, y, 40, 3, 34)));
      return land * (0.75f + shade);
    }
    // Between 0.54 and 0.6 the water blends toward a shallow colour, reaching it at the coastline.
    if (isl > 0.54f) water = Mix(water, C(40, 120, 130), (isl - 0.54f) / 0.06f);  // shallows
    return water;
  });
  c.Solid();
  return c;
}

void Block(Canvas& c, float x0, float y0, float x1, float y1, Rgb col, float height) {
  Xform id = Xform::At(0, 0);
  // Drop shadow toward the lower right, then a bevelled roof.
  Fill(
      c, id, {x0, y0, x1 + height, y1 + height},
      [&](V2 p) {
        // The shadow box is the roof's size, offset by height on both axes, which is why the fill
        // box reaches x1 + height and y1 + height.
        return SdBox(p, {(x0 + x1) / 2 + height, (y0 + y1) / 2 + height}, (x1 - x0) / 2, (y1 - y0) / 2);
      },
      C(0, 0, 0), false);
  Mat m = Metal(col, 3, 0.3f);
  Shape(
      c, id, {x0, y0, x1, y1},
      [&](V2 p) {
        return SdBox(p, {(x0 + x1) / 2, (y0 + y1) / 2}, (x1 - x0) / 2, (y1 - y0) / 2);
      },
      m);
}

// 4: desert base.
Canvas DesertBase() {
  Canvas c = PerPixel([](float x, float y) {
    float t = 2 * kPi / kH;
    float n = PFbm(x, y, 60, 5, 41);
    // Four dune cycles per tile height, bent by the noise n.
    float dune = std::sin(x * 0.045f + y * t * 4 + n * 5);
    Rgb sand = Mix(C(84, 60, 38), C(124, 92, 58), n);
    return sand * (0.82f + 0.14f * dune);
  });
  Xform id = Xform::At(0, 0);
  // Vehicle tracks winding down the sand; periodic in y like everything else.
  for (int y = 0; y < kH; ++y) {
    // Two full cycles per tile, so the track meets itself at the seam; the two ruts at x ± 3 are
    // darkened to 75%.
    float x = 330 + 60 * std::sin(y * 2 * kPi / kH * 2 + 0.7f);
    for (int k : {-3, 3}) c.Set(int(x) + k, y, c.Get(int(x) + k, y) * 0.75f);
  }
  // Rocks, placed away from the edges.
  Rng rocks(47);
  for (int i = 0; i < 26; ++i) {
    float x = rocks.R(10, 430), y = rocks.R(12, 468), r = rocks.R(1.5f, 5);
    // Skips the road at x 190 to 221 plus a margin on each side.
    if (x > 180 && x < 232) continue;
    Oval(c, id, {x + r * 0.6f, y + r * 0.6f}, r, r * 0.8f, Metal(C(40, 28, 18), 1));
    Oval(c, id, {x, y}, r, r * 0.8f, Dome(C(110, 90, 70), 0.2f));
  }
  for (int y = 0; y < kH; ++y)
    for (int x = 190; x < 222; ++x) {
      Rgb a = C(56, 52, 50) * (0.9f + 0.2f * Hash01(x, y, 4));
      // Dashes are 22 rows of every 40; since 480 / 40 = 12, the pattern wraps.
      if ((x == 205 || x == 206) && (y % 40) < 22) a = C(220, 200, 120);
      if (x == 190 || x == 221) a = C(150, 140, 120);
      c.Set(x, y, a);
    }
  // A cross road, rows 296 to 313, runs from the left edge to the main road.
  for (int y = 296; y < 314; ++y)
    for (int x = 0; x < 190; ++x)
      c.Set(x, y, (y == 296 || y == 313) ? C(150, 140, 120) : C(60, 56, 52) * (0.9f + 0.2f * Hash01(x, y, 5)));
  // Landing pad.
  Fill(
      c, id, {40, 80, 160, 200},
      [](V2 p) {
        return SdCircle(p, {100, 140}, 50);
      },
      C(70, 70, 74));
  Fill(
      c, id, {40, 80, 160, 200},
      [](V2 p) {
        // A yellow ring of radius 44, 4 px wide, inside the 50 px pad disc.
        return std::fabs(SdCircle(p, {100, 140}, 44)) - 2;
      },
      C(220, 190, 60));
  Fill(
      c, id, {80, 115, 120, 165},
      [](V2 p) {
        // Two upright bars at x = 88 and 112 joined by a crossbar form the pad's letter.
        return std::min(std::min(SdBox(p, {88, 140}, 3, 18), SdBox(p, {112, 140}, 3, 18)), SdBox(p, {100, 140}, 12, 3));
      },
      C(230, 230, 220));
  // Twelve lights every 30°, at radius 52, just outside the pad.
  for (int k = 0; k < 12; ++k)
    Glow(c, 100 + std::cos(k * kPi / 6) * 52, 140 + std::sin(k * kPi / 6) * 52, 1.6f, C(255, 90, 60), 1.0f);
  // Hangars, tanks and a radar dish.
  Block(c, 270, 60, 400, 150, C(96, 92, 84), 8);
  for (int i = 0; i < 6; ++i)
    Fill(
        c, id, {270, 60, 400, 150},
        [&](V2 p) {
          // Six roof ribs at x = 283, 304 … 388 across the hangar.
          return SdBox(p, {283.f + i * 21, 105}, 1.2f, 40);
        },
        C(66, 64, 60));
  Block(c, 250, 340, 330, 430, C(80, 84, 80), 6);
  Block(c, 340, 360, 410, 410, C(104, 90, 76), 5);
  for (int i = 0; i < 3; ++i) {
    // Tanks at x = 280, 324 and 368, each with a black disc offset 4 px as a shadow.
    float cx = 280.f + i * 44, cy = 240;
    Oval(c, id, {cx + 4, cy + 4}, 17, 17, Metal(C(0, 0, 0), 1));
    Oval(c, id, {cx, cy}, 17, 17, Dome(C(130, 128, 122), 0.5f));
  }
  for (int i = 0; i < 5; ++i) Block(c, 272.f + i * 14, 160, 282.f + i * 14, 172, C(110, 84, 50), 2);  // supply crates
  Oval(c, id, {80, 400}, 26, 26, Dome(C(120, 120, 126), 0.6f));
  Oval(c, id, {80, 400}, 8, 8, Dome(C(90, 90, 96), 0.6f));
  // Lights alternate sides of the road, 60 px apart on each side, and 60 divides 480.
  for (int y = 20; y < kH; y += 60)
    Glow(c, 186, y, 1.6f, C(120, 200, 255), 1.0f), Glow(c, 226, y + 30, 1.6f, C(120, 200, 255), 1.0f);
  c.Solid();
  return c;
}

// 5: city lights at night.
Canvas City() {
  Canvas c(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) c.Set(x, y, C(12, 12, 20) * (0.8f + 0.4f * Hash01(x / 3, y / 3, 51)));
  const int avenues[3] = {70, 210, 350};
  // For y = 0, (0 + 6) % 160 = 6 < 12 is street; y = 154 gives 0 and is street; y = 6 gives 12 and
  // is not, so each cross street covers rows 154 to 165 mod 160.
  auto street = [&](int x, int y) {
    for (int a : avenues)
      if (x >= a && x < a + 16) return true;
    return ((y + 6) % 160) < 12;  // cross streets straddle the tile's top edge, so it joins itself
  };
  Rng r(55);
  // Buildings fill each block between the streets.
  for (int by = 0; by < 3; ++by) {
    // Building rows 10 to 150 of each 160 px band stay clear of the cross streets.
    int y0 = by * 160 + 10, y1 = by * 160 + 150;
    int xs[5] = {0, 86, 226, 366, kW};
    for (int bx = 0; bx < 4; ++bx) {
      // The overrides replace most xs values: for bx = 1, x0 = 70 + 20 = 90 and x1 = 210 - 4 =
      // 206; only bx = 0's x0 = 2 and bx = 3's x1 = 438 come from xs.
      int x0 = xs[bx] + (bx ? 4 : 2), x1 = xs[bx + 1] - (bx < 3 ? 20 : 2);
      if (bx < 3) x1 = avenues[bx] - 4;
      if (bx > 0) x0 = avenues[bx - 1] + 20;
      for (int yy = y0; yy < y1;) {
        // Buildings are packed row by row; the last one in a row or column is trimmed to fit, and
        // pieces 8 px or smaller stay empty.
        int hgt = 24 + r.I(30);
        if (yy + hgt > y1) hgt = y1 - yy;
        for (int xx = x0; xx < x1;) {
          int wid = 22 + r.I(30);
          if (xx + wid > x1) wid = x1 - xx;
          if (wid > 8 && hgt > 8) {
            Rgb roof = Mix(C(16, 18, 28), C(32, 34, 46), r.F());
            Block(c, float(xx + 2), float(yy + 2), float(xx + wid - 2), float(yy + hgt - 2), roof, 4);
            Rgb win = r.F() < 0.7f ? C(255, 214, 130) : C(160, 220, 255);
            float litShare = r.R(0.25f, 0.65f);
            // Windows lie on a 4 by 3 px grid inset 5 px; each is lit by a position hash, so
            // litShare sets only each building's lit fraction.
            for (int wy = yy + 5; wy < yy + hgt - 5; wy += 3)
              for (int wx = xx + 5; wx < xx + wid - 6; wx += 4)
                if (Hash01(wx, wy, 57) < litShare) {
                  float k = 0.6f + 0.4f * Hash01(wx, wy, 58);
                  c.Set(wx, wy, win * k);
                  c.Set(wx + 1, wy, win * (k * 0.8f));
                }
            // About 30% of buildings get a red beacon at the centre, and about 22% a neon strip
            // along the bottom.
            if (r.F() < 0.3f) Glow(c, xx + wid / 2.f, yy + hgt / 2.f, 1.6f, C(255, 40, 40), 1.0f);
            if (r.F() < 0.22f) {
              Rgb neon = r.F() < 0.5f ? C(255, 60, 200) : C(60, 230, 255);
              Glow(c, float(xx + 4), float(yy + hgt - 5), 6, neon, 0.45f);
              for (int k = 0; k < wid - 8; ++k) c.Set(xx + 4 + k, yy + hgt - 5, neon);
            }
          }
          xx += wid;
        }
        yy += hgt;
      }
    }
  }
  // Streets are painted after the buildings, covering the 4 px roof shadows that spill into them.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (street(x, y)) c.Set(x, y, C(36, 34, 40) * (0.9f + 0.2f * Hash01(x, y, 59)));
  // Street lights and traffic, placed periodically so they wrap with the tile.
  for (int a : avenues) {
    // Lamps every 24 px (480 / 24 = 20) on alternating sides, 12 px apart.
    for (int y = 0; y < kH; y += 24)
      Wrapped([&](float dy) {
        Glow(c, a + 1.f, y + dy, 7, C(255, 160, 60), 0.22f);
        Glow(c, a + 15.f, y + 12 + dy, 7, C(255, 160, 60), 0.22f);
        Glow(c, a + 1.f, y + dy, 1.4f, C(255, 230, 170), 0.9f);
        Glow(c, a + 15.f, y + 12 + dy, 1.4f, C(255, 230, 170), 0.9f);
      });
    // Seeding by the avenue's x gives each avenue its own traffic.
    Rng cars(a);
    for (int k = 0; k < 7; ++k) {
      float y = cars.R(0, kH);
      bool down = cars.F() < 0.5f;
      Wrapped([&](float dy) {
        for (int j = 0; j < 8; ++j)
          c.Add(a + (down ? 5 : 11), int(y + dy) + j, down ? C(255, 60, 40) : C(255, 250, 220), 0.9f - j * 0.1f);
      });
    }
  }
  // Glows on the cross-street lines at y = 0, 160 and 320; the one at y = 0 needs Wrapped.
  for (int sy = 0; sy < kH; sy += 160)
    for (int x = 8; x < kW; x += 26)
      Wrapped([&](float dy) { Glow(c, float(x), sy + dy, 3.5f, C(255, 170, 80), 0.35f); });
  c.Solid();
  return c;
}

// 6: machine interior.
Canvas Machine() {
  Canvas c = PerPixel([](float x, float y) {
    // Panels are 110 by 60; only the 60 needs to divide 480.
    int px = int(x) % 110, py = int(y) % 60;
    float edge = std::min(std::min(px, 109 - px), std::min(py, 59 - py));
    float n = PFbm(x, y, 30, 3, 61);
    Rgb base = Mix(C(34, 37, 44), C(50, 54, 62), n);
    // A 1 px dark seam, then a 2 px bevel that is lit on the top and left sides and shaded on the
    // bottom and right.
    if (edge < 1) return C(14, 15, 20);
    if (edge < 3) return base * ((px < 3 || py < 3) ? 1.35f : 0.7f);
    // The panel where (column + row) % 5 == 2 gets a striped plate inset 12 px.
    if ((int(x) / 110 + int(y) / 60) % 5 == 2 && py > 12 && py < 48 && px > 12 && px < 98) {
      // Stripes 8 px wide run diagonally along x + y.
      if (((int(x) + int(y)) / 8) % 2 == 0) return C(120, 98, 24);  // hazard stripes
      return C(28, 26, 24);
    }
    return base;
  });
  Xform id = Xform::At(0, 0);
  // Rivets at panel corners.
  for (int y = 0; y < kH; y += 60)
    for (int x = 0; x < kW; x += 110)
      for (V2 d : {V2{6, 6}, V2{104, 6}, V2{6, 54}, V2{104, 54}})
        Oval(c, id, {x + d.x, y + d.y}, 2, 2, Dome(C(84, 88, 96), 0.6f));
  // Vertical pipes and conduits run the full tile height.
  for (float px : {28.f, 412.f}) {
    Mat m = Metal(C(80, 72, 66), 9, 0.5f);
    m.round = true;
    Shape(
        c, id, {px - 12, -2, px + 12, float(kH) + 2}, [&](V2 p) { return std::fabs(p.x - px) - 10; }, m);
    // Clamps every 80 px; 80 divides 480.
    for (int y = 0; y < kH; y += 80)
      Shape(
          c, id, {px - 14, y - 5.f, px + 14, y + 5.f},
          [&](V2 p) {
            return SdBox(p, {px, float(y)}, 13, 4, 1);
          },
          Metal(C(104, 96, 84), 2));
  }
  for (float px : {135.f, 305.f}) {
    for (int y = 0; y < kH; ++y)
      for (int x = int(px) - 6; x <= int(px) + 6; ++x) {
        float d = std::fabs(x + 0.5f - px);
        // A pulse period of 120 px divides 480, so the glow joins at the seam.
        float pulse = 0.6f + 0.4f * std::sin(y * 2 * kPi / 120);
        // The core within 4 px of the centre blends toward cyan; the rest of the 13 px strip is
        // the dark channel.
        Rgb col = d < 4 ? Mix(C(20, 60, 70), C(60, 255, 220) * pulse, Clamp01(1 - d / 4)) : C(26, 30, 36);
        c.Set(x, y, col);
      }
  }
  // Vents.
  for (int y = 20; y < kH; y += 120)
    for (int i = 0; i < 5; ++i)
      Shape(
          c, id, {180.f + i * 18 - 5, float(y) - 1, 180.f + i * 18 + 5, float(y) + 40},
          [&](V2 p) {
            // Each vent is about 36 px tall, starting at rows 20, 140, 260 and 380.
            return SdBox(p, {180.f + i * 18, y + 20.f}, 4, 18, 2);
          },
          Metal(C(18, 20, 24), 2, 0.2f));
  for (int y = 40; y < kH; y += 120)
    Glow(c, 370, y, 2.5f, C(255, 80, 40), 1.0f), Glow(c, 70, y + 60, 2.5f, C(80, 255, 120), 1.0f);
  c.Solid();
  return c;
}

// 7: nebula.
Canvas Nebula() {
  Canvas c = PerPixel([](float x, float y) {
    float wx = PFbm(x, y, 120, 3, 71) * 90, wy = PFbm(x + 40, y, 120, 3, 72) * 90;
    // The second field uses swapped and negated warp offsets, giving it a different structure from
    // the first.
    float a = PFbm(x + wx, y + wy, 120, 6, 73), b = PFbm(x - wy, y + wx, 80, 5, 74);
    Rgb col = C(8, 6, 18);
    col = col + C(150, 40, 120) * Smooth(0.45f, 0.85f, a) * 0.7f;
    col = col + C(30, 120, 150) * Smooth(0.5f, 0.9f, b) * 0.6f;
    float lane = Smooth(0.55f, 0.7f, PFbm(x, y, 60, 4, 75));
    // Dark lanes darken the colour by up to 60%.
    return col * (1 - lane * 0.6f);
  });
  Stars(c, 260, 701, 0.15f, 0.5f, 0.9f);
  Stars(c, 16, 702, 0.7f, 1.1f, 1.8f, true);
  c.Solid();
  return c;
}

Canvas SidePanel() {
  Canvas c(50, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 50; ++x) {
      // y / 2 makes each noise cell one pixel wide and two tall.
      Rgb col = C(56, 60, 72) * (0.9f + 0.2f * Hash01(x, y / 2, 81));
      if (x < 2 || y % 60 < 2) col = C(96, 100, 114);
      // Checked after the light bevel, so where both apply (for example x = 48, y = 0) the pixel
      // is dark.
      if (x > 47 || y % 60 > 57) col = C(24, 26, 32);
      c.Set(x, y, col);
    }
  Xform id = Xform::At(0, 0);
  // Lamps sit at y = 30 and 90, one in each 60 px half.
  for (int y = 30; y < 120; y += 60) Oval(c, id, {25, float(y)}, 6, 6, Dome(C(80, 200, 255) * 0.6f, 1.0f));
  c.Solid();
  return c;
}

// ---- title, menus, prompts ----
Rgb kTextTop = C(255, 255, 255), kTextBottom = C(130, 200, 255);

Canvas Title() {
  Canvas c(380, 300);
  // A ring of light behind the logo.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 380; ++x) {
      // Dividing x by 1.9 stretches the ring into an ellipse about 160 px across and 84 px tall.
      float d = Len(V2{(x - 190.f) / 1.9f, (y - 120.f)});
      // A sharp Gaussian 5 px wide and a broad one 18 px wide, both centred on d = 84.
      float ring = std::exp(-std::pow((d - 84) / 5.f, 2.f)) * 0.55f + std::exp(-std::pow((d - 84) / 18.f, 2.f)) * 0.2f;
      if (ring > 0.02f) c.Add(x, y, C(70, 130, 255), ring);
    }
  // The 10 px pad leaves room for the 3 px dilation and 5 px blur that follow.
  Mask m = Pad(RenderText("VARNOSK", 78, 2.5f, 2), 10);
  int x = 190 - m.w / 2, y = 118 - m.h / 2;
  DrawMask(c, Blur(Dilate(m, 3), 5), x, y, C(40, 120, 255), 1.1f, true);
  DrawMask(c, Dilate(m, 3), x, y, C(12, 14, 34));
  DrawMask(c, m, x, y, [&](int, int j) {
    // t skips 10 px of padding at each end, so it runs from 0 at the glyph top to 1 at its bottom;
    // the clamp covers the padding.
    float t = Clamp01(float(j - 10) / (m.h - 20));
    // Chrome: bright top, dark horizon band, warm bottom.
    if (t < 0.48f) return Mix(C(255, 255, 255), C(150, 180, 230), t / 0.48f);
    if (t < 0.55f) return C(50, 60, 110);
    return Mix(C(255, 200, 120), C(200, 80, 40), (t - 0.55f) / 0.45f);
  });
  Lettering(c, "VERTICAL ASSAULT SHOOTER", 190, 186, 17, C(200, 220, 255), C(120, 150, 220));
  Lettering(c, "PRESS ENTER", 190, 240, 22, C(255, 240, 160), C(255, 170, 60), C(20, 14, 8), 0.8f, C(120, 60, 10));
  PixelText(c, 190 - PixelTextWidth("VARNOSK PROJECT") / 2, 284, "VARNOSK PROJECT", C(120, 130, 170));
  return c;
}

void Planet(Canvas& c, float cx, float cy, float r, Rgb a, Rgb b, uint32_t seed) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      // Coordinates are scaled by the radius, so d2 < 1 is inside the disc.
      float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r, d2 = dx * dx + dy * dy;
      if (d2 < 1) {
        float nz = std::sqrt(1 - d2);
        // Light comes from the upper left and the front, using nz as the sphere's depth.
        float lit = Clamp01(-dx * 0.5f - dy * 0.6f + nz * 0.6f);
        // y is scaled twice as much as x, so the noise forms horizontal bands.
        float n = Fbm(dx * 3 + 10, dy * 6 + 10, 5, seed);
        // Alpha only drops within about 1/r of the rim; for r = 330 and d2 = 0.999 it is 0.33.
        c.Over(x, y, Mix(a, b, n) * (0.08f + lit * 1.1f), Clamp01((1 - d2) * r));
      }
      // (sqrt(d2) - 1)·r is the pixel distance from the rim, giving a haze about 6 px wide; the
      // loop covers the whole canvas, so a planet centred below it still draws its visible part.
      float atm = std::exp(-std::pow((std::sqrt(d2) - 1) * r / 6, 2.f));
      if (atm > 0.02f) c.Add(x, y, C(90, 160, 255), atm * Clamp01(-dx * 0.6f - dy * 0.8f + 0.4f) * 0.8f);
    }
}

Canvas Attract(int which) {
  Canvas c(kW, kH);
  // Seeds depend on which, so each picture has its own stars.
  Stars(c, 220, 900 + which, 0.15f, 0.6f, 1.0f);
  Stars(c, 10, 910 + which, 0.8f, 1.1f, 1.6f, true);
  if (which == 3) {
    Planet(c, 300, 560, 330, C(50, 90, 150), C(150, 170, 190), 5);
    for (int i = 0; i < 5; ++i) {
      // Ship kind is 1 + (i == 2): the middle ship is type 2 and the rest type 1, placed on a
      // zigzag diagonal.
      PaintPlayerShip(c, Xform::At(110.f + i * 46, 250.f + (i % 2) * 30 - i * 14, 0.6f), 1 + (i == 2));
    }
    Lettering(c, "YEAR 2187", 220, 40, 22, kTextTop, kTextBottom);
    Lettering(c, "AN ALIEN ARMADA CROSSES", 220, 80, 17, C(220, 230, 255), C(150, 170, 220));
    Lettering(c, "THE OUTER RIM.", 220, 104, 17, C(220, 230, 255), C(150, 170, 220));
  } else if (which == 1) {
    Xform a = Xform::At(150, 270, 3.2f, 0, 1);
    PaintPlayerShip(c, a, 1);
    // Ship 2 is banked as in the ship strip: cos of the angle is passed to At, and roll is set to
    // -0.5.
    Xform b = Xform::At(330, 170, 2.0f, 0, std::cos(0.5f));
    b.roll = -0.5f;
    PaintPlayerShip(c, b, 2);
    for (int i = 0; i < 30; ++i)
      Glow(c, 150 + (i % 2 ? 22.4f : -22.4f), 372 + i * 3.f, 8 - i * 0.2f, C(60, 130, 255), 0.12f);
    Lettering(c, "TWO FIGHTERS", 220, 30, 26, kTextTop, kTextBottom);
    Lettering(c, "ONE LAST CHANCE", 220, 430, 22, C(255, 230, 160), C(255, 160, 60));
  } else {
    Canvas n = Nebula();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        Rgb s = n.Get(x, y);
        // The nebula is copied in at 60% brightness.
        c.Over(x, y, s * 0.6f, 1);
      }
    PaintBoss(c, Xform::At(220, 210, 0.85f), 6);
    Lettering(c, "WARNING", 220, 360, 40, C(255, 120, 100), C(200, 30, 30), C(30, 0, 0), 1.f, C(160, 0, 0));
    Lettering(c, "A HUGE WARSHIP IS APPROACHING", 220, 420, 16, C(255, 220, 200), C(220, 150, 130));
  }
  return c;
}

void Frame(Canvas& c, float x0, float y0, float x1, float y1, Rgb edge, Rgb fill) {
  Xform id = Xform::At(0, 0);
  V2 ctr{(x0 + x1) / 2, (y0 + y1) / 2};
  float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
  Fill(
      c, id, {x0, y0, x1, y1}, [&](V2 p) { return SdBox(p, ctr, hx, hy, 8); }, edge);
  FillC(
      c, id, {x0, y0, x1, y1}, [&](V2 p) { return SdBox(p, ctr, hx - 3, hy - 3, 6); },
      [&](V2 p) { return fill * (1.15f - 0.3f * (p.y - y0) / (y1 - y0)); });
}

Canvas ShipSelect() {
  Canvas c(kW, kH);  // black: the cloud sea shows through
  Frame(c, 60, 14, 380, 64, C(90, 140, 220), C(14, 20, 44));
  Lettering(c, "SELECT YOUR SHIP", 220, 26, 24, kTextTop, kTextBottom);
  const char* keys[2] = {"F5", "F6"};
  const char* names[2] = {"TYPE-1  ARROW", "TYPE-2  LANCER"};
  const char* specs[2][2] = {{"STREAM SHOT", "SINGLE LOCK"}, {"WIDE SHOT", "MULTI LOCK"}};
  for (int k = 0; k < 2; ++k) {
    // Two panels, x 20 to 210 and 230 to 420.
    float x0 = 20 + k * 210.f, x1 = x0 + 190;
    Frame(c, x0, 96, x1, 440, k == 0 ? C(70, 140, 255) : C(230, 80, 70), C(12, 16, 34));
    float cx = (x0 + x1) / 2;
    // Sixty overlapping glows, radius 70 down to 11 at 0.02 each, build up toward the middle.
    for (int i = 0; i < 60; ++i) Glow(c, cx, 250, 70 - i, k == 0 ? C(20, 50, 120) : C(110, 30, 24), 0.02f);
    PaintPlayerShip(c, Xform::At(cx, 240, 2.6f), k + 1);
    Lettering(c, keys[k], int(cx), 110, 40, C(255, 240, 160), C(255, 170, 60), C(20, 12, 4), 1.2f, C(120, 60, 10));
    Lettering(c, names[k], int(cx), 346, 18, kTextTop, kTextBottom);
    Lettering(c, specs[k][0], int(cx), 378, 15, C(200, 220, 255), C(150, 170, 220));
    Lettering(c, specs[k][1], int(cx), 402, 15, C(200, 220, 255), C(150, 170, 220));
  }
  return c;
}

Canvas Options() {
  Canvas c(360, kH);
  Frame(c, 4, 4, 356, 476, C(80, 130, 210), C(12, 16, 36));
  Lettering(c, "OPTIONS", 180, 28, 36, kTextTop, kTextBottom, C(6, 8, 20), 1.2f, C(20, 60, 160));
  struct Row {
    const char* key;
    const char* text;
  };
  const Row rows[3] = {{"F1 START", "BEGIN THE MISSION"},
                       {"SPACE: STREAKS", "STAR STREAKS FOR THE GROUND"},
                       {"B: BLEND", "GLOWING EXPLOSIONS"}};
  for (int i = 0; i < 3; ++i) {
    // Rows at y = 130, 230 and 330; the first is drawn in gold as the highlighted one.
    float y = 130 + i * 100.f;
    Frame(c, 24, y - 12, 336, y + 66, i == 0 ? C(255, 190, 80) : C(80, 110, 170), C(18, 24, 50));
    Lettering(c, rows[i].key, 180, int(y), 28, i == 0 ? C(255, 245, 170) : kTextTop,
              i == 0 ? C(255, 170, 60) : kTextBottom);
    Lettering(c, rows[i].text, 180, int(y) + 38, 14, C(190, 200, 230), C(140, 150, 190));
  }
  Lettering(c, "SET SPACE / B BEFORE F1", 180, 440, 14, C(160, 170, 200), C(120, 130, 170));
  return c;
}

Canvas Continue() {
  Canvas c(200, 100);
  Frame(c, 2, 2, 198, 98, C(230, 90, 70), C(30, 10, 16));
  // Text is placed at x = 100, the middle of the 200 px canvas.
  Lettering(c, "CONTINUE?", 100, 14, 30, C(255, 240, 200), C(255, 150, 90), C(20, 4, 4), 1.f, C(140, 30, 10));
  Lettering(c, "Y / N", 100, 60, 26, kTextTop, kTextBottom);
  return c;
}

Canvas Ending() {
  Canvas c(300, 100);
  Frame(c, 2, 2, 298, 98, C(220, 180, 80), C(16, 14, 30));
  // Text is placed at x = 150, the middle of the 300 px canvas.
  Lettering(c, "CONGRATULATIONS", 150, 14, 26, C(255, 245, 190), C(255, 180, 70), C(20, 12, 4), 1.f, C(120, 70, 10));
  Lettering(c, "THE ARMADA IS NO MORE", 150, 52, 15, kTextTop, kTextBottom);
  Lettering(c, "THANK YOU FOR PLAYING", 150, 74, 15, kTextTop, kTextBottom);
  return c;
}

}  // namespace

void AddScenePictures(std::vector<Picture>& out) {
  // The seven backgrounds go in stage order 1 to 7, matching the numbered comments above.
  out.push_back({"BBACK1.BMP", DeepSpace});
  out.push_back({"BBACK2.BMP", CloudSea});
  out.push_back({"BBACK3.BMP", Ocean});
  out.push_back({"BBACK4.BMP", DesertBase});
  out.push_back({"BBACK5.BMP", City});
  out.push_back({"BBACK6.BMP", Machine});
  out.push_back({"BBACK7.BMP", Nebula});
  out.push_back({"BACKSD.BMP", SidePanel});
  out.push_back({"TITLE.BMP", Title});
  out.push_back({"VRKG1.BMP", [] { return Attract(1); }});
  out.push_back({"VRKG2.BMP", [] { return Attract(2); }});
  out.push_back({"VRKG3.BMP", [] { return Attract(3); }});
  out.push_back({"LEVEL1.BMP", Options});
  out.push_back({"LEVEL0.BMP", ShipSelect});
  out.push_back({"CONTINU1.BMP", Continue});
  out.push_back({"MYGOODN.BMP", Ending});
}

}  // namespace ag
