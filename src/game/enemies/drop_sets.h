// Drop sets: small groups of straight bullets let fall from fixed points of
// their owner, some sliding sideways as they fall. The routines run over one
// constexpr row per set; the seven sets of the lone enemies are here, and the
// bosses' drop emitters are further rows of the same routines (one muzzle for
// every slot, the spread in every pass, other pictures).
#pragma once
#include <cstdint>

#include "game/common/enemy_records.h"
#include "game/common/resources.h"

inline constexpr int DropSlotsMax = 6;

struct DropOffset {
  float dx, dy;
};
struct DropMuzzles {
  DropOffset at[DropSlotsMax];
};
// One sideways drift: the slot and its rate per pass in pixels per second
// (positive to the right).
struct DropSpread {
  int32_t slot;
  float rate;
};

struct DropSetRow {
  const char* name{};
  StraightShot* table{};
  int32_t slots{};
  const float* originX{};
  const float* originY{};
  // oneMuzzle: every slot falls from muzzles.at[0], and Fire places only the slots
  // it arms. Otherwise each slot has its own muzzle and an arming Fire puts the
  // whole set back on them.
  bool oneMuzzle{};
  DropMuzzles muzzles{};
  float fall{};
  int32_t spreadCount{};
  DropSpread spread[DropSlotsMax]{};
  // spreadEveryPass: the spread runs at the start of every slot's pass;
  // otherwise only in the passes of active slots.
  bool spreadEveryPass{};
  int32_t SpriteHandleSet::*picture{};
  int32_t cellSize{};  // square cells side by side from (0, 0)
  int32_t cells{};     // 1: a still picture, its frame never stepped
  ShipBox box{};
};

// Arms the idle slots at their muzzles (see DropSetRow::oneMuzzle).
void DropSetFire(const DropSetRow& d);
// Falls every active slot at the set's speed with the sideways spread, frees
// those below the field or under the bomb, then tests the ship.
void DropSetMove(const DropSetRow& d);
// Draws every slot, free ones too (parked, clipped away), stepping its cell.
void DropSetDraw(const DropSetRow& d);
// The set's share of ResetWorld: every slot idle at ParkPosition with tick
// and speeds 0 and a start cell rand() % 10, drawn in slot order.
void ResetDropSet(const DropSetRow& d);

extern StraightShot Zak53LShotTable[4];
extern StraightShot Zak53RShotTable[4];
extern StraightShot Zak50LShotTable[4];
extern StraightShot Zak50RShotTable[4];
extern StraightShot Zak54LShotTable[6];
extern StraightShot Zak54RShotTable[6];
extern StraightShot Zak60ShotTable[6];

void Zak53LShotFire(int);
void Zak53LShotMove(int);
void Zak53LShotDraw(int);
void Zak53RShotFire(int);
void Zak53RShotMove(int);
void Zak53RShotDraw(int);
void Zak50LShotFire(int);
void Zak50LShotMove(int);
void Zak50LShotDraw(int);
void Zak50RShotFire(int);
void Zak50RShotMove(int);
void Zak50RShotDraw(int);
void Zak54LShotFire(int);
void Zak54LShotMove(int);
void Zak54LShotDraw(int);
void Zak54RShotFire(int);
void Zak54RShotMove(int);
void Zak54RShotDraw(int);
void Zak60ShotFire(int);
void Zak60ShotMove(int);
void Zak60ShotDraw(int);

inline constexpr int DropSetCount = 7;
// In ResetWorld's order.
extern const DropSetRow* const DropSets[DropSetCount];

void ResetDropSets();
