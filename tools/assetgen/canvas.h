// Floating-point RGB canvas with coverage, signed-distance shapes with bevel lighting,
// glows and value noise: the raster kit every stand-in picture is painted with.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ag {

struct Rgb {
  float r = 0, g = 0, b = 0;
};
inline Rgb operator*(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a * (1 - t) + b * t; }
// 0..255 notation for palettes.
inline Rgb C(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f}; }

struct V2 {
  float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float k) { return {a.x * k, a.y * k}; }
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(V2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

struct Canvas {
  int w = 0, h = 0;
  std::vector<float> rgb;  // 3 floats a pixel, 0..1 (may exceed 1 before the final clamp)
  std::vector<float> cov;  // how solid a pixel is: >= 0.5 keeps dark pixels visible
  Canvas() = default;
  Canvas(int w_, int h_) : w(w_), h(h_), rgb(size_t(w_) * h_ * 3, 0.f), cov(size_t(w_) * h_, 0.f) {}
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  float* P(int x, int y) { return &rgb[(size_t(y) * w + x) * 3]; }
  const float* P(int x, int y) const { return &rgb[(size_t(y) * w + x) * 3]; }
  Rgb Get(int x, int y) const {
    const float* p = P(x, y);
    return {p[0], p[1], p[2]};
  }
  void Over(int x, int y, Rgb c, float a) {
    if (!In(x, y) || a <= 0) return;
    float* p = P(x, y);
    p[0] += (c.r - p[0]) * a;
    p[1] += (c.g - p[1]) * a;
    p[2] += (c.b - p[2]) * a;
    float& k = cov[size_t(y) * w + x];
    k = k + (1 - k) * a;
  }
  void Add(int x, int y, Rgb c, float a = 1) {
    if (!In(x, y)) return;
    float* p = P(x, y);
    p[0] += c.r * a;
    p[1] += c.g * a;
    p[2] += c.b * a;
    float& k = cov[size_t(y) * w + x];
    k = std::min(1.f, k + std::max(c.r, std::max(c.g, c.b)) * a * 2);
  }
  void Set(int x, int y, Rgb c) {
    if (!In(x, y)) return;
    float* p = P(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    cov[size_t(y) * w + x] = 1;
  }
  void Clear(int x, int y) {
    if (!In(x, y)) return;
    float* p = P(x, y);
    p[0] = p[1] = p[2] = 0;
    cov[size_t(y) * w + x] = 0;
  }
  // Composites another canvas with its coverage; cells of strips are painted on their own and placed here.
  void Paste(const Canvas& s, int dx, int dy, bool additive = false);
  // Makes every pixel visible (opaque backgrounds and full-screen pictures).
  void Solid() { std::fill(cov.begin(), cov.end(), 1.f); }
};

// 8-bit output with the colour-key rule: see-through pixels exactly black, every visible pixel with a
// channel of at least 8 so that it stays non-zero after a 5-bit truncation.
struct Image8 {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
};
Image8 Finish(const Canvas& c);

// For pictures drawn with the colour key, which shows a pixel whole or not at all: a pixel less than
// half covered becomes the key, and a more solid one shows its layer's own colour rather than that
// colour faded toward black by its coverage. So the edge of a light or a puff of smoke is as bright
// as the body next to it, and nothing near-black is left around it.
void CutEdgesToKey(Canvas& c);

// Model-to-screen affine map; shapes are written in model units and painted through it.
struct Xform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // screen = [a b; c d] model + t
  float ia = 1, ib = 0, ic = 0, id = 1;
  float scale = 1;  // screen pixels per model unit
  float roll = 0;   // normal tilt about the screen's vertical axis (ship banking)
  static Xform At(float x, float y, float s = 1, float angle = 0, float sx = 1);
  V2 ToModel(float sx, float sy) const {
    float px = sx - tx, py = sy - ty;
    return {ia * px + ib * py, ic * px + id * py};
  }
  V2 ToScreen(V2 m) const { return {a * m.x + b * m.y + tx, c * m.x + d * m.y + ty}; }
};

struct Box {
  float x0, y0, x1, y1;
};

struct Mat {
  Rgb base{0.5f, 0.5f, 0.55f};
  float amb = 0.32f, dif = 0.85f, gloss = 0.55f, shin = 22.f;
  Rgb glossTint{1, 1, 1};
  float bevel = 3.f;   // screen pixels
  float slope = 1.4f;  // chamfer steepness
  bool round = false;  // rounded profile (fuselages, domes) instead of a chamfer
  Rgb emis{0, 0, 0};
};

// Light from the upper left, in screen space (y grows downward).
Rgb Light(const Mat& m, Rgb base, float nx, float ny, float nz);

// The pixels (inclusive) a model box covers on screen, one more on each side
// for the anti-aliased edge, kept within the canvas.
struct PixelSpan {
  int x0, y0, x1, y1;
};
inline PixelSpan ScreenSpan(const Canvas& cv, const Xform& xf, Box mb) {
  V2 cs[4] = {xf.ToScreen({mb.x0, mb.y0}), xf.ToScreen({mb.x1, mb.y0}), xf.ToScreen({mb.x0, mb.y1}),
              xf.ToScreen({mb.x1, mb.y1})};
  float sx0 = 1e9f, sy0 = 1e9f, sx1 = -1e9f, sy1 = -1e9f;
  for (V2 p : cs) {
    sx0 = std::min(sx0, p.x), sy0 = std::min(sy0, p.y);
    sx1 = std::max(sx1, p.x), sy1 = std::max(sy1, p.y);
  }
  int x0 = std::max(0, int(std::floor(sx0)) - 1), y0 = std::max(0, int(std::floor(sy0)) - 1);
  int x1 = std::min(cv.w - 1, int(std::ceil(sx1)) + 1), y1 = std::min(cv.h - 1, int(std::ceil(sy1)) + 1);
  return {x0, y0, x1, y1};
}

template <class SDF, class COL>
void ShapeC(Canvas& cv, const Xform& xf, Box mb, SDF sdf, const Mat& m, COL colour) {
  const auto [x0, y0, x1, y1] = ScreenSpan(cv, xf, mb);
  const float cr = std::cos(xf.roll), sr = std::sin(xf.roll);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      V2 p = xf.ToModel(fx, fy);
      float dist = sdf(p) * xf.scale;
      float a = Clamp01(0.5f - dist);
      if (a <= 0) continue;
      float t = -dist;
      float nx = 0, ny = 0, nz = 1;
      if (t < m.bevel) {
        float gx = sdf(xf.ToModel(fx + 0.5f, fy)) - sdf(xf.ToModel(fx - 0.5f, fy));
        float gy = sdf(xf.ToModel(fx, fy + 0.5f)) - sdf(xf.ToModel(fx, fy - 0.5f));
        float gl = std::sqrt(gx * gx + gy * gy);
        if (gl > 1e-6f) gx /= gl, gy /= gl;
        float u = Clamp01(t / m.bevel);
        float s = m.round ? std::min(3.f, (1 - u) / std::max(0.2f, std::sqrt(1 - (1 - u) * (1 - u)))) : m.slope;
        nx = gx * s, ny = gy * s;
        float nl = std::sqrt(nx * nx + ny * ny + 1);
        nx /= nl, ny /= nl, nz = 1 / nl;
      }
      float rx = nx * cr + nz * sr, rz = -nx * sr + nz * cr;
      Rgb base = colour(p, t);
      cv.Over(x, y, Light(m, base, rx, ny, rz), a);
    }
}

