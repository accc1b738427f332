// The bosses' spray emitters: groups of five bullets armed in one column (or,
// in some groups of Boss1SprayA, one line) under a muzzle of the boss, opening
// sideways as they fall; small still, small animated and big 40x40 forms.
// Boss1's three have no Fire of their own: their Volley arms the slots.
#pragma once
#include <cstdint>

#include "game/common/enemy_records.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"

// Declares the bosses' spray emitters: a constant SprayEmitter record for each, a SpraySlots-long
// StraightShot table that each record points at, and per-emitter Volley, Fire, Move and Draw entry
// points. The four template functions take an emitter by const reference, so what they change goes
// through the record's table and boss pointers, never the record itself. The form picks the
// picture strip and, through SprayShipBox, the ship hit box: 40x40 for Big, 20x20 otherwise.
// SprayEmitters lists all the records for ResetSprayEmitters, which resets them in that list's
// order.
enum class SprayForm : int32_t {
  SmallPlain,     // one still 20x20 picture
  SmallAnimated,  // the 7-cell 20x20 strip of "VAL201.BMP"
  Big,            // a strip of five 40x40 bullets; slot i shows cell i % 5
};

// One emitter's fixed description. Since the templates only read it, per-bullet state lives in the
// table's StraightShot records and the position the groups arm from is read through boss.
struct SprayEmitter {
  const char* name;
  // Points at one of the SpraySlots-long tables declared below; each record holds one bullet's
  // position, velocity, frame, tick and active flag.
  StraightShot* table;
  // A pointer, so each use reads the boss record as it stands at that moment, not a copy taken
  // when the emitter was built.
  BossStateRecord* boss;
  SprayForm form;
  // A pointer to a member of SpriteHandleSet, not a handle value. ResetSharedRecords replaces
  // SpriteHandles with a default set, and the member pointer still picks up whatever handle is
  // loaded into that field afterwards.
  int32_t SpriteHandleSet::*picture;
  float mx, y0;  // a group arms at boss x + mx, on the arc below boss y + y0
  float vy, vx;  // fall and drift, px/s; vx 0: no drift
  // Sideways px/s of places 0..4 added in each of a Move's five passes.
  float spreadStep[5] = {-20, -10, 0, 10, 20};
  // Example: with step 8, groups 0 to 4 fire at ticks 8, 16, 24, 32 and 40.
  int32_t period, step;  // group g fires when the tick equals (g + 1) * step
  // Bit g: group g arms in a line at boss x + lineX and does not spread.
  uint32_t lineGroups = 0;
  // Zeroed like lineGroups, so an emitter with no line groups need set neither. With lineGroups
  // 0b101 (5), groups 0 and 2 arm in a line and groups 1, 3 and 4 arm in the column and spread.
  float lineX[5] = {};
};

// Equals the number of tables declared below (3 for Boss1, 5 each for Boss2, Boss3, Boss6, Boss7
// and Boss8, 7 each for Boss4 and Boss5). Adding an emitter means this count, a table and the
// SprayEmitters list must all change together.
inline constexpr int SprayEmitterCount = 42;
// The size of every spray table: room for ten groups of five.
inline constexpr int32_t SpraySlots = 50;
// The cell count of the animated strip. A frame at 6 wraps to 0 when DrawStripBullet is given this
// count.
inline constexpr int32_t SprayCells = 7;
// The drop of each of a group's five places below boss y + y0, with y downward. With a boss at y
// 100 and y0 40, the places arm at y 140, 163, 170, 163 and 140: the middle bullet lowest, the two
// ends highest.
inline constexpr float SprayArc[5] = {0, 23, 30, 23, 0};
// In the emitters' table order, the order of the reset.
extern const SprayEmitter* const SprayEmitters[SprayEmitterCount];

// Example: a small bullet at PlayerX + 15, PlayerY + 25 lies inside ShipBox20 (x 10..30, y
// 20..30), while a Big one at the same spot falls outside ShipBox40 (0..20 on both axes).
constexpr const ShipBox& SprayShipBox(SprayForm form) { return form == SprayForm::Big ? ShipBox40 : ShipBox20; }

