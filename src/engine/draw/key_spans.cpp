// The drawn spans of a picture under its key, for the keyed blit.
#include "engine/draw/key_spans.h"

#include <algorithm>
#include <cstring>

#include "engine/draw/vector_tier.h"

namespace {

// The most spans a row of width w can give: each one but the last is
// followed by a gap of kSpanGapJoin key pixels or more.
size_t MostSpans(int w, int h) {
  return static_cast<size_t>(h) * (static_cast<size_t>(w) / (kSpanGapJoin + 1) + 1);
}

// True when the eight pixels from p are all drawn (want 0) or all key
// (want 0xFFFF), so the scan can pass over them.
inline bool EightAre(const uint16_t* p, uint16_t key, int want) {
#if defined(VARNOSK_X86_VECTORS)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(key)))) == want;
#else
  for (int i = 0; i < 8; ++i)
    if ((p[i] == key) != (want != 0)) return false;
  return true;
#endif
}

// Appends the spans of one row (at most MostSpans(w, 1) of them).
void ScanRow(const uint16_t* row, int w, uint16_t key, std::vector<KeySpan>* out) {
  const size_t first = out->size();
  int x = 0;
  while (x < w) {
    // Key pixels, then drawn ones.
    while (x + 8 <= w && EightAre(row + x, key, 0xFFFF)) x += 8;
    while (x < w && row[x] == key) ++x;
    if (x == w) break;
    const int begin = x;
    while (x + 8 <= w && EightAre(row + x, key, 0)) x += 8;
    while (x < w && row[x] != key) ++x;
    if (out->size() > first && begin - out->back().end < kSpanGapJoin) {
      out->back().end = static_cast<uint16_t>(x);
      out->back().solid = false;
    } else {
      out->push_back({static_cast<uint16_t>(begin), static_cast<uint16_t>(x), true, 0});
    }
  }
}

// The pixels of t's spans into t->packed, once a draw has wanted them.
// Where they do not fit what the table holds and it may not grow, it keeps
// none and the walk reads the picture itself.
void PackSpans(const plat::Surface* s, KeySpanTable* t, bool mayGrow) {
  t->packed.clear();
  if (!t->packWanted) return;
  size_t total = 0;
  for (const KeySpan& sp : t->spans) total += static_cast<size_t>(sp.end - sp.begin);
  if (total > t->packed.capacity()) {
    if (!mayGrow) return;
    t->packed.reserve(total);
  }
  for (int y = 0; y < s->height; ++y) {
    const uint16_t* row = s->pixels + static_cast<ptrdiff_t>(y) * (s->pitch >> 1);
    for (uint32_t i = t->rowFirst[y]; i < t->rowFirst[y + 1]; ++i) {
      KeySpan& sp = t->spans[i];
      sp.packedAt = static_cast<int32_t>(t->packed.size()) - sp.begin;
      t->packed.insert(t->packed.end(), row + sp.begin, row + sp.end);
    }
  }
}

}  // namespace

bool BuildKeySpans(const plat::Surface* s, KeySpanTable* t, bool mayGrow) {
  const int w = s->width, h = s->height;
  const size_t most = MostSpans(w, h);
  if (mayGrow) {
    t->rowFirst.reserve(static_cast<size_t>(h) + 1);
    t->spans.reserve(most);
    t->rows.reserve(static_cast<size_t>(h));
  } else if (t->rowFirst.capacity() < static_cast<size_t>(h) + 1 || t->spans.capacity() < most ||
             t->rows.capacity() < static_cast<size_t>(h)) {
    t->surface = nullptr;
    return false;
  }
  t->rowFirst.clear();
  t->spans.clear();
  t->rows.clear();
  const uint16_t key = static_cast<uint16_t>(s->colourKey);
  int left = w, top = h, right = 0, bottom = 0;
  for (int y = 0; y < h; ++y) {
    const size_t first = t->spans.size();
    t->rowFirst.push_back(static_cast<uint32_t>(first));
    ScanRow(s->pixels + static_cast<ptrdiff_t>(y) * (s->pitch >> 1), w, key, &t->spans);
    const size_t count = t->spans.size() - first;
    if (count == 1 && t->spans[first].solid) t->rows.push_back({t->spans[first].begin, t->spans[first].end});
    else t->rows.push_back(count == 0 ? kRowEmpty : kRowMixed);
    if (count == 0) continue;
    left = std::min<int>(left, t->spans[first].begin);
    right = std::max<int>(right, t->spans.back().end);
    top = std::min(top, y);
    bottom = y + 1;
  }
  if (right == 0) left = top = 0;
  t->boxLeft = left, t->boxTop = top, t->boxRight = right, t->boxBottom = bottom;
  t->rowFirst.push_back(static_cast<uint32_t>(t->spans.size()));
  PackSpans(s, t, mayGrow);
  t->surface = s;
  t->width = w;
  t->height = h;
  t->stamp = t->seenStamp = s->stamp;
  return true;
}

const KeySpanTable* RetakeKeySpans(KeySpanTable& t, const plat::Surface* s) {
  if (t.surface != s || s == nullptr) return nullptr;
  if (t.stamp == s->stamp) return &t;
  if (t.seenStamp != s->stamp) {
    t.seenStamp = s->stamp;
    return nullptr;
  }
  // Drawn twice at the same stamp: worth a new scan. The storage was sized
  // for this surface's worst case (the packed pixels for what it drew when
  // they were first wanted), so nothing is allocated.
  if (!s->hasColourKey || s->lost || !BuildKeySpans(s, &t, false)) return nullptr;
  return &t;
}

void WantPackedSpans(KeySpanTable& t, const plat::Surface* s) {
  t.packWanted = true;
  PackSpans(s, &t, true);
}