template <class SDF>
void Shape(Canvas& cv, const Xform& xf, Box mb, SDF sdf, const Mat& m) {
  ShapeC(cv, xf, mb, sdf, m, [&](V2, float) { return m.base; });
}

// Flat (unlit) fill, e.g. lights and panel decals.
template <class SDF, class COL>
void FillC(Canvas& cv, const Xform& xf, Box mb, SDF sdf, COL colour, bool additive = false) {
  const auto [x0, y0, x1, y1] = ScreenSpan(cv, xf, mb);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      V2 p = xf.ToModel(x + 0.5f, y + 0.5f);
      float a = Clamp01(0.5f - sdf(p) * xf.scale);
      if (a <= 0) continue;
      if (additive)
        cv.Add(x, y, colour(p), a);
      else
        cv.Over(x, y, colour(p), a);
    }
}
template <class SDF>
void Fill(Canvas& cv, const Xform& xf, Box mb, SDF sdf, Rgb c, bool additive = false) {
  FillC(
      cv, xf, mb, sdf, [&](V2) { return c; }, additive);
}

// Additive round glow: colour * exp(-(r/radius)^2 * 2.5) out to 2 radii, plus a hot core.
void Glow(Canvas& cv, float cx, float cy, float radius, Rgb c, float k = 1);
// Glow stretched along y (shots, flames).
void GlowOval(Canvas& cv, float cx, float cy, float rx, float ry, Rgb c, float k = 1);

