// Explosion strips (flash, then fire, then smoke across the cells), the death burst, the bomb blast,
// Zak10's flame, every enemy and boss bullet, and the HUD sheets (small and large digits, labels,
// game-over banner, streak pieces).
#include <cmath>

#include "art_common.h"
#include "assets.h"
#include "font.h"

namespace ag {

namespace {

const float kPi = 3.14159265f;

Rgb FireRamp(float heat) {
  // deep red -> orange -> yellow -> white; the coolest fire stays a red that reads over a bright
  // field, since keyed pictures cannot fade it out
  if (heat < 0.33f) return Mix(C(150, 30, 10), C(230, 80, 20), heat / 0.33f);
  if (heat < 0.66f) return Mix(C(230, 80, 20), C(255, 200, 60), (heat - 0.33f) / 0.33f);
  return Mix(C(255, 200, 60), C(255, 255, 235), Clamp01((heat - 0.66f) / 0.34f));
}

struct BlastStyle {
  Rgb smoke = C(196, 188, 190);
  float smokeAmount = 1;
  float fireReach = 1;
  float tint = 0;          // blue-shifted fire for the player's burst
  float fireLife = 0.85f;  // when the fire has burnt away (0..1 of the blast)
  Rgb flash = C(255, 250, 225);
  Rgb ring = C(255, 236, 190);
};

// The player's burst burns cold: blue -> cyan -> white.
Rgb IceRamp(float heat) {
  if (heat < 0.4f) return Mix(C(70, 110, 230), C(110, 190, 255), heat / 0.4f);
  return Mix(C(110, 190, 255), C(240, 250, 255), Clamp01((heat - 0.4f) / 0.6f));
}

// One cell of an explosion at time t (0 = first frame, 1 = last). The cells are drawn with the
// colour key, which shows a pixel whole or not at all, so nothing here is faded toward black: each
// pixel shows one layer (fire over smoke over light) in that layer's own colour, or the key. A
// layer's softness is how many pixels show it: the fire is solid with a short fringe and burns away
// in holes; smoke and the light around the fire show on a share of the pixels in an ordered
// pattern, which reads as see-through, and that share falls as the smoke ages, so it thins into
// the key instead of sitting as an opaque grey layer over what lies below.
void Blast(Canvas& c, float t, uint32_t seed, const BlastStyle& st = {}) {
  const float cx = c.w / 2.f, cy = c.h / 2.f, R = c.w / 2.f;
  const float grow = 0.5f + 0.5f * std::sqrt(t);
  const float burnt = 1 - Clamp01((st.fireLife - t) * 2.2f);           // how far the fire has burnt away
  const float smokeLeft = 0.7f * (1 - 0.75f * Smooth(0.45f, 1.f, t));  // share of pixels the thickest smoke shows on
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      float dx = (x + 0.5f - cx) / R, dy = (y + 0.5f - cy) / R;
      float r = std::sqrt(dx * dx + dy * dy);
      if (r >= 0.98f) continue;
      float edge = Clamp01((0.98f - r) / 0.12f);
      float n = Fbm(x * 6.f / c.w + t * 1.7f, y * 6.f / c.h - t * 2.3f, 4, seed);
      float n2 = Fbm(x * 3.f / c.w, y * 3.f / c.h + t, 3, seed + 7);
      float fine = Noise(x * 14.f / c.w, y * 14.f / c.h + t * 3, seed + 13);
      // Fire: a round, ragged ball that grows, cools and burns away in holes.
      float fireR = grow * 0.78f * st.fireReach;
      float fire = Clamp01((fireR - r + (n - 0.5f) * 0.3f + (fine - 0.5f) * 0.14f) * 10.f) *
                   Clamp01((n + 0.1f * fine + 0.2f - burnt * 1.3f) * 6.f);
      float heat = Clamp01((1.1f - t * 1.25f) - r * 0.8f + (n - 0.5f) * 0.6f);
      // Smoke: pale billows with holes that open up as it ages.
      float smokeR = grow * 0.9f;
      float smoke = Clamp01((smokeR - r + (n2 - 0.5f) * 0.6f) * 4.f) * Smooth(0.25f, 0.6f, t) *
                    Clamp01((n2 - (t - 0.55f) * 0.9f) * 2.5f) * st.smokeAmount;
      // The first flash and a shock ring racing outward in the first frames are light.
      float flash = Clamp01(1 - t * 4.5f) * std::exp(-r * r * 5.f) * 1.3f;
      float ringR = 0.3f + t * 1.8f;
      float ring = Clamp01(1 - t / 0.35f) * std::exp(-std::pow((r - ringR) / 0.07f, 2.f)) * 0.8f;
      float cut = Bayer(x, y);
      Rgb f = st.tint > 0 ? IceRamp(heat) : FireRamp(heat);
      Rgb lit = st.flash * std::min(1.f, flash);
      if (fire * edge > (1 - cut) * 0.999f) {
        c.Set(x, y, f + lit);
      } else if (std::min(1.f, smoke) * smokeLeft * edge > cut) {
        float shade = 0.92f + 0.3f * (n2 - 0.5f) - dy * 0.1f;
        c.Set(x, y, st.smoke * std::max(0.95f, shade) + lit);
      } else if (std::max(flash, ring) * 0.8f * edge > cut) {
        c.Set(x, y, flash >= ring ? st.flash : st.ring);
      }
    }
  // Embers late in the blast: hot dots with a warm cross around them.
  Rng rng(seed * 31 + 5);
  int embers = int(14 * Smooth(0.2f, 0.6f, t) * (1 - t));
  for (int i = 0; i < embers; ++i) {
    float ang = rng.R(0, 2 * kPi), d = rng.R(0.3f, 0.8f) * R * grow;
    int ex = int(cx + std::cos(ang) * d), ey = int(cy + std::sin(ang) * d);
    for (int k = 0; k < 4; ++k) c.Set(ex + (k == 0) - (k == 1), ey + (k == 2) - (k == 3), C(255, 150, 60));
    c.Set(ex, ey, C(255, 230, 150));
  }
}

Canvas BlastStrip(int cell, int n, uint32_t seed, BlastStyle st = {}) {
  return Strip(cell, cell, n, [&](Canvas& c, int k) { Blast(c, (k + 0.5f) / n, seed + k * 0, st); });
}

// Pieces flying apart: glowing shards with trails moving outward.
Canvas Pieces() {
  return Strip(40, 40, 8, [](Canvas& c, int k) {
    float t = (k + 0.5f) / 8;
    Rng rng(77);
    if (t < 0.3f) Glow(c, 20, 20, 10 * (1 - t), C(255, 230, 170), 1.2f * (1 - t * 3));
    for (int i = 0; i < 7; ++i) {
      float ang = i * 2 * kPi / 7 + rng.R(-0.3f, 0.3f), sp = rng.R(11, 15);
      float d = 3 + sp * t;
      V2 p{20 + std::cos(ang) * d, 20 + std::sin(ang) * d};
      Rgb col = FireRamp(Clamp01(1 - t));
      Glow(c, p.x, p.y, 3.6f * (1 - t * 0.4f), col, 1.2f);
      Glow(c, p.x, p.y, 1.4f, C(255, 240, 200), 1.0f * (1 - t));
      Glow(c, 20 + std::cos(ang) * d * 0.7f, 20 + std::sin(ang) * d * 0.7f, 1.5f, col * 0.6f, 0.8f * (1 - t));
    }
  });
}

// The player's death burst: 15 frames in an 8x2 grid (row 1 column 0 unused).
Canvas DeathBurst() {
  Canvas out(480, 120);
  BlastStyle st;
  st.tint = 0.65f;
  st.smoke = C(170, 188, 230);
  st.flash = C(215, 240, 255);
  st.ring = C(170, 225, 255);
  // The last burst stays on screen under the continue prompt: it burns out early and leaves a
  // little thin smoke, so the boss is still seen through it.
  st.fireReach = 0.8f;
  st.fireLife = 0.6f;
  st.smokeAmount = 0.6f;
  for (int f = 0; f < 15; ++f) {
    int col = f < 8 ? f : f - 7, row = f < 8 ? 0 : 1;
    Canvas c(60, 60);
    float t = (f + 0.5f) / 15;
    Blast(c, t, 4242, st);
    out.Paste(c, col * 60, row * 60);
  }
  return out;
}

Canvas BombBlast() {
  Canvas c(80, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) {
      float dx = x + 0.5f - 40, dy = y + 0.5f - 40, r = std::sqrt(dx * dx + dy * dy) / 38;
      if (r >= 1) continue;
      float n = Fbm(x / 9.f, y / 9.f, 3, 909);
      float ring = std::exp(-std::pow((r - 0.72f + (n - 0.5f) * 0.2f) / 0.16f, 2.f));
      float core = std::exp(-r * r * 5);
      float e = Clamp01((1 - r) / 0.1f);
      c.Add(x, y, C(120, 180, 255), (ring * 0.9f + core * 0.4f) * e);
      c.Add(x, y, C(255, 255, 255), (core * 0.9f + ring * 0.35f) * e);
    }
  return c;
}

Canvas Flame() {
  return Strip(20, 70, 20, [](Canvas& c, int k) {
    float ph = k * 2 * kPi / 20;
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 20; ++x) {
        float u = (70 - y) / 70.f;  // 0 at the nozzle (bottom), 1 at the tip
        float len = 0.8f + 0.15f * std::sin(ph * 2) + 0.05f * std::sin(ph * 5);
        if (u > len) continue;
        float width = 7.5f * (1 - u / len) * (0.9f + 0.1f * std::sin(ph * 3 + u * 9));
        float n = Noise(x / 3.f, y / 4.f + k * 1.5f, 321);
        float dx = std::fabs(x + 0.5f - 10 + std::sin(u * 7 + ph) * 1.2f * u);
        float a = Clamp01((width - dx) / 2.f) * Clamp01((len - u) / 0.15f);
        if (a <= 0) continue;
        float heat = std::max(0.25f, 1 - u / len * 1.1f - dx / 10 + (n - 0.5f) * 0.4f);
        Rgb col = Mix(C(40, 80, 255), FireRamp(heat), Clamp01(u * 3 + 0.3f));
        c.Over(x, y, col * (0.8f + heat * 0.5f), a);
      }
  });
}

