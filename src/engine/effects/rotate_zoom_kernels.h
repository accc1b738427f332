// What the rotated and zoomed draws' files share: the walks the vector
// kernels take (set up by the plan in rotate_zoom.cpp) and the row of
// kernels each vector tier exports. Only the module's own files include it.
#pragma once

#include <cstdint>

#include "platform/vector_tier.h"
#include "engine/effects/effect_frame.h"

namespace rotate_zoom_detail {

// The AVX2 lanes over the picture (see rotate_zoom_avx2.cpp). An axis's
// index at column c of a step of 32 columns is i + off(c), i the quotient of
// the step's first value and off(c) = floor((remainder + c * step) / 360),
// which depends on the remainder alone: as the remainder grows from 0 to
// 359 each off(c) rises by one once, so the remainders fall into at most 33
// classes (LaneKind), each holding every lane's least off and its columns'
// offs from it.
//
// A window of an axis at an index: the eight entries from it as the lane's
// byte shuffle takes them, and where the lane reads (pic's column; for
// rows, pic's row times its stride).
struct LaneRecord {
  uint16_t entries[8];
  int32_t start;
  int32_t unused[3];
};
// A class of remainders of an axis's step: the shuffle pattern that picks
// each column's entry of its lane's window, and each lane's window from the
// first column's index, in bytes of the windows.
struct LaneKind {
  alignas(64) uint8_t pattern[64];
  int32_t least[4];
};
struct LaneKinds {
  uint8_t kindOf[360];  // by remainder
  LaneKind kind[33];
};
struct LaneAxis {
  const LaneRecord* windows;  // by index
  const LaneKinds* kinds;
  int32_t base, step;    // index = value / 360 - base; the value's step per column
  const int32_t* table;  // the rule's pic column (row) by index, -1 where nothing is drawn
};
struct LaneWalk {
  const uint16_t* pic;
  int64_t stride;
  LaneAxis along, across;       // pic's column (entries: shuffle bytes), pic's row (entries: rows from start)
  int32_t alongRow, acrossRow;  // the values' steps per row of the walk
  int32_t rowLimit;             // the last start of a lane's rows (times stride) that keeps them in pic
};

// The AVX2 lanes over a padded copy of the picture's drawn part (see
// rotate_zoom_avx2.cpp), made by the draw's own tables once for a picture
// drawn again and again: its entry at (across index, along index) is the
// pixel the rule takes for them, and 0 (nothing drawn) for kCopyPad entries
// around the drawn runs.
constexpr int32_t kCopyPad = 16;

struct CopyAxis {
  int32_t step;    // the value's step per column
  int32_t base;    // index = trunc(value / 360) - base
  int32_t lo, hi;  // the values whose index lies in the drawn run
  double inv;      // 1 / step (0 for none)
  int64_t scale;   // bytes of the copy per index
  // A step of 32 columns: 32 * step = 360 * stepIndices + stepRemainder, 0 <= stepRemainder < 360.
  int32_t stepRemainder;
  int64_t stepAt;  // stepIndices * scale
};
// Biased to stay above 0, so that the division floors.
constexpr int32_t kCopyBias = 360 << 13;
// The classes of remainders of both axes' steps (LaneKinds) in one block,
// so that the step loop holds one pointer for all its tables: by remainder,
// the bytes from the block's start to the class's record; by class, the
// pattern and each lane's least index from the step's, in bytes of the copy.
struct CopyKind {
  alignas(64) uint8_t pattern[64];
  int64_t lanes[4];
};
struct CopyKinds {
  uint16_t alongAt[360], acrossAt[360];
  CopyKind along[33], across[33];
};
struct CopyWalk {
  const CopyKinds* kinds;
  const char* pic;              // the copy's entry (0, 0)
  CopyAxis along, across;       // the copy's columns, its rows
  int32_t alongRow, acrossRow;  // the values' steps per row of the walk
  bool solid;                   // no pixel of the drawn runs is 0: a step inside them draws all its columns
};
constexpr int64_t kCopyAlongScale = sizeof(uint16_t);

using LaneRows = void (*)(const LaneWalk&, uint16_t*, int64_t, int64_t, int32_t, int32_t, int64_t, int64_t);
using CopyRows = void (*)(const CopyWalk&, uint16_t*, int64_t, int64_t, int32_t, int32_t, int64_t, int64_t);

// The kernels of one vector tier (nullptr where the tier has none).
struct RotateZoomKernels {
  // The lanes over the picture and over a padded copy (AVX2), by the most
  // rows a lane reads, 1 to 8.
  LaneRows laneRows[8];
  CopyRows copyRows[8];
  // The rectangle [c0, c1] x [r0, r1] of the source transposed into t,
  // t[(x - c0) * (r1 - r0 + 1) + y - r0] = source (x, y).
  void (*transpose)(const fx::PixelView& src, int32_t c0, int32_t c1, int32_t r0, int32_t r1, uint16_t* t);
  // The same with rows of t tw pixels apart (tw >= r1 - r0 + 1), for the
  // padded copy.
  void (*transposeInto)(const fx::PixelView& src, int32_t c0, int32_t c1, int32_t r0, int32_t r1, uint16_t* t,
                        int64_t tw);
  // Whether any of the n pixels from p on is 0, for the padded copy.
  bool (*anyZero)(const uint16_t* p, int64_t n);
};

#if defined(VARNOSK_X86_VECTORS)
extern const RotateZoomKernels kRotateZoomKernelsAvx2;
#endif

}  // namespace rotate_zoom_detail
