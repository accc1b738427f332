// The two player ships with their bank frames, their shots and muzzle flashes, the lock sights,
// the homing missile, the lock marker and the power capsule.
#include <cmath>

#include "art_common.h"
#include "assets.h"
#include "font.h"

namespace ag {

namespace {

// Builds the player-side sprites as Canvas images and registers each under a file name through
// AddPlayerPictures. The ship strip generator calls PaintPlayerShip once per frame with a banked
// Xform; PaintPlayerShip picks a ShipStyle palette and one of two painters. Each painter layers
// plates, rods, canopy and exhausts, using transforms from Raised so upper layers shift further as
// the ship rolls. Shots and muzzle flashes are additive Bolt and glow strokes on an empty canvas,
// while the sights and the reticle are signed-distance Fill calls under an identity Xform.
const float kPi = 3.14159265f;

// An additive energy bolt along a segment: white core, coloured halo.
void Bolt(Canvas& cv, V2 a, V2 b, float w, Rgb col, float k = 1) {
  // The box is padded by three widths because the glow is cut off at 2.6 widths from the segment,
  // so no lit pixel lies outside it.
  Box bb{std::min(a.x, b.x) - w * 3, std::min(a.y, b.y) - w * 3, std::max(a.x, b.x) + w * 3,
         std::max(a.y, b.y) + w * 3};
  // Both loops are clamped to the canvas, so a segment reaching past an edge is simply clipped.
  for (int y = std::max(0, int(bb.y0)); y < std::min(cv.h, int(bb.y1) + 1); ++y)
    for (int x = std::max(0, int(bb.x0)); x < std::min(cv.w, int(bb.x1) + 1); ++x) {
      // d is the pixel-centre distance to the segment (SdSeg with radius 0), measured in bolt
      // widths so the same falloff fits any w.
      float d = SdSeg({x + 0.5f, y + 0.5f}, a, b, 0) / w;
      if (d > 2.6f) continue;
      // Gaussian halo times a linear cutoff that is 1 up to d = 1.8 and 0 at d = 2.6, so the halo
      // ends without a hard rim; at d = 1 the weight is exp(-1.6) ≈ 0.20 times k.
      float e = std::exp(-d * d * 1.6f) * Clamp01((2.6f - d) / 0.8f) * k;
      cv.Add(x, y, col, e);
      // White core only within 0.6 widths, strongest on the axis, where its weight is 0.84 times
      // k.
      if (d < 0.6f) cv.Add(x, y, C(255, 255, 255), (0.6f - d) * 1.4f * k);
    }
}

// ---- player ships ----
struct ShipStyle {
  // Palette only: hull and wing feed Metal, glass feeds Canopy, flame feeds Exhaust and accent
  // colours stripes, wing trim and canards.
  Rgb hull, wing, accent, glass, flame;
  int kind;  // 1 or 2
};

// Parts that stand height units above the wing plane slide toward the
// lowered wing as the ship rolls.
Xform Raised(const Xform& xf, int height) {
  Xform r = xf;
  // Only the x translation moves; for example roll 0.32, height 3 and scale 1 shift a part by
  // about 0.94 px.
  r.tx += std::sin(xf.roll) * height * xf.scale;
  return r;
}

void PaintShip1(Canvas& cv, const Xform& xf, const ShipStyle& s) {
  // The hull is painted with top and the canopy with high, so they slide further than the wing
  // plane in a roll; because each later call paints over earlier ones, the call order sets the
  // stacking.
  const Xform top = Raised(xf, 3), high = Raised(xf, 5);
  Mat wing = Metal(s.wing, 2.5f, 0.6f);
  Mat hull = Metal(s.hull, 4.f, 0.8f, 30);
  hull.round = true;
  // Rear stabilisers, then the main wing, then the body over them.
  PlatePair(cv, xf, {{5, 18}, {14, 24}, {15, 30}, {6, 29}}, Metal(s.wing * 0.85f, 2));
  PlateM(cv, xf, {{0, -8}, {8, -3}, {25, 13}, {27, 21}, {19, 21}, {9, 17}, {0, 17}}, wing, 0, s.accent, 1.5f);
  PlatePair(cv, xf, {{22, 8}, {25, 6}, {26, 20}, {23, 20}}, Metal(s.hull * 1.05f, 1.5f));  // wingtip rails
  // The two engine rods at x = ±7 end where the exhausts at (±7, 29) are placed.
  Rod(cv, xf, {7, 4}, {7, 27}, 3.2f, Metal(s.hull * 0.8f));
  Rod(cv, xf, {-7, 4}, {-7, 27}, 3.2f, Metal(s.hull * 0.8f));
  // Every listed point has x ≥ 0, so the list is one half of the fuselage outline passed to
  // Mirror.
  Plate(cv, top, Mirror({{0, -33}, {3, -26}, {5, -12}, {6, 6}, {6, 24}, {3, 30}, {0, 30}}), hull);
  PlateM(cv, top, {{0, -4}, {2.5f, -2}, {2.5f, 22}, {0, 24}}, Metal(s.accent, 1.5f));  // spine stripe
  Canopy(cv, high, {0, -14}, 3.2f, 8.f, s.glass);
  Exhaust(cv, xf, {7, 29}, 3.f, s.flame);
  Exhaust(cv, xf, {-7, 29}, 3.f, s.flame);
  // Red light on the +x wingtip and green on the -x wingtip, at the outer edge of the main wing.
  Light1(cv, xf, {25.5f, 12}, 1.6f, C(255, 80, 60));
  Light1(cv, xf, {-25.5f, 12}, 1.6f, C(80, 255, 120));
}

void PaintShip2(Canvas& cv, const Xform& xf, const ShipStyle& s) {
  const Xform top = Raised(xf, 3), high = Raised(xf, 5);
  Mat wing = Metal(s.wing, 3.f, 0.6f);
  Mat hull = Metal(s.hull, 5.f, 0.8f, 30);
  hull.round = true;
  // The wing's outer points run to negative y, ahead of its root, unlike ship 1's wing.
  PlateM(cv, xf, {{0, 2}, {14, -6}, {28, -14}, {29, -7}, {24, 6}, {12, 16}, {0, 16}}, wing, 0, s.accent, 2.f);
  PlatePair(cv, xf, {{25, -20}, {27, -22}, {28, -12}, {25, -10}}, Metal(s.accent, 1.5f));  // canards
  // Booms at x = ±14 carry the cannons drawn at their front ends and the exhausts at their rear
  // ends (y = 27).
  Rod(cv, xf, {14, -22}, {14, 26}, 4.2f, Metal(s.hull * 0.9f));
  Rod(cv, xf, {-14, -22}, {-14, 26}, 4.2f, Metal(s.hull * 0.9f));
  PlatePair(cv, xf, {{12, -26}, {16, -26}, {15, -32}, {13, -32}}, Metal(C(70, 70, 80), 1));  // boom cannons
  Plate(cv, top, Mirror({{0, -30}, {5, -22}, {8, -6}, {8, 18}, {6, 27}, {0, 29}}), hull);
  PlateM(cv, top, {{0, 2}, {3, 4}, {3, 20}, {0, 22}}, Metal(s.accent, 1.5f));
  Canopy(cv, high, {0, -11}, 4.f, 8.f, s.glass);
  Exhaust(cv, xf, {14, 27}, 3.4f, s.flame);
  Exhaust(cv, xf, {-14, 27}, 3.4f, s.flame);
  // A third, smaller exhaust sits on the centreline at the fuselage tail.
  Exhaust(cv, xf, {0, 29}, 2.6f, s.flame);
}

Canvas ShipStrip(int kind) {
  return Strip(60, 70, 7, [&](Canvas& c, int n) {
    // Frame 0 gives theta = 0.96 rad, frame 3 gives 0 (level) and frame 6 gives -0.96 rad.
    float theta = (3 - n) * 0.32f;  // frames 0..2 bank right, 4..6 bank left
    // The ship is centred at (30, 36) in each 60 by 70 frame; cos(theta), for example 0.57 at
    // frame 0, goes to At, while roll is set separately so Raised can shift the upper layers.
    Xform xf = Xform::At(30, 36, 1, 0, std::cos(theta));
    xf.roll = theta;
    PaintPlayerShip(c, xf, kind);
  });
}

// ---- shots ----
Canvas Stream(float lean, Rgb col) {
  Canvas c(60, 60);
  // Two parallel bolts at x = 23 and x = 37.
  for (int i = -1; i <= 1; i += 2) {
    float x = 30 + i * 7;
    // lean moves the top end by +lean/2 and the bottom end by -lean/2; with lean -8, each bolt's
    // top end is 4 px left of its base x and its bottom end 4 px right of it.
    Bolt(c, {x + lean * 0.5f, 10}, {x - lean * 0.5f, 50}, 3.2f, col);
  }
  return c;
}

Canvas Flash(Rgb col, float wide) {
  Canvas c(70, 36);
  // wide scales only the horizontal radii, so the orange flash is wider but no taller than the
  // blue one.
  GlowOval(c, 35, 17, 14 * wide, 9, col, 1.2f);
  GlowOval(c, 35, 17, 6 * wide, 5, C(255, 255, 255), 1.0f);
  for (int r = 0; r < 6; ++r) {
    // Six rays fan around straight up (-π/2), at offsets from -2.5 to 2.5 steps of 0.38 rad, about
    // ±0.95 rad in all.
    float a = -kPi / 2 + (r - 2.5f) * 0.38f;
    // Rays reach 26·wide px sideways but only 15 px vertically, so their tips lie on an ellipse.
    Bolt(c, {35, 17}, {35 + std::cos(a) * 26 * wide, 17 + std::sin(a) * 15}, 1.3f, col, 0.7f);
  }
  return c;
}

Canvas WideShot() {
  Canvas c(120, 60);
  // A crescent wave: the ring between two circles, open downward.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) {
      V2 p{x + 0.5f, y + 0.5f};
      // The outer circle's top is at y = 16 and the inner circle's top at y = 28, so max(d1, -d2)
      // is negative in a band about 12 px thick at the centre.
      float d1 = SdCircle(p, {60, 78}, 62), d2 = SdCircle(p, {60, 88}, 60);
      float d = std::max(d1, -d2);
      // fade is 1 while |x - 60| < 52 and falls linearly to 0 at |x - 60| = 58, softening the
      // crescent's ends.
      float fade = Clamp01((std::fabs(x - 60.f) < 52 ? 1.f : (58 - std::fabs(x - 60.f)) / 6.f));
      if (d < 6 && fade > 0) {
        // Full strength at d ≤ -2 and rapidly fading outside; at d = 4 the weight is exp(-36·0.12)
        // ≈ 0.013.
        float e = std::exp(-std::max(0.f, d + 2) * std::max(0.f, d + 2) * 0.12f) * fade;
        c.Add(x, y, C(255, 120, 40), e);
        // A pale core ramps in from 1 px inside the band and reaches full weight at 2 px inside.
        if (d < -1) c.Add(x, y, C(255, 240, 180), Clamp01(-d - 1) * 0.8f * fade);
      }
    }
  Bolt(c, {60, 10}, {60, 44}, 3.f, C(255, 150, 60));
  Bolt(c, {38, 18}, {34, 46}, 2.4f, C(255, 130, 50), 0.8f);
  Bolt(c, {82, 18}, {86, 46}, 2.4f, C(255, 130, 50), 0.8f);
  return c;
}

Canvas Capsule() {
  Canvas c(60, 60);
  // A light halo that thins into the key in an ordered pattern (the capsule is drawn with the key,
  // so a glow fading toward black would stay a dark disc around it).
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      float r = std::hypot(x + 0.5f - 30, y + 0.5f - 30);
      // halo is 0.6 for r ≤ 18 and falls to 0 at r = 27; comparing it with the Bayer value at each
      // pixel makes the dots thin out with radius instead of dimming.
      float halo = Clamp01((27 - r) / 9) * 0.6f;
      if (halo > Bayer(x, y)) c.Set(x, y, C(130, 200, 255));
    }
  Xform xf = Xform::At(30, 30);
  Mat red = Dome(C(220, 40, 50), 0.9f), white = Dome(C(220, 224, 235), 0.9f);
  // The bevel of 11 equals the capsule's end radius.
  red.bevel = white.bevel = 11;
  // The red half uses the whole capsule's distance field; its box stops at x = 0, so it covers
  // only the left half.
  Shape(
      c, xf, {-24, -12, 0, 12},
      [](V2 p) {
        return SdSeg(p, {-11, 0}, {11, 0}, 11);
      },
      red);
  Shape(
      c, xf, {0, -12, 24, 12},
      [](V2 p) {
        // Intersecting the capsule with x ≥ 0 through max(…, -p.x) keeps the white half on the
        // right.
        return std::max(SdSeg(p, {-11, 0}, {11, 0}, 11), -p.x);
      },
      white);
  // A dark seam about 2 px wide covers the join at x = 0.
  Fill(
      c, xf, {-1.5f, -11, 1.5f, 11},
      [](V2 p) {
        return SdBox(p, {0, 0}, 1, 10.5f);
      },
      C(60, 60, 70));
  // Padding leaves room for the one-pixel dilation; the dilated dark copy is drawn first as an
  // outline, then the letter over it, both centred on (30, 30).
  Mask m = Pad(RenderText("P", 17, 1.2f), 3);
  DrawMask(c, Dilate(m, 1), 30 - m.w / 2, 30 - m.h / 2, C(20, 20, 40));
  DrawMask(c, m, 30 - m.w / 2, 30 - m.h / 2, C(255, 240, 120));
  return c;
}

