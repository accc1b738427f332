// The clip wipe: ClipRect itself grows from a line or point to the full
// rectangle (reveal) or shrinks to nothing (conceal), d pixels per frame.
#include "engine/draw/clip_wipe.h"

#include <algorithm>
#include <cstdint>

#include "engine/draw/blit.h"
#include "engine/system/numeric.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"

int32_t WipeState = 0;
int32_t WipeMode = 0;
int32_t WipeType = 0;
float WipeSpeed = 0.0f;
int32_t WipeGap = 0;
RectI FullRect;

namespace {

// These are integer midpoints; a field from 0 to 640 gives 320.
int MidX() { return FullRect.left + (FullRect.right - FullRect.left) / 2; }
int MidY() { return FullRect.top + (FullRect.bottom - FullRect.top) / 2; }
// A gap of 7 gives 3 pixels on each side of the midline.
int HalfGap() { return WipeGap / 2; }

// One frame's movement: at least one pixel, and never more than the whole
// rectangle, so the edges stay within reach of their goals.
int StepPixels() {
  // span is the longer side of the field, and never less than 0.
  const int64_t span =
      std::max<int64_t>({int64_t{FullRect.right} - FullRect.left, int64_t{FullRect.bottom} - FullRect.top, 0});
  // The + 1 makes even a zero product move one pixel.
  const int64_t d = int64_t{varnosk::SaturateToInt(SystemState.FrameDelta * WipeSpeed)} + 1;
  // For a 640 by 480 field the step lies between 1 and 641.
  return static_cast<int>(std::clamp<int64_t>(d, 1, span + 1));
}

void Reveal(int d) {
  RectI& c = ClipRect;
  const RectI& f = FullRect;
  bool done = false;
  switch (WipeType) {
    case 1:
      // Types 1 to 4 move a single edge outward: type 1 grows upward from the bottom, type 2
      // downward, type 3 leftward and type 4 rightward.
      c.top -= d;
      if (c.top <= f.top) c.top = f.top, done = true;
      break;
    case 2:
      c.bottom += d;
      if (c.bottom >= f.bottom) c.bottom = f.bottom, done = true;
      break;
    case 3:
      c.left -= d;
      if (c.left <= f.left) c.left = f.left, done = true;
      break;
    case 4:
      c.right += d;
      if (c.right >= f.right) c.right = f.right, done = true;
      break;
    case 5:
      // Types 5 and 6 open from the midline in both directions. Once either edge passes its goal,
      // both snap to the full field.
      c.top -= d, c.bottom += d;
      if (c.top <= f.top || c.bottom >= f.bottom) c.top = f.top, c.bottom = f.bottom, done = true;
      break;
    case 6:
      c.left -= d, c.right += d;
      if (c.left <= f.left || c.right >= f.right) c.left = f.left, c.right = f.right, done = true;
      break;
    case 7:
      // Type 7 opens both axes at once, and each axis snaps on its own.
      if (c.top != f.top || c.bottom != f.bottom) {
        c.top -= d, c.bottom += d;
        if (c.top <= f.top || c.bottom >= f.bottom) c.top = f.top, c.bottom = f.bottom;
      }
      if (c.left != f.left || c.right != f.right) {
        c.left -= d, c.right += d;
        if (c.left <= f.left || c.right >= f.right) c.left = f.left, c.right = f.right;
      }
      break;
    case 8:
      // Type 8 opens top and bottom first and only then the sides. Type 9 below does the reverse.
      if (c.top != f.top || c.bottom != f.bottom) {
        c.top -= d, c.bottom += d;
        if (c.top <= f.top || c.bottom >= f.bottom) c.top = f.top, c.bottom = f.bottom;
      } else {
        c.left -= d, c.right += d;
        if (c.left <= f.left || c.right >= f.right) c.left = f.left, c.right = f.right;
      }
      break;
    case 9:
      if (c.left != f.left || c.right != f.right) {
        c.left -= d, c.right += d;
        if (c.left <= f.left || c.right >= f.right) c.left = f.left, c.right = f.right;
      } else {
        c.top -= d, c.bottom += d;
        if (c.top <= f.top || c.bottom >= f.bottom) c.top = f.top, c.bottom = f.bottom;
      }
      break;
    default:
      // An unknown shape never reaches its goal; the frame loop cancels it.
      return;
  }
  // Types 7 to 9 never set done, so they finish when all four edges match the field. State 0 then
  // marks the wipe idle.
  if (done || (c.left == f.left && c.top == f.top && c.right == f.right && c.bottom == f.bottom)) WipeState = 0;
}

void Conceal(int d) {
  RectI& c = ClipRect;
  const RectI& f = FullRect;
  const int mx = MidX(), my = MidY(), g = HalfGap();
  bool done = false;
  switch (WipeType) {
    // Types 1 to 4 slide one edge across the field until it reaches or passes the far side.
    case 1: c.top += d, done = c.top >= f.bottom; break;
    case 2: c.bottom -= d, done = c.bottom <= f.top; break;
    case 3: c.left += d, done = c.left >= f.right; break;
    case 4: c.right -= d, done = c.right <= f.left; break;
    // Types 5 and 6 close both edges toward each other and finish once they meet or cross.
    case 5: c.top += d, c.bottom -= d, done = c.bottom <= c.top; break;
    case 6: c.left += d, c.right -= d, done = c.left >= c.right; break;
    case 7:
      c.left += d, c.right -= d, c.top += d, c.bottom -= d;
      // Type 7 parks a closed axis on the field's midline so it stays put while the other axis
      // closes.
      if (c.left >= c.right) c.left = c.right = mx;
      if (c.top >= c.bottom) c.top = c.bottom = my;
      done = c.left == c.right && c.top == c.bottom;
      break;
    case 8:
      // Type 8 first narrows the sides to the gap strip around the middle column and then closes
      // top and bottom. Type 9 swaps the axes.
      if (c.left != mx - g && c.right != mx + g) {
        c.left += d, c.right -= d;
        if (c.left >= mx - g || c.right <= mx + g) c.left = mx - g, c.right = mx + g;
      } else {
        c.top += d, c.bottom -= d;
      }
      done = c.bottom <= c.top;
      break;
    case 9:
      if (c.top != my - g && c.bottom != my + g) {
        c.top += d, c.bottom -= d;
        if (c.top >= my - g || c.bottom <= my + g) c.top = my - g, c.bottom = my + g;
      } else {
        c.left += d, c.right -= d;
      }
      done = c.left >= c.right;
      break;
    default: return;
  }
  // State -1 leaves ClipRect closed, and the next StartClipWipe restores it from FullRect.
  if (done) WipeState = -1;
}

}  // namespace