// ---- signed distances (negative inside), model units ----
inline float SdCircle(V2 p, V2 c, float r) { return Len(p - c) - r; }
// Approximate distance (exact for circles): good enough for edges a pixel or two wide.
inline float SdEllipse(V2 p, V2 c, float rx, float ry) {
  V2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
  return (Len(q) - 1) * std::min(rx, ry);
}
inline float SdBox(V2 p, V2 c, float hx, float hy, float r = 0) {
  float qx = std::fabs(p.x - c.x) - hx + r, qy = std::fabs(p.y - c.y) - hy + r;
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}
inline float SdSeg(V2 p, V2 a, V2 b, float r) {
  V2 pa = p - a, ba = b - a;
  float h = Clamp01(Dot(pa, ba) / std::max(1e-6f, Dot(ba, ba)));
  return Len(pa - ba * h) - r;
}
float SdPoly(V2 p, const std::vector<V2>& v);
// Polygon given by its right half (x >= 0, listed top to bottom), mirrored about x = 0.
std::vector<V2> Mirror(const std::vector<V2>& half);
inline float Union(float a, float b) { return std::min(a, b); }
inline float Cut(float a, float b) { return std::max(a, -b); }
inline float SmoothUnion(float a, float b, float k) {
  float h = Clamp01(0.5f + 0.5f * (b - a) / k);
  return b + (a - b) * h - k * h * (1 - h);
}

// ---- deterministic noise ----
uint32_t Hash(int x, int y, uint32_t seed);
inline float Hash01(int x, int y, uint32_t seed) { return (Hash(x, y, seed) & 0xFFFFFF) / float(0x1000000); }
// Value noise; with px/py > 0 the lattice wraps, so the noise tiles with those periods (in lattice cells).
float Noise(float x, float y, uint32_t seed, int px = 0, int py = 0);
float Fbm(float x, float y, int octaves, uint32_t seed, int px = 0, int py = 0);

struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  float F() { return (Next() & 0xFFFFFF) / float(0x1000000); }
  float R(float a, float b) { return a + (b - a) * F(); }
  int I(int n) { return int(Next() % uint32_t(n)); }
};

// ---- small pixel font (5x7) for HUD pieces and fall-back lettering ----
// Draws text with each font pixel as an s x s block; returns the advance width.
int PixelText(Canvas& cv, int x, int y, const std::string& text, Rgb c, int s = 1, int gap = 1);
int PixelTextWidth(const std::string& text, int s = 1, int gap = 1);
bool PixelGlyph(char ch, int col, int row);  // glyph bit, col 0..4, row 0..6

}  // namespace ag