void Bracket(Canvas& c, float x, float y, float sx, float sy, float len, float w, Rgb col) {
  Xform id = Xform::At(0, 0);
  Fill(
      c, id, {x - len - 2, y - len - 2, x + len + 2, y + len + 2},
      [&](V2 p) {
        // The union of two bars that start at the corner (x, y): a horizontal bar of length len
        // toward sx and a vertical bar of length len toward sy, so the signs pick which corner the
        // L fits.
        return std::min(SdBox(p, {x + sx * len / 2, y}, len / 2, w / 2),
                        SdBox(p, {x, y + sy * len / 2}, w / 2, len / 2));
      },
      col);
}

Canvas Sight(int w, int h, Rgb col, int variant) {
  Canvas c(w, h);
  // Brackets are 22% of the shorter side; for 120 by 95 that is about 20.9 px.
  float len = std::min(w, h) * 0.22f;
  float m = 2;
  // One L in each corner, inset by m + 1 = 3 px, with signs turning its arms inward.
  Bracket(c, m + 1, m + 1, 1, 1, len, 2.5f, col);
  Bracket(c, w - m - 1, m + 1, -1, 1, len, 2.5f, col);
  Bracket(c, m + 1, h - m - 1, 1, -1, len, 2.5f, col);
  Bracket(c, w - m - 1, h - m - 1, -1, -1, len, 2.5f, col);
  Xform id = Xform::At(0, 0);
  Rgb dim = col * 0.55f;
  // Thin frame lines and edge ticks.
  for (float x = m + len + 4; x < w - m - len - 4; x += 6) {
    Fill(
        c, id, {x - 1, m, x + 3, m + 2},
        [&](V2 p) {
          return SdBox(p, {x + 1, m + 1}, 1.5f, 0.5f);
        },
        dim);
    Fill(
        c, id, {x - 1, h - m - 2, x + 3, h - m},
        [&](V2 p) {
          return SdBox(p, {x + 1, h - m - 1}, 1.5f, 0.5f);
        },
        dim);
  }
  for (float y = m + len + 4; y < h - m - len - 4; y += 6) {
    Fill(
        c, id, {m, y - 1, m + 2, y + 3},
        [&](V2 p) {
          return SdBox(p, {m + 1, y + 1}, 0.5f, 1.5f);
        },
        dim);
    Fill(
        c, id, {w - m - 2, y - 1, w - m, y + 3},
        [&](V2 p) {
          return SdBox(p, {w - m - 1, y + 1}, 0.5f, 1.5f);
        },
        dim);
  }
  float cx = w / 2.f, cy = h / 2.f;
  for (int k = 0; k < 4; ++k) {
    // k = 0 gives +x, 1 gives -x, 2 gives +y and 3 gives -y, so one short line points inward from
    // each edge's middle, starting 4 px inside it and len·0.6 long.
    float dx = (k == 0) - (k == 1), dy = (k == 2) - (k == 3);
    V2 a{cx + dx * (w / 2.f - 4), cy + dy * (h / 2.f - 4)},
        b{cx + dx * (w / 2.f - 4 - len * 0.6f), cy + dy * (h / 2.f - 4 - len * 0.6f)};
    Fill(
        c, id, {std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2, std::max(a.x, b.x) + 2, std::max(a.y, b.y) + 2},
        [&](V2 p) { return SdSeg(p, a, b, 1.f); }, col);
  }
  // Small centre pip.
  Fill(
      c, id, {cx - 4, cy - 4, cx + 4, cy + 4},
      [&](V2 p) {
        // The absolute value turns the disc into a ring of radius 2.5 and thickness 1.2.
        return std::fabs(SdCircle(p, {cx, cy}, 2.5f)) - 0.6f;
      },
      col);
  // Variant 2 doubles the LOCK text scale; its y is placed 6 + 7·s px above the bottom inset.
  int s = variant == 2 ? 2 : 1;
  PixelText(c, int(m + 6), int(h - m - 6 - 7 * s), "LOCK", col, s);
  // MULTI is right-aligned into the top-right corner, 6 px inside the inset, in the dimmer colour.
  if (variant == 2) PixelText(c, int(w - m - 6 - PixelTextWidth("MULTI", 1)), int(m + 6), "MULTI", dim);
  return c;
}

