// The alpha, cross-fade, levelled additive and shadow object draws and the
// 50% fill, effects no game path calls. Each object draw locks the object's
// surface, then the back buffer, walks the clipped rectangle and mixes every
// non-zero source pixel into the destination pixel under it. The alpha rule
// (MixChannel) is computed exactly: by the tier's vector rows
// (engine/effects/alpha_blend_avx2.cpp) in the integer forms worked out
// here when the weights allow one, else by tables of its values or pixel by
// pixel.
#include "engine/effects/alpha_blend.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/draw/blend_frame.h"
#include "engine/draw/blit.h"
#include "engine/draw/lookup_tables.h"
#include "engine/draw/pixel_format.h"
#include "engine/draw/screen.h"
#include "engine/effects/alpha_blend_kernels.h"
#include "platform/tier_rows.h"

namespace {

// The scalar rule has no vector rows: its draws mix pixel by pixel, or
// through tables of the rule's values.
constexpr alpha_blend_detail::AlphaBlendKernels kAlphaBlendKernelsScalar{nullptr,
                                                                         {{nullptr, nullptr}, {nullptr, nullptr}}};

constexpr plat::TierRows<alpha_blend_detail::AlphaBlendKernels> kAlphaBlendRows({
  .scalar = &kAlphaBlendKernelsScalar,
#if defined(VARNOSK_X86_VECTORS)
  .avx2 = &alpha_blend_detail::kAlphaBlendKernelsAvx2,
#endif
});

}  // namespace

