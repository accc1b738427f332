/*
 * Fires, moves and draws the fan bullets of Zak6L and Zak6R. Each kind's Volley, Move and Draw
 * wrappers pass one TimedFanSet row to shared routines that work on that row's 25-record table.
 * Volley arms groups on a tick cycle from the owner's slot 0, aimed toward the ship. Move flies
 * armed bullets until they leave the field or a bomb is live, and ResetFanShotSets parks every
 * record again.
 */
#include "game/enemies/fan_shots.h"

#include "game/common/game_state.h"
#include "game/enemies/squads.h"
#include "game/enemies/straight_shots.h"

namespace {

constexpr TimedFanShot P{.x = ParkPosition.x, .y = ParkPosition.y, .angle = ResetAngle};
#define VARNOSK_FIVE_PARKED P, P, P, P, P

}  // namespace

TimedFanShot Zak6LFanTable[25] = {VARNOSK_FIVE_PARKED, VARNOSK_FIVE_PARKED, VARNOSK_FIVE_PARKED, VARNOSK_FIVE_PARKED,
                                  VARNOSK_FIVE_PARKED};
TimedFanShot Zak6RFanTable[25] = {VARNOSK_FIVE_PARKED, VARNOSK_FIVE_PARKED, VARNOSK_FIVE_PARKED, VARNOSK_FIVE_PARKED,
                                  VARNOSK_FIVE_PARKED};
#undef VARNOSK_FIVE_PARKED

namespace {

// Every record's tick advances on each call, armed or not, and wraps to 0 on reaching period. With
// the defaults (period 250, groupStep 40, five groups of five), records 0..4 arm on the call their
// tick reads 40, records 5..9 at 80, and so on up to 20..24 at 200. A record still in flight at
// its tick misses that cycle.
void FanVolley(const TimedFanSet& f) {
  for (int e = 0; e < f.records; ++e)
    if (++f.table[e].tick >= f.period) f.table[e].tick = 0;
  const int groups = f.records / f.groupSize;
  for (int g = 0; g < groups; ++g) {
    for (int e = f.groupSize * g; e < f.groupSize * (g + 1); ++e) {
      TimedFanShot& b = f.table[e];
      if (b.tick != f.groupStep * (g + 1) || b.active != 0) continue;
      b.active = 1;
      b.x = f.owner[0].x + f.muzzleX;
      b.y = f.owner[0].y + f.muzzleY;
      b.speed = f.speed;
      b.dx = GameState.PlayerX + f.aimX - b.x;
      b.dy = GameState.PlayerY + f.aimY - b.y;
      const int place = e - f.groupSize * g;
      // place - groupSize / 2 uses integer halving, so a group of five passes AimAngle offsets of
      // -2, -1, 0, 1 and 2 times spread, which is 12 degrees apart with the default spread.
      b.angle = AimAngle(b.dx, b.dy, (place - f.groupSize / 2) * f.spread);
    }
  }
}

void FanMove(const TimedFanSet& f) {
  for (int e = 0; e < f.records; ++e) {
    TimedFanShot& b = f.table[e];
    if (b.active == 0) continue;
    FlyAlongAngle(b.x, b.y, b.angle, b.speed);
    // A live bomb parks every armed bullet on its next Move.
    if (b.x > f.right || b.x < f.left || b.y > f.bottom || b.y < f.top || GameState.BombActive == 1) ParkRecord(b);
    TestShipHit(b.x, b.y, f.box);
  }
}

void FanDraw(const TimedFanSet& f) {
  for (int e = 0; e < f.records; ++e) DrawShotCell(f.table[e], SpriteHandles.*f.picture, f.size, f.cells);
}

void ResetFan(const TimedFanSet& f) {
  for (int e = 0; e < f.records; ++e) f.table[e] = P;
}

// clang-format off
constexpr TimedFanSet Zak6LFanSet{.name = "Zak6LFan", .table = Zak6LFanTable, .owner = Zak6LTable,
                                  .picture = &SpriteHandleSet::VAL1,
                                  .volley = Zak6LFanVolley, .move = Zak6LFanMove, .draw = Zak6LFanDraw};
constexpr TimedFanSet Zak6RFanSet{.name = "Zak6RFan", .table = Zak6RFanTable, .owner = Zak6RTable,
                                  .picture = &SpriteHandleSet::VAL1,
                                  .volley = Zak6RFanVolley, .move = Zak6RFanMove, .draw = Zak6RFanDraw};
// clang-format on

}  // namespace

const TimedFanSet* const TimedFanSets[TimedFanSetCount] = {&Zak6LFanSet, &Zak6RFanSet};

void ResetFanShotSets() {
  for (const TimedFanSet* f : TimedFanSets) ResetFan(*f);
}

void Zak6LFanVolley(int) { FanVolley(Zak6LFanSet); }
void Zak6LFanMove(int) { FanMove(Zak6LFanSet); }
void Zak6LFanDraw(int) { FanDraw(Zak6LFanSet); }
void Zak6RFanVolley(int) { FanVolley(Zak6RFanSet); }
void Zak6RFanMove(int) { FanMove(Zak6RFanSet); }
void Zak6RFanDraw(int) { FanDraw(Zak6RFanSet); }
