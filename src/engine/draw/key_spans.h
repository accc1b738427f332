// The drawn spans of each object's picture under its colour key: per row, the
// stretches that hold pixels other than the key, so that the keyed blit
// walks only those. A table is made when a picture is loaded or its key is
// set, and is current only while its surface's stamp is unchanged.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/video.h"

// Columns [begin, end) of one row. The span starts and ends on drawn pixels;
// `solid` says it holds no key pixel at all (a plain copy), otherwise key
// pixels inside it are left out pixel by pixel. Key gaps shorter than
// kSpanGapJoin pixels are kept inside a span rather than splitting it.
struct KeySpan {
  uint16_t begin;
  uint16_t end;
  bool solid;
};
inline constexpr int kSpanGapJoin = 32;

// What a row holds, in one small record the sprite blit reads per row:
// begin < end: one run of drawn pixels [begin, end) and key pixels around
// it (a plain copy of the run draws the row); begin == end: no drawn pixel;
// begin > end: anything else (key pixels inside, or several runs).
struct RowRun {
  uint16_t begin;
  uint16_t end;
};
inline constexpr RowRun kRowEmpty{0, 0};
inline constexpr RowRun kRowMixed{1, 0};

struct KeySpanTable {
  const plat::Surface* surface = nullptr;  // the surface the spans are of
  uint64_t stamp = 0;                      // its stamp when they were taken
  uint64_t seenStamp = 0;                  // a later stamp the blit has met once
  int32_t width = 0, height = 0;
  // The box that holds every drawn pixel: columns [boxLeft, boxRight), rows
  // [boxTop, boxBottom); all 0 when nothing is drawn.
  int32_t boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
  std::vector<uint32_t> rowFirst;  // height + 1: row y's spans are [rowFirst[y], rowFirst[y + 1])
  std::vector<KeySpan> spans;
  std::vector<RowRun> rows;  // height of them
};

// Takes the spans of object n's picture under its surface's key now (a
// keyless or missing surface forgets them). Called when a picture has been
// loaded, or an object's key has been set.
void RefreshObjectSpans(int n);
// Frees object n's spans (the object is released or made anew).
void ForgetObjectSpans(int n);

// The tables by object number, read through CurrentObjectSpans.
extern KeySpanTable ObjectSpanTables[];
// CurrentObjectSpans for a table that is not current as it stands.
const KeySpanTable* RetakeObjectSpans(int n, const plat::Surface* s);

// Object n's spans when they are current for surface s, else nullptr. A
// picture that changed since is taken again in place (without allocating)
// the second time it is drawn unchanged, so a picture rewritten for every
// draw costs no scans. Inline: every keyed draw asks.
inline const KeySpanTable* CurrentObjectSpans(int n, const plat::Surface* s) {
  const KeySpanTable& t = ObjectSpanTables[n];
  if (s != nullptr && t.surface == s && t.stamp == s->stamp) return &t;
  return RetakeObjectSpans(n, s);
}
