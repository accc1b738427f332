/*
 * Runs Boss1's bullet tables from two constant emitter row tables, where each exported Volley,
 * Fire, Move or Draw call hands its row to one shared routine. Volley advances every slot's tick,
 * wraps it at the row's period and fires a slot whose tick equals its group's trigger. Firing
 * places bullets from Boss1's current X and Y. Move flies active slots and parks them when they
 * leave the field, hit the ship or a bomb is active. SingleFire and the reset draw from the shared
 * random generator, so their call order shifts every later number of a seeded run.
 */
#include "game/bosses/boss1_emitters.h"

#include "engine/draw/blit.h"
#include "engine/system/numeric.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"

// Static storage: these are initialised before ParkedAtStart below, which parks them because it is
// defined later in this file.
StraightShot Boss1TrioATable[TrioSlots];
StraightShot Boss1TrioBTable[TrioSlots];
Boss1AimedShot Boss1AimedTable[20];
Boss1AimedShot Boss1FanATable[25];
Boss1AimedShot Boss1FanBTable[35];

namespace {

using varnosk::SaturateToInt;

// Matches the three entries of arcY and spreadPerPass, so the 30 trio slots form ten groups.
constexpr int TrioGroupSize = 3;

// Free slots wait at ParkPosition from program start, before the first reset.
template <typename Record, int N>
int ParkAll(Record (&table)[N]) {
  // Returns 0 only so the calls can be summed into a namespace-scope initialiser.
  for (Record& r : table) ParkRecord(r);
  return 0;
}
[[maybe_unused]] const int ParkedAtStart = ParkAll(Boss1TrioATable) + ParkAll(Boss1TrioBTable) +
                                           ParkAll(Boss1AimedTable) + ParkAll(Boss1FanATable) + ParkAll(Boss1FanBTable);

// Boss1's aimed bullets leave the field a bullet's width beyond its edges.
bool OutsideBossField(float x, float y) { return x > 640 || x < -20 || y < -20 || y > 480; }

// Aims at the player position plus 20 on each axis. dx and dy stay on the shot, and the spread is
// passed on to AimAngle.
void Aim(Boss1AimedShot& s, double spread) {
  s.dx = GameState.PlayerX + 20 - s.x;
  s.dy = GameState.PlayerY + 20 - s.y;
  s.angle = AimAngle(s.dx, s.dy, spread);
}

}  // namespace

// clang-format off
const TrioEmitterRow TrioEmitters[2] = {
    {.table = Boss1TrioATable, .muzzleX = 90, .arcY = {90, 113, 120}, .spreadSign = 1, .spreadPerPass = {10, 20, 30},
     .fallSpeed = 120, .period = 800, .triggerStep = 60, .picture = &SpriteHandleSet::VALL20},
    {.table = Boss1TrioBTable, .muzzleX = 330, .arcY = {90, 113, 120}, .spreadSign = -1,
     .spreadPerPass = {10, 20, 30}, .fallSpeed = 120, .period = 800, .triggerStep = 60,
     .picture = &SpriteHandleSet::VALL20},
};

namespace {

// Only an idle slot fires, and only its x is set. y is set for all three slots from first: first 6
// puts slots 6, 7 and 8 at Boss1.Y + 90, 113 and 120.
void TrioFire(const TrioEmitterRow& e, int slot, int first) {
  StraightShot* t = e.table;
  if (t[slot].active) return;
  t[slot].active = 1;
  t[slot].x = Boss1.X + e.muzzleX;
  // The whole group goes back onto the arc, flying neighbours included.
  for (int k = 0; k < TrioGroupSize; ++k) t[first + k].y = Boss1.Y + e.arcY[k];
}

void TrioVolley(const TrioEmitterRow& e) {
  StraightShot* t = e.table;
  for (int i = 0; i < TrioSlots; ++i) {
    t[i].tick += 1;
    // Wrapped before the trigger test, so ticks run 0..799 with period 800 and every trigger from
    // 60 to 600 is reached.
    if (t[i].tick >= e.period) t[i].tick = 0;
  }
  // Group g fires at tick 60 * (g + 1): group 0 at 60, group 9 at 600. Each slot is tested on its
  // own tick.
  for (int g = 0; g < TrioSlots / TrioGroupSize; ++g)
    for (int i = TrioGroupSize * g; i < TrioGroupSize * (g + 1); ++i)
      if (t[i].tick == e.triggerStep * (g + 1)) TrioFire(e, i, TrioGroupSize * g);
}

void TrioMove(const TrioEmitterRow& e) {
  StraightShot* t = e.table;
  const float delta = SystemState.FrameDelta;
  // Parked slots drift too; arming sets them afresh.
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 0; i < TrioSlots; ++i) t[i].x += e.spreadSign * e.spreadPerPass[i % TrioGroupSize] * delta;
  for (int i = 0; i < TrioSlots; ++i) {
    StraightShot& s = t[i];
    if (!s.active) continue;
    // A fall of 120 pixels per second is 2.4 pixels at delta 0.02. Once y passes 480 the slot is
    // parked.
    s.vy = e.fallSpeed;
    s.y += s.vy * delta;
    if (s.y > 480) ParkRecord(s);
    TestShipHit(s.x, s.y, ShipBox20);
  }
}

