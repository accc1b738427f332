// Blended object draws. Each locks the object's surface, then the back
// buffer, walks the clipped rectangle and mixes every non-zero source pixel
// into the destination pixel under it.
#include "engine/draw/blend.h"
#include "engine/system/call_record.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/draw/blit.h"
#include "engine/draw/lookup_tables.h"
#include "engine/draw/objects.h"
#include "engine/draw/pixel_format.h"
#include "engine/draw/screen.h"
#include "engine/draw/vector_tier.h"

namespace {

struct Locked {
  plat::Surface* surface = nullptr;
  uint16_t* pixels = nullptr;
  ptrdiff_t stride = 0;  // pixels
};

// The locked-draw frame: clip, lock the object then the back buffer, walk
// the rows with draw(d, s, w, rowIndex), unlock in the same order.
template <typename RowDraw>
int LockedDraw(int x, int y, int object, int left, int top, int right, int bottom, RowDraw draw) {
  plat::Surface* src = ObjectSurface(object);
  plat::Surface* bb = ScreenState.backBuffer;
  if (src == nullptr || bb == nullptr) return 1;
  // The source rectangle is first cut to what the object holds (the
  // destination moving with a cut left or top edge), then clipped.
  int64_t dx = x, dy = y, l = left, t = top, r = std::min(right, src->width), b = std::min(bottom, src->height);
  if (l < 0) dx -= l, l = 0;
  if (t < 0) dy -= t, t = 0;
  if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX) return 1;
  int cx = static_cast<int>(dx), cy = static_cast<int>(dy);
  int cl = static_cast<int>(l), ct = static_cast<int>(t), cr = static_cast<int>(r), cb = static_cast<int>(b);
  if (!ClipBlit(ClipToSurface(ClipRect, bb->width, bb->height), &cx, &cy, &cl, &ct, &cr, &cb)) return 1;
  const int w = cr - cl, h = cb - ct;
  Locked s{src}, d{bb};
  int32_t pitch = 0;
  if (plat::LockSurface(src, &s.pixels, &pitch) != plat::kVideoOk) return 0;
  s.stride = pitch / 2;
  if (plat::LockSurface(bb, &d.pixels, &pitch) != plat::kVideoOk) {
    plat::UnlockSurface(src);
    return 0;
  }
  d.stride = pitch / 2;
  if (w > 0 && h > 0) {
    const uint16_t* sp = s.pixels + ct * s.stride + cl;
    uint16_t* dp = d.pixels + cy * d.stride + cx;
    for (int row = 0; row < h; ++row, sp += s.stride, dp += d.stride) draw(dp, sp, w, row);
  }
  plat::UnlockSurface(src);
  plat::UnlockSurface(bb);
  return 1;
}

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
  const uint32_t b =
      MixChannel((s >> f.blueShift) & f.blueMax, (d >> f.blueShift) & f.blueMax, a[2], wd[2], f.blueMax);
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

#if defined(VARNOSK_X86_VECTORS)
// The 50% and additive rows sixteen pixels at a time; they return how many
// pixels they did, the rest is left to the narrower code.
VARNOSK_AVX2 int HalfRowAvx2(uint16_t* d, const uint16_t* s, int w, uint16_t hm) {
  const __m256i mask = _mm256_set1_epi16(static_cast<short>(hm));
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 16 <= w; i += 16) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i mix = _mm256_add_epi16(_mm256_and_si256(_mm256_srli_epi16(sv, 1), mask),
                                         _mm256_and_si256(_mm256_srli_epi16(dv, 1), mask));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(mix, dv, _mm256_cmpeq_epi16(sv, zero)));
  }
  return i;
}

