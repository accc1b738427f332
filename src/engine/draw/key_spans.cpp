// The drawn spans of a picture under its key, for the keyed blit: the
// tables, and the scalar rule's scan of a row (the plain tier's, which
// passes over eight pixels at a time by SSE2, is in key_spans_sse2.cpp).
#include "engine/draw/key_spans.h"

#include <algorithm>
#include <cstring>

#include "engine/draw/key_spans_kernels.h"
#include "platform/tier_rows.h"

namespace {

static_assert(plat::kMaxSurfaceSide <= 65536, "a span's row is kept in 16 bits");

// The most spans a row of width w can give: each one but the last is
// followed by a gap of kSpanGapJoin key pixels or more.
size_t MostSpans(int w, int h) { return static_cast<size_t>(h) * (static_cast<size_t>(w) / (kSpanGapJoin + 1) + 1); }

// The scalar rule's test of eight pixels, one at a time.
bool EightAreScalar(const uint16_t* p, uint16_t key, int want) {
  for (int i = 0; i < 8; ++i)
    if ((p[i] == key) != (want != 0)) return false;
  return true;
}

void ScanRowScalar(const uint16_t* row, int w, uint16_t key, std::vector<KeySpan>* out) {
  key_spans_detail::ScanRowWith<EightAreScalar>(row, w, key, out);
}

constexpr key_spans_detail::KeySpansKernels kKeySpansKernelsScalar{ScanRowScalar};

constexpr plat::TierRows<key_spans_detail::KeySpansKernels> kKeySpansRows({
  .scalar = &kKeySpansKernelsScalar,
#if defined(VARNOSK_X86_VECTORS)
  .plain = &key_spans_detail::kKeySpansKernelsPlain,
#endif
});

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
  const auto scanRow = kKeySpansRows.InUse().scanRow;
  int left = w, top = h, right = 0, bottom = 0;
  for (int y = 0; y < h; ++y) {
    const size_t first = t->spans.size();
    t->rowFirst.push_back(static_cast<uint32_t>(first));
    scanRow(s->pixels + static_cast<ptrdiff_t>(y) * (s->pitch >> 1), w, key, &t->spans);
    const size_t count = t->spans.size() - first;
    for (size_t i = first; i < t->spans.size(); ++i) t->spans[i].row = static_cast<uint16_t>(y);
    if (count == 1 && t->spans[first].solid)
      t->rows.push_back({t->spans[first].begin, t->spans[first].end});
    else
      t->rows.push_back(count == 0 ? kRowEmpty : kRowMixed);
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