// ---- bullets ----
// A bright bullet on a dark rim, so it reads over bright and dark ground alike.
void Orb(Canvas& c, float cx, float cy, float r, Rgb col, float core = 0.45f) {
  Xform id = Xform::At(0, 0);
  Fill(
      c, id, {cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2},
      [&](V2 p) {
        return SdCircle(p, {cx, cy}, r + 0.9f);
      },
      C(14, 10, 30));
  Fill(
      c, id, {cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1},
      [&](V2 p) {
        return SdCircle(p, {cx, cy}, r);
      },
      col);
  Glow(c, cx, cy, r * 0.75f, Mix(col, C(255, 255, 255), 0.5f), 0.9f);
  Glow(c, cx, cy, r * core, C(255, 255, 255), 1.2f);
}

Canvas Bullet16(Rgb col) {
  Canvas c(16, 16);
  Orb(c, 8, 8, 5.2f, col);
  return c;
}

// Spinning star/ring looks, animated over n cells.
void Spinner(Canvas& c, float cx, float cy, float r, Rgb col, float ph, int spikes, int look) {
  Xform id = Xform::At(0, 0);
  Fill(
      c, id, {cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2},
      [&](V2 p) {
        return SdCircle(p, {cx, cy}, r + 0.9f);
      },
      C(14, 10, 30));
  FillC(
      c, id, {cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1},
      [&](V2 p) {
        return SdCircle(p, {cx, cy}, r);
      },
      [&](V2 p) {
        float a = std::atan2(p.y - cy, p.x - cx) + ph;
        float d = Len(p - V2{cx, cy}) / r;
        float s = look == 0 ? 0.5f + 0.5f * std::cos(a * spikes)
                            : (std::fmod(a * spikes / (2 * kPi) + 100.f, 1.f) < 0.5f ? 1.f : 0.3f);
        return Mix(col * 0.55f, Mix(col, C(255, 255, 255), 0.45f), s * (1 - d * 0.5f));
      });
  Glow(c, cx, cy, r * 0.45f, C(255, 255, 255), 1.1f);
}

