// Rotated and zoomed draws by inverse mapping.
#include "engine/draw/rotate_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/draw/blit.h"
#include "engine/draw/effect_frame.h"
#include "engine/draw/screen.h"
#include "engine/system/numeric.h"

namespace {

#if defined(__x86_64__)
const bool g_avx2 = __builtin_cpu_supports("avx2");

// Columns [col, end) of a row of the one-zoom walk, eight at a time; returns
// the first column it left. U and V are those of column col and stay within
// 2^20 over the row, where trunc(U / 360) is trunc((U + copysign(0.5, U)) *
// (1 / 360.0f)) in floats: the half moves a whole quotient off the integer
// by 1/720 away from zero and the two roundings stay within 2^-10 of it, so
// the truncation cannot cross an integer (checked for every U in range).
// cx maps U / 360 - qBase to the source column, ry V / 360 - pBase to the
// offset of the source row; either is negative for what is not drawn. The
// source must hold two pixels or more, read in pairs.
__attribute__((target("avx2"))) int64_t OneZoomRowAvx2(uint16_t* d, const uint16_t* src, int32_t U, int32_t V,
                                                       int32_t cs, int32_t sn, int64_t col, int64_t end,
                                                       const int32_t* cx, const int32_t* ry, int32_t qBase,
                                                       int32_t pBase) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), zero = _mm256_setzero_si256();
  __m256i u = _mm256_add_epi32(_mm256_set1_epi32(U), _mm256_mullo_epi32(lane, _mm256_set1_epi32(cs)));
  __m256i v = _mm256_add_epi32(_mm256_set1_epi32(V), _mm256_mullo_epi32(lane, _mm256_set1_epi32(sn)));
  const __m256i du = _mm256_set1_epi32(8 * cs), dv = _mm256_set1_epi32(8 * sn);
  const __m256i qb = _mm256_set1_epi32(qBase), pb = _mm256_set1_epi32(pBase);
  const __m256 inv = _mm256_set1_ps(1.0f / 360.0f), half = _mm256_set1_ps(0.5f);
  const __m256 sign = _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(0x80000000u)));
  const auto quotient = [&](__m256i x) __attribute__((target("avx2"))) {
    const __m256 f = _mm256_cvtepi32_ps(x);
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_add_ps(f, _mm256_or_ps(_mm256_and_ps(f, sign), half)), inv));
  };
  for (; col + 8 <= end; col += 8, u = _mm256_add_epi32(u, du), v = _mm256_add_epi32(v, dv)) {
    const __m256i sx = _mm256_i32gather_epi32(cx, _mm256_sub_epi32(quotient(u), qb), 4);
    const __m256i so = _mm256_i32gather_epi32(ry, _mm256_sub_epi32(quotient(v), pb), 4);
    const __m256i drawn = _mm256_cmpgt_epi32(_mm256_or_si256(sx, so), _mm256_set1_epi32(-1));
    // Pixel at the offset as the high half of the pair before it (the low
    // half of the pair at 0).
    const __m256i at = _mm256_add_epi32(sx, so), later = _mm256_cmpgt_epi32(at, zero);
    const __m256i pair = _mm256_mask_i32gather_epi32(zero, reinterpret_cast<const int*>(src),
                                                     _mm256_add_epi32(at, later), drawn, 2);
    const __m256i px = _mm256_and_si256(_mm256_srlv_epi32(pair, _mm256_and_si256(later, _mm256_set1_epi32(16))),
                                        _mm256_set1_epi32(0xFFFF));
    const __m128i p16 = _mm_packus_epi32(_mm256_castsi256_si128(px), _mm256_extracti128_si256(px, 1));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + col));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + col),
                     _mm_blendv_epi8(p16, old, _mm_cmpeq_epi16(p16, _mm_setzero_si128())));
  }
  return col;
}
#else
constexpr bool g_avx2 = false;
#endif

enum class Rule { kPlain, kTile, kZoom, kZoomTile, kRowZoom };

struct RowZoomArgs {
  float zoomX, zoomXStep, zoomY, zoomYStep;
  float tintR, tintG, tintB;
};

inline float ClampTint(float t) { return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; }
inline bool UsableZoom(float z) { return std::isfinite(z) && z > 0.0f; }