Canvas Missile() {
  Canvas c(20, 60);
  Xform xf = Xform::At(10, 0);
  // The exhaust glow sits behind the tail at y ≈ 52; with the origin at (10, 0), shape y values
  // are canvas rows, so the body runs from the nose at y = 6 to y = 46.
  GlowOval(c, 10, 52, 3.5f, 7, C(255, 140, 40), 1.1f);
  GlowOval(c, 10, 49, 1.8f, 3.5f, C(255, 255, 220), 1.0f);
  PlatePair(c, xf, {{2, 34}, {7, 42}, {7, 46}, {2, 44}}, Metal(C(150, 40, 40), 1.5f));
  Mat body = Metal(C(200, 204, 214), 3.5f, 0.8f);
  body.round = true;
  Plate(c, xf, Mirror({{0, 6}, {2, 10}, {3.5f, 16}, {3.5f, 44}, {2.5f, 46}, {0, 46}}), body);
  // The red nose cone covers the body's front down to y = 15.
  Plate(c, xf, Mirror({{0, 6}, {2, 10}, {3.2f, 15}, {0, 15}}), Metal(C(230, 60, 50), 2));
  PlateM(c, xf, {{0, 26}, {3.6f, 26}, {3.6f, 28}, {0, 28}}, Metal(C(60, 70, 90), 1));
  return c;
}