Canvas Animated(int cell, int n, Rgb col, int spikes, int look, float pulse) {
  return Strip(cell, cell, n, [&](Canvas& c, int k) {
    float ph = k * 2 * kPi / n;
    float r = cell * 0.33f * (1 + pulse * std::sin(ph));
    Spinner(c, cell / 2.f, cell / 2.f, r, col, ph / spikes, spikes, look);
  });
}

Canvas BigBullets(int variant) {
  const Rgb cols[2][5] = {{C(255, 60, 80), C(255, 150, 40), C(250, 230, 60), C(80, 255, 140), C(80, 180, 255)},
                          {C(200, 80, 255), C(255, 80, 200), C(60, 220, 255), C(255, 110, 60), C(170, 255, 80)}};
  return Strip(40, 40, 5, [&](Canvas& c, int k) {
    Rgb col = cols[variant][k];
    if (variant == 0)
      Orb(c, 20, 20, 13.5f, col, 0.4f);
    else
      Spinner(c, 20, 20, 14, col, k * 0.4f, 3 + k, k & 1);
    Glow(c, 20, 20, 16, col, 0.25f);
  });
}

// ---- HUD ----
void HudDigit(Canvas& c, int x, int y, char ch, Rgb top, Rgb bottom) {
  // 5x7 glyph in a 7x10 cell: one column of space each side, rows 1..8 (doubled middle row for height).
  static const int rowMap[8] = {0, 1, 2, 3, 3, 4, 5, 6};
  for (int r = 0; r < 8; ++r)
    for (int k = 0; k < 5; ++k)
      if (PixelGlyph(ch, k, rowMap[r])) c.Set(x + 1 + k, y + 1 + r, Mix(top, bottom, r / 7.f));
}

