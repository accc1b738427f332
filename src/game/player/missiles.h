// The homing missiles: one table per lockable target, slot i flying at mark i;
// launched at locked on-screen marks, steered toward them every frame, and on
// reaching one they free it, hit the target and score.
#pragma once
#include <cstdint>
#include <span>

#include "game/player/player_records.h"
#include "game/player/weapon_targets.h"

struct HomingMissileRow {
  LockTarget marks;  // the marker and missile tables
  WeaponTarget target;  // the hook; for a boss also the hit points
  float speed;
  float launchDx, launchDy;  // from the ship's top-left
  int32_t rightBound;        // XB: the on-screen test of the mark and the missiles' right bound
  float lowestHitDy;         // YL
  float bossDamage = 0.0f;   // K, hit points per second
};
// The 28 targets in launch order.
extern const std::span<const HomingMissileRow> HomingMissileRows;
inline constexpr int MissilePoints = 300;

// The row of a target (nullptr for none).
const HomingMissileRow* HomingMissileRowOf(LockTarget t);
void LaunchHomingMissiles(const HomingMissileRow& row);
void UpdateHomingMissiles(const HomingMissileRow& row);
void DrawHomingMissiles(const HomingMissileRow& row);

// The family members, one triple per target (the argument is not read).
#define VARNOSK_MISSILE_OPS(Target)            \
  void LaunchHomingMissilesAt##Target(int);    \
  void UpdateHomingMissilesAt##Target(int);    \
  void DrawHomingMissilesAt##Target(int);
VARNOSK_MISSILE_OPS(Zak3)
VARNOSK_MISSILE_OPS(Zak4)
VARNOSK_MISSILE_OPS(Zak6L)
VARNOSK_MISSILE_OPS(Zak6R)
VARNOSK_MISSILE_OPS(Zak13L)
VARNOSK_MISSILE_OPS(Zak13R)
VARNOSK_MISSILE_OPS(Zak21)
VARNOSK_MISSILE_OPS(Zak22)
VARNOSK_MISSILE_OPS(Zak23)
VARNOSK_MISSILE_OPS(Zak24)
VARNOSK_MISSILE_OPS(Zak40Dive)
VARNOSK_MISSILE_OPS(Zak41Dive)
VARNOSK_MISSILE_OPS(Zak40Climb)
VARNOSK_MISSILE_OPS(Zak41Climb)
VARNOSK_MISSILE_OPS(Boss1L)
VARNOSK_MISSILE_OPS(Boss1R)
VARNOSK_MISSILE_OPS(Boss2L)
VARNOSK_MISSILE_OPS(Boss2R)
VARNOSK_MISSILE_OPS(Boss3L)
VARNOSK_MISSILE_OPS(Boss3R)
VARNOSK_MISSILE_OPS(Boss4L)
VARNOSK_MISSILE_OPS(Boss4R)
VARNOSK_MISSILE_OPS(Boss5L)
VARNOSK_MISSILE_OPS(Boss5R)
VARNOSK_MISSILE_OPS(Boss6L)
VARNOSK_MISSILE_OPS(Boss6R)
VARNOSK_MISSILE_OPS(Boss7L)
VARNOSK_MISSILE_OPS(Boss7R)
#undef VARNOSK_MISSILE_OPS
