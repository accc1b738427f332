// The aimed shot sets of the squad kinds Zak1L, Zak1R, Zak2, Zak7Fast and
// Zak7Slow (one bullet per enemy slot, aimed at the ship when fired), and the
// rules of a table of SlotAimedShot.
#pragma once
#include <cstdint>

#include "game/enemies/enemy_records.h"
#include "game/flow/resources.h"

// How a table of aimed shots flies, frees, tests the ship and draws.
struct SlotAimedShotRules {
  int32_t SpriteHandleSet::*picture = nullptr;
  int32_t size = 16;  // the bullet's cell, size x size pixels
  int32_t cells = 1;  // 1: the cell at (0, 0); n: a strip of n cells that Draw steps through
  ShipBox box = ShipBox16;
  bool freesUnderBomb = true;
  // Freed when x < left, x > right, y < top or y > bottom.
  float left = -16.0f, right = 510.0f, top = -16.0f, bottom = 480.0f;
};

// A random value k + rand() % n.
struct RandomDraw {
  int32_t base = 0, range = 1;
};

// What Fire gives a new bullet: the muzzle from the owner's (x, y), the aim
// point from the ship's (PlayerX, PlayerY), and the speed. The unread draws are
// values the set takes from rand() before the speed and never uses; they keep
// their places in the sequence.
struct SlotAimedShotMuzzle {
  float dx = 32.0f, dy = 50.0f;
  float aimX = 22.0f, aimY = 22.0f;
  RandomDraw unread[2] = {};
  int32_t unreadCount = 0;
  RandomDraw speed{100, 100};
};

// Arms each idle record i at owner i's muzzle, aimed by the aiming rule.
void FireSlotAimedShots(SlotAimedShot* table, int count, const EnemySlot* owner, const SlotAimedShotMuzzle& muzzle);
// One step for every record: the active ones fly along their angle, every
// record beyond the bounds or under the bomb is freed, every record tests the ship.
void MoveSlotAimedShots(SlotAimedShot* table, int count, const SlotAimedShotRules& rules);
// Draws the active records, stepping a strip's cell once per call.
void DrawSlotAimedShots(SlotAimedShot* table, int count, const SlotAimedShotRules& rules);
// Frees every record as ResetWorld does: parked, frame = rand() % frameRange
// (0 when frameRange is 0).
void ResetSlotAimedShots(SlotAimedShot* table, int count, int32_t frameRange);

// Every constant of one aimed set.
struct SlotAimedShotSet {
  const char* name = "";
  SlotAimedShot* table = nullptr;
  int32_t records = 0;
  const EnemySlot* owner = nullptr;
  SlotAimedShotMuzzle muzzle;
  SlotAimedShotRules rules;
  int32_t resetFrames = 10;
  // Zak1L's set: the reset also clears the aim and the speed and sets the
  // angle to ResetAngle (the other sets leave them for Fire to write).
  bool resetClearsAim = false;
  void (*fire)(int) = nullptr;
  void (*move)(int) = nullptr;
  void (*draw)(int) = nullptr;
};

inline constexpr int SlotAimedShotSetCount = 5;
// In the order ResetWorld frees them.
extern const SlotAimedShotSet* const SlotAimedShotSets[SlotAimedShotSetCount];

void ResetAimedShotSets();

extern SlotAimedShot Zak1LShotTable[3];
extern SlotAimedShot Zak1RShotTable[3];
extern SlotAimedShot Zak2ShotTable[3];
extern SlotAimedShot Zak7FastShotTable[3];
extern SlotAimedShot Zak7SlowShotTable[3];

void Zak1LShotFire(int);
void Zak1LShotMove(int);
void Zak1LShotDraw(int);
void Zak1RShotFire(int);
void Zak1RShotMove(int);
void Zak1RShotDraw(int);
void Zak2ShotFire(int);
void Zak2ShotMove(int);
void Zak2ShotDraw(int);
void Zak7FastShotFire(int);
void Zak7FastShotMove(int);
void Zak7FastShotDraw(int);
void Zak7SlowShotFire(int);
void Zak7SlowShotMove(int);
void Zak7SlowShotDraw(int);
