// Rectangles: (left, top, right, bottom), left and top inclusive, right and bottom exclusive.
#pragma once
#include <cstdint>

struct RectI {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const RectI&, const RectI&) = default;
};
