// Rotated and zoomed draws by inverse mapping: the public draws, the walk
// and its plan, the scalar rules, and the one place that picks the kernels
// of the tier in use (rotate_zoom_avx2.cpp; the padded copies some of them
// read are made in rotate_zoom_copy.cpp).
#include "engine/effects/rotate_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/draw/blit.h"
#include "engine/draw/screen.h"
#include "engine/effects/effect_frame.h"
#include "engine/effects/rotate_zoom_kernels.h"
#include "engine/effects/rotate_zoom_plan.h"
#include "engine/system/numeric.h"
#include "platform/tier_rows.h"

namespace {

using namespace rotate_zoom_detail;

// The scalar and plain tiers have no vector kernels: their rows are drawn
// by the scalar rules below.
constexpr RotateZoomKernels kRotateZoomKernelsScalar{};

constexpr plat::TierRows<RotateZoomKernels> kRotateZoomRows({
  .scalar = &kRotateZoomKernelsScalar,
#if defined(VARNOSK_X86_VECTORS)
  .avx2 = &kRotateZoomKernelsAvx2,
#endif
});

struct RowZoomArgs {
  float zoomX, zoomXStep, zoomY, zoomYStep;
  float tintR, tintG, tintB;
};

inline float ClampTint(float t) { return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; }
// A zoom of 0 (or not a number) maps no destination pixel to a source
// pixel; every other zoom does, an infinite one each to the source corner.
inline bool MapsPixels(float z) { return z != 0.0f && !std::isnan(z); }

int32_t FloorDiv360(int32_t x) { return x >= 0 ? x / 360 : -((-x + 359) / 360); }

}  // namespace

namespace rotate_zoom_detail {

int32_t AxisValue(Rule rule, float zoom, int64_t q, int64_t size, int64_t first, int32_t surfaceSize) {
  const auto zoomed = [](int64_t x, float z) -> int64_t { return varnosk::SaturateToInt(x / z); };
  int64_t u;
  switch (rule) {
    case Rule::kPlain: u = q; break;
    case Rule::kTile: u = std::llabs(q) % size; break;
    case Rule::kZoom: u = zoomed(q, zoom); break;
    default: u = std::llabs(zoomed(q, zoom)) % size; break;
  }
  const bool tiles = rule == Rule::kTile || rule == Rule::kZoomTile;
  if (!tiles && (u < 0 || u >= size)) return -1;
  const int64_t sx = first + u;
  return sx < 0 || sx >= surfaceSize ? -1 : static_cast<int32_t>(sx);
}

// The classes of remainders for a step (LaneKinds): as the remainder grows
// from 0 to 359, each of the 32 columns' offsets rises by one once.
void MakeLanePatterns(LaneAxisTables& t, int32_t step) {
  if (t.patternStep == step) return;
  int32_t off[32];
  std::pair<int32_t, int> rises[32];
  for (int c = 0; c < 32; ++c) {
    off[c] = FloorDiv360(c * step);
    const int32_t m = c * step - 360 * off[c];
    rises[c] = {m == 0 ? 360 : 360 - m, c};
  }
  std::sort(rises, rises + 32);
  int kinds = 0;
  int32_t span = 0;
  const auto make = [&] {
    uint8_t* pattern = t.kinds.kind[kinds].pattern;
    for (int lane = 0; lane < 4; ++lane) {
      const int32_t* o = off + 8 * lane;
      const int32_t lo = *std::min_element(o, o + 8), hi = *std::max_element(o, o + 8);
      t.kinds.kind[kinds].least[lane] = lo * static_cast<int32_t>(sizeof(LaneRecord));
      span = std::max(span, hi - lo);
      for (int c = 0; c < 8; ++c) {
        const int k = o[c] - lo;
        pattern[16 * lane + 2 * c] = static_cast<uint8_t>(2 * k);
        pattern[16 * lane + 2 * c + 1] = static_cast<uint8_t>(2 * k + 1);
      }
    }
    ++kinds;
  };
  make();
  for (int32_t r = 0, e = 0; r < 360; ++r) {
    bool changed = false;
    for (; e < 32 && rises[e].first == r; ++e) ++off[rises[e].second], changed = true;
    if (changed) make();
    t.kinds.kindOf[r] = static_cast<uint8_t>(kinds - 1);
  }
  t.patternStep = step, t.span = span;
}

}  // namespace rotate_zoom_detail

