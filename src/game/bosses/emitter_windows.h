// The windows of the attack counter (or, for Boss8, of its hit points) in which
// a boss's stage scene calls an emitter, as the emitter rows carry them.
#pragma once
#include <cstdint>
#include <initializer_list>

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