Canvas Reticle() {
  Canvas c(60, 60);
  Xform id = Xform::At(0, 0);
  Rgb col = C(255, 70, 60), hot = C(255, 200, 120);
  Fill(
      c, id, {2, 2, 58, 58},
      [](V2 p) {
        // A ring of radius 21 and total thickness 2.4.
        float ring = std::fabs(SdCircle(p, {30, 30}, 21)) - 1.2f;
        float ang = std::atan2(p.y - 30, p.x - 30);
        // sin(2·ang) is near 0 at multiples of π/2, and |sin| < 0.25 holds within about ±0.126 rad
        // of them; adding 10 moves those arcs outside the shape.
        float gap = std::fabs(std::sin(ang * 2)) < 0.25f ? 10.f : 0.f;  // breaks at the four ticks
        return ring + gap;
      },
      col);
  for (int k = 0; k < 4; ++k) {
    float a = k * kPi / 2;
    // Each tick runs from radius 27 in to radius 16, crossing the ring through its gap.
    V2 o{30 + std::cos(a) * 27, 30 + std::sin(a) * 27}, i{30 + std::cos(a) * 16, 30 + std::sin(a) * 16};
    Fill(
        c, id, {std::min(o.x, i.x) - 2, std::min(o.y, i.y) - 2, std::max(o.x, i.x) + 2, std::max(o.y, i.y) + 2},
        [&](V2 p) { return SdSeg(p, o, i, 1.2f); }, hot);
    float b = a + kPi / 4;
    V2 q{30 + std::cos(b) * 25, 30 + std::sin(b) * 25};
    Fill(
        c, id, {q.x - 3, q.y - 3, q.x + 3, q.y + 3},
        [&](V2 p) { return std::fabs(p.x - q.x) + std::fabs(p.y - q.y) - 2.2f; }, col);
  }
  return c;
}

}  // namespace

