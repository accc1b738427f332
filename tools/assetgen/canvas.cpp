/*
 * Holds the out-of-line parts of the raster kit: compositing one canvas onto another, turning the
 * float canvas into 8-bit output under the colour-key rule, building transforms, lighting shaded
 * shapes, glows, polygon distance, hashed value noise and the 5x7 pixel font. Painting writes rgb
 * and cov together through Over, Add, Set and Clear, and Finish or CutEdgesToKey later reads cov
 * to decide which pixels stay visible. Noise is built on Hash, and Fbm sums Noise octaves.
 * PixelText and PixelTextWidth share one advance rule of five glyph columns times s plus the gap.
 */
#include "canvas.h"

#include <cstring>

namespace ag {

// Source pixels with zero coverage are skipped, so untouched parts of the cell leave the
// destination as it was.
void Canvas::Paste(const Canvas& s, int dx, int dy, bool additive) {
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      float a = s.cov[size_t(y) * s.w + x];
      if (a <= 0) continue;
      // The additive path adds the stored colour at full weight, and Add raises the destination
      // coverage from the brightest channel.
      if (additive)
        Add(x + dx, y + dy, s.Get(x, y), 1);
      else
        Over(x + dx, y + dy, s.Get(x, y) * (1 / std::max(a, 1e-4f)), a);
    }
}

Image8 Finish(const Canvas& c) {
  Image8 o;
  o.w = c.w, o.h = c.h;
  o.rgb.resize(size_t(c.w) * c.h * 3);
  for (int i = 0; i < c.w * c.h; ++i) {
    int v[3];
    // Each channel is clamped to 0..1, scaled to 0..255 and rounded to the nearest integer.
    for (int k = 0; k < 3; ++k) v[k] = int(Clamp01(c.rgb[size_t(i) * 3 + k]) * 255.f + 0.5f);
    int m = std::max(v[0], std::max(v[1], v[2]));
    // Half coverage is the same threshold that CutEdgesToKey uses.
    bool solid = c.cov[i] >= 0.5f;
    // A dark pixel is settled by its coverage. A see-through one becomes exact key black, and a
    // solid one is lifted so its brightest channel reaches 8 and its hue is kept. For example,
    // solid (2,4,1) has m = 4 and becomes (4,8,2), and solid pure black becomes (8,8,8).
    if (m < 8) {
      if (!solid) {  // faint fringes of glows: dropped rather than lifted into a dark halo
        v[0] = v[1] = v[2] = 0;
      } else if (m == 0) {
        v[0] = v[1] = v[2] = 8;
      } else {
        for (int k = 0; k < 3; ++k) v[k] = v[k] * 8 / m;
        if (std::max(v[0], std::max(v[1], v[2])) < 8) v[2] = 8;
      }
    }
    for (int k = 0; k < 3; ++k) o.rgb[size_t(i) * 3 + k] = uint8_t(v[k]);
  }
  return o;
}

void CutEdgesToKey(Canvas& c) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      float& k = c.cov[size_t(y) * c.w + x];
      // A pixel below half coverage becomes the key. A solid one has its colour divided by its
      // coverage and its coverage set to 1, which undoes the fade that Over applied. For example,
      // 0.3 at coverage 0.6 becomes 0.5. The 0.5 guard keeps the divisor well away from zero.
      if (k < 0.5f) {
        c.Clear(x, y);
        continue;
      }
      float* p = c.P(x, y);
      for (int i = 0; i < 3; ++i) p[i] /= k;
      k = 1;
    }
}

Xform Xform::At(float x, float y, float s, float angle, float sx) {
  Xform f;
  float c = std::cos(angle), n = std::sin(angle);
  // Scale x first (banking squeezes the model), then rotate, then place.
  f.a = c * s * sx, f.b = -n * s;
  f.c = n * s * sx, f.d = c * s;
  f.tx = x, f.ty = y;
  // The determinant works out to s*s*sx, and the inverse coefficients let ToModel map pixel
  // centres back to model space for the distance tests. For s = 2, angle 0 and sx = 1: a = d = 2,
  // b = c = 0, and ia = id = 0.5.
  float det = f.a * f.d - f.b * f.c;
  f.ia = f.d / det, f.ib = -f.b / det, f.ic = -f.c / det, f.id = f.a / det;
  f.scale = s;
  return f;
}

