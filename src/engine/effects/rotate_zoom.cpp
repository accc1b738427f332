// Rotated and zoomed draws by inverse mapping: the public draws, the walk
// and its plan, the scalar rules, and the one place that picks the kernels
// of the tier in use (rotate_zoom_avx2.cpp, rotate_zoom_avx512.cpp).
#include "engine/effects/rotate_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/draw/blit.h"
#include "engine/draw/screen.h"
#include "engine/draw/vector_tier.h"
#include "engine/effects/effect_frame.h"
#include "engine/effects/rotate_zoom_kernels.h"
#include "engine/system/numeric.h"

namespace {

using namespace rotate_zoom;

// The plain tier has no vector kernels: its rows are drawn by the scalar
// rules below.
constexpr RotateZoomKernels kPlainKernels{};

// The kernels of the tier in use.
const RotateZoomKernels& RotateZoomKernelsInUse() {
#if defined(VARNOSK_X86_VECTORS)
  static const RotateZoomKernels* const kByTier[] = {&kPlainKernels, &kRotateZoomKernelsAvx2,
                                                     &kRotateZoomKernelsAvx512};
  return *kByTier[static_cast<int>(DrawVectorTier)];
#else
  return kPlainKernels;
#endif
}

enum class Rule { kPlain, kTile, kZoom, kZoomTile, kRowZoom };

struct RowZoomArgs {
  float zoomX, zoomXStep, zoomY, zoomYStep;
  float tintR, tintG, tintB;
};

inline float ClampTint(float t) { return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; }
inline bool UsableZoom(float z) { return std::isfinite(z) && z > 0.0f; }

// What the one-zoom rules make of q (or p) on one axis: the source column
// (row), or -1 where nothing is drawn.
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
  std::vector<int16_t> index16;   // index in 16-bit values
  int64_t runLo = 0, runHi = -1;  // the drawn q, where they form one run
  // index less shift (-1 stays -1), and as 16-bit values, once asked for.
  int32_t shift = 0;
  bool shifted = false;
  std::vector<int32_t> less;
  uint64_t version = 0;  // counts the changes of index and less, for the tables made from them
  std::vector<int16_t> less16;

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
    index.resize(n), offset.resize(n), index16.resize(n);
    runLo = 0, runHi = -1;
    for (size_t i = 0; i < n; ++i) {
      const int64_t q = from + static_cast<int64_t>(i);
      const int32_t v = AxisValue(r, z, q, sz, f, surface);
      index[i] = v;
      offset[i] = v < 0 ? -1 : v * st;
      index16[i] = static_cast<int16_t>(v);  // read only where the sizes fit
      if (v >= 0) {
        if (runHi < runLo) runLo = q;
        runHi = q;
      }
    }
    shifted = false;
    ++version;
  }
  // index less by, in both forms.
  void Shift(int32_t by) {
    if (shifted && shift == by) return;
    less.resize(index.size()), less16.resize(index.size());
    for (size_t i = 0; i < index.size(); ++i) {
      less[i] = index[i] < 0 ? -1 : index[i] - by;
      less16[i] = static_cast<int16_t>(less[i]);
    }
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
  std::vector<uint16_t> pixels;               // t[(x - c0) * (r1 - r0 + 1) + y - r0] = source (x, y)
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

int32_t FloorDiv360(int32_t x) { return x >= 0 ? x / 360 : -((-x + 359) / 360); }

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
    if (t.last < t.first) t.first = i;
    else t.most = std::max(t.most, table[i] - table[t.last]);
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
        if (columns) w[j] = v < 0 ? 0x8080 : static_cast<uint16_t>(2 * (v - start) | (2 * (v - start) + 1) << 8);
        else w[j] = v < 0 ? 0xFFFF : static_cast<uint16_t>(v - start);
      }
    }
  }
  t.of = table.data(), t.version = version, t.columns = columns, t.limit = limit, t.scale = scale;
}

// The copy's step of 32 columns on axis a (stepRemainder, stepAt) from its step
// per column and scale.
void SetCopySteps(CopyAxis* a) {
  const int32_t d = 32 * a->step + kCopyBias, dq = static_cast<int32_t>(static_cast<uint32_t>(d) / 360u);
  a->stepRemainder = d - 360 * dq;
  a->stepAt = a->scale * (dq - kCopyBias / 360);
}