namespace {

using alpha_blend_detail::AlphaBlendKernels;
using alpha_blend_detail::LinearChannel;
using alpha_blend_detail::NarrowRow;
using alpha_blend_detail::NarrowWeight;
using blend_detail::LockedDraw;

inline int Level(int level) { return std::clamp(level, 0, 31); }

// One native channel mixed with weights: truncate(s*a + d*wd), products and
// sum in double; kept inside the channel so it cannot spill into the next.
// The cap is taken before the conversion, which a far too large weight
// would otherwise carry out of the integer's range.
inline uint32_t MixChannel(uint32_t s, uint32_t d, float a, float wd, uint32_t max) {
  const double v = static_cast<double>(s) * a + static_cast<double>(d) * wd;
  if (!(v > 0.0)) return 0;
  return v < max ? static_cast<uint32_t>(v) : max;
}

inline uint16_t MixAlpha(uint16_t s, uint16_t d, const float a[3], const float wd[3]) {
  const PixelFormatInfoRecord& f = PixelFormatInfo;
  const uint32_t r = MixChannel((s >> f.redShift) & f.redMax, (d >> f.redShift) & f.redMax, a[0], wd[0], f.redMax);
  const uint32_t g =
      MixChannel((s >> f.greenShift) & f.greenMax, (d >> f.greenShift) & f.greenMax, a[1], wd[1], f.greenMax);
  const uint32_t b = MixChannel((s >> f.blueShift) & f.blueMax, (d >> f.blueShift) & f.blueMax, a[2], wd[2], f.blueMax);
  return static_cast<uint16_t>((r << f.redShift) | (g << f.greenShift) | (b << f.blueShift));
}

inline uint16_t Crossfade(uint16_t s, uint16_t d, const int lv[3]) {
  const PixelRgb& a = PixelRgbTable[s];
  const PixelRgb& b = PixelRgbTable[d];
  return static_cast<uint16_t>(CrossfadeTable[0][lv[0]][a.red][b.red] | CrossfadeTable[1][lv[1]][a.green][b.green] |
                               CrossfadeTable[2][lv[2]][a.blue][b.blue]);
}

// Counts one column or row of a ramp: past `start`, every `step`-th one
// makes the source a step more opaque.
struct RampCounter {
  uint32_t start;
  int step;
  int n = 0;
  bool Tick(int index) {
    if (static_cast<uint32_t>(index) <= start) return false;
    if (++n < step) return false;
    n = 0;
    return true;
  }
};

// A channel's weights as whole numbers over one power of two: a = A / 2^k and
// wd = B / 2^k. MixChannel forms s*a = s*A / 2^k and d*wd = d*B / 2^k in
// double, and while |s*A| + |d*B| stays below 2^53 both products and their
// sum are whole numbers over a power of two that double holds exactly. The
// sum is then exactly (s*A + d*B) / 2^k, and truncating it (when positive)
// is its floor: clamp((s*A + d*B) >> k, 0, max) is MixChannel's very value,
// with no table to make and nothing to search.
struct ExactWeights {
  int64_t A = 0, B = 0;
  int k = 0;
};

// The least k >= 0 that makes x * 2^k a whole number; -1 for inf and NaN.
int WholeShift(float x) {
  const uint32_t bits = std::bit_cast<uint32_t>(x);
  const int e = static_cast<int>((bits >> 23) & 0xFF);
  uint32_t m = bits & 0x7FFFFF;
  if (e == 0xFF) return -1;
  if (e != 0) m |= 0x800000;  // x = m * 2^(e - 150), or m * 2^-149 below the normal range
  if (m == 0) return 0;
  return std::max((e == 0 ? 149 : 150 - e) - std::countr_zero(m), 0);
}

// The exact weights of one channel when max * (|A| + |B|) stays below room
// (so no sum of the lanes that carry it can overflow).
bool ExactWeightsOf(float a, float wd, uint32_t max, double room, ExactWeights* out) {
  const int ka = WholeShift(a), kb = WholeShift(wd);
  if (ka < 0 || kb < 0) return false;
  const int k = std::max(ka, kb);
  if (k > 50) return false;  // the room keeps every use within 2^53
  const double A = std::ldexp(static_cast<double>(a), k), B = std::ldexp(static_cast<double>(wd), k);
  if (!(max * (std::fabs(A) + std::fabs(B)) < room)) return false;
  *out = {static_cast<int64_t>(A), static_cast<int64_t>(B), k};
  return true;
}

// A channel's mix in 16-bit lanes (NarrowWeight), when its weights have
// one. With D = 2^k and E = A + B - D,
// s*A + d*B = (s - d)*A + d*D + d*E, so the exact value's floor is
// d + floor(((s - d)*A + d*E) / D). E is 0 when 1 - a is exact in float and
// otherwise tiny (max * |E| < D is asked), so that floor barely depends on
// d: for s = d it is 0 for every d, or -1 for every d > 0 when E < 0 (1 - a
// rounded down takes such a pixel one below d: `lower`); for every other
// difference it has to be one value over all the d that difference allows,
// and being monotone in d, the two ends of that range decide it. That value
// is taken as floor((s - d)*M / 2^15), one multiply-high of 2(s - d) by M
// (M = a*2^15 rounded down or up, checked for every difference). An alpha
// that is a multiple of 2^-15 with exact 1 - a needs no check: M = A*2^(15-k)
// gives floor((s - d)*A / D) itself. The result lies in 0..max, being the
// exact value's floor, so channels cannot spill.
bool NarrowWeightOf(const ExactWeights& e, int64_t max, bool check, NarrowWeight* out) {
  const int64_t D = int64_t{1} << e.k, E = e.A + e.B - D;
  if (e.A < 0 || e.B < 0 || std::llabs(E) * max >= D) return false;
  out->lower = E < 0;
  const int64_t m0 = e.k <= 15 ? e.A << (15 - e.k) : e.A >> (e.k - 15);
  if (E == 0 && e.k <= 15) {
    out->M = static_cast<int32_t>(m0);  // A <= D, so at most 32768
    return true;
  }
  if (!check) return false;
  for (int64_t M = m0; M <= m0 + 1 && M <= 32768; ++M) {
    bool ok = true;
    for (int64_t diff = -max; diff <= max && ok; ++diff) {
      if (diff == 0) continue;
      const int64_t g = (2 * diff * M) >> 16;
      const int64_t dlo = std::max<int64_t>(0, -diff), dhi = std::min(max, max - diff);
      ok = ((diff * e.A + dlo * E) >> e.k) == g && ((diff * e.A + dhi * E) >> e.k) == g;
    }
    if (ok) {
      out->M = static_cast<int32_t>(M);
      return true;
    }
  }
  return false;
}

// Every result of MixChannel for one set of weights, per channel, placed at
// the channel's shift: a pixel of a large alpha draw is then three table
// reads with the very values the per-pixel rule gives. Kept for the last
// weights and layout, as a fade draws many frames at one alpha or few.
// A channel's mix as integer arithmetic: clamp((s*A + d*B + C) >> k, 0,
// max). Taken only when it gives every entry of the channel's table, so the
// vector rows that use it draw the table's very pixels.
struct AlphaLinear {
  bool tried = false, usable = false;
  int32_t A = 0, B = 0, C = 0, k = 0;
};

struct AlphaTables {
  float a[3] = {-1, -1, -1}, wd[3] = {-1, -1, -1};
  uint16_t shift[3] = {}, max[3] = {};
  uint16_t mix[3][64][64];
  AlphaLinear linear[3];
};
AlphaTables g_alpha;

// The tables of the alpha in use and the layout's channels they are read by.
struct TableMix {
  const uint16_t (*mix[3])[64];
  uint32_t shift[3], max[3];
};

// Pixels [i, w) of a row through the tables, where the source pixel is not
// 0. Out of line and on a 64-byte line of its own: with the same
// instructions, the plain tier's alpha field ran up to 10% slower or faster
// with where this loop fell in the instruction fetch lines of the draw
// around it.
__attribute__((noinline, aligned(64))) void TableMixRow(uint16_t* d, const uint16_t* s, int i, int w,
                                                        const TableMix& m) {
  // Held in locals: the pixel stores could otherwise alias the layout's fields.
  const uint32_t rs = m.shift[0], gs = m.shift[1], bs = m.shift[2], rm = m.max[0], gm = m.max[1], bm = m.max[2];
  const uint16_t(*mr)[64] = m.mix[0];
  const uint16_t(*mg)[64] = m.mix[1];
  const uint16_t(*mb)[64] = m.mix[2];
  for (; i < w; ++i) {
    const uint32_t sp = s[i], dp = d[i];
    if (sp == 0) continue;
    d[i] = static_cast<uint16_t>(mr[(sp >> rs) & rm][(dp >> rs) & rm] | mg[(sp >> gs) & gm][(dp >> gs) & gm] |
                                 mb[(sp >> bs) & bm][(dp >> bs) & bm]);
  }
}

// Looks for an integer form of channel c's table: the products scaled by
// 2^k and rounded either way, the offset from what the table's entries
// allow. The sums stay within 2^30 so the vector lanes cannot overflow.
AlphaLinear FindAlphaLinear(const AlphaTables& t, int c) {
  AlphaLinear out;
  out.tried = true;
  const float a = t.a[c], wd = t.wd[c];
  if (!(std::fabs(a) <= 2.0f) || !(std::fabs(wd) <= 2.0f)) return out;
  const int64_t max = t.max[c];
  constexpr int64_t kRoom = int64_t{1} << 30;
  for (const int k : {24, 23, 22, 20, 18, 16}) {
    const double sa = std::ldexp(static_cast<double>(a), k), sb = std::ldexp(static_cast<double>(wd), k);
    for (const double A : {std::floor(sa), std::ceil(sa)})
      for (const double B : {std::floor(sb), std::ceil(sb)}) {
        const int64_t ia = static_cast<int64_t>(A), ib = static_cast<int64_t>(B);
        if (max * (std::llabs(ia) + std::llabs(ib)) >= kRoom) continue;
        int64_t lo = -kRoom + 1, hi = kRoom - 1;
        for (int64_t sv = 0; sv <= max && lo <= hi; ++sv)
          for (int64_t dv = 0; dv <= max; ++dv) {
            const int64_t f = t.mix[c][sv][dv] >> t.shift[c], sum = sv * ia + dv * ib;
            if (f > 0) lo = std::max(lo, (f << k) - sum);              // at least f
            if (f < max) hi = std::min(hi, ((f + 1) << k) - 1 - sum);  // below f + 1
          }
        if (lo > hi) continue;
        out.usable = true;
        out.A = static_cast<int32_t>(ia), out.B = static_cast<int32_t>(ib), out.C = static_cast<int32_t>(lo);
        out.k = k;
        return out;
      }
  }
  return out;
}

// The tables for these weights (made when they differ from the last ones).
const AlphaTables& AlphaTablesFor(const float a[3], const float wd[3]) {
  const PixelFormatInfoRecord& f = PixelFormatInfo;
  const uint16_t shift[3] = {f.redShift, f.greenShift, f.blueShift};
  const uint16_t max[3] = {static_cast<uint16_t>(f.redMax), static_cast<uint16_t>(f.greenMax),
                           static_cast<uint16_t>(f.blueMax)};
  AlphaTables& t = g_alpha;
  for (int c = 0; c < 3; ++c) {
    if (t.a[c] == a[c] && t.wd[c] == wd[c] && t.shift[c] == shift[c] && t.max[c] == max[c]) continue;
    t.a[c] = a[c], t.wd[c] = wd[c], t.shift[c] = shift[c], t.max[c] = max[c];
    t.linear[c] = AlphaLinear{};
    for (uint32_t sv = 0; sv <= max[c] && sv < 64; ++sv)
      for (uint32_t dv = 0; dv <= max[c] && dv < 64; ++dv)
        t.mix[c][sv][dv] = static_cast<uint16_t>(MixChannel(sv, dv, a[c], wd[c], max[c]) << shift[c]);
  }
  return t;
}

// Whether the tables pay: they cost one mix per channel value pair.
bool AlphaTablesPay(const float a[3], const float wd[3], int64_t pixels) {
  const AlphaTables& t = g_alpha;
  bool same = true;
  for (int c = 0; c < 3; ++c) same = same && t.a[c] == a[c] && t.wd[c] == wd[c];
  return PixelFormatInfo.greenMax < 64 && PixelFormatInfo.redMax < 64 && PixelFormatInfo.blueMax < 64 &&
         (same || pixels >= 4 * 64 * 64);
}

// A row done by a vector step of N pixels: the step does the whole groups
// and returns how many pixels it did; the last few pixels go through the
// same step on copies padded with transparent source pixels.
template <int N, typename Step>
void RowWithTail(uint16_t* d, const uint16_t* s, int w, Step step) {
  const int i = step(d, s, w);
  if (i >= w) return;
  uint16_t sb[N] = {}, db[N] = {};
  std::copy(s + i, s + w, sb);
  std::copy(d + i, d + w, db);
  step(db, sb, N);
  std::copy(db, db + (w - i), d + i);
}

// The tier's 16-bit row for the current layout, when it is 5-6-5 or 5-5-5
// and the tier has such rows.
NarrowRow NarrowRowFor(const AlphaBlendKernels& k, const PixelFormatInfoRecord& f, bool lower) {
  const auto is = [&f](uint32_t rs, uint32_t rm, uint32_t gs, uint32_t gm, uint32_t bs, uint32_t bm) {
    return f.redShift == rs && f.redMax == rm && f.greenShift == gs && f.greenMax == gm && f.blueShift == bs &&
           f.blueMax == bm;
  };
  if (is(11, 31, 5, 63, 0, 31)) return k.narrowRow[alpha_blend_detail::kNarrow565][lower];
  if (is(10, 31, 5, 31, 0, 31)) return k.narrowRow[alpha_blend_detail::kNarrow555][lower];
  return nullptr;
}

}  // namespace