VARNOSK_AVX2 int AddRowAvx2(uint16_t* d, const uint16_t* s, int w, int sr, int sg, int sb, uint16_t outside) {
  const __m256i c31 = _mm256_set1_epi16(31);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i off = _mm256_set1_epi16(static_cast<short>(outside));
  const __m128i nr = _mm_cvtsi32_si128(sr), ng = _mm_cvtsi32_si128(sg), nb = _mm_cvtsi32_si128(sb);
  int i = 0;
  for (; i + 16 <= w; i += 16) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const auto view = [&](__m256i v) VARNOSK_AVX2 {
      return _mm256_and_si256(v, _mm256_cmpeq_epi16(_mm256_and_si256(v, off), zero));
    };
    const __m256i sc = view(sv), dc = view(dv);
    const auto chan = [&](__m128i n) VARNOSK_AVX2 {
      const __m256i a = _mm256_and_si256(_mm256_srl_epi16(sc, n), c31);
      const __m256i b = _mm256_and_si256(_mm256_srl_epi16(dc, n), c31);
      return _mm256_sll_epi16(_mm256_min_epi16(_mm256_add_epi16(a, b), c31), n);
    };
    const __m256i sum = _mm256_or_si256(_mm256_or_si256(chan(nr), chan(ng)), chan(nb));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(sum, dv, _mm256_cmpeq_epi16(sv, zero)));
  }
  return i;
}
#endif

}  // namespace

int BltObjectHalf(int x, int y, int object, int left, int top, int right, int bottom) {
  RecordDraw(DrawKind::Half, x, y, object, left, top, right, bottom);
  const uint16_t hm = static_cast<uint16_t>(PixelFormatInfo.halfMask);
  return LockedDraw(x, y, object, left, top, right, bottom, [hm](uint16_t* d, const uint16_t* s, int w, int) {
    int i = 0;
#if defined(VARNOSK_X86_VECTORS)
    if (UseAvx2()) i = HalfRowAvx2(d, s, w, hm);
    const __m128i mask = _mm_set1_epi16(static_cast<short>(hm));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= w; i += 8) {
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      const __m128i mix = _mm_add_epi16(_mm_and_si128(_mm_srli_epi16(sv, 1), mask),
                                        _mm_and_si128(_mm_srli_epi16(dv, 1), mask));
      const __m128i clear = _mm_cmpeq_epi16(sv, zero);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, mix)));
    }
#endif
    for (; i < w; ++i)
      if (s[i] != 0) d[i] = static_cast<uint16_t>(((s[i] >> 1) & hm) + ((d[i] >> 1) & hm));
  });
}

int BltObjectAdd(int x, int y, int object, int left, int top, int right, int bottom) {
  RecordDraw(DrawKind::Add, x, y, object, left, top, right, bottom);
  // AddBlendTable at level 0 is the 5-bit sum capped at 31, placed at the
  // channel's 5-bit shift; the 5-bit view of a channel is the pixel shifted
  // down by that same shift. So the whole-row form below gives exactly the
  // table's pixels without the five lookups per pixel.
  // A pixel with a bit outside the three channels (bit 15 in 5-5-5) has no
  // entry of its own in PixelRgbTable and so reads as black; the whole-row
  // form clears such pixels first to keep that one rule everywhere in a row.
  const int sr = PixelFormatInfo.redShift5, sg = PixelFormatInfo.greenShift5, sb = PixelFormatInfo.blueShift5;
  const uint16_t outside = static_cast<uint16_t>(
      ~(PixelFormatInfo.redMask | PixelFormatInfo.greenMask | PixelFormatInfo.blueMask) & 0xFFFFu);
  return LockedDraw(x, y, object, left, top, right, bottom, [=](uint16_t* d, const uint16_t* s, int w, int) {
    int i = 0;
#if defined(VARNOSK_X86_VECTORS)
    if (UseAvx2()) i = AddRowAvx2(d, s, w, sr, sg, sb, outside);
    const __m128i c31 = _mm_set1_epi16(31);
    const __m128i zero = _mm_setzero_si128();
    const __m128i off = _mm_set1_epi16(static_cast<short>(outside));
    const __m128i nr = _mm_cvtsi32_si128(sr), ng = _mm_cvtsi32_si128(sg), nb = _mm_cvtsi32_si128(sb);
    for (; i + 8 <= w; i += 8) {
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      const auto view = [&](__m128i v) { return _mm_and_si128(v, _mm_cmpeq_epi16(_mm_and_si128(v, off), zero)); };
      const __m128i sc = view(sv), dc = view(dv);
      const auto chan = [&](__m128i n) {
        const __m128i a = _mm_and_si128(_mm_srl_epi16(sc, n), c31);
        const __m128i b = _mm_and_si128(_mm_srl_epi16(dc, n), c31);
        return _mm_sll_epi16(_mm_min_epi16(_mm_add_epi16(a, b), c31), n);
      };
      const __m128i sum = _mm_or_si128(_mm_or_si128(chan(nr), chan(ng)), chan(nb));
      const __m128i clear = _mm_cmpeq_epi16(sv, zero);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, sum)));
    }