// What a padded copy (CopyWalk) is made of: the picture, the rule and the
// sizes its tables were made by, their drawn runs of q and p, and whether it
// is transposed (steep draws).
struct CopyKey {
  const plat::Surface* surface = nullptr;
  Rule rule = Rule::kPlain;
  float zoom = 0.0f;
  int64_t sw = 0, sh = 0, sl = 0, st = 0;
  int32_t width = 0, height = 0;
  int64_t qLo = 0, qHi = -1, pLo = 0, pHi = -1;
  bool transposed = false;
  bool operator==(const CopyKey&) const = default;
};

// Storage that starts on a 64-byte line. A padded copy's rows are whole
// multiples of 32 bytes apart and its drawn part starts 32 bytes into one,
// so the blocks transposed are stored aligned: a third less time
// for the transpose than at the 16 bytes the C library's allocations keep.
template <class T>
struct LineAligned {
  using value_type = T;
  LineAligned() = default;
  template <class U>
  explicit LineAligned(const LineAligned<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{64})); }
  void deallocate(T* p, size_t) { ::operator delete(p, std::align_val_t{64}); }
  bool operator==(const LineAligned&) const = default;
};

// A padded copy kept while its picture stays as it was. The copy of both
// whole runs is made on the second of two draws in a row that would read
// it, from a picture unchanged between them (a picture drawn once never
// pays for it); where the runs take the source's columns and rows one by
// one, a draw that finds no copy copies the part it visits instead
// (PlanCopy). The stamps are the picture's after the draw that saw or used
// the copy (0: none).
struct PaddedCopy {
  CopyKey key, seenKey;
  uint64_t stamp = 0, seenStamp = 0;
  int64_t stride = 0;  // pixels per row
  std::vector<uint16_t, LineAligned<uint16_t>> pixels;
  bool solid = false;            // no pixel inside the padding is 0 (looked for in copies kept from draw to draw)
  CopyKinds kinds;               // for the steps below
  int32_t lanesStep[2] = {INT32_MIN, INT32_MIN};
  int64_t lanesScale[2] = {0, 0};
};
// The most pixels a padded copy holds.
constexpr int64_t kCopyMost = int64_t{1} << 22;

// What RotateDraw keeps between draws, for pictures drawn again and again:
// the one-zoom tables of either axis and the transposed copy.
struct RotateDrawCaches {
  AxisLookup columns, rows;
  TransposedCopy transposed;
  // By whether the walk is transposed: a picture turning through every angle meets both kinds
  // of walk, and each keeps its tables and its padded copy.
  LaneAxisTables alongLanes[2], acrossLanes[2];
  PaddedCopy copies[2];
};
RotateDrawCaches RotateCaches;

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

// The kernel a one-zoom draw's rows take.
enum class OneZoomKernel {
  kScalar,     // the scalar rule over the tables (every tier)
  kWideSteps,  // the AVX-512 steps (WideWalk)
  kLanes,      // the AVX2 lanes over the picture (LaneWalk)
  kCopyLanes,  // the AVX2 lanes over a padded copy (CopyWalk)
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
  WideWalk walk;
  LaneWalk laneWalk;
  int32_t laneRows;  // the most pic rows a lane reads
  bool copySteep;    // transposed
  CopyWalk copyWalk;
  int32_t copyRows;  // the most copy rows a lane reads
};

// The q (or p) an axis's drawn run can reach at most, for the rules without
// tiles: [*lo, *hi], or false when the copy would be too large to keep.
bool FullRun(const RotateWalk& w, bool columns, int64_t* lo, int64_t* hi) {
  const int64_t size = columns ? w.sw : w.sh;
  if (size <= 0 || size > kCopyMost) return false;
  const double reach = w.rule == Rule::kZoom ? std::ceil(static_cast<double>(size) * w.zoom) : static_cast<double>(size);
  if (!(reach < static_cast<double>(kCopyMost))) return false;
  const int64_t slack = w.rule == Rule::kZoom ? static_cast<int64_t>(std::ceil(w.zoom)) + 2 : 2;
  *lo = -slack, *hi = static_cast<int64_t>(reach) + slack;
  return true;
}