int BltObjectAlphaRgb(int x, int y, float alphaR, float alphaG, float alphaB, int object, int left, int top, int right,
                      int bottom) {
  const float a[3] = {alphaR, alphaG, alphaB};
  const float wd[3] = {1.0f - alphaR, 1.0f - alphaG, 1.0f - alphaB};
  const PixelFormatInfoRecord& f = PixelFormatInfo;
  // Sides held within 2^20, which keeps the product in range and every test of it below as it was.
  const auto side = [](int64_t v) { return std::clamp<int64_t>(v, -(1 << 20), 1 << 20); };
  const int64_t area = side(int64_t{right} - left) * side(int64_t{bottom} - top);
  const AlphaBlendKernels& k = kAlphaBlendRows.InUse();
  // A tier with vector rows has a linear row.
  const bool vectors = k.linearRow != nullptr;
  if (vectors) {
    const uint32_t shift[3] = {f.redShift, f.greenShift, f.blueShift}, max[3] = {f.redMax, f.greenMax, f.blueMax};
    // The 16-bit rows check a weight that is no small multiple of a power
    // of two over every channel difference, which a small draw would not
    // repay.
    const bool check = area >= 32 * 32;
    ExactWeights e[3];
    NarrowWeight nw[3];
    bool narrow = true;
    for (int c = 0; c < 3; ++c)
      narrow =
          narrow && ExactWeightsOf(a[c], wd[c], max[c], 0x1p53, &e[c]) && NarrowWeightOf(e[c], max[c], check, &nw[c]);
    const NarrowRow row = narrow ? NarrowRowFor(k, f, nw[0].lower || nw[1].lower || nw[2].lower) : nullptr;
    if (row != nullptr) {
      return LockedDraw(x, y, object, left, top, right, bottom, [&nw, row](uint16_t* d, const uint16_t* s, int w, int) {
        RowWithTail<16>(d, s, w, [&nw, row](uint16_t* dd, const uint16_t* ss, int n) { return row(dd, ss, n, nw); });
      });
    }
    bool wide = true;
    for (int c = 0; c < 3; ++c) wide = wide && ExactWeightsOf(a[c], wd[c], max[c], 2147483648.0, &e[c]);
    if (wide) {
      LinearChannel l[3];
      for (int c = 0; c < 3; ++c)
        l[c] = {shift[c], max[c], static_cast<int32_t>(e[c].A), static_cast<int32_t>(e[c].B), 0, e[c].k};
      const alpha_blend_detail::LinearRow row = k.linearRow;
      return LockedDraw(x, y, object, left, top, right, bottom, [&l, row](uint16_t* d, const uint16_t* s, int w, int) {
        RowWithTail<8>(d, s, w, [&l, row](uint16_t* dd, const uint16_t* ss, int n) { return row(dd, ss, n, l); });
      });
    }
  }
  if (right > left && bottom > top && AlphaTablesPay(a, wd, area)) {
    AlphaTables& t = g_alpha;
    AlphaTablesFor(a, wd);
    // Worth the search only for a draw of some size.
    alpha_blend_detail::LinearRow linearRow = nullptr;
    LinearChannel l[3];
    if (vectors && area >= 4 * 64 * 64) {
      bool linear = true;
      for (int c = 0; c < 3; ++c) {
        if (!t.linear[c].tried) t.linear[c] = FindAlphaLinear(t, c);
        linear = linear && t.linear[c].usable;
        l[c] = {t.shift[c], t.max[c], t.linear[c].A, t.linear[c].B, t.linear[c].C, t.linear[c].k};
      }
      if (linear) linearRow = k.linearRow;
    }
    const TableMix m{
        {t.mix[0], t.mix[1], t.mix[2]}, {f.redShift, f.greenShift, f.blueShift}, {f.redMax, f.greenMax, f.blueMax}};
    return LockedDraw(x, y, object, left, top, right, bottom, [&](uint16_t* d, const uint16_t* s, int w, int) {
      const int i = linearRow != nullptr ? linearRow(d, s, w, l) : 0;
      if (i < w) TableMixRow(d, s, i, w, m);
    });
  }
  return LockedDraw(x, y, object, left, top, right, bottom, [&](uint16_t* d, const uint16_t* s, int w, int) {
    for (int i = 0; i < w; ++i)
      if (s[i] != 0) d[i] = MixAlpha(s[i], d[i], a, wd);
  });
}