#endif
    for (; i < w; ++i) {
      const uint16_t sp = s[i];
      if (sp == 0) continue;
      const PixelRgb& a = PixelRgbTable[sp];
      const PixelRgb& b = PixelRgbTable[d[i]];
      d[i] = static_cast<uint16_t>(AddBlendTable[0][0][a.red][b.red] | AddBlendTable[1][0][a.green][b.green] |
                                   AddBlendTable[2][0][a.blue][b.blue]);
    }
  });
}

int BltObjectAlpha(int x, int y, float alpha, int object, int left, int top, int right, int bottom) {
  return BltObjectAlphaRgb(x, y, alpha, alpha, alpha, object, left, top, right, bottom);
}

namespace {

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

// A channel's mix in 16-bit lanes. With D = 2^k and E = A + B - D,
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
struct NarrowWeight {
  int32_t M = 0;  // 0..32768
  bool lower = false;
};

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
            if (f > 0) lo = std::max(lo, (f << k) - sum);                // at least f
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

#if defined(VARNOSK_X86_VECTORS)
// One channel's integer form in 32-bit lanes: clamp((s*A + d*B + C) >> k,
// 0, max), eight pixels at a time.
struct AlphaLanes {
  __m128i shift, k;
  __m256i mask, A, B, C;
};

VARNOSK_AVX2 inline AlphaLanes LanesOf(uint32_t shift, uint32_t max, const AlphaLinear& l) {
  return {_mm_cvtsi32_si128(static_cast<int>(shift)), _mm_cvtsi32_si128(l.k),
          _mm256_set1_epi32(static_cast<int>(max)),   _mm256_set1_epi32(l.A),
          _mm256_set1_epi32(l.B),                     _mm256_set1_epi32(l.C)};
}

// One channel of eight pixels, placed at its shift.
VARNOSK_AVX2_INLINE __m256i MixLanes(const AlphaLanes& l, __m256i sv, __m256i dv) {
  const __m256i sc = _mm256_and_si256(_mm256_srl_epi32(sv, l.shift), l.mask);
  const __m256i dc = _mm256_and_si256(_mm256_srl_epi32(dv, l.shift), l.mask);
  const __m256i sum = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(sc, l.A), _mm256_mullo_epi32(dc, l.B)), l.C);
  const __m256i f = _mm256_min_epi32(_mm256_max_epi32(_mm256_sra_epi32(sum, l.k), _mm256_setzero_si256()), l.mask);
  return _mm256_sll_epi32(f, l.shift);
}

VARNOSK_AVX2 int AlphaRowAvx2(uint16_t* d, const uint16_t* s, int w, const AlphaLanes (&lanes)[3]) {
  const AlphaLanes l[3] = {lanes[0], lanes[1], lanes[2]};  // locals: the stores cannot change them
  int i = 0;
  for (; i + 8 <= w; i += 8) {
    const __m128i s16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i d16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m256i sv = _mm256_cvtepu16_epi32(s16), dv = _mm256_cvtepu16_epi32(d16);
    const __m256i out =
        _mm256_or_si256(_mm256_or_si256(MixLanes(l[0], sv, dv), MixLanes(l[1], sv, dv)), MixLanes(l[2], sv, dv));
    const __m128i o16 = _mm_packus_epi32(_mm256_castsi256_si128(out), _mm256_extracti128_si256(out, 1));
    const __m128i clear = _mm_cmpeq_epi16(s16, _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_blendv_epi8(o16, d16, clear));
  }
  return i;
}

// The 16-bit channel mix (NarrowWeightOf), sixteen pixels at a time.
struct NarrowLanes {
  __m256i negM, lower;
};

VARNOSK_AVX2 inline NarrowLanes NarrowLanesOf(const NarrowWeight& n) {
  return {_mm256_set1_epi16(static_cast<short>(-n.M)), _mm256_set1_epi16(n.lower ? -1 : 0)};
}

