/*
 * Defines the twelve ring and fan rows that the volley gun routines run, each bound to its own
 * AimedShot table and its boss's X and Y. BossGun stamps the settings that all twelve share onto
 * each row. RingFanEmitters lists the rows, and a compile-time check rejects any row whose slots,
 * groups and triggers don't fit together. A static initializer parks every table before the first
 * reset, and ResetRingFanEmitters then resets the rows in the array's order. The exported
 * functions only forward to VolleyGunVolley, VolleyGunFire, VolleyGunMove or VolleyGunDraw with
 * the matching row; Volley, Move and Draw ignore their int argument.
 */
#include "game/bosses/rings_fans.h"

// Each table must hold at least as many records as its row's slots value, because ParkTable below
// is handed the table with slots as its count; Boss3RingA and Boss3RingB differ here, with 200 and
// 300.
AimedShot Boss2RingATable[72];
AimedShot Boss2RingBTable[72];
AimedShot Boss3RingATable[200];
AimedShot Boss3RingBTable[300];
AimedShot Boss4RingATable[72];
AimedShot Boss4RingBTable[72];
AimedShot Boss5FanATable[25];
AimedShot Boss5FanBTable[25];
AimedShot Boss6RingTable[300];
AimedShot Boss7RingATable[72];
AimedShot Boss7RingBTable[72];
AimedShot Boss8RingTable[300];

namespace {

// What the twelve share: 20-pixel bullets, "VAL201.BMP"'s 20x20 strip or the
// still "VALL20.BMP", the cull box from -20 and the 20-pixel ship box.
constexpr RingFanEmitter BossGun(VolleyGunRow gun) {
  // The row arrives by value and these three fields are overwritten, so whatever a row sets for
  // cell size, cull bound or ship box is replaced by these values.
  gun.cellSize = 20;
  gun.cullMin = 20.0f;
  gun.box = ShipBox20;
  return gun;
}

// clang-format off
constexpr RingFanEmitter Boss2RingA = BossGun(
    {.name = "Boss2RingA", .table = Boss2RingATable, .slots = 72, .groupSize = 12, .ring = true, .period = 300,
     .triggers = {30, 60, 90, 120, 150, 180}, .speed = 140, .originX = &Boss2.X, .originY = &Boss2.Y,
     .muzzleX = 110, .muzzleY = 130, .picture = &SpriteHandleSet::VAL201, .cells = 7, .resetFrames = 10});
// Boss2's two rings differ only in muzzle offset, 110 against 310 from Boss2.X, both at Y+130.
// Their 72 slots in groups of 12 make six groups, one per trigger.
constexpr RingFanEmitter Boss2RingB = BossGun(
    {.name = "Boss2RingB", .table = Boss2RingBTable, .slots = 72, .groupSize = 12, .ring = true, .period = 300,
     .triggers = {30, 60, 90, 120, 150, 180}, .speed = 140, .originX = &Boss2.X, .originY = &Boss2.Y,
     .muzzleX = 310, .muzzleY = 130, .picture = &SpriteHandleSet::VAL201, .cells = 7, .resetFrames = 10});
// Boss3's rings share one muzzle at 220,220; A fires 20 per group at speed 140, B fires 30 per
// group at 120. Both have ten triggers from 30 to 300 inside a period of 340.
constexpr RingFanEmitter Boss3RingA = BossGun(
    {.name = "Boss3RingA", .table = Boss3RingATable, .slots = 200, .groupSize = 20, .ring = true, .period = 340,
     .triggers = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300}, .speed = 140, .originX = &Boss3.X, .originY = &Boss3.Y,
     .muzzleX = 220, .muzzleY = 220, .picture = &SpriteHandleSet::VAL201, .cells = 7, .resetFrames = 10});
constexpr RingFanEmitter Boss3RingB = BossGun(
    {.name = "Boss3RingB", .table = Boss3RingBTable, .slots = 300, .groupSize = 30, .ring = true, .period = 340,
     .triggers = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300}, .speed = 120, .originX = &Boss3.X, .originY = &Boss3.Y,
     .muzzleX = 220, .muzzleY = 220, .picture = &SpriteHandleSet::VAL201, .cells = 7, .resetFrames = 10});
constexpr RingFanEmitter Boss4RingA = BossGun(
    {.name = "Boss4RingA", .table = Boss4RingATable, .slots = 72, .groupSize = 12, .ring = true, .period = 250,
     .triggers = {30, 60, 90, 120, 150, 180}, .speed = 140, .originX = &Boss4.X, .originY = &Boss4.Y,
     .muzzleX = 80, .muzzleY = 130, .picture = &SpriteHandleSet::VAL201, .cells = 7, .resetFrames = 10});