namespace {

using namespace rotate_zoom_detail;

// The windows of an index table (pic columns: limit is pic's width; rows:
// its height): from each index, the first pic column (row) read and the
// eight entries from there as the lane takes them. The drawn entries form
// one run and rise along it.
void MakeLaneWindows(LaneAxisTables& t, const std::vector<int32_t>& table, uint64_t version, bool columns,
                     int32_t limit, int32_t scale) {
  if (t.of == table.data() && t.version == version && t.columns == columns && t.limit == limit && t.scale == scale)
    return;
  const int32_t n = static_cast<int32_t>(table.size());
  t.first = 0, t.last = -1, t.most = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (table[i] < 0) continue;
    if (t.last < t.first)
      t.first = i;
    else
      t.most = std::max(t.most, table[i] - table[t.last]);
    t.last = i;
  }
  t.windows.resize(static_cast<size_t>(n));
  if (t.last >= t.first) {
    for (int32_t i = 0; i < n; ++i) {
      const int32_t clamped = table[std::clamp(i, t.first, t.last)];
      const int32_t start = columns ? std::min(clamped, limit - 8) : clamped;
      t.windows[static_cast<size_t>(i)].start = start * scale;
      uint16_t* w = t.windows[static_cast<size_t>(i)].entries;
      for (int32_t j = 0; j < 8; ++j) {
        const int32_t v = i + j < n ? table[static_cast<size_t>(i + j)] : -1;
        if (columns)
          w[j] = v < 0 ? 0x8080 : static_cast<uint16_t>(2 * (v - start) | (2 * (v - start) + 1) << 8);
        else
          w[j] = v < 0 ? 0xFFFF : static_cast<uint16_t>(v - start);
      }
    }
  }
  t.of = table.data(), t.version = version, t.columns = columns, t.limit = limit, t.scale = scale;
}

RotateDrawCaches RotateCaches;

// The kernel a one-zoom draw's rows take.
enum class OneZoomKernel {
  kScalar,     // the scalar rule over the tables (every tier)
  kLanes,      // the AVX2 lanes over the picture (LaneWalk)
  kCopyLanes,  // the AVX2 lanes over a padded copy (CopyWalk)
};

// One axis of the walk over the picture the lanes read whole rows of: the
// value (U or V) moves by step per column, its index in the axis's table is
// value / 360 - base, and [lo, hi] are the indices of the table's drawn run
// that the draw visits.
struct PicAxis {
  int32_t base, step;
  int32_t lo, hi;
};

// The picture the lanes read and its axes: the object's pixels, or for
// steep walks (whose row runs down the picture) its transposed copy, whose
// rows are the picture's columns. runs: the drawn q and p each form one
// run, so that the lanes may read whole rows.
struct PicWalk {
  PicAxis cx, ry;  // U -> source column, V -> offset of the source row
  bool runs;
  const uint16_t* pic;
  int32_t picStride, picWidth;
  PicAxis along, across;  // pic's column, pic's row
  bool transposed;        // transposed: along follows V and across U
};

// The one-zoom draw's tables and the kernel its rows take: cx[U / 360 -
// qBase] is the source column, ry[V / 360 - pBase] the source row's offset
// (either negative where nothing is drawn).
struct OneZoomPlan {
  const RotateZoomKernels* kernels;  // the tier's
  OneZoomKernel kernel;
  const int32_t* cx;
  const int32_t* ry;
  int64_t qBase, pBase;
  PicWalk walk;
  LaneWalk laneWalk;
  int32_t laneRows;  // the most pic rows a lane reads
  CopyPlan copy;
};

