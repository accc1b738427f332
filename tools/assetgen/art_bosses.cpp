// The seven stage bosses and the two entry pictures: large plated hulls with turrets, engine banks and
// glowing cores that read as weak points. Bosses face down the screen; the entry pictures fly upward.
#include <cmath>

#include "art_common.h"
#include "assets.h"

namespace ag {

namespace {

// A half turn, passed to Paint as the angle for the entry pictures, which are drawn flying the
// other way.
const float kPi = 3.14159265f;
const Rgb kGun = C(84, 88, 102);
// kGun is the shared colour of rods and gun plates, and kDark the fill of vent slots, rod tips and
// the spine bands.
const Rgb kDark = C(46, 48, 60);

// A row of dark vent slots.
void Vents(Canvas& c, const Xform& xf, V2 at, int n, float w, float h, float pitch, bool mirror = true) {
  // Slot i is centred at at.x + i * pitch on the row at.y, a w by h rectangle, and mirror adds its
  // copy at -x. For example, (30, -120), 3 slots and pitch 16 give slots at x 30, 46 and 62 on
  // each side.
  for (int i = 0; i < n; ++i) {
    float x = at.x + i * pitch;
    auto slot = [&](float sx) {
      Plate(c, xf,
            {{sx - w / 2, at.y - h / 2},
             {sx + w / 2, at.y - h / 2},
             {sx + w / 2, at.y + h / 2},
             {sx - w / 2, at.y + h / 2}},
            Metal(kDark, 1.2f, 0.3f));
    };
    slot(x);
    if (mirror) slot(-x);
  }
}

void LightRow(Canvas& c, const Xform& xf, V2 a, V2 b, int n, Rgb col, bool mirror = true) {
  for (int i = 0; i < n; ++i) {
    // The fraction i / (n - 1) puts the first light on a and the last on b, and a single light
    // goes to the midpoint. For example, 4 lights from y -140 to -70 land at -140, about -116.7,
    // about -93.3 and -70. A count of zero or less draws nothing.
    V2 p = a + (b - a) * (n > 1 ? float(i) / (n - 1) : 0.5f);
    Light1(c, xf, p, 2.2f, col);
    if (mirror) Light1(c, xf, {-p.x, p.y}, 2.2f, col);
  }
}

// Turrets and cores come in left and right copies, with the same y and x negated.
void TurretPair(Canvas& c, const Xform& xf, V2 p, float r, Rgb col) {
  Turret(c, xf, p, r, col);
  Turret(c, xf, {-p.x, p.y}, r, col);
}

void CorePair(Canvas& c, const Xform& xf, V2 p, float r, Rgb col) {
  Core(c, xf, p, r, col);
  Core(c, xf, {-p.x, p.y}, r, col);
}

// Each exhaust points along (0, -1), toward the end of the hull at negative y, at x = p.x + i *
// pitch and at its negation. For example, (140, -144), 2 and 40 put exhausts at ±140 and ±180.
void ExhaustRow(Canvas& c, const Xform& xf, V2 p, int n, float pitch, float r, Rgb col) {
  for (int i = 0; i < n; ++i) {
    Exhaust(c, xf, {p.x + i * pitch, p.y}, r, col, {0, -1});
    Exhaust(c, xf, {-(p.x + i * pitch), p.y}, r, col, {0, -1});
  }
}

// Boss1: battleship, grey-green with orange trim.
void Boss1(Canvas& c, const Xform& xf) {
  // The calls run from back to front, side plates before the hull, then vents, lights and turrets,
  // with cores and exhausts last. The call order fixes what is drawn after what.
  Rgb hull = C(96, 112, 102), trim = C(240, 150, 50);
  PlatePair(c, xf, {{60, -120}, {200, -150}, {214, -60}, {190, 40}, {120, 70}, {60, 40}}, Metal(hull * 0.85f, 5), 16.f);
  PlatePair(c, xf, {{150, -40}, {216, -30}, {214, 60}, {170, 110}, {150, 90}}, Metal(kGun, 4), 12.f);
  // Two pairs of rods at x ±110 and ±180, from y -60 to 140, each ending in a thinner dark tip out
  // to 168.
  for (float x : {110.f, 180.f}) {
    Rod(c, xf, {x, -60}, {x, 140}, 11, Metal(C(120, 124, 130)));
    Rod(c, xf, {-x, -60}, {-x, 140}, 11, Metal(C(120, 124, 130)));
    Rod(c, xf, {x, 140}, {x, 168}, 5, Metal(kDark));
    Rod(c, xf, {-x, 140}, {-x, 168}, 5, Metal(kDark));
  }
  // The outline is given only for x ≥ 0 and begins and ends on the centre line at y 176 and -176,
  // the boss's full height.
  PlateM(c, xf, {{0, 176}, {40, 150}, {70, 40}, {76, -100}, {50, -160}, {0, -176}}, Metal(hull, 8, 0.6f), 18.f, trim,
         2.5f);
  PlateM(c, xf, {{0, 120}, {22, 100}, {30, -40}, {20, -120}, {0, -130}}, Metal(C(130, 140, 134), 6, 0.7f), 14.f);
  // With one slot and a pitch of 0, this makes a single pair of slots at x ±44.
  Vents(c, xf, {44, -100}, 1, 10, 30, 0);
  Vents(c, xf, {44, 20}, 1, 10, 40, 0);
  LightRow(c, xf, {200, -140}, {206, -70}, 4, C(255, 190, 80));
  TurretPair(c, xf, {110, 20}, 16, C(170, 120, 80));
  TurretPair(c, xf, {180, 60}, 12, C(170, 120, 80));
  TurretPair(c, xf, {56, 130}, 11, C(170, 120, 80));
  Turret(c, xf, {0, 140}, 14, C(190, 130, 80));
  CorePair(c, xf, {110, -80}, 12, C(255, 110, 50));
  // The largest core, radius 26, on the centre line.
  Core(c, xf, {0, 20}, 26, C(255, 60, 40));
  ExhaustRow(c, xf, {30, -170}, 1, 0, 9, C(255, 170, 70));
  ExhaustRow(c, xf, {140, -144}, 2, 40, 7, C(255, 170, 70));
}

// Boss2: claw carrier, violet with cyan lights.
void Boss2(Canvas& c, const Xform& xf) {
  Rgb pur = C(118, 70, 146), cy = C(90, 230, 255);
  for (int s = -1; s <= 1; s += 2) {
    // Multiplying every x by s (-1, then 1) draws the same arm, claw, rod and turrets on the left
    // and then on the right.
    std::vector<V2> arm{{s * 70.f, -90},  {s * 180.f, -120}, {s * 214.f, -30}, {s * 200.f, 120},
                        {s * 160.f, 186}, {s * 150.f, 120},  {s * 160.f, 20},  {s * 90.f, 40}};
    Plate(c, xf, arm, Metal(pur * 0.85f, 6, 0.6f), 16.f);
    std::vector<V2> claw{{s * 150.f, 110}, {s * 176.f, 120}, {s * 120.f, 186}, {s * 118.f, 170}};
    Plate(c, xf, claw, Metal(C(190, 190, 210), 4, 0.9f));
    Rod(c, xf, {s * 100.f, -40}, {s * 190.f, 60}, 8, Metal(kGun));
    // The aim's x is scaled by s too, so each turret leans outward on its own side.
    Turret(c, xf, {s * 186.f, -70}, 14, C(200, 150, 220), {s * 0.2f, 1});
    Turret(c, xf, {s * 180.f, 60}, 12, C(200, 150, 220), {s * 0.1f, 1});
    // The loop already draws both sides, so the row is not mirrored again.
    LightRow(c, xf, {s * 190.f, -110}, {s * 206.f, 90}, 6, cy, false);
  }
  Oval(c, xf, {0, -20}, 120, 130, Dome(pur, 0.6f));
  Plate(c, xf, Mirror({{0, 150}, {50, 110}, {80, 20}, {70, -110}, {30, -160}, {0, -166}}),
        Metal(C(150, 120, 170), 8, 0.7f), 16.f, cy, 2);
  Vents(c, xf, {30, -120}, 3, 8, 24, 16);
  CorePair(c, xf, {42, 20}, 20, C(255, 60, 160));
  Core(c, xf, {0, 100}, 14, cy);
  TurretPair(c, xf, {60, -70}, 11, C(200, 150, 220));
  ExhaustRow(c, xf, {20, -166}, 1, 0, 9, cy);
}

// Boss3: manta fortress, sea blue, turret rows along the leading edge.
void Boss3(Canvas& c, const Xform& xf) {
  Rgb sea = C(58, 108, 130), foam = C(200, 240, 255);
  PlateM(c, xf, {{0, 150}, {60, 120}, {180, 60}, {228, 0}, {226, -40}, {160, -60}, {110, -130}, {40, -170}, {0, -176}},
         Metal(sea, 7, 0.6f), 18.f, foam, 2.5f);
  PlatePair(c, xf, {{120, -40}, {210, -20}, {200, 30}, {130, 60}}, Metal(C(90, 130, 150), 5), 12.f);
  PlatePair(c, xf, {{200, -30}, {230, -60}, {236, 10}, {214, 20}}, Metal(kGun, 3));
  PlateM(c, xf, {{0, 176}, {34, 140}, {50, 20}, {46, -120}, {0, -150}}, Metal(C(120, 150, 166), 8, 0.8f), 14.f);
  // Five turret pairs along the leading edge, stepping 30 outward and 18 back. They run from (70,
  // 90) to (190, 18) on each side.
  for (int i = 0; i < 5; ++i) TurretPair(c, xf, {70.f + i * 30, 90.f - i * 18}, 9, C(220, 200, 120));
  Turret(c, xf, {0, 150}, 13, C(220, 200, 120));
  // Four slots on each side, at x 80, 94, 108 and 122.
  Vents(c, xf, {80, -60}, 4, 7, 26, 14);
  LightRow(c, xf, {60, -140}, {200, -50}, 6, C(120, 255, 220));
  CorePair(c, xf, {150, 10}, 13, C(80, 255, 200));
  Core(c, xf, {0, 40}, 24, C(255, 80, 60));
  Core(c, xf, {0, -70}, 14, C(255, 160, 40));
  ExhaustRow(c, xf, {24, -160}, 2, 26, 7, C(110, 220, 255));
}

// Boss4: tall desert walker-tower, sand and rust, three cores down its spine.
void Boss4(Canvas& c, const Xform& xf) {
  Rgb sand = C(176, 140, 90), rust = C(150, 80, 50);
  for (int s = -1; s <= 1; s += 2) {
    // The outlines are multiplied by s as in Boss2: rear legs from y -200 to -60, and front legs
    // from 0 to 150.
    Plate(c, xf, {{s * 50.f, -150}, {s * 170.f, -200}, {s * 186.f, -120}, {s * 120.f, -60}, {s * 60.f, -70}},
          Metal(rust, 5), 14.f);
    Plate(c, xf, {{s * 50.f, 20}, {s * 150.f, 0}, {s * 180.f, 90}, {s * 130.f, 150}, {s * 60.f, 110}},
          Metal(rust * 0.9f, 5), 14.f);
    Rod(c, xf, {s * 160.f, -180}, {s * 160.f, -60}, 10, Metal(kGun));
    Rod(c, xf, {s * 150.f, 40}, {s * 150.f, 180}, 10, Metal(kGun));
    Turret(c, xf, {s * 160.f, -40}, 13, C(230, 190, 120));
    Turret(c, xf, {s * 150.f, 190}, 12, C(230, 190, 120));
    Turret(c, xf, {s * 110.f, 60}, 10, C(230, 190, 120));
  }
  PlateM(c, xf, {{0, 236}, {40, 200}, {60, 100}, {64, -160}, {40, -226}, {0, -236}}, Metal(sand, 8, 0.6f), 20.f,
         C(255, 220, 150), 2);
  // Five dark bands across the spine, 80 apart from y -170, each about 18 high.
  for (float y : {-170.f, -90.f, -10.f, 70.f, 150.f})
    PlateM(c, xf, {{0, y}, {56, y + 4}, {56, y + 14}, {0, y + 18}}, Metal(kDark, 2));
  Vents(c, xf, {30, 190}, 1, 12, 20, 0);
  // Three cores down the spine at y -130, -30 and 110, the middle one largest.
  Core(c, xf, {0, -130}, 18, C(255, 110, 50));
  Core(c, xf, {0, -30}, 22, C(255, 60, 40));
  Core(c, xf, {0, 110}, 18, C(255, 110, 50));
  LightRow(c, xf, {176, -190}, {180, -130}, 3, C(255, 200, 90));
  ExhaustRow(c, xf, {120, -206}, 2, 30, 7, C(255, 170, 70));
}

// Boss5: city dreadnought, steel blue with yellow window lights and a heavy nose cannon.
void Boss5(Canvas& c, const Xform& xf) {
  Rgb blue = C(70, 90, 150), yel = C(255, 220, 110);
  PlatePair(c, xf, {{60, -180}, {186, -150}, {180, -20}, {120, 40}, {60, 20}}, Metal(blue * 0.8f, 6), 14.f);
  PlatePair(c, xf, {{60, 40}, {150, 60}, {160, 150}, {100, 190}, {60, 160}}, Metal(kGun, 5), 12.f);
  PlateM(c, xf, {{0, 226}, {26, 200}, {30, 170}, {70, 120}, {84, -40}, {70, -190}, {30, -226}, {0, -228}},
         Metal(blue, 9, 0.7f), 18.f, C(160, 200, 255), 2);
  // Four cross bars at y -150, -80, -10 and 60. Each is a rounded box centred on (0, y) that the
  // lambda measures for Shape.
  for (int i = 0; i < 4; ++i) {
    float y = -150.f + i * 70;
    Shape(
        c, xf, {-90, y - 12, 90, y + 12},
        [&](V2 p) {
          return SdBox(p, {0, y}, 86, 7, 3);
        },
        Metal(C(150, 160, 190), 3, 0.9f));
  }
  // A 6 by 4 grid of window lights per side, x 80 to 152 and y -140 to -20, 24 apart. A cell is
  // lit only when Hash01 of its row, column and 5 is under 0.7. The comma lights the cell and its
  // mirror together.
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 4; ++k) {
      V2 p{80.f + k * 24, -140.f + r * 24};
      if (Hash01(r, k, 5) < 0.7f) Light1(c, xf, p, 1.8f, yel), Light1(c, xf, {-p.x, p.y}, 1.8f, yel);
    }
  // The nose cannon runs up the centre line from y 150 to 208, with its muzzle oval just past it
  // at 210.
  Rod(c, xf, {0, 150}, {0, 208}, 12, Metal(C(120, 124, 140)));
  Oval(c, xf, {0, 210}, 7, 5, Metal(C(30, 30, 38), 2));  // muzzle
  TurretPair(c, xf, {120, 110}, 14, C(200, 190, 140));
  TurretPair(c, xf, {160, -60}, 12, C(200, 190, 140));
  CorePair(c, xf, {44, -60}, 14, C(90, 200, 255));
  Core(c, xf, {0, 60}, 26, C(255, 200, 60));
  ExhaustRow(c, xf, {30, -226}, 2, 30, 8, C(120, 180, 255));
}

// Boss6: the last boss, black and gold, a triangle of cores.
void Boss6(Canvas& c, const Xform& xf) {
  Rgb black = C(58, 54, 70), gold = C(222, 180, 80);
  for (int s = -1; s <= 1; s += 2) {
    Plate(c, xf,
          {{s * 60.f, -120},
           {s * 216.f, -190},
           {s * 170.f, -80},
           {s * 216.f, 40},
           {s * 180.f, 140},
           {s * 120.f, 60},
           {s * 60.f, 80}},
          Metal(black, 6, 0.8f, 30), 18.f, gold, 2);
    Plate(c, xf, {{s * 150.f, 60}, {s * 190.f, 110}, {s * 150.f, 196}, {s * 140.f, 120}}, Metal(gold, 4, 0.9f));
    Plate(c, xf, {{s * 170.f, -170}, {s * 216.f, -196}, {s * 190.f, -140}}, Metal(gold, 3, 0.9f));
    Turret(c, xf, {s * 150.f, -90}, 14, gold);
    Turret(c, xf, {s * 170.f, 40}, 12, gold);
    LightRow(c, xf, {s * 80.f, -120}, {s * 200.f, -180}, 5, C(255, 80, 200), false);
  }
  PlateM(c, xf, {{0, 200}, {40, 150}, {90, 60}, {96, -80}, {60, -170}, {0, -200}}, Metal(C(80, 74, 96), 9, 0.8f, 30),
         16.f, gold, 2.5f);
  PlateM(c, xf, {{0, 160}, {26, 110}, {40, -60}, {20, -150}, {0, -160}}, Metal(black * 1.2f, 6, 0.9f, 30), 12.f);
  Vents(c, xf, {60, -40}, 1, 8, 60, 0);
  Core(c, xf, {0, 80}, 26, C(255, 50, 120));
  CorePair(c, xf, {60, -50}, 18, C(200, 80, 255));
  Core(c, xf, {0, -110}, 14, C(255, 200, 80));
  TurretPair(c, xf, {36, 150}, 10, gold);
  ExhaustRow(c, xf, {24, -196}, 2, 24, 8, C(230, 110, 255));
}

// Boss7: the machine fortress, widest of all: modules, pipes and banks of turrets.
void Boss7(Canvas& c, const Xform& xf) {
  Rgb green = C(72, 102, 92), cy = C(90, 255, 210);
  for (int s = -1; s <= 1; s += 2) {
    Shape(
        c, xf, {s * 246.f - 1, -150, s * 150.f + 1, 110},
        [&](V2 p) {
          // The side module is a rounded box centred at (±198, -20), half-size 46 by 128.
          return SdBox(p, {s * 198.f, -20}, 46, 128, 10);
        },
        Metal(green * 0.9f, 7, 0.6f));
    Shape(
        c, xf, {s * 160.f - 40, -110, s * 160.f + 40, 170},
        [&](V2 p) {
          return SdBox(p, {s * 120.f, 30}, 36, 130, 8);
        },
        Metal(kGun, 6, 0.6f));
    // Four turrets down each module, at y -110, -46, 18 and 82.
    for (int i = 0; i < 4; ++i) Turret(c, xf, {s * 198.f, -110.f + i * 64}, 13, C(200, 210, 160));
    Rod(c, xf, {s * 70.f, -170}, {s * 230.f, -170}, 7, Metal(C(150, 150, 140)));
    Rod(c, xf, {s * 70.f, 150}, {s * 150.f, 190}, 6, Metal(C(150, 150, 140)));
    Turret(c, xf, {s * 120.f, 150}, 14, C(200, 210, 160));
    LightRow(c, xf, {s * 150.f, -60}, {s * 150.f, 100}, 6, cy, false);
  }
  PlateM(c, xf, {{0, 196}, {60, 180}, {92, 120}, {100, -140}, {70, -190}, {0, -196}}, Metal(green, 9, 0.7f), 20.f, cy,
         2);
  Shape(
      c, xf, {-70, -140, 70, -60},
      [](V2 p) {
        return SdBox(p, {0, -100}, 64, 34, 6);
      },
      Metal(C(110, 130, 120), 5, 0.8f));
  // Seven slots from x -48 in steps of 16 end at +48, already symmetric about the centre, so
  // mirroring is off.
  Vents(c, xf, {-48, -100}, 7, 8, 40, 16, false);
  Core(c, xf, {0, 30}, 30, C(80, 255, 160));
  CorePair(c, xf, {60, 120}, 14, C(255, 80, 60));
  ExhaustRow(c, xf, {30, -196}, 2, 30, 8, cy);
}

// Each picture gets its own w by h canvas. The boss is painted through one transform, placing its
// origin at centre with the given scale and angle, and the canvas is returned.
Canvas Paint(int w, int h, V2 centre, float scale, float angle, void (*f)(Canvas&, const Xform&)) {
  Canvas c(w, h);
  f(c, Xform::At(centre.x, centre.y, scale, angle));
  return c;
}

}  // namespace