Canvas HudSheet() {
  Canvas c(224, 80);
  Rgb top = C(255, 255, 255), bottom = C(120, 200, 255);
  for (int d = 0; d < 10; ++d) HudDigit(c, 8 + 7 * d, 70, char('0' + d), top, bottom);
  // Game-over banner 55x10: red plate with light letters, read as big blocks once stretched.
  for (int y = 70; y < 80; ++y)
    for (int x = 81; x < 136; ++x)
      c.Set(x, y, (y == 70 || y == 79) ? C(255, 120, 80) : Mix(C(150, 20, 30), C(70, 8, 16), (y - 70) / 9.f));
  PixelText(c, 82, 71, "GAME", C(255, 240, 200));
  PixelText(c, 82 + 24 + 5, 71, "OVER", C(255, 240, 200));
  // Streak pieces: 3x10 dashes of several tints and lengths.
  const Rgb tints[7] = {C(255, 255, 255), C(150, 200, 255), C(100, 140, 255), C(180, 255, 230),
                        C(255, 220, 150), C(120, 120, 200), C(200, 160, 255)};
  const int lengths[7] = {10, 8, 6, 10, 5, 9, 7};
  for (int k = 0; k < 7; ++k) {
    int x = 139 + 3 * k;
    for (int j = 0; j < lengths[k]; ++j) {
      float f = 0.35f + 0.65f * float(j + 1) / lengths[k];  // brighter at the leading (lower) end
      c.Set(x + 1, 70 + j, tints[k] * f);
      if (k % 3 == 0) {
        c.Set(x, 70 + j, tints[k] * (f * 0.35f));
        c.Set(x + 2, 70 + j, tints[k] * (f * 0.35f));
      }
    }
  }
  // Labels: bombs at (170,70), lives at (200,70), 24x10 each.
  for (int l = 0; l < 2; ++l) {
    int x0 = 170 + 30 * l;
    Rgb col = l == 0 ? C(255, 190, 80) : C(120, 255, 160);
    const char* text = l == 0 ? "BOMB" : "SHIP";
    static const int rowMap[8] = {0, 1, 2, 3, 3, 4, 5, 6};
    for (int i = 0; i < 4; ++i)
      for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 5; ++k)
          if (PixelGlyph(text[i], k, rowMap[r])) c.Set(x0 + i * 6 + k, 71 + r, Mix(col, col * 0.6f, r / 7.f));
  }
  return c;
}