// One zoom for the whole draw: each source column depends on q alone and
// each source row on p alone, so both are looked up in tables over the
// values q and p take in this draw, made by the very same rule. q and p are
// monotonic in U and V, which are affine in row and column: their extremes
// lie at the corners of the visited rectangle. asLeft: the picture is as
// the transposed copy's last draw left it.
OneZoomPlan PlanOneZoom(const RotateWalk& w, plat::Surface* source, const fx::PixelView& src, const fx::PixelView& dst,
                        bool asLeft, bool unlockedBefore, RotateDrawCaches& caches) {
  const int64_t sn = w.sn, cs = w.cs;
  const int64_t rows = w.ch - 1 - w.startRow, colLast = w.cw - 1;
  int64_t uLo = INT64_MAX, uHi = INT64_MIN, vLo = INT64_MAX, vHi = INT64_MIN;
  for (const int64_t r : {int64_t{0}, rows})
    for (const int64_t c : {w.startCol, colLast}) {
      const int64_t u = w.U0 - r * sn + c * cs, v = w.V0 + r * cs + c * sn;
      uLo = std::min(uLo, u), uHi = std::max(uHi, u), vLo = std::min(vLo, v), vHi = std::max(vHi, v);
    }
  const int64_t qLo = uLo / 360 - w.offX, qHi = uHi / 360 - w.offX, pLo = vLo / 360 - w.offY, pHi = vHi / 360 - w.offY;
  // The tables reach kPad entries past either end of what the draw
  // visits, for the lanes' windows and steps of 32 columns, which read past
  // the last column visited (no drawn column takes its pixel from there).
  constexpr int64_t kPad = 32;
  AxisLookup &columns = caches.columns, &rowsOf = caches.rows;
  int64_t coverQLo = qLo - kPad, coverQHi = qHi + kPad, coverPLo = pLo - kPad, coverPHi = pHi + kPad;
  const RotateZoomKernels& kernels = kRotateZoomRows.InUse();
  // The rules without tiles whose source columns and rows rise with q and p
  // (a zoom above 0): their drawn q and p each form one rising run, which
  // the vector kernels that read whole rows of the picture need.
  const bool rising = w.rule == Rule::kPlain || (w.rule == Rule::kZoom && std::isfinite(w.zoom) && w.zoom > 0.0f);
  const bool steep = std::llabs(sn) > std::llabs(cs);
  // The lanes over a padded copy want the whole of both drawn runs, so that
  // one copy serves every angle, where those lie about what the draw
  // visits: the tables stay within the visited range and the source's runs.
  if (kernels.copyRows[0] != nullptr && rising) {
    int64_t fqLo, fqHi, fpLo, fpHi;
    const auto near = [](int64_t lo, int64_t hi, int64_t runLo, int64_t runHi) {
      return std::max(hi, runHi) - std::min(lo, runLo) <= (hi - lo) + (runHi - runLo) + 2 * kPad;
    };
    if (FullRun(w, true, &fqLo, &fqHi) && FullRun(w, false, &fpLo, &fpHi) &&
        (fqHi - fqLo + 1) * (fpHi - fpLo + 1) <= kCopyMost && near(coverQLo, coverQHi, fqLo, fqHi) &&
        near(coverPLo, coverPHi, fpLo, fpHi)) {
      coverQLo = std::min(coverQLo, fqLo), coverQHi = std::max(coverQHi, fqHi);
      coverPLo = std::min(coverPLo, fpLo), coverPHi = std::max(coverPHi, fpHi);
    }
  }
  columns.Cover(w.rule, w.zoom, w.sw, w.sl, src.width, 1, coverQLo, coverQHi);
  rowsOf.Cover(w.rule, w.zoom, w.sh, w.st, src.height, src.stride, coverPLo, coverPHi);
  const size_t qAt = static_cast<size_t>(qLo - columns.lo), pAt = static_cast<size_t>(pLo - rowsOf.lo);
  OneZoomPlan plan{};
  plan.kernels = &kernels;
  plan.cx = columns.index.data() + qAt;
  // Source rows are kept as their offsets into the source's pixels.
  plan.ry = rowsOf.offset.data() + pAt;
  const int32_t* rowIndex = rowsOf.index.data() + pAt;
  // U / 360 - qBase is q - qLo, V / 360 - pBase is p - pLo.
  plan.qBase = w.offX + qLo, plan.pBase = w.offY + pLo;
  // The vector kernels when the walk's values allow them, the source is not
  // the back buffer (whose pixels a row may read after drawing them), and
  // it holds two pixels or more (a lone pixel is the scalar rule's).
  constexpr int64_t kNear = int64_t{1} << 20;
  const bool twoPixels = (src.height - 1) * int64_t{src.stride} + src.width >= 2;
  const bool vectors = kernels.laneRows[0] != nullptr && src.pixels != dst.pixels && twoPixels &&
                       std::max({-uLo, uHi, -vLo, vHi}) <= kNear && std::llabs(plan.qBase) <= kNear &&
                       std::llabs(plan.pBase) <= kNear;
  TransposedCopy& transposed = caches.transposed;
  if (transposed.surface == source && !asLeft) transposed.stamp = 0;
  if (vectors) {
    PicWalk& walk = plan.walk;
    const int32_t* cx = plan.cx;
    // The part of the axis's drawn run this draw visits, as indices from
    // the visited range's first q.
    const auto drawnRun = [](const AxisLookup& a, int64_t from, int64_t to, int32_t* lo, int32_t* hi) {
      *lo = static_cast<int32_t>(std::max(a.runLo, from) - from);
      *hi = static_cast<int32_t>(std::min(a.runHi, to) - from);
      return a.runLo <= a.runHi && *lo <= *hi;
    };
    walk.cx = {static_cast<int32_t>(plan.qBase), static_cast<int32_t>(cs), 0, 0};
    walk.ry = {static_cast<int32_t>(plan.pBase), static_cast<int32_t>(sn), 0, 0};
    // Whole source rows are read for the rules without tiles, whose drawn
    // q and p each form one run.
    walk.runs = rising && drawnRun(columns, qLo, qHi, &walk.cx.lo, &walk.cx.hi) &&
                drawnRun(rowsOf, pLo, pHi, &walk.ry.lo, &walk.ry.hi);
    // The AVX2 lanes over a padded copy, where one serves: no tables of
    // their own nor a transposed copy to make.
    if (kernels.copyRows[0] != nullptr && walk.runs &&
        PlanCopy(&plan.copy, kernels, w, source, src, unlockedBefore, caches, qLo, qHi, pLo, pHi)) {
      plan.kernel = OneZoomKernel::kCopyLanes;
      if (asLeft) transposed.stamp = source->stamp;
      return plan;
    }
    if (walk.runs && !steep) {
      walk.pic = src.pixels, walk.picStride = src.stride, walk.picWidth = src.width;
      walk.along = walk.cx, walk.across = walk.ry;
    } else if (walk.runs) {
      // Steep: the walk's row runs down the picture, so the drawn part is
      // transposed, its columns becoming rows. A picture drawn
      // again unchanged has the whole of its source rectangle transposed, for
      // every later angle.
      const int32_t c0 = cx[walk.cx.lo], c1 = cx[walk.cx.hi];
      const int32_t r0 = rowIndex[walk.ry.lo], r1 = rowIndex[walk.ry.hi];
      if (!asLeft || c0 < transposed.c0 || c1 > transposed.c1 || r0 < transposed.r0 || r1 > transposed.r1) {
        if (asLeft) {
          transposed.c0 = static_cast<int32_t>(std::max<int64_t>(w.sl, 0));
          transposed.c1 = static_cast<int32_t>(std::min<int64_t>(w.sl + w.sw, src.width) - 1);
          transposed.r0 = static_cast<int32_t>(std::max<int64_t>(w.st, 0));
          transposed.r1 = static_cast<int32_t>(std::min<int64_t>(w.st + w.sh, src.height) - 1);
        } else {
          transposed.c0 = c0, transposed.c1 = c1, transposed.r0 = r0, transposed.r1 = r1;
        }
        // Only grown: growing a vector clears what it adds, and the size
        // changes with the angle from one draw to the next.
        const size_t size = static_cast<size_t>(transposed.r1 - transposed.r0 + 1) *
                            static_cast<size_t>(transposed.c1 - transposed.c0 + 1);
        if (transposed.pixels.size() < size) transposed.pixels.resize(size);
        kernels.transpose(src, transposed.c0, transposed.c1, transposed.r0, transposed.r1, transposed.pixels.data());
        transposed.surface = source;
      }
      transposed.stamp = unlockedBefore ? source->stamp : 0;
      walk.transposed = true;
      walk.picWidth = walk.picStride = transposed.r1 - transposed.r0 + 1;
      walk.pic = transposed.pixels.data();
      rowsOf.Shift(transposed.r0);
      columns.Shift(transposed.c0);
      walk.along = walk.ry, walk.across = walk.cx;
    }
    // Drawing from the picture leaves it as it was.
    if (asLeft) transposed.stamp = source->stamp;
    if (walk.runs) {
      // The lanes' tables over the whole of each index table (the walk's
      // point into it at the same place).
      const bool steep = walk.transposed;
      const std::vector<int32_t>& alongTable = steep ? rowsOf.less : columns.index;
      const std::vector<int32_t>& acrossTable = steep ? columns.less : rowsOf.index;
      const size_t alongAt = steep ? pAt : qAt, acrossAt = steep ? qAt : pAt;
      const int32_t picHeight = steep ? transposed.c1 - transposed.c0 + 1 : src.height;
      LaneAxisTables &x = caches.alongLanes[steep ? 1 : 0], &y = caches.acrossLanes[steep ? 1 : 0];
      MakeLaneWindows(x, alongTable, (steep ? rowsOf : columns).version, true, walk.picWidth, 1);
      MakeLaneWindows(y, acrossTable, (steep ? columns : rowsOf).version, false, picHeight, walk.picStride);
      MakeLanePatterns(x, walk.along.step);
      MakeLanePatterns(y, walk.across.step);
      // The rows a lane reads: the most its across indices' span lets the
      // drawn entries rise.
      int32_t rows = 1;
      for (int32_t i = std::max(y.first - y.span, 0); i <= y.last; ++i)
        rows = std::max(rows, acrossTable[static_cast<size_t>(std::min(i + y.span, y.last))] -
                                  acrossTable[static_cast<size_t>(std::max(i, y.first))] + 1);
      if (x.last >= x.first && y.last >= y.first && x.most <= 1 && walk.picWidth >= 8 && rows <= 8 &&
          rows <= picHeight) {
        plan.kernel = OneZoomKernel::kLanes;
        const auto axis = [](const LaneAxisTables& t, const std::vector<int32_t>& table, size_t at, const PicAxis& a) {
          return LaneAxis{t.windows.data() + at, &t.kinds, a.base, a.step, table.data() + at};
        };
        plan.laneWalk = {walk.pic,
                         walk.picStride,
                         axis(x, alongTable, alongAt, walk.along),
                         axis(y, acrossTable, acrossAt, walk.across),
                         static_cast<int32_t>(steep ? cs : -sn),
                         static_cast<int32_t>(steep ? -sn : cs),
                         (picHeight - rows) * walk.picStride};
        plan.laneRows = rows;
      }
    }
  }
  return plan;
}