// Zeroes the padding of a copy of rows rows whose drawn part is inner
// entries wide.
void ZeroCopyBorders(PaddedCopy& pc, int64_t rows, int64_t inner) {
  uint16_t* p = pc.pixels.data();
  const int64_t stride = pc.stride;
  std::memset(p, 0, static_cast<size_t>(kCopyPad * stride) * 2);
  std::memset(p + (rows - kCopyPad) * stride, 0, static_cast<size_t>(kCopyPad * stride) * 2);
  for (int64_t k = kCopyPad; k < rows - kCopyPad; ++k) {
    std::memset(p + k * stride, 0, kCopyPad * 2);
    std::memset(p + k * stride + kCopyPad + inner, 0, static_cast<size_t>(stride - kCopyPad - inner) * 2);
  }
}

// Whether the runs of q and p that key names (not empty) take the source's
// columns and rows one by one (no zoom): their copy is then a plain copy of
// a rectangle, or the rectangle transposed.
bool OneByOne(const CopyKey& key, const AxisLookup& columns, const AxisLookup& rowsOf) {
  const auto cx = [&](int64_t q) { return columns.index[static_cast<size_t>(q - columns.lo)]; };
  const auto ry = [&](int64_t pv) { return rowsOf.index[static_cast<size_t>(pv - rowsOf.lo)]; };
  return cx(key.qHi) - cx(key.qLo) == key.qHi - key.qLo && ry(key.pHi) - ry(key.pLo) == key.pHi - key.pLo;
}

// is to serve later draws, and is looked through for pixels that are 0.
void MakeCopy(const RotateZoomKernels& kernels, PaddedCopy& pc, const CopyKey& key, const AxisLookup& columns,
              const AxisLookup& rowsOf, const fx::PixelView& src, bool keep) {
  const int64_t nq = key.qHi - key.qLo + 1, np = key.pHi - key.pLo + 1;
  // Row k, column j of the copy: p (q transposed) = pLo - pad + k, q (p) =
  // qLo - pad + j.
  const int64_t rows = (key.transposed ? nq : np) + 2 * kCopyPad, inner = key.transposed ? np : nq;
  pc.stride = (inner + 2 * kCopyPad + 15) & ~int64_t{15};
  pc.pixels.resize(static_cast<size_t>(rows * pc.stride));
  ZeroCopyBorders(pc, rows, inner);
  const auto cx = [&](int64_t q) { return columns.index[static_cast<size_t>(q - columns.lo)]; };
  const auto ry = [&](int64_t pv) { return rowsOf.index[static_cast<size_t>(pv - rowsOf.lo)]; };
  uint16_t* origin = pc.pixels.data() + kCopyPad * pc.stride + kCopyPad;
  if (OneByOne(key, columns, rowsOf)) {
    if (key.transposed) {
      kernels.transposeInto(src, cx(key.qLo), cx(key.qHi), ry(key.pLo), ry(key.pHi), origin, pc.stride);
    } else {
      for (int64_t k = 0; k < np; ++k)
        std::memcpy(origin + k * pc.stride, src.Row(ry(key.pLo + k)) + cx(key.qLo), static_cast<size_t>(nq) * 2);
    }
  } else {
    std::vector<int32_t> sx(static_cast<size_t>(nq));
    for (int64_t q = key.qLo; q <= key.qHi; ++q) sx[static_cast<size_t>(q - key.qLo)] = cx(q);
    for (int64_t k = 0; k < np; ++k) {
      const uint16_t* row = src.Row(ry(key.pLo + k));
      if (key.transposed) {
        for (size_t j = 0; j < sx.size(); ++j) origin[static_cast<int64_t>(j) * pc.stride + k] = row[sx[j]];
      } else {
        uint16_t* out = origin + k * pc.stride;
        for (size_t j = 0; j < sx.size(); ++j) out[j] = row[sx[j]];
      }
    }
  }
  pc.solid = keep;
  for (int64_t k = 0; pc.solid && k < rows - 2 * kCopyPad; ++k)
    pc.solid = !kernels.anyZero(origin + k * pc.stride, inner);
  pc.key = key;
}