int BltObjectAlpha(int x, int y, float alpha, int object, int left, int top, int right, int bottom) {
  return BltObjectAlphaRgb(x, y, alpha, alpha, alpha, object, left, top, right, bottom);
}

int BltObjectFade(int x, int y, int level, int object, int left, int top, int right, int bottom) {
  return BltObjectFadeRgb(x, y, level, level, level, object, left, top, right, bottom);
}

int BltObjectFadeRgb(int x, int y, int levelR, int levelG, int levelB, int object, int left, int top, int right,
                     int bottom) {
  const int lv[3] = {31 - Level(levelR), 31 - Level(levelG), 31 - Level(levelB)};
  return LockedDraw(x, y, object, left, top, right, bottom, [&](uint16_t* d, const uint16_t* s, int w, int) {
    for (int i = 0; i < w; ++i)
      if (s[i] != 0) d[i] = Crossfade(s[i], d[i], lv);
  });
}

int BltObjectAlphaRamp(int x, int y, float alphaR, float alphaG, float alphaB, int vertical, int start, int step,
                       int object, int left, int top, int right, int bottom) {
  const float initial[3] = {1.0f - alphaR, 1.0f - alphaG, 1.0f - alphaB};
  float wd[3] = {initial[0], initial[1], initial[2]};
  RampCounter counter{static_cast<uint16_t>(start), step};
  const auto lower = [&wd] {
    for (float& v : wd) {
      v -= 0.03125f;
      if (v < 0.0f) v = 0.0f;
    }
  };
  return LockedDraw(x, y, object, left, top, right, bottom, [&](uint16_t* d, const uint16_t* s, int w, int row) {
    float a[3];
    if (vertical != 0) {
      if (counter.Tick(row)) lower();
      for (int c = 0; c < 3; ++c) a[c] = 1.0f - wd[c];
      for (int i = 0; i < w; ++i)
        if (s[i] != 0) d[i] = MixAlpha(s[i], d[i], a, wd);
      return;
    }
    for (int c = 0; c < 3; ++c) wd[c] = initial[c];
    counter.n = 0;
    for (int i = 0; i < w; ++i) {
      if (counter.Tick(i)) lower();
      if (s[i] == 0) continue;
      for (int c = 0; c < 3; ++c) a[c] = 1.0f - wd[c];
      d[i] = MixAlpha(s[i], d[i], a, wd);
    }
  });
}