// Draws every slot, including idle ones at their parked place.
void TrioDraw(const TrioEmitterRow& e) {
  for (int i = 0; i < TrioSlots; ++i)
    BltObject(SaturateToInt(e.table[i].x), SaturateToInt(e.table[i].y), SpriteHandles.*e.picture, 0, 0, 20, 20);
}

}  // namespace

// The int argument is ignored. Row 0 is TrioA and row 1 is TrioB.
void Boss1TrioAVolley(int) { TrioVolley(TrioEmitters[0]); }
void Boss1TrioAFire(int slot, int first) { TrioFire(TrioEmitters[0], slot, first); }
void Boss1TrioAMove(int) { TrioMove(TrioEmitters[0]); }
void Boss1TrioADraw(int) { TrioDraw(TrioEmitters[0]); }
void Boss1TrioBVolley(int) { TrioVolley(TrioEmitters[1]); }
void Boss1TrioBFire(int slot, int first) { TrioFire(TrioEmitters[1], slot, first); }
void Boss1TrioBMove(int) { TrioMove(TrioEmitters[1]); }
void Boss1TrioBDraw(int) { TrioDraw(TrioEmitters[1]); }

const Boss1AimedRow Boss1AimedEmitters[3] = {
    {.table = Boss1AimedTable, .slots = 20, .groupSize = 4, .triggers = {100, 200, 300, 440, 500}, .period = 630,
     .form = Boss1AimedForm::Single, .wrapAfterTests = false, .muzzles = 4,
     .muzzle = {{150, 100}, {270, 100}, {90, 150}, {330, 150}}, .speed = 0, .speedBase = 180, .speedRange = 30,
     .centre = 0, .picture = &SpriteHandleSet::VALL20, .cells = 1, .drawsIdle = false, .freedByHit = true},
    {.table = Boss1FanATable, .slots = 25, .groupSize = 5, .triggers = {40, 80, 120, 160, 200}, .period = 260,
     .form = Boss1AimedForm::Fan, .wrapAfterTests = false, .muzzles = 1, .muzzle = {{210, 130}}, .speed = 220,
     .speedBase = 0, .speedRange = 0, .centre = 2, .picture = &SpriteHandleSet::VAL201, .cells = 7,
     .drawsIdle = true, .freedByHit = false},
    // FanB's fifth group fires as its tick reaches the period, just before it wraps.
    {.table = Boss1FanBTable, .slots = 35, .groupSize = 7, .triggers = {30, 60, 90, 120, 150}, .period = 150,
     .form = Boss1AimedForm::Fan, .wrapAfterTests = true, .muzzles = 1, .muzzle = {{210, 130}}, .speed = 200,
     .speedBase = 0, .speedRange = 0, .centre = 3, .picture = &SpriteHandleSet::VALL20, .cells = 1,
     .drawsIdle = true, .freedByHit = false},
};
// clang-format on