// One channel of sixteen pixels at a place fixed in the code, so a channel
// at the bottom takes no shift and one at the top no mask.
template <int Shift, int Bits>
VARNOSK_AVX2_INLINE __m256i View(__m256i v) {
  if constexpr (Shift != 0) v = _mm256_srli_epi16(v, Shift);
  if constexpr (Shift + Bits < 16) v = _mm256_and_si256(v, _mm256_set1_epi16((1 << Bits) - 1));
  return v;
}

// d + floor((s - d)*M / 2^15) as d + mulhi(2(d - s), -M); with Lower, one
// less where s = d, but not below 0.
template <int Shift, int Bits, bool Lower>
VARNOSK_AVX2_INLINE __m256i MixNarrow(const NarrowLanes& l, __m256i sv, __m256i dv) {
  const __m256i dc = View<Shift, Bits>(dv), ds = _mm256_sub_epi16(dc, View<Shift, Bits>(sv));
  __m256i f = _mm256_add_epi16(dc, _mm256_mulhi_epi16(_mm256_add_epi16(ds, ds), l.negM));
  if constexpr (Lower) {
    const __m256i zero = _mm256_setzero_si256();
    f = _mm256_max_epi16(_mm256_add_epi16(f, _mm256_and_si256(_mm256_cmpeq_epi16(ds, zero), l.lower)), zero);
  }
  if constexpr (Shift != 0) return _mm256_slli_epi16(f, Shift);
  return f;
}

// A row in one layout: red, green and blue at these shifts and widths.
template <int RS, int RB, int GS, int GB, int BS, int BB, bool Lower>
VARNOSK_AVX2 int NarrowRowAvx2(uint16_t* d, const uint16_t* s, int w, const NarrowLanes (&l)[3]) {
  const NarrowLanes r = l[0], g = l[1], b = l[2];  // locals: the stores cannot change them
  int i = 0;
  for (; i + 16 <= w; i += 16) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i out =
        _mm256_or_si256(_mm256_or_si256(MixNarrow<RS, RB, Lower>(r, sv, dv), MixNarrow<GS, GB, Lower>(g, sv, dv)),
                        MixNarrow<BS, BB, Lower>(b, sv, dv));
    const __m256i clear = _mm256_cmpeq_epi16(sv, _mm256_setzero_si256());
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(out, dv, clear));
  }
  return i;
}

using NarrowRow = int (*)(uint16_t*, const uint16_t*, int, const NarrowLanes (&)[3]);

// The 16-bit row for the current layout, when it is 5-6-5 or 5-5-5.
NarrowRow NarrowRowFor(const PixelFormatInfoRecord& f, bool lower) {
  const auto is = [&f](uint32_t rs, uint32_t rm, uint32_t gs, uint32_t gm, uint32_t bs, uint32_t bm) {
    return f.redShift == rs && f.redMax == rm && f.greenShift == gs && f.greenMax == gm && f.blueShift == bs &&
           f.blueMax == bm;
  };
  if (is(11, 31, 5, 63, 0, 31))
    return lower ? NarrowRowAvx2<11, 5, 5, 6, 0, 5, true> : NarrowRowAvx2<11, 5, 5, 6, 0, 5, false>;
  if (is(10, 31, 5, 31, 0, 31))
    return lower ? NarrowRowAvx2<10, 5, 5, 5, 0, 5, true> : NarrowRowAvx2<10, 5, 5, 5, 0, 5, false>;
  return nullptr;
}
#endif

}  // namespace