void PaintBoss(Canvas& cv, const Xform& xf, int n) {
  static void (*const painters[7])(Canvas&, const Xform&) = {Boss1, Boss2, Boss3, Boss4, Boss5, Boss6, Boss7};
  // Clamping picks the nearest boss for any n: 0 or less draws Boss1, and 8 or more draws Boss7.
  painters[std::clamp(n, 1, 7) - 1](cv, xf);
}

void AddBossPictures(std::vector<Picture>& out) {
  // The pictures are listed here, but each is painted only when its lambda is called. Each canvas
  // is a little larger than its boss's extent, with the origin at or near the middle.
  out.push_back({"BOSS11.BMP", [] { return Paint(440, 360, {220, 180}, 1, 0, Boss1); }});
  out.push_back({"BOSS21.BMP", [] { return Paint(440, 380, {220, 186}, 1, 0, Boss2); }});
  out.push_back({"BOSS31.BMP", [] { return Paint(460, 380, {230, 186}, 1, 0, Boss3); }});
  out.push_back({"BOSS41.BMP", [] { return Paint(380, 480, {190, 240}, 1, 0, Boss4); }});
  out.push_back({"BOSS51.BMP", [] { return Paint(380, 460, {190, 230}, 1, 0, Boss5); }});
  out.push_back({"BOSS61.BMP", [] { return Paint(440, 400, {220, 200}, 1, 0, Boss6); }});
  out.push_back({"BOSS71.BMP", [] { return Paint(500, 400, {250, 200}, 1, 0, Boss7); }});
  // Entry pictures: the boss climbing past the player, seen nose first.
  out.push_back({"BOS111.BMP", [] { return Paint(480, 480, {240, 240}, 1.05f, kPi, Boss1); }});
  // Same square canvas as Boss1's entry picture, at scale 1.0 instead of 1.05.
  out.push_back({"BOS511.BMP", [] { return Paint(480, 480, {240, 240}, 1.0f, kPi, Boss5); }});
}

}  // namespace ag