Canvas ScoreDigits() {
  Canvas c(200, 25);
  for (int d = 0; d < 10; ++d) {
    Canvas cell(20, 25);
    Mask m = Pad(RenderText(std::string(1, char('0' + d)), 24, 1.2f), 2);
    int x = 10 - m.w / 2, y = 13 - m.h / 2;
    DrawMask(cell, Dilate(m, 1), x, y, C(16, 20, 48));
    DrawMask(cell, m, x, y,
             [&](int, int j) { return Mix(C(255, 255, 255), C(70, 170, 255), Clamp01((j - 2) / float(m.h - 4))); });
    c.Paste(cell, d * 20, 0);
  }
  return c;
}

Canvas Small(Rgb col, int w = 32, int h = 32) {
  Canvas c(w, h);
  Orb(c, w / 2.f, h / 2.f, std::min(w, h) * 0.3f, col);
  return c;
}

}  // namespace

void AddEffectPictures(std::vector<Picture>& out) {
  out.push_back({"ZBAK1.BMP", [] { return BlastStrip(60, 10, 11); }, Edges::Key});
  out.push_back({"ZBAK2.BMP", [] { return BlastStrip(80, 8, 22); }, Edges::Key});
  out.push_back({"ZBAK3.BMP",
                 [] {
                   BlastStyle st;
                   st.fireReach = 1.1f;
                   st.smokeAmount = 1.2f;
                   return BlastStrip(80, 10, 33, st);
                 },
                 Edges::Key});
  out.push_back({"ZBAK4.BMP",
                 [] {
                   BlastStyle st;
                   st.smoke = C(192, 180, 206);
                   st.fireReach = 0.8f;
                   st.smokeAmount = 1.4f;
                   return BlastStrip(80, 10, 44, st);
                 },
                 Edges::Key});
  out.push_back({"ZBAK5.BMP", [] { return Small(C(255, 160, 60)); }});
  out.push_back({"ZBAK6.BMP", Pieces, Edges::Key});
  out.push_back({"BBAK1.BMP",
                 [] {
                   BlastStyle st;
                   st.fireReach = 1.15f;
                   return BlastStrip(160, 4, 55, st);
                 },
                 Edges::Key});
  out.push_back({"GFBAK1.BMP", DeathBurst, Edges::Key});
  out.push_back({"OPMY1.BMP", [] { return Small(C(90, 180, 255)); }});
  out.push_back({"FBOM1.BMP", BombBlast, Edges::Key});
  out.push_back({"MYMY.BMP", HudSheet});
  out.push_back({"MYEND.BMP", [] { return Small(C(200, 200, 255)); }});
  out.push_back({"MYENDF.BMP", [] { return Small(C(255, 200, 200)); }});
  out.push_back({"SUJI09.BMP", ScoreDigits});
  out.push_back({"FBAK1.BMP", [] { return Small(C(255, 255, 120)); }});
  out.push_back({"VAL11.BMP", [] { return Bullet16(C(255, 70, 200)); }});
  out.push_back({"VAL12.BMP", [] { return Bullet16(C(255, 140, 30)); }});
  out.push_back({"VAL13.BMP", [] { return Bullet16(C(60, 255, 170)); }});
  out.push_back({"VAL1.BMP", [] { return Animated(16, 16, C(255, 60, 60), 4, 0, 0.1f); }});
  out.push_back({"VAL2.BMP", [] { return Animated(16, 16, C(80, 160, 255), 3, 1, 0.12f); }});
  out.push_back({"VAL3.BMP", [] { return Animated(16, 16, C(210, 90, 255), 5, 0, 0.08f); }});
  out.push_back({"VALL20.BMP", [] {
                   Canvas c(20, 20);
                   Orb(c, 10, 10, 7, C(255, 190, 40));
                   return c;
                 }});
  out.push_back({"VAL201.BMP", [] { return Animated(20, 7, C(120, 255, 90), 3, 1, 0.1f); }});
  out.push_back({"VAL401.BMP", [] { return BigBullets(0); }});
  out.push_back({"VAL402.BMP", [] { return BigBullets(1); }});
  out.push_back({"ZAL20.BMP", [] {
                   Canvas c(20, 20);
                   Orb(c, 10, 10, 7, C(255, 90, 140));
                   return c;
                 }});
  out.push_back({"ZFIRE1.BMP", Flame, Edges::Key});
}

}  // namespace ag