namespace {

// Fires slot i of a fan: the group's place centre flies at the aim point, the
// others 12 degrees apart around it.
void FanFire(const Boss1AimedRow& e, int i, int first) {
  Boss1AimedShot& s = e.table[i];
  // A fan skips only the busy slot; the rest of its group still fires.
  if (s.active) return;
  s.active = 1;
  s.x = Boss1.X + e.muzzle[0].x;
  s.y = Boss1.Y + e.muzzle[0].y;
  // Every fan slot starts at muzzle[0] with the row's fixed speed.
  s.speed = e.speed;
  Aim(s, (i - first - e.centre) * 2.0 * Pi / 30.0);
}

// Fires slot i of Boss1Aimed. Every firing puts the whole group back at its
// muzzles, so a flying neighbour jumps back and flies on with its old course.
void SingleFire(const Boss1AimedRow& e, int i, int first) {
  Boss1AimedShot& s = e.table[i];
  // The caller has already checked that this slot is idle.
  s.active = 1;
  for (int k = 0; k < e.groupSize; ++k) {
    e.table[first + k].x = Boss1.X + e.muzzle[k].x;
    e.table[first + k].y = Boss1.Y + e.muzzle[k].y;
  }
  (void)varnosk::RandomNext();  // drawn and never read
  // speed = 180 + r % 30, in 180..209: r = 12345 gives 195.
  s.speed = static_cast<float>(e.speedBase + varnosk::RandomNext() % e.speedRange);
  Aim(s, 0.0);
}

void WrapTicks(const Boss1AimedRow& e) {
  for (int i = 0; i < e.slots; ++i)
    if (e.table[i].tick >= e.period) e.table[i].tick = 0;
}

void AimedVolley(const Boss1AimedRow& e) {
  for (int i = 0; i < e.slots; ++i) e.table[i].tick += 1;
  // With wrapAfterTests, a tick equal to the period gets one trigger test before it becomes 0.
  if (!e.wrapAfterTests) WrapTicks(e);
  for (int g = 0; g < e.slots / e.groupSize; ++g) {
    const int first = g * e.groupSize;
    for (int i = first; i < first + e.groupSize; ++i) {
      // Group g uses trigger g, so slots / groupSize must not exceed the five triggers.
      if (e.table[i].tick != e.triggers[g]) continue;
      if (e.form == Boss1AimedForm::Fan)
        FanFire(e, i, first);
      else if (!e.table[i].active)
        SingleFire(e, i, first);
    }
  }
  if (e.wrapAfterTests) WrapTicks(e);
}

void AimedMove(const Boss1AimedRow& e) {
  for (int i = 0; i < e.slots; ++i) {
    Boss1AimedShot& s = e.table[i];
    if (!s.active) continue;
    FlyAlongAngle(s.x, s.y, s.angle, s.speed);
    // An active bomb parks every flying bullet of the row.
    if (OutsideBossField(s.x, s.y) || GameState.BombActive == 1) ParkRecord(s);
    // Fan bullets ignore the hit result and fly on through the ship.
    if (TestShipHit(s.x, s.y, ShipBox20) && e.freedByHit) ParkRecord(s);
  }
}

void AimedDraw(const Boss1AimedRow& e) {
  for (int i = 0; i < e.slots; ++i) {
    Boss1AimedShot& s = e.table[i];
    // Single skips idle slots; fans draw them too.
    if (!e.drawsIdle && !s.active) continue;
    // FanA's seven cells advance one per draw, with source x at 20 * frame and frame cycling 0..6.
    // A one-cell picture always uses cell 0 and leaves frame alone.
    const int cell = e.cells > 1 ? s.frame : 0;
    BltObject(SaturateToInt(s.x), SaturateToInt(s.y), SpriteHandles.*e.picture, 20 * cell, 0, 20 * cell + 20, 20);
    if (e.cells > 1) {
      s.frame += 1;
      if (s.frame >= e.cells) s.frame = 0;
    }
  }
}

}  // namespace

void Boss1AimedVolley(int) { AimedVolley(Boss1AimedEmitters[0]); }
void Boss1AimedMove(int) { AimedMove(Boss1AimedEmitters[0]); }
void Boss1AimedDraw(int) { AimedDraw(Boss1AimedEmitters[0]); }
void Boss1FanAVolley(int) { AimedVolley(Boss1AimedEmitters[1]); }
void Boss1FanAFire(int i, int first) { FanFire(Boss1AimedEmitters[1], i, first); }
void Boss1FanAMove(int) { AimedMove(Boss1AimedEmitters[1]); }
void Boss1FanADraw(int) { AimedDraw(Boss1AimedEmitters[1]); }
void Boss1FanBVolley(int) { AimedVolley(Boss1AimedEmitters[2]); }
void Boss1FanBFire(int i, int first) { FanFire(Boss1AimedEmitters[2], i, first); }
void Boss1FanBMove(int) { AimedMove(Boss1AimedEmitters[2]); }
void Boss1FanBDraw(int) { AimedDraw(Boss1AimedEmitters[2]); }

// Draws 60 trio and then 80 aimed random numbers from the shared generator. Changing a table size
// or the loop order changes every later number of a seeded run.
void ResetBoss1Emitters() {
  for (const TrioEmitterRow& e : TrioEmitters)
    for (int i = 0; i < TrioSlots; ++i) {
      StraightShot& s = e.table[i];
      s = StraightShot{};
      s.frame = varnosk::RandomNext() % 10;
      ParkRecord(s);
    }
  for (const Boss1AimedRow& e : Boss1AimedEmitters)
    for (int i = 0; i < e.slots; ++i) {
      Boss1AimedShot& s = e.table[i];
      s = Boss1AimedShot{};
      s.frame = varnosk::RandomNext() % 7;
      ParkRecord(s);
      // Written after ParkRecord, so this is the angle the slot holds whatever parking did.
      s.angle = ResetAngle;
    }
}
