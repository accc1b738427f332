// Rotated and zoomed draws by inverse mapping.
#include "engine/draw/rotate_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/draw/blit.h"
#include "engine/draw/effect_frame.h"
#include "engine/draw/screen.h"
#include "engine/system/numeric.h"

namespace {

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
    for (int64_t p = pLo; p <= pHi; ++p) rowsOf[static_cast<size_t>(p - pLo)] = axis(p, sh, st, src.height);
    // U / 360 - qBase is q - qLo, V / 360 - pBase is p - pLo.
    const int32_t* cx = columns.data();
    const int32_t* ry = rowsOf.data();
    const int64_t qBase = offX + qLo, pBase = offY + pLo;
    for (int64_t row = startRow; row < ch; ++row, U0 -= sn, V0 += cs) {
      int64_t U = U0 + startCol * cs, V = V0 + startCol * sn;
      uint16_t* d = dst.Row(static_cast<int>(dt + row)) + dl;
      for (int64_t col = startCol; col < cw; ++col, U += cs, V += sn) {
        const int32_t sx = cx[U / 360 - qBase], sy = ry[V / 360 - pBase];
        if ((sx | sy) < 0) continue;
        const uint16_t s = src.At(sx, sy);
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
