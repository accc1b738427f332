// Lone enemies: the large single enemies, one slot per kind. The falling kinds
// enter above the field and fall straight down; the phase kinds run a script
// counted in Move calls (come in, stand and let their drop set fall, leave).
// One routine per role over one constexpr row per kind.
#pragma once
#include <cstdint>

#include "game/enemies/enemy_records.h"
#include "game/flow/resources.h"

// An entry value: base + rand() % range (range 0: base as it stands); an
// unset value is left as it was.
struct LoneEntryValue {
  float base = 0.0f;
  int32_t range = 0;
  bool set = false;
};

// A phase script, in phaseCount values after the increment, bounds included:
// advance 0..advanceEnd, stand and fire ..standEnd, leave ..leaveEnd, and at
// restartAt or more phaseCount becomes restartTo.
struct LonePhaseScript {
  int32_t advanceEnd{};
  float advanceX{};  // x += advanceX * (vx * dt * 2): +1 from the left, -1 from the right, 0 none
  float advanceY{};  // y += advanceY * dt while advancing (0: none)
  int32_t standEnd{};
  bool standStopsVx{};
  void (*fire)(int) = nullptr;  // the drop set's Fire
  int32_t leaveEnd{};
  float leaveSign{};   // y += leaveSign * (speed * dt)
  float leaveSpeed{};  // 0: the slot's vy
  int32_t restartAt{}, restartTo{};
};

struct LoneExplosionCopy {
  int32_t SpriteHandleSet::*strip;
  int32_t dx, dy;
};

struct LoneEnemyRow {
  const char* name{};
  EnemySlot* slot{};
  int32_t SpriteHandleSet::*sprite{};
  int32_t width{}, height{};
  // Drawn in this order: x, y, the unused one, vx, vy.
  LoneEntryValue x{}, y{};
  bool unusedDraw{};
  LoneEntryValue vx{}, vy{};
  const LonePhaseScript* script{};  // nullptr: a falling kind
  // Freed when x < left, x > right, y < top or y > bottom.
  float left{}, right{}, top{}, bottom{};
  const LoneExplosionCopy* copies{};
  int32_t copyCount{};
  int32_t hitSounds{};  // plays of BomWav per Hit
  // 0: every hit of a weapon calls Hit. Otherwise only the shot pass hits the
  // kind, counting in hitCount, and calls Hit once the count reaches this.
  int32_t hitsNeeded = 0;
};

// Shots that must hit Zak60 before it explodes (the shot pass counts them).
inline constexpr int32_t Zak60HitsNeeded = 25;

void LoneEnemySpawn(const LoneEnemyRow& e);
void LoneEnemyMove(const LoneEnemyRow& e);
void LoneEnemyDraw(const LoneEnemyRow& e);
void LoneEnemyHit(const LoneEnemyRow& e);
// ResetWorld's share: every field 0, at ParkPosition.
void ResetLoneEnemy(const LoneEnemyRow& e);

extern EnemySlot Zak50FallTable[1];
extern EnemySlot Zak51Table[1];
extern EnemySlot Zak52FallTable[1];
extern EnemySlot Zak53LTable[1];
extern EnemySlot Zak53RTable[1];
extern EnemySlot Zak50LTable[1];
extern EnemySlot Zak50RTable[1];
extern EnemySlot Zak54LTable[1];
extern EnemySlot Zak54RTable[1];
extern EnemySlot Zak60Table[1];

void Zak50FallSpawn();
void Zak50FallMove();
void Zak50FallDraw();
void Zak50FallHit();
void Zak51Spawn();
void Zak51Move();
void Zak51Draw();
void Zak51Hit();
void Zak52FallSpawn();
void Zak52FallMove();
void Zak52FallDraw();
void Zak52FallHit();
void Zak53LSpawn();
void Zak53LMove();
void Zak53LDraw();
void Zak53LHit();
void Zak53RSpawn();
void Zak53RMove();
void Zak53RDraw();
void Zak53RHit();
void Zak50LSpawn();
void Zak50LMove();
void Zak50LDraw();
void Zak50LHit();
void Zak50RSpawn();
void Zak50RMove();
void Zak50RDraw();
void Zak50RHit();
void Zak54LSpawn();
void Zak54LMove();
void Zak54LDraw();
void Zak54LHit();
void Zak54RSpawn();
void Zak54RMove();
void Zak54RDraw();
void Zak54RHit();
void Zak60Spawn();
void Zak60Move();
void Zak60Draw();
void Zak60Hit();

inline constexpr int LoneEnemyCount = 10;
// In ResetWorld's order; the weapons walk it and call LoneEnemyHit (Zak60
// only from the shot pass, after its 25 hits).
extern const LoneEnemyRow* const LoneEnemies[LoneEnemyCount];

void ResetLoneEnemies();
