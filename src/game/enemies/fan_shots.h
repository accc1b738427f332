// The fan sets of Zak6L and Zak6R: 25 bullets each, fired from slot 0 of the
// kind in five groups of five on a cycle of volley ticks, spread around the
// direction of the ship.
#pragma once
#include <cstdint>

#include "game/common/enemy_records.h"
#include "game/common/resources.h"

// Every constant of one fan.
struct TimedFanSet {
  const char* name = "";
  TimedFanShot* table = nullptr;
  int32_t records = 25;
  int32_t groupSize = 5;
  const EnemySlot* owner = nullptr;  // the fan fires from slot 0
  float muzzleX = 32.0f, muzzleY = 40.0f;
  float aimX = 20.0f, aimY = 20.0f;
  double spread = 2.0 * Pi / 30.0;  // 12 degrees between neighbours
  float speed = 180.0f;
  int32_t period = 250;    // the ticks wrap here
  int32_t groupStep = 40;  // group g fires at tick groupStep * (g + 1)
  int32_t SpriteHandleSet::*picture = nullptr;
  int32_t size = 16, cells = 16;
  ShipBox box = ShipBox16;
  float left = -16.0f, right = 640.0f, top = -16.0f, bottom = 480.0f;
  void (*volley)(int) = nullptr;
  void (*move)(int) = nullptr;
  void (*draw)(int) = nullptr;
};

inline constexpr int TimedFanSetCount = 2;
// In the order ResetWorld frees them.
extern const TimedFanSet* const TimedFanSets[TimedFanSetCount];

void ResetFanShotSets();

extern TimedFanShot Zak6LFanTable[25];
extern TimedFanShot Zak6RFanTable[25];

void Zak6LFanVolley(int);
void Zak6LFanMove(int);
void Zak6LFanDraw(int);
void Zak6RFanVolley(int);
void Zak6RFanMove(int);
void Zak6RFanDraw(int);