int RotateDraw(Rule rule, int dl, int dt, int dr, int db, int angle, float zoom, const RowZoomArgs* rz,
               int object, int sl, int st, int sr, int sb) {
  const int64_t sw = int64_t{sr} - sl, sh = int64_t{sb} - st;
  const bool tiles = rule == Rule::kTile || rule == Rule::kZoomTile || rule == Rule::kRowZoom;
  // Tiling takes remainders by the source size; zooms divide by the zoom.
  if (tiles && (sw <= 0 || sh <= 0)) return 0;
  if ((rule == Rule::kZoom || rule == Rule::kZoomTile) && !UsableZoom(zoom)) return 0;
  plat::Surface* source = ObjectSurface(object);
  if (source == nullptr) return 0;

  const RectI clip = fx::DrawableClip();
  const int64_t W = int64_t{dr} - dl, H = int64_t{db} - dt;
  int64_t cw = W, ch = H, startCol = 0, startRow = 0;
  if (dl + W > clip.right) cw = int64_t{clip.right} - dl;
  if (dl < clip.left) startCol = int64_t{clip.left} - dl;
  if (dt + H > clip.bottom) ch = int64_t{clip.bottom} - dt;
  if (dt < clip.top) startRow = int64_t{clip.top} - dt;
  if (cw < startCol || ch < startRow) return 1;

  fx::Locks locks;
  fx::PixelView src, dst;
  if (!locks.Lock(source, &src) || !locks.Lock(BackBuffer(), &dst)) return 0;

  const int a = static_cast<int>(((angle % 360) + 360) % 360);
  const int64_t sn = SineTable[a], cs = SineTable[a + 90];
  const int64_t hw = W >> 1, hh = H >> 1;
  const int64_t offX = (W - sw) >> 1, offY = (H - sh) >> 1;
  // Only the visible part of the walk is visited; the start values of a row
  // and column follow from the per-row and per-column steps directly.
  int64_t U0 = 360 * hw - cs * hw + sn * hh - startRow * sn;
  int64_t V0 = 360 * hh - sn * hw - cs * hh + startRow * cs;
  float zx = 1.0f, zy = 1.0f;
  RowZoomArgs tint{};
  if (rz != nullptr) {
    tint = *rz;
    tint.tintR = ClampTint(tint.tintR);
    tint.tintG = ClampTint(tint.tintG);
    tint.tintB = ClampTint(tint.tintB);
    zx = rz->zoomX;
    zy = rz->zoomY;
    for (int64_t r = 0; r < startRow; ++r) {
      zx += rz->zoomXStep;
      zy += rz->zoomYStep;
    }
  }
  const auto zoomed = [](int64_t q, float z) -> int64_t { return varnosk::SaturateToInt(q / z); };

  if (rz == nullptr) {
    if (cw == startCol || ch == startRow) return 1;
    // One zoom for the whole draw: each source column depends on q alone
    // and each source row on p alone, so both are looked up in tables over
    // the values q and p take in this draw, made by the very same rule.
    const auto axis = [&](int64_t q, int64_t size, int64_t first, int32_t surfaceSize) -> int32_t {
      int64_t u;
      switch (rule) {
        case Rule::kPlain: u = q; break;
        case Rule::kTile: u = std::llabs(q) % size; break;
        case Rule::kZoom: u = zoomed(q, zoom); break;
        default: u = std::llabs(zoomed(q, zoom)) % size; break;
      }
      if (!tiles && (u < 0 || u >= size)) return -1;
      const int64_t sx = first + u;
      return sx < 0 || sx >= surfaceSize ? -1 : static_cast<int32_t>(sx);
    };
    // q and p are monotonic in U and V, which are affine in row and column:
    // their extremes lie at the corners of the visited rectangle.
    const int64_t rows = ch - 1 - startRow, colLast = cw - 1;
    int64_t uLo = INT64_MAX, uHi = INT64_MIN, vLo = INT64_MAX, vHi = INT64_MIN;
    for (const int64_t r : {int64_t{0}, rows})
      for (const int64_t c : {startCol, colLast}) {
        const int64_t u = U0 - r * sn + c * cs, v = V0 + r * cs + c * sn;
        uLo = std::min(uLo, u), uHi = std::max(uHi, u), vLo = std::min(vLo, v), vHi = std::max(vHi, v);
      }
    const int64_t qLo = uLo / 360 - offX, qHi = uHi / 360 - offX, pLo = vLo / 360 - offY, pHi = vHi / 360 - offY;
    static std::vector<int32_t> columns, rowsOf;
    columns.resize(static_cast<size_t>(qHi - qLo + 1));
    rowsOf.resize(static_cast<size_t>(pHi - pLo + 1));
    for (int64_t q = qLo; q <= qHi; ++q) columns[static_cast<size_t>(q - qLo)] = axis(q, sw, sl, src.width);
    // Source rows are kept as their offsets into the source's pixels.
    for (int64_t p = pLo; p <= pHi; ++p) {
      const int32_t sy = axis(p, sh, st, src.height);
      rowsOf[static_cast<size_t>(p - pLo)] = sy < 0 ? -1 : sy * src.stride;
    }
    // U / 360 - qBase is q - qLo, V / 360 - pBase is p - pLo.
    const int32_t* cx = columns.data();
    const int32_t* ry = rowsOf.data();
    const int64_t qBase = offX + qLo, pBase = offY + pLo;
    // Eight pixels at a time when the walk's values allow it and the source
    // is not the back buffer (whose pixels a row may read after drawing them).
    constexpr int64_t kNear = int64_t{1} << 20;
    const bool twoPixels = (src.height - 1) * int64_t{src.stride} + src.width >= 2;
    const bool vectors = g_avx2 && src.pixels != dst.pixels && twoPixels &&
                         std::max({-uLo, uHi, -vLo, vHi}) <= kNear && std::llabs(qBase) <= kNear &&
                         std::llabs(pBase) <= kNear;
    for (int64_t row = startRow; row < ch; ++row, U0 -= sn, V0 += cs) {
      int64_t U = U0 + startCol * cs, V = V0 + startCol * sn, col = startCol;
      uint16_t* d = dst.Row(static_cast<int>(dt + row)) + dl;
#if defined(__x86_64__)
      if (vectors) {
        col = OneZoomRowAvx2(d, src.pixels, static_cast<int32_t>(U), static_cast<int32_t>(V), static_cast<int32_t>(cs),
                             static_cast<int32_t>(sn), col, cw, cx, ry, static_cast<int32_t>(qBase),
                             static_cast<int32_t>(pBase));
        U += (col - startCol) * cs, V += (col - startCol) * sn;
      }
#endif
      for (; col < cw; ++col, U += cs, V += sn) {
        const int32_t sx = cx[U / 360 - qBase], so = ry[V / 360 - pBase];
        if ((sx | so) < 0) continue;
        const uint16_t s = src.pixels[so + sx];
        if (s != 0) d[col] = s;
      }
    }
    return 1;
  }

  for (int64_t row = startRow; row < ch; ++row) {
    int64_t U = U0 + startCol * cs, V = V0 + startCol * sn;
    uint16_t* d = dst.Row(static_cast<int>(dt + row));
    // A row whose zoom has run to nothing (or past it) shows nothing.
    const bool rowOk = rz == nullptr || (UsableZoom(zx) && UsableZoom(zy));
    for (int64_t col = startCol; rowOk && col < cw; ++col, U += cs, V += sn) {
      const int64_t q = U / 360 - offX, p = V / 360 - offY;
      int64_t u, v;
      switch (rule) {
        case Rule::kPlain: u = q; v = p; break;
        case Rule::kTile: u = std::llabs(q) % sw; v = std::llabs(p) % sh; break;
        case Rule::kZoom: u = zoomed(q, zoom); v = zoomed(p, zoom); break;
        case Rule::kZoomTile: u = std::llabs(zoomed(q, zoom)) % sw; v = std::llabs(zoomed(p, zoom)) % sh; break;
        default: u = std::llabs(zoomed(q, zx)) % sw; v = std::llabs(zoomed(p, zy)) % sh; break;
      }
      if (!tiles && (u < 0 || u >= sw || v < 0 || v >= sh)) continue;
      const int64_t sx = sl + u, sy = st + v;
      if (sx < 0 || sx >= src.width || sy < 0 || sy >= src.height) continue;  // beyond the surface
      const uint16_t s = src.At(static_cast<int>(sx), static_cast<int>(sy));
      if (s == 0) continue;
      if (rz != nullptr) {
        const PixelRgb& c = fx::Rgb5(s);
        d[dl + col] = fx::Place5(static_cast<uint32_t>(c.red * tint.tintR),
                                 static_cast<uint32_t>(c.green * tint.tintG),
                                 static_cast<uint32_t>(c.blue * tint.tintB));
      } else {
        d[dl + col] = s;
      }
    }
    U0 -= sn;
    V0 += cs;
    if (rz != nullptr) {
      zx += rz->zoomXStep;
      zy += rz->zoomYStep;
    }
  }
  return 1;
}

}  // namespace