// The one-zoom draw's rows by the plan's kernel.
void OneZoomRows(const OneZoomPlan& plan, const RotateWalk& w, const fx::PixelView& src, const fx::PixelView& dst) {
  const int64_t sn = w.sn, cs = w.cs;
  // The vector kernels draw all the rows from the first one's values at
  // startCol (for the lanes, on pic's axes: V and U where it is transposed).
  uint16_t* const first = dst.Row(static_cast<int>(w.dt + w.startRow)) + w.dl;
  const int64_t rows = w.ch - w.startRow;
  const int32_t u = static_cast<int32_t>(w.U0 + w.startCol * cs), v = static_cast<int32_t>(w.V0 + w.startCol * sn);
  switch (plan.kernel) {
    case OneZoomKernel::kCopyLanes:
      plan.kernels->copyRows[plan.copy.rows - 1](plan.copy.walk, first, dst.stride, rows, plan.copy.steep ? v : u,
                                                 plan.copy.steep ? u : v, w.startCol, w.cw);
      return;
    case OneZoomKernel::kLanes:
      plan.kernels->laneRows[plan.laneRows - 1](plan.laneWalk, first, dst.stride, rows, plan.walk.transposed ? v : u,
                                                plan.walk.transposed ? u : v, w.startCol, w.cw);
      return;
    case OneZoomKernel::kScalar: break;
  }
  const int32_t *cx = plan.cx, *ry = plan.ry;
  const int64_t qBase = plan.qBase, pBase = plan.pBase;
  int64_t U0 = w.U0, V0 = w.V0;
  for (int64_t row = w.startRow; row < w.ch; ++row, U0 -= sn, V0 += cs) {
    int64_t U = U0 + w.startCol * cs, V = V0 + w.startCol * sn;
    uint16_t* d = dst.Row(static_cast<int>(w.dt + row)) + w.dl;
    for (int64_t col = w.startCol; col < w.cw; ++col, U += cs, V += sn) {
      const int32_t sx = cx[U / 360 - qBase], so = ry[V / 360 - pBase];
      if ((sx | so) < 0) continue;
      const uint16_t s = src.pixels[so + sx];
      if (s != 0) d[col] = s;
    }
  }
}