// Sets plan up for the lanes over a padded copy (CopyWalk) and returns
// true, when a copy is kept for this draw or is made now: the whole of both
// drawn runs for a picture drawn again unchanged, or only the part this
// draw visits (q in [qLo, qHi], p in [pLo, pHi]) where the runs take the
// source's columns and rows one by one, which costs what transposing the
// part would for a steep draw.
bool PlanCopy(OneZoomPlan& plan, const RotateWalk& w, plat::Surface* source, const fx::PixelView& src,
              bool unlockedBefore, RotateDrawCaches& caches, int64_t qLo, int64_t qHi, int64_t pLo, int64_t pHi) {
  const AxisLookup &columns = caches.columns, &rowsOf = caches.rows;
  if (!unlockedBefore || columns.runLo > columns.runHi || rowsOf.runLo > rowsOf.runHi) return false;
  const bool steep = std::llabs(w.sn) > std::llabs(w.cs);
  const int32_t sn = static_cast<int32_t>(w.sn), cs = static_cast<int32_t>(w.cs);
  LaneAxisTables &x = caches.alongLanes[steep ? 1 : 0], &y = caches.acrossLanes[steep ? 1 : 0];
  MakeLanePatterns(x, steep ? sn : cs);
  MakeLanePatterns(y, steep ? cs : sn);
  if (y.span + 1 > 8) return false;
  const CopyKey key{source,         w.rule, w.rule == Rule::kZoom ? w.zoom : 0.0f, w.sw, w.sh, w.sl, w.st,
                    src.width,      src.height, columns.runLo, columns.runHi, rowsOf.runLo, rowsOf.runHi, steep};
  const auto size = [](const CopyKey& k) {
    return (k.qHi - k.qLo + 1 + 2 * kCopyPad) * (k.pHi - k.pLo + 1 + 2 * kCopyPad);
  };
  PaddedCopy& pc = caches.copies[steep ? 1 : 0];
  if (!(pc.stamp == source->stamp && pc.key == key)) {
    const bool again = pc.seenStamp == source->stamp && pc.seenKey == key;
    CopyKey part = key;
    part.qLo = std::max(key.qLo, qLo), part.qHi = std::min(key.qHi, qHi);
    part.pLo = std::max(key.pLo, pLo), part.pHi = std::min(key.pHi, pHi);
    pc.seenKey = key, pc.seenStamp = source->stamp;
    if (again && size(key) <= kCopyMost) MakeCopy(*plan.kernels, pc, key, columns, rowsOf, src, true);
    else if (!pc.pixels.empty() && pc.key == part && pc.stamp == source->stamp) {}
    else if (part.qLo <= part.qHi && part.pLo <= part.pHi && OneByOne(part, columns, rowsOf) && size(part) <= kCopyMost)
      MakeCopy(*plan.kernels, pc, part, columns, rowsOf, src, false);
    else return false;
  }
  pc.stamp = source->stamp;
  // The kinds' records, the lanes' offsets in bytes of the copy.
  const int64_t scales[2] = {kCopyAlongScale, 2 * pc.stride};
  const LaneAxisTables* tables[2] = {&x, &y};
  for (int axis = 0; axis < 2; ++axis) {
    if (pc.lanesStep[axis] == tables[axis]->patternStep && pc.lanesScale[axis] == scales[axis]) continue;
    const LaneKinds& from = tables[axis]->kinds;
    CopyKind* kinds = axis == 0 ? pc.kinds.along : pc.kinds.across;
    uint16_t* at = axis == 0 ? pc.kinds.alongAt : pc.kinds.acrossAt;
    for (int kind = 0; kind < 33; ++kind) {
      std::memcpy(kinds[kind].pattern, from.kind[kind].pattern, sizeof kinds[kind].pattern);
      for (int lane = 0; lane < 4; ++lane)
        kinds[kind].lanes[lane] = from.kind[kind].least[lane] / static_cast<int32_t>(sizeof(LaneRecord)) * scales[axis];
    }
    for (int remainder = 0; remainder < 360; ++remainder)
      at[remainder] = static_cast<uint16_t>(reinterpret_cast<const char*>(&kinds[from.kindOf[remainder]]) -
                                       reinterpret_cast<const char*>(&pc.kinds));
    pc.lanesStep[axis] = tables[axis]->patternStep, pc.lanesScale[axis] = scales[axis];
  }
  // An axis's index base and the values whose index is drawn, from the
  // offset and the run of its q (or p) the copy holds.
  const auto axis = [&](int64_t off, int64_t runLo, int64_t runHi, int32_t step, int which) {
    const int64_t a = runLo + off, b = runHi + off;
    const int64_t vLo = a > 0 ? 360 * a : 360 * a - 359, vHi = b >= 0 ? 360 * b + 359 : 360 * b;
    CopyAxis made{step,
                  static_cast<int32_t>(a - kCopyPad),
                  static_cast<int32_t>(std::clamp<int64_t>(vLo, INT32_MIN, INT32_MAX)),
                  static_cast<int32_t>(std::clamp<int64_t>(vHi, INT32_MIN, INT32_MAX)),
                  step == 0 ? 0.0 : 1.0 / step,
                  scales[which],
                  0,
                  0};
    SetCopySteps(&made);
    return made;
  };
  const CopyKey& held = pc.key;
  CopyWalk& cw = plan.copyWalk;
  cw.kinds = &pc.kinds;
  cw.pic = reinterpret_cast<const char*>(pc.pixels.data());
  cw.solid = pc.solid;
  if (steep) {
    cw.along = axis(w.offY, held.pLo, held.pHi, sn, 0);
    cw.across = axis(w.offX, held.qLo, held.qHi, cs, 1);
    cw.alongRow = cs, cw.acrossRow = -sn;
  } else {
    cw.along = axis(w.offX, held.qLo, held.qHi, cs, 0);
    cw.across = axis(w.offY, held.pLo, held.pHi, sn, 1);
    cw.alongRow = -sn, cw.acrossRow = cs;
  }
  plan.copyRows = y.span + 1;
  plan.copySteep = steep;
  plan.kernel = OneZoomKernel::kCopyLanes;
  return true;
}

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
  // visits, for the wide steps' reads (no drawn column takes its pixel
  // from there).
  constexpr int64_t kPad = 32;
  AxisLookup &columns = caches.columns, &rowsOf = caches.rows;
  int64_t coverQLo = qLo - kPad, coverQHi = qHi + kPad, coverPLo = pLo - kPad, coverPHi = pHi + kPad;
  // The lanes over a padded copy (AVX2) want the whole of both drawn runs,
  // so that one copy serves every angle.
  const RotateZoomKernels& kernels = RotateZoomKernelsInUse();
  if (kernels.copyRows[0] != nullptr && (w.rule == Rule::kPlain || w.rule == Rule::kZoom)) {
    int64_t fqLo, fqHi, fpLo, fpHi;
    if (FullRun(w, true, &fqLo, &fqHi) && FullRun(w, false, &fpLo, &fpHi) &&
        (fqHi - fqLo + 1) * (fpHi - fpLo + 1) <= kCopyMost) {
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
  // it holds the two pixels or more that the AVX-512 gathers read in pairs.
  constexpr int64_t kNear = int64_t{1} << 20;
  const bool twoPixels = (src.height - 1) * int64_t{src.stride} + src.width >= 2;
  const bool anyVectors = kernels.wideRows[0] != nullptr || kernels.laneRows[0] != nullptr;
  const bool vectors = anyVectors && src.pixels != dst.pixels && twoPixels && std::max({-uLo, uHi, -vLo, vHi}) <= kNear &&
                 std::llabs(plan.qBase) <= kNear && std::llabs(plan.pBase) <= kNear;
  TransposedCopy& transposed = caches.transposed;
  if (transposed.surface == source && !asLeft) transposed.stamp = 0;
  if (vectors && kernels.wideRows[0] != nullptr) plan.kernel = OneZoomKernel::kWideSteps;
  if (vectors) {
    WideWalk& wide = plan.walk;
    const int32_t* cx = plan.cx;
    // The part of the axis's drawn run this draw visits, as indices from
    // the visited range's first q.
    const auto drawnRun = [](const AxisLookup& a, int64_t from, int64_t to, int32_t* lo, int32_t* hi) {
      *lo = static_cast<int32_t>(std::max(a.runLo, from) - from);
      *hi = static_cast<int32_t>(std::min(a.runHi, to) - from);
      return a.runLo <= a.runHi && *lo <= *hi;
    };
    wide.src = src.pixels;
    wide.cx = {cx, static_cast<int32_t>(plan.qBase), static_cast<int32_t>(cs), 0, 0, nullptr};
    wide.ry = {plan.ry, static_cast<int32_t>(plan.pBase), static_cast<int32_t>(sn), 0, 0, nullptr};
    // Whole source rows are read for the rules without tiles, whose drawn
    // q and p each form one run; the 16-bit values the steps work in hold the
    // picture's sizes.
    wide.runs = !w.tiles && drawnRun(columns, qLo, qHi, &wide.cx.lo, &wide.cx.hi) &&
                drawnRun(rowsOf, pLo, pHi, &wide.ry.lo, &wide.ry.hi) && src.width < 32768 && src.height < 32768;
    // The AVX2 lanes over a padded copy, where one serves: no tables of
    // their own nor a transposed copy to make.
    if (kernels.copyRows[0] != nullptr && wide.runs &&
        PlanCopy(plan, w, source, src, unlockedBefore, caches, qLo, qHi, pLo, pHi)) {
      if (asLeft) transposed.stamp = source->stamp;
      return plan;
    }
    if (wide.runs && std::llabs(sn) <= std::llabs(cs)) {
      wide.pic = src.pixels, wide.picStride = src.stride, wide.picWidth = src.width;
      wide.along = wide.cx;
      wide.along.words = columns.index16.data() + qAt;
      wide.across = {rowIndex, wide.ry.base, wide.ry.step, wide.ry.lo, wide.ry.hi, rowsOf.index16.data() + pAt};
    } else if (wide.runs) {
      // Steep: the walk's row runs down the picture, so the drawn part is
      // transposed, its columns becoming rows. A picture drawn
      // again unchanged has the whole of its source rectangle transposed, for
      // every later angle.
      const int32_t c0 = cx[wide.cx.lo], c1 = cx[wide.cx.hi];
      const int32_t r0 = rowIndex[wide.ry.lo], r1 = rowIndex[wide.ry.hi];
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
      wide.turned = true;
      wide.picWidth = wide.picStride = transposed.r1 - transposed.r0 + 1;
      wide.pic = transposed.pixels.data();
      rowsOf.Shift(transposed.r0);
      columns.Shift(transposed.c0);
      wide.along = {rowsOf.less.data() + pAt, wide.ry.base, wide.ry.step, wide.ry.lo, wide.ry.hi,
                    rowsOf.less16.data() + pAt};
      wide.across = {columns.less.data() + qAt, wide.cx.base, wide.cx.step, wide.cx.lo, wide.cx.hi,
                     columns.less16.data() + qAt};
    }
    // Drawing from the picture leaves it as it was.
    if (asLeft) transposed.stamp = source->stamp;
    if (kernels.laneRows[0] != nullptr && wide.runs) {
      // The lanes' tables over the whole of each index table (the walk's
      // point into it at the same place).
      const bool steep = wide.turned;
      const std::vector<int32_t>& alongTable = steep ? rowsOf.less : columns.index;
      const std::vector<int32_t>& acrossTable = steep ? columns.less : rowsOf.index;
      const size_t alongAt = steep ? pAt : qAt, acrossAt = steep ? qAt : pAt;
      const int32_t picHeight = steep ? transposed.c1 - transposed.c0 + 1 : src.height;
      LaneAxisTables &x = caches.alongLanes[steep ? 1 : 0], &y = caches.acrossLanes[steep ? 1 : 0];
      MakeLaneWindows(x, alongTable, (steep ? rowsOf : columns).version, true, wide.picWidth, 1);
      MakeLaneWindows(y, acrossTable, (steep ? columns : rowsOf).version, false, picHeight, wide.picStride);
      MakeLanePatterns(x, wide.along.step);
      MakeLanePatterns(y, wide.across.step);
      // The rows a lane reads: the most its across indices' span lets the
      // drawn entries rise.
      int32_t rows = 1;
      for (int32_t i = std::max(y.first - y.span, 0); i <= y.last; ++i)
        rows = std::max(rows, acrossTable[static_cast<size_t>(std::min(i + y.span, y.last))] -
                                  acrossTable[static_cast<size_t>(std::max(i, y.first))] + 1);
      if (x.last >= x.first && y.last >= y.first && x.most <= 1 && wide.picWidth >= 8 && rows <= 8 &&
          rows <= picHeight) {
        plan.kernel = OneZoomKernel::kLanes;
        const auto axis = [](const LaneAxisTables& t, const std::vector<int32_t>& table, size_t at, const WideAxis& a) {
          return LaneAxis{t.windows.data() + at, &t.kinds, a.base, a.step, table.data() + at};
        };
        plan.laneWalk = {wide.pic,
                         wide.picStride,
                         axis(x, alongTable, alongAt, wide.along),
                         axis(y, acrossTable, acrossAt, wide.across),
                         static_cast<int32_t>(steep ? cs : -sn),
                         static_cast<int32_t>(steep ? -sn : cs),
                         (picHeight - rows) * wide.picStride};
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
    case OneZoomKernel::kWideSteps:
      plan.kernels->wideRows[plan.walk.turned ? 1 : 0](plan.walk, first, dst.stride, rows, u, v, w.startCol, w.cw);
      return;
    case OneZoomKernel::kCopyLanes:
      plan.kernels->copyRows[plan.copyRows - 1](plan.copyWalk, first, dst.stride, rows, plan.copySteep ? v : u,
                                                plan.copySteep ? u : v, w.startCol, w.cw);
      return;
    case OneZoomKernel::kLanes:
      plan.kernels->laneRows[plan.laneRows - 1](plan.laneWalk, first, dst.stride, rows, plan.walk.turned ? v : u,
                                                plan.walk.turned ? u : v, w.startCol, w.cw);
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
    // A row whose zoom has run to nothing (or past it) shows nothing.
    const bool rowOk = rz == nullptr || (UsableZoom(zx) && UsableZoom(zy));
    for (int64_t col = w.startCol; rowOk && col < w.cw; ++col, U += cs, V += sn) {
      const int64_t q = U / 360 - w.offX, p = V / 360 - w.offY;
      int64_t u, v;
      switch (w.rule) {
        case Rule::kPlain: u = q; v = p; break;
        case Rule::kTile: u = std::llabs(q) % sw; v = std::llabs(p) % sh; break;
        case Rule::kZoom: u = zoomed(q, zoom); v = zoomed(p, zoom); break;
        case Rule::kZoomTile: u = std::llabs(zoomed(q, zoom)) % sw; v = std::llabs(zoomed(p, zoom)) % sh; break;
        default: u = std::llabs(zoomed(q, zx)) % sw; v = std::llabs(zoomed(p, zy)) % sh; break;
      }
      if (!w.tiles && (u < 0 || u >= sw || v < 0 || v >= sh)) continue;
      const int64_t sx = w.sl + u, sy = w.st + v;
      if (sx < 0 || sx >= src.width || sy < 0 || sy >= src.height) continue;  // beyond the surface
      const uint16_t s = src.At(static_cast<int>(sx), static_cast<int>(sy));
      if (s == 0) continue;
      if (rz != nullptr) {
        const PixelRgb& c = fx::Rgb5(s);
        d[w.dl + col] = fx::Place5(static_cast<uint32_t>(c.red * tint.tintR),
                                   static_cast<uint32_t>(c.green * tint.tintG),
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
  // Tiling takes remainders by the source size; zooms divide by the zoom.
  if (w.tiles && (w.sw <= 0 || w.sh <= 0)) return 0;
  if ((rule == Rule::kZoom || rule == Rule::kZoomTile) && !UsableZoom(zoom)) return 0;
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
  for (PaddedCopy& pc : RotateCaches.copies) {
    if (pc.key.surface == source) pc.stamp = carried && pc.stamp == stampBefore ? source->stamp : 0;
    if (pc.seenKey.surface == source) pc.seenStamp = carried && pc.seenStamp == stampBefore ? source->stamp : 0;
  }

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
    // The picture is as the transposed copy's last draw left it when nothing
    // has stamped it since (nor held a lock over that draw or this one).
    const TransposedCopy& transposed = RotateCaches.transposed;
    const bool asLeft = unlockedBefore && transposed.surface == source && transposed.stamp == stampBefore;
    const OneZoomPlan plan = PlanOneZoom(w, source, src, dst, asLeft, unlockedBefore, RotateCaches);
    OneZoomRows(plan, w, src, dst);
    return 1;
  }
  float zx = rz->zoomX, zy = rz->zoomY;
  for (int64_t r = 0; r < w.startRow; ++r) {
    zx += rz->zoomXStep;
    zy += rz->zoomYStep;
  }
  RuleRows(w, rz, zx, zy, src, dst);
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