int BltObjectAlphaRgb(int x, int y, float alphaR, float alphaG, float alphaB, int object, int left, int top,
                      int right, int bottom) {
  const float a[3] = {alphaR, alphaG, alphaB};
  const float wd[3] = {1.0f - alphaR, 1.0f - alphaG, 1.0f - alphaB};
  const PixelFormatInfoRecord& f = PixelFormatInfo;
  const int64_t area = (int64_t{right} - left) * (int64_t{bottom} - top);
#if defined(VARNOSK_X86_VECTORS)
  if (UseAvx2()) {
    const uint32_t shift[3] = {f.redShift, f.greenShift, f.blueShift}, max[3] = {f.redMax, f.greenMax, f.blueMax};
    // The 16-bit rows check a weight that is no small multiple of a power
    // of two over every channel difference, which a small draw would not
    // repay.
    const bool check = area >= 32 * 32;
    ExactWeights e[3];
    NarrowWeight nw[3];
    bool narrow = true;
    for (int c = 0; c < 3; ++c)
      narrow = narrow && ExactWeightsOf(a[c], wd[c], max[c], 0x1p53, &e[c]) && NarrowWeightOf(e[c], max[c], check, &nw[c]);
    const NarrowRow row = narrow ? NarrowRowFor(f, nw[0].lower || nw[1].lower || nw[2].lower) : nullptr;
    if (row != nullptr) {
      const NarrowLanes l[3] = {NarrowLanesOf(nw[0]), NarrowLanesOf(nw[1]), NarrowLanesOf(nw[2])};
      return LockedDraw(x, y, object, left, top, right, bottom, [&l, row](uint16_t* d, const uint16_t* s, int w, int) {
        RowWithTail<16>(d, s, w, [&l, row](uint16_t* dd, const uint16_t* ss, int n) { return row(dd, ss, n, l); });
      });
    }
    bool wide = true;
    for (int c = 0; c < 3; ++c) wide = wide && ExactWeightsOf(a[c], wd[c], max[c], 2147483648.0, &e[c]);
    if (wide) {
      AlphaLanes l[3];
      for (int c = 0; c < 3; ++c)
        l[c] = LanesOf(shift[c], max[c],
                       AlphaLinear{true, true, static_cast<int32_t>(e[c].A), static_cast<int32_t>(e[c].B), 0, e[c].k});
      return LockedDraw(x, y, object, left, top, right, bottom, [&l](uint16_t* d, const uint16_t* s, int w, int) {
        RowWithTail<8>(d, s, w, [&l](uint16_t* dd, const uint16_t* ss, int n) { return AlphaRowAvx2(dd, ss, n, l); });
      });
    }
  }
#endif
  if (right > left && bottom > top && AlphaTablesPay(a, wd, area)) {
    AlphaTables& t = g_alpha;
    AlphaTablesFor(a, wd);
    [[maybe_unused]] bool linear = false;
#if defined(VARNOSK_X86_VECTORS)
    // Worth the search only for a draw of some size.
    AlphaLanes l[3];
    if (UseAvx2() && area >= 4 * 64 * 64) {
      linear = true;
      for (int c = 0; c < 3; ++c) {
        if (!t.linear[c].tried) t.linear[c] = FindAlphaLinear(t, c);
        linear = linear && t.linear[c].usable;
        l[c] = LanesOf(t.shift[c], t.max[c], t.linear[c]);
      }
    }
#endif
    // Held in locals: the pixel stores could otherwise alias the layout's fields.
    const uint32_t rs = f.redShift, gs = f.greenShift, bs = f.blueShift, rm = f.redMax, gm = f.greenMax,
                   bm = f.blueMax;
    const uint16_t(*mr)[64] = t.mix[0];
    const uint16_t(*mg)[64] = t.mix[1];
    const uint16_t(*mb)[64] = t.mix[2];
    return LockedDraw(x, y, object, left, top, right, bottom, [&](uint16_t* d, const uint16_t* s, int w, int) {
      int i = 0;
#if defined(VARNOSK_X86_VECTORS)
      if (linear) i = AlphaRowAvx2(d, s, w, l);
#endif
      for (; i < w; ++i) {
        const uint32_t sp = s[i], dp = d[i];
        if (sp == 0) continue;
        d[i] = static_cast<uint16_t>(mr[(sp >> rs) & rm][(dp >> rs) & rm] | mg[(sp >> gs) & gm][(dp >> gs) & gm] |
                                     mb[(sp >> bs) & bm][(dp >> bs) & bm]);
      }
    });
  }
  return LockedDraw(x, y, object, left, top, right, bottom, [&](uint16_t* d, const uint16_t* s, int w, int) {
    for (int i = 0; i < w; ++i)
      if (s[i] != 0) d[i] = MixAlpha(s[i], d[i], a, wd);
  });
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

int BltObjectFadeRamp(int x, int y, int levelR, int levelG, int levelB, int vertical, int start, int step,
                      int object, int left, int top, int right, int bottom) {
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
  const float raw = 31.0f - 31.0f * strength;
  const int L = std::clamp(raw != raw ? 0 : static_cast<int>(std::clamp(raw, -1.0f, 32.0f)), 0, 31);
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
