// The enemy kinds: small squad craft, the formation ships with their five heading cells, and the large
// lone enemies. Models face +y (down the screen) unless they rise from the bottom.
#include <cmath>

#include "art_common.h"
#include "assets.h"

namespace ag {

namespace {

// Paints every enemy kind and registers it as a named picture. AddEnemyPictures pairs each name
// with a lambda. Most lambdas call Sized, which centres a model-space transform in a fixed canvas
// and hands it to one painter; formation ships go through Formation, which strips five rotated
// cells, and the smallest use Tiny. Each painter draws back to front with the shared plate, dome,
// eye and glow helpers, so later calls cover earlier ones and reordering them changes which part
// sits on top. The gunmetal, recessed and eye colours below are shared by all painters.
const float kPi = 3.14159265f;
const Rgb kGun = C(84, 88, 102);  // gunmetal
const Rgb kDark = C(52, 54, 66);  // recessed metal
const Rgb kRed = C(255, 60, 40);  // enemy eyes and weak spots

// The model origin lands on the canvas centre, so every painter lays its model out around (0, 0).
// The scale turns model units into pixels and the angle turns the whole model, which is how one
// painter can serve several headings.
Canvas Sized(int w, int h, float s, float angle, void (*paint)(Canvas&, const Xform&)) {
  Canvas c(w, h);
  paint(c, Xform::At(w / 2.f, h / 2.f, s, angle));
  return c;
}

// Socket, lens and glows are layered in that order: a dark ring 1.4 times the radius, a dimmed
// dome, then two screen-space glows. Glow radii are in pixels, so r is multiplied by the scale; at
// r 2.6 and scale 1 the halo is 2.86 pixels and the hot centre 0.91.
void Eye(Canvas& c, const Xform& xf, V2 p, float r, Rgb col = kRed) {
  Oval(c, xf, p, r * 1.4f, r * 1.4f, Metal(kDark, 1.5f));
  Oval(c, xf, p, r, r, Dome(col * 0.7f, 1.0f));
  V2 s = xf.ToScreen(p);
  Glow(c, s.x, s.y, r * xf.scale * 1.1f, col, 0.8f);
  Glow(c, s.x, s.y, r * xf.scale * 0.35f, C(255, 240, 220), 0.8f);
}

// ---- squad craft ----
void Zak1(Canvas& c, const Xform& xf) {  // small dart, green
  Rgb acc = C(90, 200, 100);
  // Only the right half (x >= 0) is listed, from nose at +y to tail at -y, and PlateM mirrors it
  // into one hull. Panel 0 means no panel lines; the accent trims the edge 1.2 units wide.
  PlateM(c, xf, {{0, 26}, {6, 12}, {24, -8}, {25, -18}, {12, -13}, {6, -22}, {0, -20}}, Metal(kGun, 2.5f), 0, acc,
         1.2f);
  // The wing pods do not touch x = 0, so they are painted as a separate left and right pair rather
  // than mirrored into one outline.
  PlatePair(c, xf, {{14, -6}, {17, -8}, {18, 8}, {15, 6}}, Metal(acc, 1.5f));
  Plate(c, xf, Mirror({{0, 22}, {4, 12}, {5, -16}, {0, -20}}), Metal(C(120, 126, 140), 3.f, 0.8f));
  Eye(c, xf, {0, 8}, 2.6f);
  // The dart faces +y, so the plumes point toward -y, out of the tail.
  Exhaust(c, xf, {4, -20}, 2.4f, C(120, 255, 140), {0, -1});
  Exhaust(c, xf, {-4, -20}, 2.4f, C(120, 255, 140), {0, -1});
}

void Zak3(Canvas& c, const Xform& xf) {  // rising gunship, yellow; nose up
  Rgb acc = C(235, 190, 40);
  // Side panels and nacelle rods are painted first so the spine plate painted later covers their
  // inner edges.
  PlatePair(c, xf, {{8, -8}, {24, -14}, {26, 10}, {10, 18}}, Metal(kDark, 2));
  Rod(c, xf, {24, -28}, {24, 26}, 5.5f, Metal(acc * 0.85f));
  Rod(c, xf, {-24, -28}, {-24, 26}, 5.5f, Metal(acc * 0.85f));
  PlatePair(c, xf, {{22, -40}, {26, -40}, {26, -28}, {22, -28}}, Metal(C(60, 60, 70), 1));
  // With panel 9 the panel lines fall every 9 units along y and every 14.4 units (panel times 1.6)
  // along x.
  Plate(c, xf, Mirror({{0, -46}, {7, -32}, {10, -6}, {14, 28}, {8, 44}, {0, 44}}), Metal(kGun, 4, 0.7f), 9.f);
  Canopy(c, xf, {0, -24}, 4, 9, C(255, 200, 60));
  PlateM(c, xf, {{0, 4}, {6, 6}, {6, 22}, {0, 24}}, Metal(acc, 2));
  // This model is nose up, so the default plume direction +y sends the exhaust down the screen,
  // behind the ship.
  Exhaust(c, xf, {24, 28}, 3.5f, C(255, 160, 60));
  Exhaust(c, xf, {-24, 28}, 3.5f, C(255, 160, 60));
  Exhaust(c, xf, {0, 44}, 3.5f, C(255, 160, 60));
}

void Zak4(Canvas& c, const Xform& xf) {  // rising heavy bomber, rust; nose up
  Rgb rust = C(168, 84, 52), cream = C(230, 214, 170);
  // Panel 10 plates the wide hull, and the cream accent trims its edge 1.5 units wide.
  PlateM(c, xf, {{0, -40}, {14, -30}, {47, -2}, {48, 22}, {30, 26}, {16, 40}, {0, 44}}, Metal(rust, 3.5f), 10.f, cream,
         1.5f);
  // Two engine rods per side at x 18 and 34; each rod ends at y 32 and its plume starts just past
  // it at y 34.
  for (float x : {18.f, 34.f}) {
    Rod(c, xf, {x, 4}, {x, 32}, 5, Metal(kGun));
    Rod(c, xf, {-x, 4}, {-x, 32}, 5, Metal(kGun));
    Exhaust(c, xf, {x, 34}, 3.5f, C(255, 130, 50));
    Exhaust(c, xf, {-x, 34}, 3.5f, C(255, 130, 50));
  }
  Plate(c, xf, Mirror({{0, -56}, {8, -46}, {12, -10}, {12, 40}, {6, 52}, {0, 52}}), Metal(C(130, 120, 110), 5, 0.7f));
  Canopy(c, xf, {0, -38}, 5, 9, C(255, 120, 60));
  // The barrel direction {0, -1} points toward the nose, since this bomber rises with its nose at
  // -y.
  Turret(c, xf, {0, 0}, 8, cream * 0.8f, {0, -1});
  Eye(c, xf, {26, -8}, 2.2f, C(255, 200, 80));
  Eye(c, xf, {-26, -8}, 2.2f, C(255, 200, 80));
}

void Zak2(Canvas& c, const Xform& xf) {  // fast ram, red spikes
  Rgb red = C(190, 36, 40);
  // Spike wings are a separate pair painted before the hull, so the hull covers their roots.
  PlatePair(c, xf, {{10, 4}, {36, -28}, {30, -8}, {16, 14}}, Metal(red * 0.8f, 2.5f), 0);
  PlateM(c, xf, {{0, 38}, {8, 16}, {20, -4}, {18, -22}, {8, -18}, {0, -30}}, Metal(red, 3.5f, 0.7f), 8.f,
         C(255, 200, 80), 1);
  Plate(c, xf, Mirror({{0, 30}, {5, 12}, {6, -14}, {0, -22}}), Metal(kGun, 3));
  // The single 5-unit eye is the largest of the squad craft and sits on the centre line.
  Eye(c, xf, {0, 4}, 5.f, C(255, 230, 60));
  Exhaust(c, xf, {0, -26}, 4, C(255, 90, 60), {0, -1});
}

void Zak6(Canvas& c, const Xform& xf) {  // crab gun platform, purple (left/right alike)
  Rgb pur = C(150, 80, 200);
  // s runs -1 then +1, drawing both sides in one loop; arms come before the body ovals so the body
  // hides their inner ends.
  for (int s = -1; s <= 1; s += 2) {
    Rod(c, xf, {s * 14.f, -8}, {s * 34.f, -26}, 4, Metal(kGun));
    Rod(c, xf, {s * 14.f, 8}, {s * 32.f, 28}, 4, Metal(kGun));
    Oval(c, xf, {s * 34.f, -26}, 5, 5, Dome(pur * 0.8f));
    // Each barrel leans outward by s times 0.3 while pointing down the screen.
    Turret(c, xf, {s * 32.f, 28}, 6, pur, {s * 0.3f, 1});
  }
  Oval(c, xf, {0, 0}, 22, 19, Dome(kGun, 0.7f));
  Oval(c, xf, {0, 0}, 15, 12, Dome(pur, 0.8f));
  Eye(c, xf, {-6, 5}, 2.5f);
  Eye(c, xf, {6, 5}, 2.5f);
}

void Zak7(Canvas& c, const Xform& xf) {  // orb drone, teal
  Rgb teal = C(40, 170, 170);
  // The ring is painted twice with the same material: once whole behind the body, and once only
  // its front half over it.
  Mat ring = Metal(C(150, 156, 170), 2.5f, 0.9f);
  Shape(
      c, xf, {-36, -14, 36, 14},
      [](V2 p) {
        // Distance to the 34 by 11 ellipse outline minus 3 gives a band 6 units wide centred on
        // that outline.
        return std::fabs(SdEllipse(p, {0, 0}, 34, 11)) - 3.f;
      },
      ring);
  for (int k = 0; k < 4; ++k) {
    // The four pods sit at 45, 135, 225 and 315 degrees, radius 27, between the ring's long axis
    // and the body.
    float a = k * kPi / 2 + kPi / 4;
    Oval(c, xf, {std::cos(a) * 27, std::sin(a) * 27}, 6, 6, Dome(teal * 0.8f));
  }
  Oval(c, xf, {0, 0}, 22, 22, Dome(teal, 0.9f));
  // The box limits this second pass to y -4..14, the lower side of the ring, so after the dome it
  // reads as passing behind the top of the body and in front of the bottom.
  Shape(
      c, xf, {-24, -4, 24, 14},
      [](V2 p) {
        return std::max(std::fabs(SdEllipse(p, {0, 0}, 34, 11)) - 3.f, SdCircle(p, {0, 0}, 40));
      },
      ring);
  Eye(c, xf, {0, 4}, 6.f, C(255, 70, 200));
}

void Zak9(Canvas& c, const Xform& xf) {  // hexagonal armour pod, orange
  Rgb org = C(215, 118, 40);
  std::vector<V2> hex, in;
  // Corners lie at 30, 90, 150 degrees and so on, so one corner points along +y and one along -y;
  // outer radius 34, inner plate radius 20.
  for (int k = 0; k < 6; ++k) {
    float a = k * kPi / 3 + kPi / 6;
    hex.push_back({std::cos(a) * 34, std::sin(a) * 34});
    in.push_back({std::cos(a) * 20, std::sin(a) * 20});
  }
  Plate(c, xf, hex, Metal(org, 5, 0.6f), 11.f);
  Plate(c, xf, in, Metal(kGun, 3, 0.8f));
  // Three eyes 120 degrees apart, the first at 90 degrees (+y), each at radius 27 on the outer
  // plate.
  for (int k = 0; k < 3; ++k) {
    float a = k * 2 * kPi / 3 + kPi / 2;
    Eye(c, xf, {std::cos(a) * 27, std::sin(a) * 27}, 2.2f, C(255, 230, 80));
  }
  Eye(c, xf, {0, 0}, 6.f);
}

void Zak10(Canvas& c, const Xform& xf) {  // falling rocket; nozzle at the top under the flame
  Rgb silver = C(180, 186, 198);
  PlatePair(c, xf, {{8, -26}, {26, -36}, {26, -22}, {10, -10}}, Metal(C(170, 40, 40), 2.5f));
  // Round is set by hand on a plate: only Oval and Rod replace the bevel from a part's size, so
  // the bevel of 10 stays as written and shades the body like a cylinder.
  Mat body = Metal(silver, 10, 0.9f, 30);
  body.round = true;
  Plate(c, xf, Mirror({{0, 38}, {5, 30}, {10, 14}, {11, -22}, {8, -30}, {0, -30}}), body);
  // The red nose cone repaints the front of the body from y 20 to 38 over the silver.
  Plate(c, xf, Mirror({{0, 38}, {5, 30}, {8.5f, 20}, {0, 20}}), Metal(C(200, 40, 40), 3));
  PlateM(c, xf, {{0, -4}, {11, -4}, {11, 0}, {0, 0}}, Metal(C(200, 40, 40), 1.5f));
  // The nozzle oval sits at y -31, just past the body's rear edge at -30.
  Oval(c, xf, {0, -31}, 6, 3, Metal(kDark, 2));
  PlatePair(c, xf, {{9, 6}, {16, 12}, {16, 22}, {10, 18}}, Metal(kGun, 2));
  Eye(c, xf, {0, 10}, 2.5f, C(255, 220, 60));
}

void Zak12(Canvas& c, const Xform& xf) {  // heavy cruiser, steel blue
  Rgb blue = C(70, 100, 150);
  // Panel 8 on the forward wing pair; the smaller rear pair has no panels.
  PlatePair(c, xf, {{12, -20}, {36, -30}, {38, -6}, {14, 8}}, Metal(kGun, 3), 8.f);
  PlatePair(c, xf, {{12, 14}, {30, 20}, {28, 34}, {12, 30}}, Metal(kGun, 2.5f));
  Plate(c, xf, Mirror({{0, 48}, {8, 38}, {14, 10}, {14, -34}, {9, -46}, {0, -46}}), Metal(blue, 5, 0.7f), 10.f,
        C(170, 210, 255), 1.2f);
  Turret(c, xf, {0, 22}, 7, C(140, 160, 190));
  Turret(c, xf, {0, -6}, 7, C(140, 160, 190));
  // The weak point sits toward the rear at y -30, between the two turrets and the rear exhausts.
  Core(c, xf, {0, -30}, 4.5f, C(80, 200, 255));
  Exhaust(c, xf, {30, -32}, 3, C(120, 190, 255), {0, -1});
  Exhaust(c, xf, {-30, -32}, 3, C(120, 190, 255), {0, -1});
}

void Zak13(Canvas& c, const Xform& xf) {  // level flyer from either side: symmetric hover craft
  Rgb pale = C(150, 200, 220);
  // The craft has no nose, so both side pods come from one s loop and only the centre exhaust
  // marks a direction.
  for (int s = -1; s <= 1; s += 2) {
    Plate(c, xf, {{s * 14.f, -8}, {s * 36.f, -18}, {s * 38.f, 18}, {s * 14.f, 8}}, Metal(kGun, 2.5f), 7.f);
    Oval(c, xf, {s * 33.f, 0}, 6, 14, Dome(pale * 0.8f));
    Eye(c, xf, {s * 33.f, 10}, 2.f, C(255, 150, 40));
  }
  Oval(c, xf, {0, 0}, 18, 16, Dome(pale, 0.8f));
  Canopy(c, xf, {0, 0}, 8, 7, C(80, 255, 200));
  Exhaust(c, xf, {0, 17}, 3, C(110, 255, 210));
}

void Zak15(Canvas& c, const Xform& xf) {  // needle fighter, cyan
  Rgb cy = C(60, 200, 230);
  PlatePair(c, xf, {{4, -10}, {22, -30}, {24, -22}, {8, 4}}, Metal(kGun, 2));
  // Two thin rods at x ±9 from y -20 to 30 act as side guns painted before the hull, which covers
  // their inner edge.
  Rod(c, xf, {9, -20}, {9, 30}, 2.2f, Metal(C(170, 176, 190)));
  Rod(c, xf, {-9, -20}, {-9, 30}, 2.2f, Metal(C(170, 176, 190)));
  Plate(c, xf, Mirror({{0, 38}, {4, 20}, {6, -24}, {3, -34}, {0, -34}}), Metal(cy, 4, 0.9f), 0, C(220, 255, 255), 1);
  Canopy(c, xf, {0, 4}, 3, 7, C(40, 90, 255));
  Exhaust(c, xf, {0, -34}, 3, C(120, 230, 255), {0, -1});
}

void Zak16(Canvas& c, const Xform& xf) {  // bat wing, magenta
  Rgb mag = C(190, 50, 140);
  // Nine half-outline points give the jagged trailing edge of the wing; the mirror joins them
  // across x = 0.
  PlateM(c, xf, {{0, 26}, {16, 10}, {48, -8}, {46, -22}, {36, -14}, {28, -22}, {18, -12}, {8, -20}, {0, -14}},
         Metal(mag, 3, 0.6f), 0, C(255, 150, 220), 1.2f);
  Plate(c, xf, Mirror({{0, 22}, {8, 10}, {10, -12}, {0, -18}}), Metal(kGun, 4));
  Eye(c, xf, {0, 4}, 4.f, C(255, 240, 120));
  // The wing-tip eyes at x ±34 sit inside the wing outline, which reaches x 48.
  Eye(c, xf, {34, -8}, 1.8f, C(255, 120, 220));
  Eye(c, xf, {-34, -8}, 1.8f, C(255, 120, 220));
}

void Zak2x(Canvas& c, const Xform& xf) {  // diagonal raider, gold arrow
  Rgb gold = C(214, 168, 60);
  // Painted facing +y; the four raider pictures rotate it by ±45 and ±135 degrees.
  PlateM(c, xf, {{0, 34}, {8, 18}, {30, -14}, {28, -24}, {12, -16}, {6, -28}, {0, -26}}, Metal(gold, 3, 0.8f), 9.f,
         C(255, 240, 180), 1);
  Plate(c, xf, Mirror({{0, 28}, {5, 14}, {6, -20}, {0, -24}}), Metal(kGun, 3.5f));
  Eye(c, xf, {0, 10}, 3.5f, C(255, 80, 40));
  Exhaust(c, xf, {0, -26}, 3.5f, C(255, 200, 80), {0, -1});
}

// ---- formation ships: five heading cells ----
void FormA(Canvas& c, const Xform& xf, Rgb acc) {  // twin-boom delta
  // The acc colour drives trim, booms, canopy and plumes, so the two formation colours share one
  // painter.
  PlateM(c, xf, {{0, 30}, {10, 10}, {36, -18}, {34, -28}, {14, -20}, {0, -24}}, Metal(kGun, 3), 10.f, acc, 1.5f);
  Rod(c, xf, {18, -30}, {18, 10}, 4, Metal(acc * 0.8f));
  Rod(c, xf, {-18, -30}, {-18, 10}, 4, Metal(acc * 0.8f));
  Plate(c, xf, Mirror({{0, 38}, {7, 22}, {9, -20}, {5, -30}, {0, -30}}), Metal(C(130, 136, 150), 4, 0.8f));
  Canopy(c, xf, {0, 12}, 4, 8, acc);
  Exhaust(c, xf, {18, -32}, 3.2f, acc, {0, -1});
  Exhaust(c, xf, {-18, -32}, 3.2f, acc, {0, -1});
}
void FormB(Canvas& c, const Xform& xf, Rgb acc) {  // forward-swept interceptor
  PlateM(c, xf, {{0, 10}, {14, 6}, {36, 20}, {38, 12}, {20, -14}, {8, -20}, {0, -18}}, Metal(acc * 0.75f, 3), 0,
         C(240, 240, 240), 1.2f);
  PlatePair(c, xf, {{6, -22}, {18, -34}, {20, -28}, {9, -12}}, Metal(kGun, 2));
  Plate(c, xf, Mirror({{0, 40}, {6, 26}, {9, 0}, {8, -30}, {0, -34}}), Metal(C(170, 170, 180), 4, 0.8f), 9.f);
  Canopy(c, xf, {0, 16}, 4, 8, C(255, 230, 80));
  Exhaust(c, xf, {0, -34}, 4, C(255, 150, 80), {0, -1});
}
// The saucer has four-fold symmetry, so rotating it per cell only shifts where its pods and lights
// sit.
void Saucer(Canvas& c, const Xform& xf, Rgb rim, Rgb lights) {  // looks the same flying up or down
  Oval(c, xf, {0, 0}, 50, 50, Dome(rim * 0.6f, 0.6f));
  Shape(
      c, xf, {-52, -52, 52, 52},
      [](V2 p) {
        // A band 10 units wide centred on radius 44, drawn over the base disc as the rim.
        return std::fabs(SdCircle(p, {0, 0}, 44)) - 5.f;
      },
      Metal(rim, 3, 0.9f));
  for (int k = 0; k < 4; ++k) {
    float a = k * kPi / 2;
    V2 d{std::cos(a), std::sin(a)};
    Rod(c, xf, d * 18, d * 40, 5, Metal(kGun, 2));
    Oval(c, xf, d * 44, 8, 8, Dome(rim, 0.8f));
    Eye(c, xf, d * 44, 2.6f, lights);
  }
  // Eight lights start 22.5 degrees off, so they fall between the four pods at radius 32.
  for (int k = 0; k < 8; ++k) {
    float a = k * kPi / 4 + kPi / 8;
    Light1(c, xf, {std::cos(a) * 32, std::sin(a) * 32}, 2.2f, lights);
  }
  Oval(c, xf, {0, 0}, 20, 20, Dome(C(130, 136, 150), 0.9f));
  Core(c, xf, {0, 0}, 8, lights);
}

Canvas Formation(int which) {
  // Saucers reach 52 units from the centre, about 104 pixels across, so they need the 120 cell;
  // the other ships fit in 100.
  int cell = which >= 4 ? 120 : 100;
  return Strip(cell, cell, 5, [&](Canvas& c, int k) {
    // Step is 22.5 degrees, so the five cells span 0 to 90 degrees; for which 0, cell 4 has angle
    // -pi/2.
    float step = kPi / 8;
    float angle = 0;
    switch (which) {
      case 0: angle = -k * step; break;       // down -> right
      case 1: angle = k * step; break;        // down -> left
      // Cases 2 and 3 start at pi, turning the +y-facing model to face up before the sweep.
      case 2: angle = kPi + k * step; break;  // up -> right
      case 3: angle = kPi - k * step; break;  // up -> left
      case 4:
      case 5: angle = -k * step; break;  // round: reads right in any direction
    }
    Xform xf = Xform::At(cell / 2.f, cell / 2.f, 1, angle);
    // A which outside 0..5 leaves the angle 0 and matches no painter, so every cell stays blank.
    if (which == 0) FormA(c, xf, C(110, 220, 90));
    if (which == 1) FormA(c, xf, C(90, 170, 255));
    if (which == 2) FormB(c, xf, C(220, 70, 50));
    if (which == 3) FormB(c, xf, C(230, 140, 40));
    if (which == 4) Saucer(c, xf, C(170, 178, 196), C(80, 230, 255));
    if (which == 5) Saucer(c, xf, C(176, 132, 80), C(255, 80, 60));
  });
}

// ---- lone enemies ----
void Zak50(Canvas& c, const Xform& xf) {  // side-entry bomber carrier, olive + yellow
  Rgb olive = C(104, 112, 70), yel = C(235, 200, 60);
  PlateM(c, xf, {{0, 60}, {30, 46}, {96, 10}, {98, -12}, {60, -22}, {40, -50}, {0, -56}}, Metal(olive, 4, 0.5f), 12.f,
         yel, 2);
  for (float x : {34.f, 64.f}) {
    Rod(c, xf, {x, -30}, {x, 30}, 7, Metal(kGun));
    Rod(c, xf, {-x, -30}, {-x, 30}, 7, Metal(kGun));
    Exhaust(c, xf, {x, -34}, 4.5f, C(255, 180, 60), {0, -1});
    Exhaust(c, xf, {-x, -34}, 4.5f, C(255, 180, 60), {0, -1});
  }
  Plate(c, xf, Mirror({{0, 72}, {16, 52}, {22, 0}, {18, -62}, {0, -70}}), Metal(C(128, 132, 120), 6, 0.7f), 12.f);
  // Three dark hatches on the spine at y -28, -4 and 20, each 16 units tall and mirrored across x
  // = 0.
  for (float y : {-28.f, -4.f, 20.f}) PlateM(c, xf, {{0, y}, {10, y + 2}, {10, y + 14}, {0, y + 16}}, Metal(kDark, 2));
  Turret(c, xf, {0, 44}, 9, yel);
  Core(c, xf, {0, -46}, 7, C(255, 120, 40));
  Eye(c, xf, {90, 0}, 2.5f, C(255, 60, 40));
  Eye(c, xf, {-90, 0}, 2.5f, C(255, 60, 40));
}

void Zak51(Canvas& c, const Xform& xf) {  // big faller with three fan guns across its front
  Rgb steel = C(96, 110, 132), acc = C(70, 200, 255);
  PlateM(c, xf, {{0, 84}, {40, 60}, {112, -4}, {116, -30}, {70, -40}, {46, -84}, {0, -96}}, Metal(steel, 5, 0.6f), 14.f,
         acc, 2);
  PlatePair(c, xf, {{96, -40}, {118, -44}, {118, 10}, {98, 0}}, Metal(kDark, 3));
  // The spine reaches y -100 to 96 and the wing pods x ±118, inside the 240 by 220 canvas this
  // ship is given.
  Plate(c, xf, Mirror({{0, 96}, {22, 70}, {30, 0}, {26, -80}, {0, -100}}), Metal(C(150, 156, 170), 7, 0.8f), 12.f);
  // Fan guns at the left tip, the centre and the right tip.
  Turret(c, xf, {-108, -30}, 11, C(200, 90, 60));
  Turret(c, xf, {108, -30}, 11, C(200, 90, 60));
  Turret(c, xf, {0, -30}, 13, C(200, 90, 60));
  Core(c, xf, {0, 30}, 10, C(255, 80, 60));
  Eye(c, xf, {60, 10}, 3, acc);
  Eye(c, xf, {-60, 10}, 3, acc);
  // Two plumes at x ±20 leave the tail at y -92, pointing toward -y.
  for (float x : {20.f, -20.f}) Exhaust(c, xf, {x, -92}, 6, acc, {0, -1});
}

void Zak52(Canvas& c, const Xform& xf) {  // armoured frigate, red-brown
  Rgb brown = C(140, 70, 54), acc = C(255, 190, 90);
  // Panel 11 on the wide wing pair; the rear pair below it has none.
  PlatePair(c, xf, {{24, -30}, {92, -52}, {96, -20}, {40, 20}, {24, 10}}, Metal(C(110, 96, 90), 4), 11.f);
  PlatePair(c, xf, {{24, 20}, {70, 34}, {64, 56}, {24, 46}}, Metal(kGun, 3));
  Plate(c, xf, Mirror({{0, 76}, {20, 56}, {30, 10}, {28, -50}, {16, -72}, {0, -74}}), Metal(brown, 6, 0.6f), 12.f, acc,
        1.5f);
  Turret(c, xf, {60, -26}, 9, acc);
  Turret(c, xf, {-60, -26}, 9, acc);
  Turret(c, xf, {0, 40}, 10, acc);
  Core(c, xf, {0, -14}, 9, C(255, 150, 40));
  Exhaust(c, xf, {80, -52}, 4.5f, C(255, 140, 60), {0, -1});
  Exhaust(c, xf, {-80, -52}, 4.5f, C(255, 140, 60), {0, -1});
}

void Zak53(Canvas& c, const Xform& xf) {  // phasing crystal ship, violet with cyan glow
  Rgb vio = C(112, 70, 170), cy = C(90, 240, 255);
  for (int s = -1; s <= 1; s += 2) {
    // Each wing plate is listed with s-signed points instead of a mirrored pair, and panel 0
    // leaves it without panel lines.
    Plate(c, xf, {{s * 20.f, -20}, {s * 92.f, -60}, {s * 70.f, -10}, {s * 96.f, 30}, {s * 24.f, 26}},
          Metal(vio, 4, 0.9f, 40), 0);
    Plate(c, xf, {{s * 50.f, -30}, {s * 70.f, -40}, {s * 64.f, -12}}, Metal(cy * 0.8f, 2, 1.0f));
    Light1(c, xf, {s * 64.f, -28}, 4, cy);
    Light1(c, xf, {s * 84.f, 24}, 3, cy);
  }
  // The gem is a full outline, not a mirrored half, and goes over the wings' inner ends.
  std::vector<V2> gem{{0, -72}, {28, -30}, {30, 36}, {0, 74}, {-30, 36}, {-28, -30}};
  Plate(c, xf, gem, Metal(C(150, 110, 210), 10, 1.0f, 40));
  Core(c, xf, {0, 2}, 13, cy);
}

void Zak54(Canvas& c, const Xform& xf) {  // dive bomber, dark green with orange
  Rgb green = C(60, 100, 74), org = C(255, 140, 40);
  PlateM(c, xf, {{0, 74}, {24, 40}, {98, -30}, {96, -52}, {60, -40}, {30, -60}, {0, -56}}, Metal(green, 4, 0.6f), 12.f,
         org, 2);
  PlatePair(c, xf, {{44, -20}, {60, -30}, {62, 10}, {46, 16}}, Metal(kDark, 3));
  Plate(c, xf, Mirror({{0, 78}, {14, 56}, {20, -10}, {16, -64}, {0, -72}}), Metal(C(120, 130, 120), 6, 0.7f), 10.f);
  Canopy(c, xf, {0, 36}, 8, 14, org);
  Eye(c, xf, {53, -8}, 4, org);
  Eye(c, xf, {-53, -8}, 4, org);
  Core(c, xf, {0, -22}, 8, C(255, 90, 50));
  // The centre plume sits at y -70 at the tail tip, further back than the two wing plumes at -54.
  for (float x : {30.f, -30.f, 0.f}) Exhaust(c, xf, {x, x == 0 ? -70.f : -54.f}, 5, C(255, 170, 80), {0, -1});
}

void Zak60(Canvas& c, const Xform& xf) {  // fortress disc
  Rgb steel = C(110, 110, 124);
  // A disc 280 units across in a 300 canvas; the rim band below is 20 units wide at radius 126.
  Oval(c, xf, {0, 0}, 140, 140, Dome(steel * 0.7f, 0.5f));
  Shape(
      c, xf, {-146, -146, 146, 146},
      [](V2 p) {
        return std::fabs(SdCircle(p, {0, 0}, 126)) - 10.f;
      },
      Metal(steel, 4, 0.8f));
  // Six turrets every 60 degrees at radius 96 aim outward along d; the rods from 40 to 80 stop
  // short of each turret base.
  for (int k = 0; k < 6; ++k) {
    float a = k * kPi / 3;
    V2 d{std::cos(a), std::sin(a)};
    Turret(c, xf, d * 96, 14, C(200, 90, 60), d);
    Rod(c, xf, d * 40, d * 80, 8, Metal(kGun));
  }
  Oval(c, xf, {0, 0}, 44, 44, Dome(C(150, 156, 170), 0.9f));
  Core(c, xf, {0, 0}, 20, C(255, 60, 60));
}

// Several small enemies share this shrunken FormA at scale 0.55, differing only in the accent
// colour.
Canvas Tiny(Rgb acc) {
  Canvas c(40, 40);
  Xform xf = Xform::At(20, 20, 0.55f);
  FormA(c, xf, acc);
  return c;
}

}  // namespace

// Each entry pairs a name with a lambda, and nothing is painted until a lambda is called.
void AddEnemyPictures(std::vector<Picture>& out) {
  out.push_back({"SZAK1.BMP", [] { return Sized(60, 60, 1, 0, Zak1); }});
  out.push_back({"SZAK3.BMP", [] { return Sized(80, 100, 1, 0, Zak3); }});
  out.push_back({"SZAK4.BMP", [] { return Sized(100, 120, 1, 0, Zak4); }});
  out.push_back({"SZAK2.BMP", [] { return Sized(80, 80, 1, 0, Zak2); }});
  out.push_back({"SZAK5.BMP", [] { return Tiny(C(200, 200, 90)); }});
  out.push_back({"SZAK6.BMP", [] { return Sized(80, 80, 1, 0, Zak6); }});
  out.push_back({"SZAK7.BMP", [] { return Sized(80, 80, 1, 0, Zak7); }});
  out.push_back({"SZAK8.BMP", [] { return Tiny(C(90, 200, 200)); }});
  out.push_back({"SZAK9.BMP", [] { return Sized(80, 80, 1, 0, Zak9); }});
  out.push_back({"SZAK10.BMP", [] { return Sized(70, 80, 1, 0, Zak10); }});
  out.push_back({"SZAK12.BMP", [] { return Sized(80, 100, 1, 0, Zak12); }});
  out.push_back({"SZAK13.BMP", [] { return Sized(80, 60, 1, 0, Zak13); }});
  out.push_back({"SZAK14.BMP", [] { return Tiny(C(200, 90, 200)); }});
  out.push_back({"SZAK15.BMP", [] { return Sized(60, 80, 1, 0, Zak15); }});
  out.push_back({"SZAK16.BMP", [] { return Sized(100, 60, 1, 0, Zak16); }});
  // The four raider pictures differ only in the rotation angle passed to Sized.
  out.push_back({"SZAK21.BMP", [] { return Sized(90, 90, 1, -kPi / 4, Zak2x); }});
  out.push_back({"SZAK22.BMP", [] { return Sized(90, 90, 1, kPi / 4, Zak2x); }});
  out.push_back({"SZAK23.BMP", [] { return Sized(90, 90, 1, -3 * kPi / 4, Zak2x); }});
  out.push_back({"SZAK24.BMP", [] { return Sized(90, 90, 1, 3 * kPi / 4, Zak2x); }});
  // i is captured by value, so each lambda keeps its own index into Formation after the loop moves
  // on.
  for (int i = 0; i < 6; ++i) {
    static const char* names[6] = {"SZAK30.BMP", "SZAK31.BMP", "SZAK32.BMP", "SZAK33.BMP", "SZAK40.BMP", "SZAK41.BMP"};
    out.push_back({names[i], [i] { return Formation(i); }});
  }
  out.push_back({"SZAK50.BMP", [] { return Sized(200, 160, 1, 0, Zak50); }});
  out.push_back({"SZAK51.BMP", [] { return Sized(240, 220, 1, 0, Zak51); }});
  out.push_back({"SZAK52.BMP", [] { return Sized(200, 160, 1, 0, Zak52); }});
  out.push_back({"SZAK53.BMP", [] { return Sized(200, 160, 1, 0, Zak53); }});
  out.push_back({"SZAK54.BMP", [] { return Sized(200, 160, 1, 0, Zak54); }});
  out.push_back({"SZAK55.BMP", [] { return Tiny(C(255, 130, 90)); }});
  out.push_back({"SZAK60.BMP", [] { return Sized(300, 300, 1, 0, Zak60); }});
}

}  // namespace ag
