// The lock sight ahead of the ship, the enemy lock scan that marks every
// lockable slot under it, and the boss lock-on that places a boss's lock
// points while the launch input is held.
#pragma once
#include <cstdint>
#include <span>

#include "game/common/player_records.h"
#include "game/player/weapon_targets.h"

// One lockable enemy kind: its marker table, its slots and its lock box
// (offsets from the slot's truncated corner, bounds included).
struct EnemyLockRow {
  LockTarget marks;
  WeaponTarget target;
  TargetBox box;
};
// The fourteen kinds in scan order.
extern const std::span<const EnemyLockRow> EnemyLockRows;

// One stage boss: its two marker tables, its lock box from its truncated
// corner (+40..Wb, +40..Hb), the lowest Y it is lockable at and its lock points.
struct BossLockRow {
  LockTarget left, right;
  BossStateRecord* boss;
  int32_t points;  // entries per table
  int32_t width, height;
  float lowestY;
  // Boss1 places only the entry asked for; the others move the whole table.
  bool placesOneEntry;
  struct Offset {
    int32_t x, y;
  } offsets[LockSlotsMax];
};
// The seven stage bosses in lock order.
extern const std::span<const BossLockRow> BossLockRows;

inline constexpr int LockSightWidth1 = 120, LockSightHeight1 = 95;
inline constexpr int LockSightWidth2 = 300, LockSightHeight2 = 240;

void DrawLockSight();
void LockOnEnemies();
// The scan against a given table (the game's is EnemyLockRows).
void RunEnemyLockScan(std::span<const EnemyLockRow> rows);
void LockOnBosses();