// Any rule pixel by pixel; with rz, the row zoom (the zooms stepping from
// row to row from what they are at startRow) and its tint.
void RuleRows(const RotateWalk& w, const RowZoomArgs* rz, float zx, float zy, const fx::PixelView& src,
              const fx::PixelView& dst) {
  const auto zoomed = [](int64_t q, float z) -> int64_t { return varnosk::SaturateToInt(q / z); };
  RowZoomArgs tint{};
  if (rz != nullptr) {
    tint = *rz;
    tint.tintR = ClampTint(tint.tintR);
    tint.tintG = ClampTint(tint.tintG);
    tint.tintB = ClampTint(tint.tintB);
  }
  const int64_t sn = w.sn, cs = w.cs, sw = w.sw, sh = w.sh;
  const float zoom = w.zoom;
  int64_t U0 = w.U0, V0 = w.V0;
  for (int64_t row = w.startRow; row < w.ch; ++row) {
    int64_t U = U0 + w.startCol * cs, V = V0 + w.startCol * sn;
    uint16_t* d = dst.Row(static_cast<int>(w.dt + row));
    // A row whose zoom has run to 0 (or is not a number) shows nothing.
    const bool rowOk = rz == nullptr || (MapsPixels(zx) && MapsPixels(zy));
    for (int64_t col = w.startCol; rowOk && col < w.cw; ++col, U += cs, V += sn) {
      const int64_t q = U / 360 - w.offX, p = V / 360 - w.offY;
      int64_t u, v;
      switch (w.rule) {
        case Rule::kPlain:
          u = q;
          v = p;
          break;
        case Rule::kTile:
          u = std::llabs(q) % sw;
          v = std::llabs(p) % sh;
          break;
        case Rule::kZoom:
          u = zoomed(q, zoom);
          v = zoomed(p, zoom);
          break;
        case Rule::kZoomTile:
          u = std::llabs(zoomed(q, zoom)) % sw;
          v = std::llabs(zoomed(p, zoom)) % sh;
          break;
        default:
          u = std::llabs(zoomed(q, zx)) % sw;
          v = std::llabs(zoomed(p, zy)) % sh;
          break;
      }
      if (!w.tiles && (u < 0 || u >= sw || v < 0 || v >= sh)) continue;
      const int64_t sx = w.sl + u, sy = w.st + v;
      if (sx < 0 || sx >= src.width || sy < 0 || sy >= src.height) continue;  // beyond the surface
      const uint16_t s = src.At(static_cast<int>(sx), static_cast<int>(sy));
      if (s == 0) continue;
      if (rz != nullptr) {
        const PixelRgb& c = fx::Rgb5(s);
        d[w.dl + col] =
            fx::Place5(static_cast<uint32_t>(c.red * tint.tintR), static_cast<uint32_t>(c.green * tint.tintG),
                       static_cast<uint32_t>(c.blue * tint.tintB));
      } else {
        d[w.dl + col] = s;
      }
    }
    U0 -= sn;
    V0 += cs;
    if (rz != nullptr) {
      zx += rz->zoomXStep;
      zy += rz->zoomYStep;
    }
  }
}