Rgb Light(const Mat& m, Rgb base, float nx, float ny, float nz) {
  static const float lx = -0.45f, ly = -0.62f, lz = 0.64f;
  float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  float Lx = lx / ll, Ly = ly / ll, Lz = lz / ll;
  float d = std::max(0.f, nx * Lx + ny * Ly + nz * Lz);
  // The half vector is the light direction plus the view direction (0,0,1); its normalised dot
  // with the normal, raised to shin and scaled by gloss, gives the highlight.
  float hx = Lx, hy = Ly, hz = Lz + 1;
  float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  float sp = std::max(0.f, (nx * hx + ny * hy + nz * hz) / hl);
  sp = std::pow(sp, m.shin) * m.gloss;
  // A faint cool rim from below-right keeps shadowed edges from falling to black.
  float rim = std::max(0.f, nx * 0.5f + ny * 0.6f) * 0.18f;
  // Only the ambient and diffuse terms are tinted by the base colour. The rim grows as nz falls,
  // so it shows most on steep bevels. Emission is added last, so results can exceed 1 until Finish
  // clamps them.
  return base * (m.amb + m.dif * d) + m.glossTint * sp + Rgb{0.25f, 0.35f, 0.55f} * rim * (1 - nz + 0.2f) + m.emis;
}

void Glow(Canvas& cv, float cx, float cy, float radius, Rgb c, float k) { GlowOval(cv, cx, cy, radius, radius, c, k); }

void GlowOval(Canvas& cv, float cx, float cy, float rx, float ry, Rgb c, float k) {
  // The scan box reaches two radii on each axis. Distances are measured in radius units, so an
  // oval is a unit circle stretched by rx and ry.
  int x0 = int(std::floor(cx - rx * 2)), x1 = int(std::ceil(cx + rx * 2));
  int y0 = int(std::floor(cy - ry * 2)), y1 = int(std::ceil(cy + ry * 2));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!cv.In(x, y)) continue;
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      float r2 = dx * dx + dy * dy;
      if (r2 > 4) continue;
      // The fade factor stays 1 out to r2 = 2.5 and falls linearly to 0 at r2 = 4. At that edge,
      // exp(-10) alone would still leave about 4.5e-5 of k.
      float e = std::exp(-r2 * 2.5f) * k;
      // Fade to exactly nothing at two radii so the glow never leaves a faint square.
      e *= Clamp01((4 - r2) / 1.5f);
      cv.Add(x, y, c, e);
    }
}