// One table per emitter, each defined once elsewhere; the emitter records point at them.
extern StraightShot Boss1SprayATable[SpraySlots];
extern StraightShot Boss1SprayBTable[SpraySlots];
extern StraightShot Boss1SprayCTable[SpraySlots];
extern StraightShot Boss2SprayATable[SpraySlots];
extern StraightShot Boss2SprayBTable[SpraySlots];
extern StraightShot Boss2SprayCTable[SpraySlots];
extern StraightShot Boss2SprayDTable[SpraySlots];
extern StraightShot Boss2SprayETable[SpraySlots];
extern StraightShot Boss3SprayATable[SpraySlots];
extern StraightShot Boss3SprayBTable[SpraySlots];
extern StraightShot Boss3SprayCTable[SpraySlots];
extern StraightShot Boss3SprayDTable[SpraySlots];
extern StraightShot Boss3SprayETable[SpraySlots];
extern StraightShot Boss4SprayATable[SpraySlots];
extern StraightShot Boss4SprayBTable[SpraySlots];
extern StraightShot Boss4SprayCTable[SpraySlots];
extern StraightShot Boss4SprayDTable[SpraySlots];
extern StraightShot Boss4SprayETable[SpraySlots];
extern StraightShot Boss4SprayFTable[SpraySlots];
extern StraightShot Boss4SprayGTable[SpraySlots];
extern StraightShot Boss5SprayATable[SpraySlots];
extern StraightShot Boss5SprayBTable[SpraySlots];
extern StraightShot Boss5SprayCTable[SpraySlots];
extern StraightShot Boss5SprayDTable[SpraySlots];
extern StraightShot Boss5SprayETable[SpraySlots];
extern StraightShot Boss5SprayFTable[SpraySlots];
extern StraightShot Boss5SprayGTable[SpraySlots];
extern StraightShot Boss6SprayATable[SpraySlots];
extern StraightShot Boss6SprayBTable[SpraySlots];
extern StraightShot Boss6SprayCTable[SpraySlots];
extern StraightShot Boss6SprayDTable[SpraySlots];
extern StraightShot Boss6SprayETable[SpraySlots];
extern StraightShot Boss7SprayATable[SpraySlots];
extern StraightShot Boss7SprayBTable[SpraySlots];
extern StraightShot Boss7SprayCTable[SpraySlots];
extern StraightShot Boss7SprayDTable[SpraySlots];
extern StraightShot Boss7SprayETable[SpraySlots];
extern StraightShot Boss8SprayATable[SpraySlots];
extern StraightShot Boss8SprayBTable[SpraySlots];
extern StraightShot Boss8SprayCTable[SpraySlots];
extern StraightShot Boss8SprayDTable[SpraySlots];
extern StraightShot Boss8SprayETable[SpraySlots];

