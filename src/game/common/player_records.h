// The records of the player's weapons, each in its table: shots, bomb blasts,
// death-burst fragments, the power item, the lock sight, lock markers and
// homing missiles. They live for the whole run; a stage starts with them parked.
#pragma once
#include <cstdint>

struct PlayerShot {
  int32_t x = 0, y = 0;
  int32_t vx = 0, vy = 0;
  int32_t active = 0;
};
inline constexpr int PlayerShotSlots = 13;
extern PlayerShot WideShotTable[PlayerShotSlots];
extern PlayerShot CentreStreamTable[PlayerShotSlots];
extern PlayerShot SideStreamTableL4[PlayerShotSlots];
extern PlayerShot SideStreamTableR4[PlayerShotSlots];
extern PlayerShot SideStreamTableL10[PlayerShotSlots];
extern PlayerShot SideStreamTableR10[PlayerShotSlots];

struct BombBlast {
  int32_t x = 0, y = 0;
  int32_t speed = 0;
  int32_t active = 0;
  float dx = 0.0f, dy = 0.0f;
  float angle = 0.0f;
};
inline constexpr int BombBlastSlots = 80;
extern BombBlast BombBlastTable[BombBlastSlots];

struct BurstFragment {
  float x = 0.0f, y = 0.0f;
  float aimX = 0.0f, aimY = 0.0f;
  float angle = 0.0f;
  float speed = 0.0f;
  int32_t active = 0;
  int32_t column = 0, row = 0;
  int32_t frameCount = 0;
  int32_t burstClock = 0;
};
inline constexpr int BurstFragmentSlots = 80;
extern BurstFragment DeathBurstTable[BurstFragmentSlots];

struct PowerItemRecord {
  float x = 0.0f, y = 0.0f;
  float fallSpeed = 0.0f;
  int32_t present = 0;
  int32_t taken = 0;
  int32_t sideStreams4 = 0;
  int32_t sideStreams10 = 0;
  int32_t spawnCount = 0;
};
extern PowerItemRecord PowerItem;

struct LockSightRecord {
  int32_t x = 0, y = 0;
};
extern LockSightRecord LockSight;

struct LockMarker {
  int32_t x = 0, y = 0;
  int32_t active = 0;
};

struct HomingMissile {
  float x = 0.0f, y = 0.0f;
  int32_t active = 0;
  float dx = 0.0f, dy = 0.0f;
  float angle = 0.0f;
  float speed = 0.0f;
};

// Every lockable target: one marker table and one missile table each, slot i of
// the missiles paired with mark i.
enum class LockTarget : int {
  Zak3,
  Zak4,
  Zak6L,
  Zak6R,
  Zak13L,
  Zak13R,
  Zak21,
  Zak22,
  Zak23,
  Zak24,
  Zak40Dive,
  Zak41Dive,
  Zak40Climb,
  Zak41Climb,
  Boss1L,
  Boss1R,
  Boss2L,
  Boss2R,
  Boss3L,
  Boss3R,
  Boss4L,
  Boss4R,
  Boss5L,
  Boss5R,
  Boss6L,
  Boss6R,
  Boss7L,
  Boss7R,
  Count
};
inline constexpr int LockTargetCount = static_cast<int>(LockTarget::Count);
// Room for the largest table. How many entries a target uses is its missile
// row's (LockTargetSlotCount, game/player/missiles.h): an enemy kind's slots,
// a boss's lock points.
inline constexpr int LockSlotsMax = 9;
extern LockMarker LockMarkerTables[LockTargetCount][LockSlotsMax];
extern HomingMissile HomingMissileTables[LockTargetCount][LockSlotsMax];

inline LockMarker* LockMarkerTable(LockTarget t) { return LockMarkerTables[static_cast<int>(t)]; }
inline HomingMissile* HomingMissileTable(LockTarget t) { return HomingMissileTables[static_cast<int>(t)]; }

// A stage's start: parks every shot, blast, fragment, marker and missile, the
// lock sight and the power item (keeping its side streams and spawn count).
void ResetPlayerWeapons();
// The death burst's idle state, also restored when the respawn blink ends.
void ResetDeathBurst();
