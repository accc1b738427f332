// The homing missiles: one table per lockable target, slot i flying at mark i;
// launched at locked on-screen marks, steered toward them every frame, and on
// reaching one they free it, hit the target and score.
#pragma once
#include <cstdint>
#include <span>

#include "game/common/player_records.h"
#include "game/player/weapon_targets.h"

struct HomingMissileRow {
  LockTarget marks;     // the marker and missile tables
  int32_t slots;        // entries used: the enemy kind's slots, or the boss's lock points
  WeaponTarget target;  // the hook; for a boss also the hit points
  float speed;
  float launchDx, launchDy;  // from the ship's top-left
  // The mark is on screen left of it, and a missile past it is parked.
  int32_t rightBound;
  // The hit box's top: a missile hits once it lies 10..30 right of its mark
  // and lowestHitDy..30 below it.
  float lowestHitDy;
  float bossDamage = 0.0f;  // a hit takes bossDamage x FrameDelta of a boss's hit points
};
// The 28 targets in launch order.
extern const std::span<const HomingMissileRow> HomingMissileRows;
inline constexpr int MissilePoints = 300;

// The row of a target (nullptr for none).
const HomingMissileRow* HomingMissileRowOf(LockTarget t);
// How many entries of the target's marker and missile tables are in use.
int LockTargetSlotCount(LockTarget t);
void LaunchHomingMissiles(const HomingMissileRow& row);
void UpdateHomingMissiles(const HomingMissileRow& row);
void DrawHomingMissiles(const HomingMissileRow& row);

// The 28 targets, for the family members' declarations and definitions.
#define VARNOSK_MISSILE_TARGETS(X) \
  X(Zak3)                          \
  X(Zak4)                          \
  X(Zak6L)                         \
  X(Zak6R)                         \
  X(Zak13L)                        \
  X(Zak13R)                        \
  X(Zak21)                         \
  X(Zak22)                         \
  X(Zak23)                         \
  X(Zak24)                         \
  X(Zak40Dive)                     \
  X(Zak41Dive)                     \
  X(Zak40Climb)                    \
  X(Zak41Climb)                    \
  X(Boss1L)                        \
  X(Boss1R)                        \
  X(Boss2L)                        \
  X(Boss2R)                        \
  X(Boss3L)                        \
  X(Boss3R)                        \
  X(Boss4L)                        \
  X(Boss4R)                        \
  X(Boss5L)                        \
  X(Boss5R)                        \
  X(Boss6L)                        \
  X(Boss6R)                        \
  X(Boss7L)                        \
  X(Boss7R)

// The family members, one triple per target (the argument is not read).
#define VARNOSK_MISSILE_OPS(Target)         \
  void LaunchHomingMissilesAt##Target(int); \
  void UpdateHomingMissilesAt##Target(int); \
  void DrawHomingMissilesAt##Target(int);
VARNOSK_MISSILE_TARGETS(VARNOSK_MISSILE_OPS)
#undef VARNOSK_MISSILE_OPS
