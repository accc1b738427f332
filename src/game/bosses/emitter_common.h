// What the boss emitter families share: the windows of the attack counter (or,
// for Boss8, of its hit points) in which the stage scene calls an emitter, the
// cells of an animated bullet strip, and the boss an emitter fires from.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "engine/system/numeric.h"
#include "game/flow/game_state.h"

// One window of the stage scene's schedule, both bounds included.
struct VolleyWindow {
  float from, to;
};

struct VolleyWindows {
  VolleyWindow list[4] = {};
  int32_t count = 0;
  constexpr VolleyWindows() = default;
  constexpr VolleyWindows(std::initializer_list<VolleyWindow> windows) {
    for (const VolleyWindow& w : windows) list[count++] = w;
  }
};

// How many times the scene calls the emitter at this counter value: once per
// window that holds it, so where two windows meet or overlap it calls twice.
constexpr int32_t VolleyCallsAt(const VolleyWindows& windows, float value) {
  int32_t calls = 0;
  for (int32_t w = 0; w < windows.count; ++w)
    if (value >= windows.list[w].from && value <= windows.list[w].to) ++calls;
  return calls;
}

// The strip cell a bullet's frame shows. The reset gives frames from a wider
// range than some strips have cells; such a frame shows the cell it wraps to
// instead of a rectangle beyond the picture's edge.
constexpr int32_t StripCell(int32_t frame, int32_t cells) { return ((frame % cells) + cells) % cells; }

// The frame step of every animated bullet draw: one cell per call, back to 0
// once it reaches the strip's length (a frame left past it included).
constexpr void StepStripFrame(int32_t& frame, int32_t cells) {
  frame += 1;
  if (frame >= cells) frame = 0;
}

// A float position as the draws pass it: truncated toward zero.
inline int32_t DrawPos(float v) { return varnosk::SaturateToInt(v); }
