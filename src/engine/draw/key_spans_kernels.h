// What the scan of a picture's drawn spans shares with its tier file
// (engine/draw/key_spans.cpp, key_spans_sse2.cpp): the scan of one row,
// written once over the test that passes over eight pixels, and the row of
// kernels a tier has.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/draw/key_spans.h"
#include "platform/vector_tier.h"

namespace key_spans_detail {

// Appends the spans of one row (at most w / (kSpanGapJoin + 1) + 1 of
// them). kEightAre(p, key, want): the eight pixels from p are all drawn
// (want 0) or all key (want 0xFFFF), so the scan can pass over them.
template <bool (*kEightAre)(const uint16_t*, uint16_t, int)>
VARNOSK_ALWAYS_INLINE void ScanRowWith(const uint16_t* row, int w, uint16_t key, std::vector<KeySpan>* out) {
  const size_t first = out->size();
  int x = 0;
  while (x < w) {
    // Key pixels, then drawn ones.
    while (x + 8 <= w && kEightAre(row + x, key, 0xFFFF)) x += 8;
    while (x < w && row[x] == key) ++x;
    if (x == w) break;
    const int begin = x;
    while (x + 8 <= w && kEightAre(row + x, key, 0)) x += 8;
    while (x < w && row[x] != key) ++x;
    if (out->size() > first && begin - out->back().end < kSpanGapJoin) {
      out->back().end = static_cast<uint16_t>(x);
      out->back().solid = false;
    } else {
      out->push_back({static_cast<uint16_t>(begin), static_cast<uint16_t>(x), true, 0});
    }
  }
}

struct KeySpansKernels {
  // The spans of one row of w pixels under key, appended to out.
  void (*scanRow)(const uint16_t* row, int w, uint16_t key, std::vector<KeySpan>* out);
};

#if defined(VARNOSK_X86_VECTORS)
extern const KeySpansKernels kKeySpansKernelsPlain;
#endif

}  // namespace key_spans_detail