int RotateDraw(Rule rule, int dl, int dt, int dr, int db, int angle, float zoom, const RowZoomArgs* rz, int object,
               int sl, int st, int sr, int sb) {
  RotateWalk w{};
  w.rule = rule, w.zoom = zoom, w.sl = sl, w.st = st, w.dl = dl, w.dt = dt;
  w.sw = int64_t{sr} - sl, w.sh = int64_t{sb} - st;
  w.tiles = rule == Rule::kTile || rule == Rule::kZoomTile || rule == Rule::kRowZoom;
  // Tiling takes remainders by the source size.
  if (w.tiles && (w.sw <= 0 || w.sh <= 0)) return 0;
  plat::Surface* source = ObjectSurface(object);
  if (source == nullptr) return 0;

  const RectI clip = fx::DrawableClip();
  const int64_t W = int64_t{dr} - dl, H = int64_t{db} - dt;
  w.cw = W, w.ch = H;
  if (dl + W > clip.right) w.cw = int64_t{clip.right} - dl;
  if (dl < clip.left) w.startCol = int64_t{clip.left} - dl;
  if (dt + H > clip.bottom) w.ch = int64_t{clip.bottom} - dt;
  if (dt < clip.top) w.startRow = int64_t{clip.top} - dt;
  if (w.cw < w.startCol || w.ch < w.startRow) return 1;

  // Whether the source is left as it was since an earlier draw: its stamp
  // before this draw's lock, and no other lock on it.
  const uint64_t stampBefore = source->stamp;
  const bool unlockedBefore = source->lockCount == 0;
  fx::Locks locks;
  fx::PixelView src, dst;
  if (!locks.Lock(source, &src) || !locks.Lock(BackBuffer(), &dst)) return 0;
  // A padded copy (or the sight of one) current before this draw stays so
  // through it when nothing else holds the picture and the draw does not
  // write it: its stamp follows the lock's.
  const bool carried = unlockedBefore && source != BackBuffer();
  CarryCopyStamps(source, carried, stampBefore);

  const int a = static_cast<int>(((angle % 360) + 360) % 360);
  w.sn = SineTable[a], w.cs = SineTable[a + 90];
  const int64_t hw = W >> 1, hh = H >> 1;
  w.offX = (W - w.sw) >> 1, w.offY = (H - w.sh) >> 1;
  // Only the visible part of the walk is visited; the start values of a row
  // and column follow from the per-row and per-column steps directly.
  w.U0 = 360 * hw - w.cs * hw + w.sn * hh - w.startRow * w.sn;
  w.V0 = 360 * hh - w.sn * hw - w.cs * hh + w.startRow * w.cs;

  if (rz == nullptr) {
    if (w.cw == w.startCol || w.ch == w.startRow) return 1;
    if ((rule == Rule::kZoom || rule == Rule::kZoomTile) && !MapsPixels(zoom)) return 1;
    // The picture is as the transposed copy's last draw left it when nothing
    // has stamped it since (nor held a lock over that draw or this one).
    const TransposedCopy& transposed = RotateCaches.transposed;
    const bool asLeft = unlockedBefore && transposed.surface == source && transposed.stamp == stampBefore;
    const OneZoomPlan plan = PlanOneZoom(w, source, src, dst, asLeft, unlockedBefore, RotateCaches);
    OneZoomRows(plan, w, src, dst);
    return 1;
  }
  // The zooms of the first visible row, as the rows above it would have
  // stepped them.
  const float zx = varnosk::RepeatedSum(rz->zoomX, rz->zoomXStep, w.startRow);
  const float zy = varnosk::RepeatedSum(rz->zoomY, rz->zoomYStep, w.startRow);
  RuleRows(w, rz, zx, zy, src, dst);
  return 1;
}

}  // namespace

