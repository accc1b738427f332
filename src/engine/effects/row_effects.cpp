// Row effects drawn through the clipped object blits.
#include "engine/effects/row_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/draw/blit.h"
#include "engine/draw/objects.h"
#include "engine/effects/effect_frame.h"
#include "engine/draw/screen.h"
#include "engine/system/numeric.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"

RowEffectState RowEffects;

namespace {

// Destination coordinates are summed in 64 bits; anything beyond the int
// range lies far off the screen anyway.
inline int ClampInt(int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

inline int Trunc(float v) { return varnosk::SaturateToInt(v); }

// The wave offset of one row: cos of a whole number of degrees.
inline int WaveOffset(int64_t k, int amplitude) {
  return varnosk::SaturateToInt(std::cos(static_cast<double>(k) * TwoPi / 360.0) * amplitude);
}

inline int64_t WaveDegree(int64_t index, int rowsPerDegree, float phase) {
  return (rowsPerDegree == 0 ? index : index / rowsPerDegree) + Trunc(phase);
}

inline void AdvancePhase(float& phase, float delta) {
  phase += delta;
  if (phase >= 360.0f) phase -= 360.0f;
}

// Scroll moves the band upward through itself and stays within 0..H.
inline void AdvanceScroll(float& scroll, float delta, int64_t h) {
  scroll -= delta;
  if (scroll < 0.0f) scroll += static_cast<float>(h);
  if (scroll >= static_cast<float>(h)) scroll -= static_cast<float>(h);
}

// Rows that land outside ClipRect draw nothing, so a walk may start at the
// first row that can show and stop after the last: [first, last) of the
// index i whose screen row is base + i.
struct Span {
  int64_t first, last;
};
inline Span VisibleSpan(int64_t base, int64_t first, int64_t last) {
  const RectI c = fx::DrawableClip();
  return {std::max(first, int64_t{c.top} - base), std::min(last, int64_t{c.bottom} - base)};
}

inline void DrawRow(int x, int y, int n, int left, int row, int right) {
  // Row INT_MAX lies past every picture, and its end past the ints.
  if (row == std::numeric_limits<int>::max()) return;
  BltObject(x, y, n, left, row, right, row + 1);
}

}  // namespace

void WaveRows(int x, int y, int amplitude, int rowsPerDegree, float speed, int n, int srcLeft, int srcTop, int srcRight,
              int srcBottom, int alternate) {
  RowEffectState& s = RowEffects;
  const Span v = VisibleSpan(int64_t{y} - srcTop, srcTop, srcBottom);
  // Every row turns the alternating sign, drawn or not.
  const auto flip = [&](int64_t rows) {
    if (alternate != 0 && rows > 0 && rows % 2 != 0) s.waveSign = -s.waveSign;
  };
  flip(std::min<int64_t>(v.first, srcBottom) - srcTop);
  for (int64_t r = v.first; r < v.last; ++r) {
    int64_t offset = WaveOffset(WaveDegree(r, rowsPerDegree, s.wavePhase), amplitude);
    if (alternate != 0) {
      offset *= s.waveSign;
      s.waveSign = -s.waveSign;
    }
    DrawRow(ClampInt(int64_t{x} + offset), ClampInt(int64_t{y} + r - srcTop), n, srcLeft, static_cast<int>(r),
            srcRight);
  }
  flip(int64_t{srcBottom} - std::max<int64_t>(std::max<int64_t>(v.last, v.first), srcTop));
  AdvancePhase(s.wavePhase, SystemState.FrameDelta * speed);
}

void ScrollTiles(float speedX, float speedY, int n, int srcLeft, int srcTop, int srcRight, int srcBottom) {
  const int64_t w = int64_t{srcRight} - srcLeft, h = int64_t{srcBottom} - srcTop;
  // An empty (or inverted) tile would never cover the screen.
  if (w <= 0 || h <= 0) return;
  RowEffectState& s = RowEffects;
  const int ox = Trunc(s.tileOffsetX), oy = Trunc(s.tileOffsetY);
  const int64_t rows = ScreenState.height / h + 2, cols = ScreenState.width / w + 2;
  for (int64_t j = 0; j < rows; ++j)
    for (int64_t i = 0; i < cols; ++i)
      BltObject(ClampInt(w * i + ox), ClampInt(h * j + oy), n, srcLeft, srcTop, srcRight, srcBottom);
  const float dt = SystemState.FrameDelta;
  s.tileOffsetX += dt * speedX;
  s.tileOffsetY += dt * speedY;
  if (s.tileOffsetX < static_cast<float>(-w)) s.tileOffsetX += static_cast<float>(w);
  if (s.tileOffsetX > 0.0f) s.tileOffsetX -= static_cast<float>(w);
  if (s.tileOffsetY < static_cast<float>(-h)) s.tileOffsetY += static_cast<float>(h);
  if (s.tileOffsetY > 0.0f) s.tileOffsetY -= static_cast<float>(h);
}

void WaveScrollRows(int x, int y, int amplitude, int rowsPerDegree, float waveSpeed, float scrollSpeed, int n,
                    int srcLeft, int srcTop, int srcRight, int srcBottom) {
  RowEffectState& s = RowEffects;
  const int64_t h = int64_t{srcBottom} - srcTop;
  const Span vis = VisibleSpan(y, srcTop, srcBottom);
  for (int64_t r = vis.first; r < vis.last; ++r) {
    const int offset = WaveOffset(WaveDegree(r, rowsPerDegree, s.waveScrollPhase), amplitude);
    int64_t src = int64_t{r} + Trunc(s.waveScrollScroll);
    if (src >= srcBottom) src -= h;
    const int row = ClampInt(src);
    DrawRow(ClampInt(int64_t{x} + offset), ClampInt(int64_t{y} + r), n, srcLeft, row, srcRight);
  }
  const float dt = SystemState.FrameDelta;
  AdvancePhase(s.waveScrollPhase, dt * waveSpeed);
  AdvanceScroll(s.waveScrollScroll, dt * scrollSpeed, h);
}

void WaveTileRows(int top, int bottom, int amplitude, int rowsPerDegree, float waveSpeed, float scrollSpeed, int n,
                  int srcLeft, int srcTop, int srcRight, int srcBottom) {
  const int64_t w = int64_t{srcRight} - srcLeft, h = int64_t{srcBottom} - srcTop;
  if (w <= 0 || h <= 0) return;
  RowEffectState& s = RowEffects;
  const int64_t cols = ScreenState.width / w + 2;
  const Span vis = VisibleSpan(top, 0, int64_t{bottom} - top);
  for (int64_t i = vis.first; i < vis.last; ++i) {
    int64_t t = (i % h) + Trunc(s.waveTileScroll);
    if (t > h - 1) t -= h;
    const int row = ClampInt(int64_t{srcTop} + t);
    const int offset = WaveOffset(WaveDegree(i, rowsPerDegree, s.waveTilePhase), amplitude);
    const int dy = ClampInt(int64_t{top} + i);
    for (int64_t j = 0; j < cols; ++j)
      DrawRow(ClampInt(w * j + offset - int64_t{amplitude}), dy, n, srcLeft, row, srcRight);
  }
  const float dt = SystemState.FrameDelta;
  AdvancePhase(s.waveTilePhase, dt * waveSpeed);
  AdvanceScroll(s.waveTileScroll, dt * scrollSpeed, h);
}

void RepeatRows(int x, int y, int step, int n, int srcLeft, int srcTop, int srcRight, int srcBottom) {
  if (step <= 0) return;  // a block of no rows would never move on
  const Span vis = VisibleSpan(int64_t{y} - srcTop, srcTop, int64_t{srcBottom} + step);
  // The first block that reaches a visible row.
  int64_t r0 = srcTop;
  if (vis.first > srcTop) r0 += (vis.first - srcTop) / step * step;
  for (; r0 < srcBottom && r0 < vis.last; r0 += step) {
    for (int64_t d = std::max(r0, vis.first); d < std::min(r0 + step, vis.last); ++d)
      DrawRow(x, ClampInt(int64_t{y} + d - srcTop), n, srcLeft, static_cast<int>(r0), srcRight);
  }
}

void SkipRows(int x, int y, int gap, int n, int srcLeft, int srcTop, int srcRight, int srcBottom) {
  if (gap > 0) {
    const Span vis = VisibleSpan(int64_t{y} - srcTop, int64_t{srcTop} + gap, srcBottom);
    int64_t r = int64_t{srcTop} + gap;
    if (vis.first > r) r += (vis.first - r + gap - 1) / gap * gap;
    for (; r < vis.last; r += gap)
      DrawRow(x, ClampInt(int64_t{y} + r - srcTop), n, srcLeft, static_cast<int>(r), srcRight);
  } else if (gap == -1) {
    // Every step is 1 (rand() % -1 is 0): rows srcTop + 1 .. srcBottom - 1,
    // one rand() for the first step and one after each row. The generator
    // is skipped ahead past them all in one step, as the rand() values
    // change nothing drawn.
    varnosk::RandomSkip(static_cast<uint64_t>(std::max<int64_t>(int64_t{srcBottom} - srcTop, 1)));
    const Span vis = VisibleSpan(int64_t{y} - srcTop, int64_t{srcTop} + 1, srcBottom);
    for (int64_t r = vis.first; r < vis.last; ++r)
      DrawRow(x, ClampInt(int64_t{y} + r - srcTop), n, srcLeft, static_cast<int>(r), srcRight);
  } else if (gap < 0) {
    // rand() is never negative, so every step is 1..|gap| rows. The rows
    // off the clip take their steps' rand() but draw nothing.
    const int64_t g = gap;
    const Span vis = VisibleSpan(int64_t{y} - srcTop, srcTop, srcBottom);
    for (int64_t r = int64_t{srcTop} + varnosk::RandomNext() % g + 1; r < srcBottom; r += varnosk::RandomNext() % g + 1)
      if (r >= vis.first && r < vis.last)
        DrawRow(x, ClampInt(int64_t{y} + r - srcTop), n, srcLeft, static_cast<int>(r), srcRight);
  }
}

void JitterRows(int x, int y, int amount, int n, int srcLeft, int srcTop, int srcRight, int srcBottom) {
  if (amount <= 0) {
    BltObject(x, y, n, srcLeft, srcTop, srcRight, srcBottom);
    return;
  }
  const int64_t span = int64_t{amount} * 2;
  // The rows off the clip draw nothing but take their rand() all the same.
  const Span vis = VisibleSpan(int64_t{y} - srcTop, srcTop, srcBottom);
  if (vis.first >= vis.last) {
    varnosk::RandomSkip(static_cast<uint64_t>(std::max<int64_t>(int64_t{srcBottom} - srcTop, 0)));
    return;
  }
  varnosk::RandomSkip(static_cast<uint64_t>(vis.first - srcTop));
  for (int64_t r = vis.first; r < vis.last; ++r) {
    const int64_t shift = varnosk::RandomNext() % span - amount;
    DrawRow(ClampInt(int64_t{x} + shift), ClampInt(int64_t{y} + r - srcTop), n, srcLeft, static_cast<int>(r), srcRight);
  }
  varnosk::RandomSkip(static_cast<uint64_t>(srcBottom - vis.last));
}

void RollRows(int x, int y, int direction, float speed, int n, int srcLeft, int srcTop, int srcRight, int srcBottom) {
  const int64_t h = int64_t{srcBottom} - srcTop;
  if (h < 2) return;  // the roll divides by h - 1
  RowEffectState& s = RowEffects;
  const int64_t half = h / 2;
  // Source rows past the picture's and destination rows off the clip draw
  // nothing: the walk keeps to the others.
  const plat::Surface* picture = ObjectSurface(n);
  const int64_t rows = picture == nullptr ? 0 : std::min<int64_t>(h, picture->height);
  int64_t next = 0;
  for (int64_t i = 0; i < rows; ++i) {
    const float angle = static_cast<float>(i) + s.rollPhase;
    const int64_t v = varnosk::SaturateToInt(
        std::cos(TwoPi * angle / static_cast<double>(h - 1)) * static_cast<double>(half) + static_cast<double>(half));
    const Span vis = VisibleSpan(y, next, v + 1);
    for (int64_t d = vis.first; d < vis.last; ++d)
      BltObjectOpaque(x, ClampInt(int64_t{y} + d), n, srcLeft, static_cast<int>(i), srcRight, static_cast<int>(i) + 1);
    next = v + 1;
  }
  const float delta = SystemState.FrameDelta * speed;
  if (direction == 0) {
    s.rollPhase -= delta;
    if (s.rollPhase < 0.0f) s.rollPhase += static_cast<float>(h);
  } else {
    s.rollPhase += delta;
    if (s.rollPhase >= static_cast<float>(h)) s.rollPhase -= static_cast<float>(h);
  }
}