void Boss1SprayAVolley(int);
void Boss1SprayAMove(int);
void Boss1SprayADraw(int);
void Boss1SprayBVolley(int);
void Boss1SprayBMove(int);
void Boss1SprayBDraw(int);
void Boss1SprayCVolley(int);
void Boss1SprayCMove(int);
void Boss1SprayCDraw(int);
void Boss2SprayAVolley(int);
// The slot and first arguments are handed on to SprayFire.
void Boss2SprayAFire(int slot, int first);
void Boss2SprayAMove(int);
void Boss2SprayADraw(int);
void Boss2SprayBVolley(int);
void Boss2SprayBFire(int slot, int first);
void Boss2SprayBMove(int);
void Boss2SprayBDraw(int);
void Boss2SprayCVolley(int);
void Boss2SprayCFire(int slot, int first);
void Boss2SprayCMove(int);
void Boss2SprayCDraw(int);
void Boss2SprayDVolley(int);
void Boss2SprayDFire(int slot, int first);
void Boss2SprayDMove(int);
void Boss2SprayDDraw(int);
void Boss2SprayEVolley(int);
void Boss2SprayEFire(int slot, int first);
void Boss2SprayEMove(int);
void Boss2SprayEDraw(int);
void Boss3SprayAVolley(int);
void Boss3SprayAFire(int slot, int first);
void Boss3SprayAMove(int);
void Boss3SprayADraw(int);
void Boss3SprayBVolley(int);
void Boss3SprayBFire(int slot, int first);
void Boss3SprayBMove(int);
void Boss3SprayBDraw(int);
void Boss3SprayCVolley(int);
void Boss3SprayCFire(int slot, int first);
void Boss3SprayCMove(int);
void Boss3SprayCDraw(int);
void Boss3SprayDVolley(int);
void Boss3SprayDFire(int slot, int first);
void Boss3SprayDMove(int);
void Boss3SprayDDraw(int);
void Boss3SprayEVolley(int);
void Boss3SprayEFire(int slot, int first);
void Boss3SprayEMove(int);
void Boss3SprayEDraw(int);
void Boss4SprayAVolley(int);
void Boss4SprayAFire(int slot, int first);
void Boss4SprayAMove(int);
void Boss4SprayADraw(int);
void Boss4SprayBVolley(int);
void Boss4SprayBFire(int slot, int first);
void Boss4SprayBMove(int);
void Boss4SprayBDraw(int);
void Boss4SprayCVolley(int);
void Boss4SprayCFire(int slot, int first);
void Boss4SprayCMove(int);
void Boss4SprayCDraw(int);
void Boss4SprayDVolley(int);
void Boss4SprayDFire(int slot, int first);
void Boss4SprayDMove(int);
void Boss4SprayDDraw(int);
void Boss4SprayEVolley(int);
void Boss4SprayEFire(int slot, int first);
void Boss4SprayEMove(int);
void Boss4SprayEDraw(int);
void Boss4SprayFVolley(int);
void Boss4SprayFFire(int slot, int first);
void Boss4SprayFMove(int);
void Boss4SprayFDraw(int);
void Boss4SprayGVolley(int);
void Boss4SprayGFire(int slot, int first);
void Boss4SprayGMove(int);
void Boss4SprayGDraw(int);
void Boss5SprayAVolley(int);
void Boss5SprayAFire(int slot, int first);
void Boss5SprayAMove(int);
void Boss5SprayADraw(int);
void Boss5SprayBVolley(int);
void Boss5SprayBFire(int slot, int first);
void Boss5SprayBMove(int);
void Boss5SprayBDraw(int);
void Boss5SprayCVolley(int);
void Boss5SprayCFire(int slot, int first);
void Boss5SprayCMove(int);
void Boss5SprayCDraw(int);
void Boss5SprayDVolley(int);
void Boss5SprayDFire(int slot, int first);
void Boss5SprayDMove(int);
void Boss5SprayDDraw(int);
void Boss5SprayEVolley(int);
void Boss5SprayEFire(int slot, int first);
void Boss5SprayEMove(int);
void Boss5SprayEDraw(int);
void Boss5SprayFVolley(int);
void Boss5SprayFFire(int slot, int first);
void Boss5SprayFMove(int);
void Boss5SprayFDraw(int);
void Boss5SprayGVolley(int);
void Boss5SprayGFire(int slot, int first);
void Boss5SprayGMove(int);
void Boss5SprayGDraw(int);
void Boss6SprayAVolley(int);
void Boss6SprayAFire(int slot, int first);
void Boss6SprayAMove(int);
void Boss6SprayADraw(int);
void Boss6SprayBVolley(int);
void Boss6SprayBFire(int slot, int first);
void Boss6SprayBMove(int);
void Boss6SprayBDraw(int);
void Boss6SprayCVolley(int);
void Boss6SprayCFire(int slot, int first);
void Boss6SprayCMove(int);
void Boss6SprayCDraw(int);
void Boss6SprayDVolley(int);
void Boss6SprayDFire(int slot, int first);
void Boss6SprayDMove(int);
void Boss6SprayDDraw(int);
void Boss6SprayEVolley(int);
void Boss6SprayEFire(int slot, int first);
void Boss6SprayEMove(int);
void Boss6SprayEDraw(int);
void Boss7SprayAVolley(int);
void Boss7SprayAFire(int slot, int first);
void Boss7SprayAMove(int);
void Boss7SprayADraw(int);
void Boss7SprayBVolley(int);
void Boss7SprayBFire(int slot, int first);
void Boss7SprayBMove(int);
void Boss7SprayBDraw(int);
void Boss7SprayCVolley(int);
void Boss7SprayCFire(int slot, int first);
void Boss7SprayCMove(int);
void Boss7SprayCDraw(int);
void Boss7SprayDVolley(int);
void Boss7SprayDFire(int slot, int first);
void Boss7SprayDMove(int);
void Boss7SprayDDraw(int);
void Boss7SprayEVolley(int);
void Boss7SprayEFire(int slot, int first);
void Boss7SprayEMove(int);
void Boss7SprayEDraw(int);
void Boss8SprayAVolley(int);
void Boss8SprayAFire(int slot, int first);
void Boss8SprayAMove(int);
void Boss8SprayADraw(int);
void Boss8SprayBVolley(int);
void Boss8SprayBFire(int slot, int first);
void Boss8SprayBMove(int);
void Boss8SprayBDraw(int);
void Boss8SprayCVolley(int);
void Boss8SprayCFire(int slot, int first);
void Boss8SprayCMove(int);
void Boss8SprayCDraw(int);
void Boss8SprayDVolley(int);
void Boss8SprayDFire(int slot, int first);
void Boss8SprayDMove(int);
void Boss8SprayDDraw(int);
void Boss8SprayEVolley(int);
void Boss8SprayEFire(int slot, int first);
void Boss8SprayEMove(int);
void Boss8SprayEDraw(int);

// The template every member runs on; the named operations above call these.
void SprayVolley(const SprayEmitter& e);
// Takes int32_t where the named Fire wrappers take int.
void SprayFire(const SprayEmitter& e, int32_t slot, int32_t first);
void SprayMove(const SprayEmitter& e);
void SprayDraw(const SprayEmitter& e);

// Goes through SprayEmitters in its listed order.
void ResetSprayEmitters();
