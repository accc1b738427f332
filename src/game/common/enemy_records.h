// The slot and bullet records that every enemy and boss table is made of, and
// the rules every bullet shares: the aim, the flight along an angle and the
// ship hit test. Each family's own file holds its tables and operations.
#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/draw/blit.h"
#include "engine/system/numeric.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"

// One enemy of a squad kind or a lone enemy. The lone enemies with a phase
// script count their Move calls in phaseCount, and Zak60 counts the shots that
// hit it in hitCount; the other kinds leave both at 0.
struct EnemySlot {
  int32_t explosionLoop = 0;
  int32_t explosionFrame = 0;
  int32_t animFrame = 0;
  int32_t phaseCount = 0;
  int32_t hitCount = 0;
  float x = 0.0f, y = 0.0f;
  float vx = 0.0f, vy = 0.0f;
  int32_t hitGuard = 0;
  int32_t active = 0;
  int32_t exploding = 0;
};

// One ship of a formation wave.
struct WaveSlot {
  int32_t explosionLoop = 0;
  int32_t explosionFrame = 0;
  int32_t tick = 0;
  float phase = 0.0f;
  float x = 0.0f, y = 0.0f;
  float vx = 0.0f, vy = 0.0f;
  int32_t hitGuard = 0;
  int32_t active = 0;
  int32_t exploding = 0;
};

// A bullet with a fixed velocity: the squad shot sets, the drop sets and the
// bosses' trio, spray and drop emitters.
struct StraightShot {
  int32_t frame = 0;
  int32_t tick = 0;
  float x = 0.0f, y = 0.0f;
  float vx = 0.0f, vy = 0.0f;
  int32_t active = 0;
};

// An aimed bullet fired from the enemy slot of the same index.
struct SlotAimedShot {
  int32_t frame = 0;
  float x = 0.0f, y = 0.0f;
  float dx = 0.0f, dy = 0.0f;
  float angle = 0.0f;
  float speed = 0.0f;
  int32_t active = 0;
};

// A fan bullet with its own volley tick (the fans of Zak6L and Zak6R).
struct TimedFanShot {
  int32_t frame = 0;
  float x = 0.0f, y = 0.0f;
  int32_t tick = 0;
  int32_t active = 0;
  float dx = 0.0f, dy = 0.0f;
  float angle = 0.0f;
  float speed = 0.0f;
};

// A bullet flying along an angle with a volley tick: the lone enemies' volley
// guns and the bosses' ring and fan emitters.
struct AimedShot {
  int32_t frame = 0;
  int32_t tick = 0;
  float x = 0.0f, y = 0.0f;
  float dx = 0.0f, dy = 0.0f;
  float angle = 0.0f;
  float speed = 0.0f;
  int32_t active = 0;
};

inline constexpr double Pi = std::numbers::pi;

// Frees a bullet or slot: idle, at ParkPosition.
template <typename Record>
inline void ParkRecord(Record& r) {
  r.active = 0;
  r.x = ParkPosition.x;
  r.y = ParkPosition.y;
}

// A table as it lies at program start, before the first ResetWorld: every
// record at its defaults, idle at ParkPosition.
template <typename Record>
inline void ParkTable(Record* table, int count) {
  for (int i = 0; i < count; ++i) {
    table[i] = Record{};
    ParkRecord(table[i]);
  }
}

// The aiming rule: atan(dy / dx), or pi/2 when dx is 0, plus the family's
// spread offset, plus pi when dx < 0 or when dx is 0 and dy <= 0. Angles are
// measured with y downward. Never a division by zero, never NaN for finite
// input (dx = dy = 0 aims straight up).
// The angle is a float field: the arc tangent plus the offset is stored first,
// and pi is added to the stored value.
inline float AimAngle(float dx, float dy, double spread = 0.0) {
  float angle = static_cast<float>(((dx == 0.0f) ? Pi / 2.0 : std::atan(static_cast<double>(dy / dx))) + spread);
  if (dx < 0.0f || (dx == 0.0f && dy <= 0.0f)) angle = static_cast<float>(angle + Pi);
  return angle;
}

// One step along angle at speed pixels per second: y first, then x.
inline void FlyAlongAngle(float& x, float& y, float angle, float speed) {
  const double delta = SystemState.FrameDelta;
  y = static_cast<float>(y + std::sin(static_cast<double>(angle)) * speed * delta);
  x = static_cast<float>(x + std::cos(static_cast<double>(angle)) * speed * delta);
}

// The ship hit box of a bullet family: the bullet's top-left corner minus
// (PlayerX, PlayerY), all four bounds included.
struct ShipBox {
  float left, right, top, bottom;
};
inline constexpr ShipBox ShipBox16{14.0f, 30.0f, 24.0f, 30.0f};
inline constexpr ShipBox ShipBox20{10.0f, 30.0f, 20.0f, 30.0f};
inline constexpr ShipBox ShipBox40{0.0f, 20.0f, 0.0f, 20.0f};

inline bool InShipBox(float x, float y, const ShipBox& box) {
  const float rx = x - GameState.PlayerX, ry = y - GameState.PlayerY;
  return rx >= box.left && rx <= box.right && ry >= box.top && ry <= box.bottom;
}

// The ship test every bullet makes in its Move: only while the ship is alive;
// a hit clears PlayerAlive. Returns whether it hit.
inline bool TestShipHit(float x, float y, const ShipBox& box) {
  if (GameState.PlayerAlive == 0 || !InShipBox(x, y, box)) return false;
  GameState.PlayerAlive = 0;
  return true;
}

// Draws a bullet at its truncated position: cell frame of a strip of square
// cells side by side from (0, 0), then steps frame, wrapping at cells; a still
// picture (cells 1) is drawn whole and its frame left alone. A frame at or past
// the strip's end (a reset start value drawn over more cells than the strip
// has) is shown as cell 0 rather than address a cell the picture lacks, and
// then wraps to 0 as the strip's end does: the frame runs 8, 0, 1, ...
inline void DrawStripBullet(float x, float y, int picture, int32_t& frame, int cells, int cellSize) {
  const bool pastStrip = cells > 1 && frame >= cells;
  const int left = (cells > 1 && !pastStrip) ? frame * cellSize : 0;
  BltObject(varnosk::SaturateToInt(x), varnosk::SaturateToInt(y), picture, left, 0, left + cellSize, cellSize);
  if (cells > 1 && (pastStrip || ++frame >= cells)) frame = 0;
}