float SdPoly(V2 p, const std::vector<V2>& v) {
  size_t n = v.size();
  // v must hold at least one vertex, because v[0] seeds the minimum squared distance.
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = n - 1; i < n; j = i, i++) {
    V2 e = v[j] - v[i], w = p - v[i];
    // This is the closest point on the edge from v[j] to v[i], with the projection clamped to the
    // segment.
    V2 b = w - e * Clamp01(Dot(w, e) / std::max(1e-9f, Dot(e, e)));
    d = std::min(d, Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    // The sign flips each time a horizontal ray from p crosses this edge, so an odd number of
    // crossings leaves the result negative, which means inside.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

std::vector<V2> Mirror(const std::vector<V2>& half) {
  std::vector<V2> v = half;
  // The mirrored points are appended in reverse order, so the outline runs back up the left side
  // to the start. An end point on x = 0 is not repeated. For example, {(0,-5),(3,0),(0,5)} becomes
  // {(0,-5),(3,0),(0,5),(-3,0)}.
  for (size_t i = half.size(); i-- > 0;) {
    if (half[i].x == 0 && (i == 0 || i + 1 == half.size())) continue;
    v.push_back({-half[i].x, half[i].y});
  }
  return v;
}

uint32_t Hash(int x, int y, uint32_t seed) {
  // Unsigned multiplication wraps around, and the same coordinates and seed always give the same
  // bits, which makes noise repeatable from run to run.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// This is a positive modulo for lattice tiling: Wrap(-1, 4) = 3 and Wrap(5, 4) = 1. A period of
// zero or less returns v unchanged, which means no tiling.
static int Wrap(int v, int p) { return p > 0 ? ((v % p) + p) % p : v; }

float Noise(float x, float y, uint32_t seed, int px, int py) {
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - ix, fy = y - iy;
  // The smoothstep fade gives zero slope at lattice points, so neighbouring cells join without
  // creases.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  int x0 = Wrap(ix, px), x1 = Wrap(ix + 1, px), y0 = Wrap(iy, py), y1 = Wrap(iy + 1, py);
  float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed), c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
  // This is a bilinear blend of four corner values, each in [0, 1), so the result also lies in [0,
  // 1).
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

float Fbm(float x, float y, int octaves, uint32_t seed, int px, int py) {
  float s = 0, amp = 0.5f, tot = 0;
  for (int o = 0; o < octaves; ++o) {
    // Each octave gets its own seed, doubles frequency and period together so a tiling base keeps
    // tiling, and halves its weight. Dividing by the weight total keeps the range of one Noise
    // call. For example, three octaves weigh 0.5, 0.25 and 0.125 and are divided by 0.875.
    s += Noise(x, y, seed + o * 101, px, py) * amp;
    tot += amp;
    x *= 2, y *= 2, px *= 2, py *= 2;
    amp *= 0.5f;
  }
  return s / tot;
}

// 5x7 glyphs, one string of 35 characters a glyph ('#' = lit).
struct Glyph {
  char ch;
  const char* rows;
};
static const Glyph kGlyphs[] = {
    {'0', " ### #   ##  ### # ###  ##   # ### "},  {'1', "  #   ##    #    #    #    #   ### "},
    {'2', " ### #   #    #   #   #   #   #####"},  {'3', "#####   #   #     #     ##   # ### "},
    {'4', "   #   ##  # # #  # #####   #    # "},  {'5', "######    ####     #    ##   # ### "},
    {'6', "  ##  #   #    #### #   ##   # ### "},  {'7', "#####    #   #   #   #    #    #   "},
    {'8', " ### #   ##   # ### #   ##   # ### "},  {'9', " ### #   ##   # ####    #   #  ##  "},
    {'A', " ### #   ##   #######   ##   ##   #"},  {'B', "#### #   ##   ##### #   ##   ##### "},
    {'C', " ### #   ##    #    #    #   # ### "},  {'D', "###  #  # #   ##   ##   ##  # ###  "},
    {'E', "######    #    #### #    #    #####"},  {'F', "######    #    #### #    #    #    "},
    {'G', " ### #   ##    # ####   ##   # ####"},  {'H', "#   ##   ##   #######   ##   ##   #"},
    {'I', " ###   #    #    #    #    #   ### "},  {'J', "  ###   #    #    #    # #  #  ##  "},
    {'K', "#   ##  # # #  ##   # #  #  # #   #"},  {'L', "#    #    #    #    #    #    #####"},
    {'M', "#   ### ### # ## # ##   ##   ##   #"},  {'N', "#   ##   ###  ## # ##  ###   ##   #"},
    {'O', " ### #   ##   ##   ##   ##   # ### "},  {'P', "#### #   ##   ##### #    #    #    "},
    {'Q', " ### #   ##   ##   ## # ##  #  ## #"},  {'R', "#### #   ##   ##### # #  #  # #   #"},
    {'S', " #####    #     ###     #    ##### "},  {'T', "#####  #    #    #    #    #    #  "},
    {'U', "#   ##   ##   ##   ##   ##   # ### "},  {'V', "#   ##   ##   ##   ##   # # #   #  "},
    {'W', "#   ##   ##   ## # ## # ## # # # # "},  {'X', "#   ##   # # #   #   # # #   ##   #"},
    {'Y', "#   ##   # # #   #    #    #    #  "},  {'Z', "#####    #   #   #   #   #    #####"},
    {'?', " ### #   #    #   #   #         #  "},  {':', "       #    #         #    #       "},
    {'/', "    #    #   #   #   #   #    #    "},  {'.', "                          ##   ##  "},
    {'!', "  #    #    #    #    #         #  "},  {'-', "                ###                "},
    {'\'', "  #    #   #                       "}, {',', "                     ##    #   #   "},
    {'x', "          #   # # #   #   # # #   #"},
};

bool PixelGlyph(char ch, int col, int row) {
  // Lower-case letters use the upper-case glyphs, except 'x', which has its own entry. Characters
  // missing from the table, such as a space, read as unlit and draw as blank cells.
  if (ch >= 'a' && ch <= 'z' && ch != 'x') ch = char(ch - 'a' + 'A');
  for (const Glyph& g : kGlyphs)
    if (g.ch == ch) {
      // Bits are read row-major, five to a row. The length check treats a short row string as
      // unlit.
      size_t i = size_t(row) * 5 + col;
      return i < std::strlen(g.rows) && g.rows[i] == '#';
    }
  return false;
}

int PixelTextWidth(const std::string& text, int s, int gap) {
  if (text.empty()) return 0;
  // Each character takes five columns of s pixels plus the gap, and the trailing gap is removed.
  // For example, "AB" with s = 2 and gap = 1 is 2*11 - 1 = 21.
  return int(text.size()) * (5 * s + gap) - gap;
}

int PixelText(Canvas& cv, int x, int y, const std::string& text, Rgb c, int s, int gap) {
  int cx = x;
  for (char ch : text) {
    // Each lit font pixel becomes an s by s block written with Set, so text is fully opaque and
    // replaces whatever lies beneath.
    for (int r = 0; r < 7; ++r)
      for (int k = 0; k < 5; ++k)
        if (PixelGlyph(ch, k, r))
          for (int yy = 0; yy < s; ++yy)
            for (int xx = 0; xx < s; ++xx) cv.Set(cx + k * s + xx, y + r * s + yy, c);
    cx += 5 * s + gap;
  }
  // For non-empty text this equals PixelTextWidth with the same s and gap.
  return cx - x - gap;
}

}  // namespace ag
