// The drawn spans of a picture under its colour key: per row, the stretches
// that hold pixels other than the key, so that the keyed blit walks only
// those. A table is current only while its surface's stamp is unchanged; the
// object table keeps one per object (engine/draw/objects.h).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/video.h"

// Columns [begin, end) of one row. The span starts and ends on drawn pixels;
// `solid` says it holds no key pixel at all (a plain copy), otherwise key
// pixels inside it are left out pixel by pixel. Key gaps shorter than
// kSpanGapJoin pixels are kept inside a span rather than splitting it.
// In a table with packed pixels, column x of the span is
// packed[packedAt + x] (packedAt may be negative).
struct KeySpan {
  uint16_t begin;
  uint16_t end;
  bool solid;
  uint16_t row = 0;  // the picture's row the span lies in
  int32_t packedAt = 0;
};
// A span with key gaps is blended, which reads the destination: gaps from
// 16 pixels split it (in interleaved runs a boss picture drew 2-3% faster
// than with gaps to 24 at the plain tier, where the blend takes 16-byte
// lanes, and as fast at AVX2).
inline constexpr int kSpanGapJoin = 16;

// The widest rectangle the keyed blit draws as a sprite, through the row
// records; wider ones are walked span by span.
inline constexpr int kWholeRowsMost = 128;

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
  // From the first draw walked span by span on (packWanted): the pixels of
  // every span, row by row and span by span, so that a wide draw reads only
  // what it copies, in the order it copies it. Empty before, and when the
  // spans taken again in place hold more pixels than it has room for.
  bool packWanted = false;
  std::vector<uint16_t> packed;
};

// A solid span of this many pixels or more goes to the C library's copy.
inline constexpr int kLongSolidSpan = 32;

// Takes the spans of s under its key into t; false (t left unusable) when
// they would not fit in what t already holds and growing is not allowed.
bool BuildKeySpans(const plat::Surface* s, KeySpanTable* t, bool mayGrow);
// t when it is current for s; a picture that changed since is taken again in
// place (without allocating) the second time it is asked for unchanged;
// nullptr otherwise.
const KeySpanTable* RetakeKeySpans(KeySpanTable& t, const plat::Surface* s);
// Packs the pixels of t's spans (t current for s) now and whenever they are
// taken again.
void WantPackedSpans(KeySpanTable& t, const plat::Surface* s);