int StartClipWipe(int mode, int type, float speed, int gap) {
  // A running wipe is never restarted; the call returns 0.
  if (WipeState > 0) return 0;
  // A hidden field is first reopened, so FullRect is taken from its full extent.
  if (WipeState == -1) ClipRect = FullRect;
  FullRect = ClipRect;
  // Type 0 asks for a random type, RandomNext() % 9 + 1.
  if (type == 0) type = varnosk::RandomNext() % 9 + 1;
  WipeMode = mode;
  WipeType = type;
  WipeSpeed = speed;
  WipeGap = gap;
  // A conceal starts from the current ClipRect and needs no setup.
  if (mode != 0) {
    WipeState = 2;
    return 1;
  }
  // A reveal first closes ClipRect to the line or point it will grow from.
  WipeState = 1;
  RectI& c = ClipRect;
  const RectI& f = FullRect;
  const int mx = MidX(), my = MidY(), g = HalfGap();
  switch (type) {
    case 1: c.top = f.bottom; break;
    case 2: c.bottom = f.top; break;
    case 3: c.left = f.right; break;
    case 4: c.right = f.left; break;
    case 5: c.top = c.bottom = my; break;
    case 6: c.left = c.right = mx; break;
    case 7: c.left = c.right = mx, c.top = c.bottom = my; break;
    // Type 8 starts as the gap strip, flat on the middle row. Type 9 starts as the same strip
    // standing on the middle column.
    case 8: c.left = mx - g, c.right = mx + g, c.top = c.bottom = my; break;
    case 9: c.left = c.right = mx, c.top = my - g, c.bottom = my + g; break;
    default: break;
  }
  return 1;
}

int StepClipWipe() {
  // The return value is 1 while a wipe is revealing or concealing and 0 otherwise.
  if (WipeState == 0 || WipeState == -1) return 0;
  const int d = StepPixels();
  if (WipeMode == 0)
    Reveal(d);
  else
    Conceal(d);
  return 1;
}

void HideClip() {
  // The rectangle is kept in FullRect and ClipRect closes to zero size at its top-left corner.
  FullRect = ClipRect;
  ClipRect.right = ClipRect.left;
  ClipRect.bottom = ClipRect.top;
  WipeState = -1;
}