int BltObjectFadeRamp(int x, int y, int levelR, int levelG, int levelB, int vertical, int start, int step, int object,
                      int left, int top, int right, int bottom) {
  const int initial[3] = {31 - Level(levelR), 31 - Level(levelG), 31 - Level(levelB)};
  int lv[3] = {initial[0], initial[1], initial[2]};
  RampCounter counter{static_cast<uint16_t>(start), step};
  const auto lower = [&lv] {
    for (int& v : lv)
      if (v != 0) --v;
  };
  return LockedDraw(x, y, object, left, top, right, bottom, [&](uint16_t* d, const uint16_t* s, int w, int row) {
    if (vertical != 0) {
      if (counter.Tick(row)) lower();
      for (int i = 0; i < w; ++i)
        if (s[i] != 0) d[i] = Crossfade(s[i], d[i], lv);
      return;
    }
    for (int c = 0; c < 3; ++c) lv[c] = initial[c];
    counter.n = 0;
    for (int i = 0; i < w; ++i) {
      if (counter.Tick(i)) lower();
      if (s[i] != 0) d[i] = Crossfade(s[i], d[i], lv);
    }
  });
}

int BltObjectAddLevel(int x, int y, float strength, int object, int left, int top, int right, int bottom) {
  // In double 31 * strength and its difference from 31 are exact, so the
  // level truncates as the true value does: 0.0322580673 gives 29, not 30.
  const double raw = 31.0 - 31.0 * static_cast<double>(strength);
  const int L = std::clamp(raw != raw ? 0 : static_cast<int>(std::clamp(raw, -1.0, 32.0)), 0, 31);
  return LockedDraw(x, y, object, left, top, right, bottom, [L](uint16_t* d, const uint16_t* s, int w, int) {
    for (int i = 0; i < w; ++i) {
      if (s[i] == 0) continue;
      const PixelRgb& a = PixelRgbTable[s[i]];
      const PixelRgb& b = PixelRgbTable[d[i]];
      d[i] = static_cast<uint16_t>(AddBlendTable[0][L][a.red][b.red] | AddBlendTable[1][L][a.green][b.green] |
                                   AddBlendTable[2][L][a.blue][b.blue]);
    }
  });
}