constexpr RingFanEmitter Boss4RingB = BossGun(
    {.name = "Boss4RingB", .table = Boss4RingBTable, .slots = 72, .groupSize = 12, .ring = true, .period = 250,
     .triggers = {30, 60, 90, 120, 150, 180}, .speed = 140, .originX = &Boss4.X, .originY = &Boss4.Y,
     .muzzleX = 280, .muzzleY = 130, .picture = &SpriteHandleSet::VAL201, .cells = 7, .resetFrames = 10});
// The fans set ring to false and split 25 slots into five groups of five, triggered every 40 ticks
// up to 200 within 260. Their resetFrames of 7 equals their 7 cells, where the ring rows on VAL201
// use 10.
constexpr RingFanEmitter Boss5FanA = BossGun(
    {.name = "Boss5FanA", .table = Boss5FanATable, .slots = 25, .groupSize = 5, .ring = false, .period = 260,
     .triggers = {40, 80, 120, 160, 200}, .speed = 220, .originX = &Boss5.X, .originY = &Boss5.Y,
     .muzzleX = 30, .muzzleY = 130, .picture = &SpriteHandleSet::VAL201, .cells = 7, .resetFrames = 7});
constexpr RingFanEmitter Boss5FanB = BossGun(
    {.name = "Boss5FanB", .table = Boss5FanBTable, .slots = 25, .groupSize = 5, .ring = false, .period = 260,
     .triggers = {40, 80, 120, 160, 200}, .speed = 220, .originX = &Boss5.X, .originY = &Boss5.Y,
     .muzzleX = 330, .muzzleY = 130, .picture = &SpriteHandleSet::VAL201, .cells = 7, .resetFrames = 7});
// The triggers skip 90 and 270 but still number ten, matching 300 slots in groups of 30; the still
// VALL20 picture gets a single cell.
constexpr RingFanEmitter Boss6Ring = BossGun(
    {.name = "Boss6Ring", .table = Boss6RingTable, .slots = 300, .groupSize = 30, .ring = true, .period = 390,
     .triggers = {30, 60, 120, 150, 180, 210, 240, 300, 330, 360}, .speed = 100, .originX = &Boss6.X, .originY = &Boss6.Y,
     .muzzleX = 210, .muzzleY = 190, .picture = &SpriteHandleSet::VALL20, .cells = 1, .resetFrames = 10});
constexpr RingFanEmitter Boss7RingA = BossGun(
    {.name = "Boss7RingA", .table = Boss7RingATable, .slots = 72, .groupSize = 12, .ring = true, .period = 300,
     .triggers = {30, 60, 90, 120, 150, 180}, .speed = 140, .originX = &Boss7.X, .originY = &Boss7.Y,
     .muzzleX = 140, .muzzleY = 130, .picture = &SpriteHandleSet::VALL20, .cells = 1, .resetFrames = 10});
constexpr RingFanEmitter Boss7RingB = BossGun(
    {.name = "Boss7RingB", .table = Boss7RingBTable, .slots = 72, .groupSize = 12, .ring = true, .period = 300,
     .triggers = {30, 60, 90, 120, 150, 180}, .speed = 140, .originX = &Boss7.X, .originY = &Boss7.Y,
     .muzzleX = 340, .muzzleY = 130, .picture = &SpriteHandleSet::VALL20, .cells = 1, .resetFrames = 10});
constexpr RingFanEmitter Boss8Ring = BossGun(
    {.name = "Boss8Ring", .table = Boss8RingTable, .slots = 300, .groupSize = 30, .ring = true, .period = 340,
     .triggers = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300}, .speed = 100, .originX = &Boss8.X, .originY = &Boss8.Y,
     .muzzleX = 230, .muzzleY = 230, .picture = &SpriteHandleSet::VALL20, .cells = 1, .resetFrames = 10});
// clang-format on

// Until the first ResetWorld every slot waits idle at ParkPosition.
[[maybe_unused]] const bool ParkedAtStart = [] {
  // RingFanEmitters is constexpr, so it is constant-initialized and already filled when this
  // dynamic initializer runs, even though it is defined further down the file.
  for (const RingFanEmitter* e : RingFanEmitters) ParkTable(e->table, e->slots);
  return true;
}();

}  // namespace

// A row left out of this array is never parked, reset or checked, because the park step, the reset
// and the static_assert all reach rows only through it.
constexpr const RingFanEmitter* RingFanEmitters[RingFanEmitterCount] = {
    &Boss2RingA, &Boss2RingB, &Boss3RingA, &Boss3RingB, &Boss4RingA, &Boss4RingB,
    &Boss5FanA,  &Boss5FanB,  &Boss6Ring,  &Boss7RingA, &Boss7RingB, &Boss8Ring};

static_assert([] {
  for (const RingFanEmitter* e : RingFanEmitters) {
    // A row fails if its slots don't split evenly into groups or if the group count exceeds
    // VolleyGroupsMax; for example, Boss3RingA's 200 slots in groups of 20 give ten groups.
    if (e->slots % e->groupSize != 0 || VolleyGroups(*e) > VolleyGroupsMax) return false;
    // Each group's trigger must lie between 1 and period minus 1; for example, Boss6Ring's last
    // trigger, 360, sits below its period of 390, so the row passes.
    for (int32_t g = 0; g < VolleyGroups(*e); ++g)
      if (e->triggers[g] < 1 || e->triggers[g] >= e->period) return false;
  }
  return true;
}());

