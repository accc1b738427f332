// The rotated and zoomed draws' plan as its files share it: the rules, the
// walk, the tables and copies a draw keeps for the next ones, and the
// padded copy's part of the plan (rotate_zoom_copy.cpp). Only the module's
// own files include it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/effects/effect_frame.h"
#include "engine/effects/rotate_zoom_kernels.h"

namespace rotate_zoom_detail {

enum class Rule { kPlain, kTile, kZoom, kZoomTile, kRowZoom };

// What the one-zoom rules make of q (or p) on one axis: the source column
// (row), or -1 where nothing is drawn.
int32_t AxisValue(Rule rule, float zoom, int64_t q, int64_t size, int64_t first, int32_t surfaceSize);

// One axis's values over a range of q, kept from draw to draw: a picture
// drawn again and again at changing angles (a turning backdrop) meets the
// same rule, source rectangle and sizes every time, and the range only
// grows to what the angles reach.
struct AxisLookup {
  Rule rule = Rule::kPlain;
  float zoom = 0.0f;
  int64_t size = 0, first = 0;
  int32_t surfaceSize = -1, stride = 0;
  int64_t lo = 0, hi = -1;        // the q held: [lo, hi]
  std::vector<int32_t> index;     // AxisValue of each
  std::vector<int32_t> offset;    // index * stride (-1 where nothing is drawn)
  int64_t runLo = 0, runHi = -1;  // the drawn q, where they form one run
  // index less shift (-1 stays -1), once asked for.
  int32_t shift = 0;
  bool shifted = false;
  std::vector<int32_t> less;
  uint64_t version = 0;  // counts the changes of index and less, for the tables made from them

  // Holds [from, to] from now on.
  void Cover(Rule r, float z, int64_t sz, int64_t f, int32_t surface, int32_t st, int64_t from, int64_t to) {
    const bool same = r == rule && z == zoom && sz == size && f == first && surface == surfaceSize && st == stride;
    if (same && lo <= from && to <= hi) return;
    // Grown to take in what it held, unless the two lie far apart (then
    // only what is asked).
    if (same && lo <= hi && std::max(to, hi) - std::min(from, lo) <= 2 * (to - from) + 4096)
      from = std::min(from, lo), to = std::max(to, hi);
    rule = r, zoom = z, size = sz, first = f, surfaceSize = surface, stride = st, lo = from, hi = to;
    const size_t n = static_cast<size_t>(to - from + 1);
    index.resize(n), offset.resize(n);
    runLo = 0, runHi = -1;
    for (size_t i = 0; i < n; ++i) {
      const int64_t q = from + static_cast<int64_t>(i);
      const int32_t v = AxisValue(r, z, q, sz, f, surface);
      index[i] = v;
      offset[i] = v < 0 ? -1 : v * st;
      if (v >= 0) {
        if (runHi < runLo) runLo = q;
        runHi = q;
      }
    }
    shifted = false;
    ++version;
  }
  // index less by.
  void Shift(int32_t by) {
    if (shifted && shift == by) return;
    less.resize(index.size());
    for (size_t i = 0; i < index.size(); ++i) less[i] = index[i] < 0 ? -1 : index[i] - by;
    shift = by, shifted = true;
    ++version;
  }
};

// The drawn part of a picture transposed for the steep draws, kept
// while the picture stays as it was: its surface, and the stamp the surface
// had after the draw that last used it (0: none).
struct TransposedCopy {
  const plat::Surface* surface = nullptr;
  uint64_t stamp = 0;
  int32_t c0 = 0, c1 = -1, r0 = 0, r1 = -1;  // the source columns and rows it holds
  std::vector<uint16_t> pixels;              // t[(x - c0) * (r1 - r0 + 1) + y - r0] = source (x, y)
};

// One axis's tables for the AVX2 lanes (LaneAxis): the windows are
// kept while the index table they come from stays as it is.
struct LaneAxisTables {
  const void* of = nullptr;  // the index table's storage, its version, the limit and scale they were made for
  uint64_t version = 0;
  int32_t limit = -1, scale = 0;
  bool columns = false;
  std::vector<LaneRecord> windows;
  int32_t first = 0, last = -1;  // the drawn run of the table
  int32_t most = 0;              // the most a drawn entry rises on the one before
  LaneKinds kinds;
  int32_t patternStep = INT32_MIN;
  int32_t span = 0;  // the most a lane's indices spread, for patternStep
};

// The classes of remainders for a step (LaneKinds) in t, made anew only for
// a step other than the last one.
void MakeLanePatterns(LaneAxisTables& t, int32_t step);

// What RotateDraw keeps between draws, for pictures drawn again and again:
// the one-zoom tables of either axis and the transposed copy.
struct RotateDrawCaches {
  AxisLookup columns, rows;
  TransposedCopy transposed;
  // By whether the walk is transposed: a picture turning through every
  // angle meets both kinds of walk, and each keeps its tables (and its
  // padded copy, rotate_zoom_copy.cpp).
  LaneAxisTables alongLanes[2], acrossLanes[2];
};

// A draw's walk over the destination: at destination column c of visited
// row r (from startRow), U = U0 - r * sn + c * cs and V = V0 + r * cs + c * sn,
// and q = U / 360 - offX, p = V / 360 - offY pick the source pixel by the
// rule. Columns [startCol, cw) and rows [startRow, ch) of the destination
// rectangle at (dl, dt) are visited.
struct RotateWalk {
  Rule rule;
  float zoom;
  int64_t sw, sh;  // the source rectangle's size, from (sl, st)
  int64_t sl, st;
  int64_t sn, cs;
  int64_t offX, offY;
  int64_t U0, V0;
  int64_t dl, dt, startCol, cw, startRow, ch;
  bool tiles;
};

// The lanes over a padded copy for one draw: their walk, the most copy rows
// a lane reads, and whether the copy is transposed.
struct CopyPlan {
  CopyWalk walk;
  int32_t rows;
  bool steep;
};
// The most pixels a padded copy holds.
constexpr int64_t kCopyMost = int64_t{1} << 22;
// The q (or p) an axis's drawn run can reach at most, for the rules without
// tiles: [*lo, *hi], or false when the copy would be too large to keep.
bool FullRun(const RotateWalk& w, bool columns, int64_t* lo, int64_t* hi);
// Sets plan up for the lanes over a padded copy and returns true, when a
// copy is kept for this draw or is made now (q in [qLo, qHi] and p in
// [pLo, pHi] are what the draw visits).
bool PlanCopy(CopyPlan* plan, const RotateZoomKernels& kernels, const RotateWalk& w, plat::Surface* source,
              const fx::PixelView& src, bool unlockedBefore, RotateDrawCaches& caches, int64_t qLo, int64_t qHi,
              int64_t pLo, int64_t pHi);
// Before a draw from source: the padded copies of source (or the sight of
// one) current before it stay so through it when carried (nothing else
// holds the picture and the draw does not write it); stampBefore is the
// picture's stamp before the draw's lock.
void CarryCopyStamps(const plat::Surface* source, bool carried, uint64_t stampBefore);

}  // namespace rotate_zoom_detail