int BltObjectShadow(int x, int y, int object, int left, int top, int right, int bottom) {
  return LockedDraw(x, y, object, left, top, right, bottom, [](uint16_t* d, const uint16_t* s, int w, int) {
    for (int i = 0; i < w; ++i) {
      if (s[i] == 0) continue;
      const uint8_t by = PixelRgbTable[s[i]].red;
      const PixelRgb& b = PixelRgbTable[d[i]];
      d[i] = static_cast<uint16_t>(SubBlendTable[0][b.red][by] | SubBlendTable[1][b.green][by] |
                                   SubBlendTable[2][b.blue][by]);
    }
  });
}

int FillRectHalf(int left, int top, int right, int bottom, int colour) {
  plat::Surface* bb = ScreenState.backBuffer;
  if (bb == nullptr) return 1;
  const RectI clip = ClipToSurface(ClipRect, bb->width, bb->height);
  right = std::min(right, clip.right);
  bottom = std::min(bottom, clip.bottom);
  left = std::max(left, clip.left);
  top = std::max(top, clip.top);
  if (right < left || bottom < top) return 1;
  uint16_t* pixels = nullptr;
  int32_t pitch = 0;
  if (plat::LockSurface(bb, &pixels, &pitch) != plat::kVideoOk) return 0;
  const uint16_t hm = static_cast<uint16_t>(PixelFormatInfo.halfMask);
  const uint16_t h = static_cast<uint16_t>(((colour & 0xFFFF) >> 1) & hm);
  for (int y = top; y < bottom; ++y) {
    uint16_t* d = pixels + static_cast<ptrdiff_t>(y) * (pitch / 2);
    for (int x = left; x < right; ++x) d[x] = static_cast<uint16_t>(((d[x] >> 1) & hm) + h);
  }
  plat::UnlockSurface(bb);
  return 1;
}