int BltObjectRotate(int dl, int dt, int dr, int db, int angle, int object, int sl, int st, int sr, int sb) {
  return RotateDraw(Rule::kPlain, dl, dt, dr, db, angle, 1.0f, nullptr, object, sl, st, sr, sb);
}

int BltObjectRotateTile(int dl, int dt, int dr, int db, int angle, int object, int sl, int st, int sr, int sb) {
  return RotateDraw(Rule::kTile, dl, dt, dr, db, angle, 1.0f, nullptr, object, sl, st, sr, sb);
}

int BltObjectRotateZoom(int dl, int dt, int dr, int db, int angle, float zoom, int object, int sl, int st, int sr,
                        int sb) {
  return RotateDraw(Rule::kZoom, dl, dt, dr, db, angle, zoom, nullptr, object, sl, st, sr, sb);
}

int BltObjectRotateZoomTile(int dl, int dt, int dr, int db, int angle, float zoom, int object, int sl, int st, int sr,
                            int sb) {
  return RotateDraw(Rule::kZoomTile, dl, dt, dr, db, angle, zoom, nullptr, object, sl, st, sr, sb);
}

int BltObjectRowZoom(int dl, int dt, int dr, int db, int angle, float zoomX, float zoomXStep, float zoomY,
                     float zoomYStep, float tintR, float tintG, float tintB, int object, int sl, int st, int sr,
                     int sb) {
  const RowZoomArgs rz{zoomX, zoomXStep, zoomY, zoomYStep, tintR, tintG, tintB};
  return RotateDraw(Rule::kRowZoom, dl, dt, dr, db, angle, 1.0f, &rz, object, sl, st, sr, sb);
}