void PaintPlayerShip(Canvas& cv, const Xform& xf, int kind) {
  ShipStyle s1{C(176, 184, 204), C(104, 114, 140), C(50, 120, 235), C(70, 170, 255), C(90, 160, 255), 1};
  ShipStyle s2{C(214, 210, 200), C(160, 40, 48), C(240, 180, 40), C(255, 170, 60), C(255, 140, 50), 2};
  // Any kind other than 1 gets ship 2 with the second palette.
  if (kind == 1)
    PaintShip1(cv, xf, s1);
  else
    PaintShip2(cv, xf, s2);
}

void AddPlayerPictures(std::vector<Picture>& out) {
  // Each entry pairs a file name with a callable that builds the canvas; the Edges::Key tag is set
  // only on the shot, flash and capsule entries.
  out.push_back({"MY.BMP", [] { return ShipStrip(1); }});
  out.push_back({"MY2.BMP", [] { return ShipStrip(2); }});
  // The three stream frames differ only in lean: 0, -8 and +8.
  out.push_back({"SFLH1.BMP", [] { return Stream(0, C(70, 200, 255)); }, Edges::Key});
  out.push_back({"SFLH2.BMP", [] { return Stream(-8, C(70, 200, 255)); }, Edges::Key});
  out.push_back({"SFLH3.BMP", [] { return Stream(8, C(70, 200, 255)); }, Edges::Key});
  out.push_back({"FLHST.BMP", [] { return Flash(C(90, 190, 255), 1.f); }, Edges::Key});
  out.push_back({"FLHST2.BMP", [] { return Flash(C(255, 150, 50), 1.25f); }, Edges::Key});
  out.push_back({"FLW1.BMP", WideShot, Edges::Key});
  out.push_back({"SPOWER1.BMP", Capsule, Edges::Key});
  out.push_back({"TPANEL3.BMP", [] { return Sight(120, 95, C(90, 255, 150), 1); }});
  out.push_back({"TPANEL2.BMP", [] { return Sight(300, 240, C(255, 210, 80), 2); }});
  out.push_back({"FLZ01.BMP", Missile});
  out.push_back({"ROCK1.BMP", Reticle});
}

}  // namespace ag
