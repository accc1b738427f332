// Shared painting helpers for the ship, enemy and boss pictures: metal materials, mirrored hull plates,
// domes, cockpits, engine glows and strip cells.
#pragma once

#include <vector>

#include "canvas.h"

namespace ag {

inline Mat Metal(Rgb c, float bevel = 3, float gloss = 0.55f, float shin = 22) {
  Mat m;
  m.base = c;
  m.bevel = bevel;
  m.gloss = gloss;
  m.shin = shin;
  return m;
}
inline Mat Dome(Rgb c, float gloss = 0.8f) {
  Mat m;
  m.base = c;
  m.round = true;
  m.bevel = 1000;  // replaced by the part's own size
  m.gloss = gloss;
  m.shin = 30;
  return m;
}

inline Box PolyBox(const std::vector<V2>& v, float pad = 1) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (V2 p : v)
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y), b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  return {b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad};
}

// A plate with panel lines every `panel` model units (0 = none) and a darker trim toward its edge.
inline void Plate(Canvas& cv, const Xform& xf, const std::vector<V2>& v, const Mat& m, float panel = 0,
                  Rgb accent = {-1, 0, 0}, float accentWidth = 0) {
  ShapeC(
      cv, xf, PolyBox(v), [&](V2 p) { return SdPoly(p, v); }, m,
      [&](V2 p, float t) {
        // Light weathering so large plates do not look flat.
        Rgb c = m.base * (0.9f + 0.2f * Noise(p.x * 0.18f, p.y * 0.18f, 99));
        if (panel > 0) {
          float line = 0.55f / xf.scale;
          float fy = std::fabs(std::fmod(p.y + 1000.f, panel) - panel * 0.5f);
          float fx = std::fabs(std::fmod(std::fabs(p.x) + 1000.f, panel * 1.6f) - panel * 0.8f);
          if (fy > panel * 0.5f - line || fx > panel * 0.8f - line) {
            c = c * 0.72f;
          } else {
            // Greebles: some panels carry an inset hatch, lit on its upper left edge (mirrored like the hull).
            float gx = std::fabs(p.x) / (panel * 0.8f), gy = (p.y + 1000.f) / (panel * 0.5f);
            int ix = int(gx), iy = int(gy);
            float ux = (gx - ix) * panel * 0.8f, uy = (gy - iy) * panel * 0.5f;
            float w = panel * 0.8f, h = panel * 0.5f, m = std::max(1.5f, panel * 0.12f);
            if (Hash01(ix, iy, 7) < 0.28f && ux > m && ux < w - m && uy > m && uy < h - m) {
              float e = 1.f / xf.scale;
              bool left = p.x >= 0 ? ux < m + e : ux > w - m - e;
              if (uy < m + e || left)
                c = c * 1.25f;
              else if (uy > h - m - e || (p.x >= 0 ? ux > w - m - e : ux < m + e))
                c = c * 0.6f;
              else
                c = c * 0.82f;
            }
          }
        }
        if (accent.r >= 0 && t > 2.f && t < 2.f + accentWidth * xf.scale) c = accent;
        return c;
      });
}
// Mirrored about model x = 0.
inline void PlateM(Canvas& cv, const Xform& xf, const std::vector<V2>& half, const Mat& m, float panel = 0,
                   Rgb accent = {-1, 0, 0}, float accentWidth = 0) {
  Plate(cv, xf, Mirror(half), m, panel, accent, accentWidth);
}
// The same plate on both sides (for parts that do not touch x = 0).
inline void PlatePair(Canvas& cv, const Xform& xf, const std::vector<V2>& right, const Mat& m, float panel = 0) {
  std::vector<V2> left;
  for (size_t i = right.size(); i-- > 0;) left.push_back({-right[i].x, right[i].y});
  Plate(cv, xf, right, m, panel);
  Plate(cv, xf, left, m, panel);
}