int BltObjectRotate(int dl, int dt, int dr, int db, int angle, int object, int sl, int st, int sr, int sb) {
  return RotateDraw(Rule::kPlain, dl, dt, dr, db, angle, 1.0f, nullptr, object, sl, st, sr, sb);
}

int BltObjectRotateTile(int dl, int dt, int dr, int db, int angle, int object, int sl, int st, int sr,
                        int sb) {
  return RotateDraw(Rule::kTile, dl, dt, dr, db, angle, 1.0f, nullptr, object, sl, st, sr, sb);
}

int BltObjectRotateZoom(int dl, int dt, int dr, int db, int angle, float zoom, int object, int sl, int st,
                        int sr, int sb) {
  return RotateDraw(Rule::kZoom, dl, dt, dr, db, angle, zoom, nullptr, object, sl, st, sr, sb);
}

int BltObjectRotateZoomTile(int dl, int dt, int dr, int db, int angle, float zoom, int object, int sl,
                            int st, int sr, int sb) {
  return RotateDraw(Rule::kZoomTile, dl, dt, dr, db, angle, zoom, nullptr, object, sl, st, sr, sb);
}

int BltObjectRowZoom(int dl, int dt, int dr, int db, int angle, float zoomX, float zoomXStep, float zoomY,
                     float zoomYStep, float tintR, float tintG, float tintB, int object, int sl, int st,
                     int sr, int sb) {
  const RowZoomArgs rz{zoomX, zoomXStep, zoomY, zoomYStep, tintR, tintG, tintB};
  return RotateDraw(Rule::kRowZoom, dl, dt, dr, db, angle, 1.0f, &rz, object, sl, st, sr, sb);
}
