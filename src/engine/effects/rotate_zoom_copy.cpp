// The padded copies that the AVX2 lanes over a copy read: when a copy is
// made, how, and how long it is kept. Its part of the plan is declared in
// rotate_zoom_plan.h; the kernels that read it are in rotate_zoom_avx2.cpp.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/effects/rotate_zoom_kernels.h"
#include "engine/effects/rotate_zoom_plan.h"

namespace rotate_zoom_detail {
namespace {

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
  T* allocate(size_t n) { return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{64})); }
  void deallocate(T* p, size_t) { ::operator delete (p, std::align_val_t{64}); }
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
  bool solid = false;  // no pixel inside the padding is 0 (looked for in copies kept from draw to draw)
  CopyKinds kinds;     // for the steps below
  int32_t lanesStep[2] = {INT32_MIN, INT32_MIN};
  int64_t lanesScale[2] = {0, 0};
};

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

// Makes pc the padded copy of the runs key names, from the draw's tables
// (columns, rowsOf) and the picture; keep says whether the copy is to
// serve later draws, and so is looked through for pixels that are 0.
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

// The padded copies kept between draws, by whether the walk is transposed.
PaddedCopy Copies[2];

}  // namespace

bool FullRun(const RotateWalk& w, bool columns, int64_t* lo, int64_t* hi) {
  const int64_t size = columns ? w.sw : w.sh;
  if (size <= 0 || size > kCopyMost) return false;
  const double reach =
      w.rule == Rule::kZoom ? std::ceil(static_cast<double>(size) * w.zoom) : static_cast<double>(size);
  if (!(reach < static_cast<double>(kCopyMost))) return false;
  const int64_t slack = w.rule == Rule::kZoom ? static_cast<int64_t>(std::ceil(w.zoom)) + 2 : 2;
  *lo = -slack, *hi = static_cast<int64_t>(reach) + slack;
  return true;
}

// Sets plan up for the lanes over a padded copy (CopyWalk) and returns
// true, when a copy is kept for this draw or is made now: the whole of both
// drawn runs for a picture drawn again unchanged, or only the part this
// draw visits (q in [qLo, qHi], p in [pLo, pHi]) where the runs take the
// source's columns and rows one by one, which costs what transposing the
// part would for a steep draw.
bool PlanCopy(CopyPlan* plan, const RotateZoomKernels& kernels, const RotateWalk& w, plat::Surface* source,
              const fx::PixelView& src, bool unlockedBefore, RotateDrawCaches& caches, int64_t qLo, int64_t qHi,
              int64_t pLo, int64_t pHi) {
  const AxisLookup &columns = caches.columns, &rowsOf = caches.rows;
  if (!unlockedBefore || columns.runLo > columns.runHi || rowsOf.runLo > rowsOf.runHi) return false;
  const bool steep = std::llabs(w.sn) > std::llabs(w.cs);
  const int32_t sn = static_cast<int32_t>(w.sn), cs = static_cast<int32_t>(w.cs);
  LaneAxisTables &x = caches.alongLanes[steep ? 1 : 0], &y = caches.acrossLanes[steep ? 1 : 0];
  MakeLanePatterns(x, steep ? sn : cs);
  MakeLanePatterns(y, steep ? cs : sn);
  if (y.span + 1 > 8) return false;
  const CopyKey key{source,        w.rule,        w.rule == Rule::kZoom ? w.zoom : 0.0f,
                    w.sw,          w.sh,          w.sl,
                    w.st,          src.width,     src.height,
                    columns.runLo, columns.runHi, rowsOf.runLo,
                    rowsOf.runHi,  steep};
  const auto size = [](const CopyKey& k) {
    return (k.qHi - k.qLo + 1 + 2 * kCopyPad) * (k.pHi - k.pLo + 1 + 2 * kCopyPad);
  };
  PaddedCopy& pc = Copies[steep ? 1 : 0];
  if (!(pc.stamp == source->stamp && pc.key == key)) {
    const bool again = pc.seenStamp == source->stamp && pc.seenKey == key;
    CopyKey part = key;
    part.qLo = std::max(key.qLo, qLo), part.qHi = std::min(key.qHi, qHi);
    part.pLo = std::max(key.pLo, pLo), part.pHi = std::min(key.pHi, pHi);
    pc.seenKey = key, pc.seenStamp = source->stamp;
    if (again && size(key) <= kCopyMost)
      MakeCopy(kernels, pc, key, columns, rowsOf, src, true);
    else if (!pc.pixels.empty() && pc.key == part && pc.stamp == source->stamp) {
    } else if (part.qLo <= part.qHi && part.pLo <= part.pHi && OneByOne(part, columns, rowsOf) &&
               size(part) <= kCopyMost)
      MakeCopy(kernels, pc, part, columns, rowsOf, src, false);
    else
      return false;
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
  CopyWalk& cw = plan->walk;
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
  plan->rows = y.span + 1;
  plan->steep = steep;
  return true;
}
void CarryCopyStamps(const plat::Surface* source, bool carried, uint64_t stampBefore) {
  for (PaddedCopy& pc : Copies) {
    if (pc.key.surface == source) pc.stamp = carried && pc.stamp == stampBefore ? source->stamp : 0;
    if (pc.seenKey.surface == source) pc.seenStamp = carried && pc.seenStamp == stampBefore ? source->stamp : 0;
  }
}

}  // namespace rotate_zoom_detail