inline void Oval(Canvas& cv, const Xform& xf, V2 c, float rx, float ry, Mat m) {
  if (m.round) m.bevel = std::min(rx, ry) * xf.scale;
  Shape(
      cv, xf, {c.x - rx - 1, c.y - ry - 1, c.x + rx + 1, c.y + ry + 1}, [&](V2 p) { return SdEllipse(p, c, rx, ry); },
      m);
}
inline void OvalPair(Canvas& cv, const Xform& xf, V2 c, float rx, float ry, const Mat& m) {
  Oval(cv, xf, c, rx, ry, m);
  Oval(cv, xf, {-c.x, c.y}, rx, ry, m);
}
inline void Rod(Canvas& cv, const Xform& xf, V2 a, V2 b, float r, Mat m) {
  m.round = true;
  m.bevel = r * xf.scale;
  Shape(
      cv, xf,
      {std::min(a.x, b.x) - r - 1, std::min(a.y, b.y) - r - 1, std::max(a.x, b.x) + r + 1, std::max(a.y, b.y) + r + 1},
      [&](V2 p) { return SdSeg(p, a, b, r); }, m);
}

// Glass canopy: dark tinted dome with a bright reflection streak.
inline void Canopy(Canvas& cv, const Xform& xf, V2 c, float rx, float ry, Rgb tint) {
  Mat g = Dome(tint * 0.7f, 1.0f);
  g.shin = 40;
  g.amb = 0.45f;
  Oval(cv, xf, c, rx, ry, g);
}

// A glowing core (weak point): hot centre, coloured halo, dark socket ring.
inline void Core(Canvas& cv, const Xform& xf, V2 c, float r, Rgb col, float pulse = 1) {
  Oval(cv, xf, c, r * 1.35f, r * 1.35f, Metal(C(40, 42, 52), 2.5f * xf.scale, 0.7f));
  Oval(cv, xf, c, r, r, Dome(col * 0.8f, 1.0f));
  V2 s = xf.ToScreen(c);
  Glow(cv, s.x, s.y, r * xf.scale * 0.9f, col, 0.9f * pulse);
  Glow(cv, s.x, s.y, r * xf.scale * 0.35f, C(255, 250, 230), 0.9f * pulse);
}

// Engine exhaust seen from above: a short glowing plume pointing toward +dir (model space).
inline void Exhaust(Canvas& cv, const Xform& xf, V2 at, float r, Rgb col, V2 dir = {0, 1}) {
  for (int i = 0; i < 4; ++i) {
    V2 s = xf.ToScreen(at + dir * (r * 0.7f * i));
    Glow(cv, s.x, s.y, r * xf.scale * (1.0f - i * 0.18f), col, 0.8f - i * 0.15f);
  }
  V2 s = xf.ToScreen(at);
  Glow(cv, s.x, s.y, r * xf.scale * 0.45f, C(255, 255, 255), 0.9f);
}

// A gun turret: round base, barrel toward `dir`.
inline void Turret(Canvas& cv, const Xform& xf, V2 c, float r, Rgb col, V2 dir = {0, 1}) {
  Rod(cv, xf, c, c + dir * (r * 1.7f), r * 0.28f, Metal(C(70, 72, 80), 2, 0.8f));
  Oval(cv, xf, c, r, r, Dome(col, 0.7f));
  Oval(cv, xf, c, r * 0.35f, r * 0.35f, Dome(C(30, 30, 36), 0.9f));
}

inline void Light1(Canvas& cv, const Xform& xf, V2 c, float r, Rgb col) {
  V2 s = xf.ToScreen(c);
  Glow(cv, s.x, s.y, r * xf.scale, col, 1.0f);
}

// Ordered 4x4 threshold (0..1): a layer shown where its strength passes it covers that share of the
// pixels in a fine pattern, which reads as see-through in pictures drawn with the colour key.
inline float Bayer(int x, int y) {
  static const int m[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
  return (m[(y & 3) * 4 + (x & 3)] + 0.5f) / 16;
}

// Lays cells side by side: cell k painted by f(cell canvas, k).
template <class F>
Canvas Strip(int cw, int ch, int n, F f) {
  Canvas out(cw * n, ch);
  for (int k = 0; k < n; ++k) {
    Canvas cell(cw, ch);
    f(cell, k);
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        const float* s = cell.P(x, y);
        float* d = out.P(x + k * cw, y);
        d[0] = s[0], d[1] = s[1], d[2] = s[2];
        out.cov[size_t(y) * out.w + x + k * cw] = cell.cov[size_t(y) * cell.w + x];
      }
  }
  return out;
}

// Painters shared with the menu and title pictures.
void PaintPlayerShip(Canvas& cv, const Xform& xf, int kind);  // kind 1 or 2, nose up
void PaintBoss(Canvas& cv, const Xform& xf, int n);           // n = 1..7, facing down

}  // namespace ag