// Resets the rows one at a time through ResetVolleyGun, in the order RingFanEmitters lists them.
void ResetRingFanEmitters() {
  for (const RingFanEmitter* e : RingFanEmitters) ResetVolleyGun(*e);
}

void Boss2RingAVolley(int) { VolleyGunVolley(Boss2RingA); }
// The ring Fire wrappers pass the slot index as both the slot and the first argument; only Boss5's
// two fans take first from the caller.
void Boss2RingAFire(int i) { VolleyGunFire(Boss2RingA, i, i); }
void Boss2RingAMove(int) { VolleyGunMove(Boss2RingA); }
void Boss2RingADraw(int) { VolleyGunDraw(Boss2RingA); }
void Boss2RingBVolley(int) { VolleyGunVolley(Boss2RingB); }
void Boss2RingBFire(int i) { VolleyGunFire(Boss2RingB, i, i); }
void Boss2RingBMove(int) { VolleyGunMove(Boss2RingB); }
void Boss2RingBDraw(int) { VolleyGunDraw(Boss2RingB); }
void Boss3RingAVolley(int) { VolleyGunVolley(Boss3RingA); }
void Boss3RingAFire(int i) { VolleyGunFire(Boss3RingA, i, i); }
void Boss3RingAMove(int) { VolleyGunMove(Boss3RingA); }
void Boss3RingADraw(int) { VolleyGunDraw(Boss3RingA); }
void Boss3RingBVolley(int) { VolleyGunVolley(Boss3RingB); }
void Boss3RingBFire(int i) { VolleyGunFire(Boss3RingB, i, i); }
void Boss3RingBMove(int) { VolleyGunMove(Boss3RingB); }
void Boss3RingBDraw(int) { VolleyGunDraw(Boss3RingB); }
void Boss4RingAVolley(int) { VolleyGunVolley(Boss4RingA); }
void Boss4RingAFire(int i) { VolleyGunFire(Boss4RingA, i, i); }
void Boss4RingAMove(int) { VolleyGunMove(Boss4RingA); }
void Boss4RingADraw(int) { VolleyGunDraw(Boss4RingA); }
void Boss4RingBVolley(int) { VolleyGunVolley(Boss4RingB); }
void Boss4RingBFire(int i) { VolleyGunFire(Boss4RingB, i, i); }
void Boss4RingBMove(int) { VolleyGunMove(Boss4RingB); }
void Boss4RingBDraw(int) { VolleyGunDraw(Boss4RingB); }
void Boss5FanAVolley(int) { VolleyGunVolley(Boss5FanA); }
// Unlike the rings, the caller supplies first separately from the slot being fired.
void Boss5FanAFire(int i, int first) { VolleyGunFire(Boss5FanA, i, first); }
void Boss5FanAMove(int) { VolleyGunMove(Boss5FanA); }
void Boss5FanADraw(int) { VolleyGunDraw(Boss5FanA); }
void Boss5FanBVolley(int) { VolleyGunVolley(Boss5FanB); }
void Boss5FanBFire(int i, int first) { VolleyGunFire(Boss5FanB, i, first); }
void Boss5FanBMove(int) { VolleyGunMove(Boss5FanB); }
void Boss5FanBDraw(int) { VolleyGunDraw(Boss5FanB); }
void Boss6RingVolley(int) { VolleyGunVolley(Boss6Ring); }
void Boss6RingFire(int i) { VolleyGunFire(Boss6Ring, i, i); }
void Boss6RingMove(int) { VolleyGunMove(Boss6Ring); }
void Boss6RingDraw(int) { VolleyGunDraw(Boss6Ring); }
void Boss7RingAVolley(int) { VolleyGunVolley(Boss7RingA); }
void Boss7RingAFire(int i) { VolleyGunFire(Boss7RingA, i, i); }
void Boss7RingAMove(int) { VolleyGunMove(Boss7RingA); }
void Boss7RingADraw(int) { VolleyGunDraw(Boss7RingA); }
void Boss7RingBVolley(int) { VolleyGunVolley(Boss7RingB); }
void Boss7RingBFire(int i) { VolleyGunFire(Boss7RingB, i, i); }
void Boss7RingBMove(int) { VolleyGunMove(Boss7RingB); }
void Boss7RingBDraw(int) { VolleyGunDraw(Boss7RingB); }
void Boss8RingVolley(int) { VolleyGunVolley(Boss8Ring); }
void Boss8RingFire(int i) { VolleyGunFire(Boss8Ring, i, i); }
void Boss8RingMove(int) { VolleyGunMove(Boss8Ring); }
void Boss8RingDraw(int) { VolleyGunDraw(Boss8Ring); }
