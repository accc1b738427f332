/*
 * Runs ten kinds of enemy waves, each a constexpr row over a fixed table of WaveSlots ships. Spawn
 * advances every slot's own tick and launches an idle slot when its tick meets its trigger. Move
 * flies each ship by a five-leg velocity table chosen from a phase that grows with frame time, and
 * parks ships that leave the row's box. Draw paints ships or their explosion, plus a marker for
 * lockable kinds, and Hit starts an explosion. Plain and Lockable fill the fields that rows share,
 * and ResetWaveKinds restores every table listed in WaveKinds.
 */
#include "game/enemies/waves.h"

#include <limits>

#include "engine/draw/blend.h"
#include "engine/draw/blit.h"
#include "engine/sound/sound.h"
#include "engine/system/numeric.h"
#include "engine/system/system_state.h"

namespace {

// The five legs of the path: the speed along the first axis, then the speed
// along the axis the ship bends onto.
constexpr float FirstAxis[WaveSlots] = {220.0f, 220.0f, 220.0f, 220.0f, 0.0f};
// On a Vertical path FirstAxis is the y speed and BendAxis the x speed, each multiplied by sy or
// sx. On a Side path FirstAxis is the x speed times sx and BendAxis the unsigned y speed, so Side
// ships always bend downward. Leg 4 of either path drops the first axis to 0.
constexpr float BendAxis[WaveSlots] = {0.0f, 110.0f, 210.0f, 310.0f, 410.0f};

// The leg whose closed phase range holds phase, or -1 in a gap between two.
int LegOf(float phase) {
  // The ranges leave gaps such as (10, 11) and (20, 21). A phase in a gap returns -1 and Move
  // keeps the previous leg's velocity, so a phase of 10.5 still flies leg 0.
  if (phase >= 0.0f && phase <= 10.0f) return 0;
  if (phase >= 11.0f && phase <= 20.0f) return 1;
  if (phase >= 21.0f && phase <= 30.0f) return 2;
  if (phase >= 31.0f && phase <= 40.0f) return 3;
  if (phase >= 41.0f && phase <= 100.0f) return 4;
  return -1;
}

// Each slot of a lockable kind owns the marker at the same index of its LockTarget's table.
LockMarker& MarkerOf(const WaveKindRow& w, int slot) { return LockMarkerTable(w.lock)[slot]; }

void ResetMarker(LockMarker& m) { m = {ParkX, ParkY, 0}; }

// Only active and position change here; exploding and the explosion counters are left as they are.
void Free(WaveSlot& s) {
  s.active = 0;
  s.x = ParkPosition.x;
  s.y = ParkPosition.y;
}

// One picture of the explosion; true when it has ended and freed the slot.
bool ExplosionStep(WaveSlot& s) {
  const int x = varnosk::SaturateToInt(s.x), y = varnosk::SaturateToInt(s.y);
  const int left = s.explosionFrame * 80;
  if (GameState.ExplosionBlendMode == 1)
    BltObjectAdd(x, y, SpriteHandles.ZBAK2, left, 0, left + 80, 80);
  else
    BltObject(x, y, SpriteHandles.ZBAK2, left, 0, left + 80, 80);
  // Eight frames make a loop, and the slot is freed when the fourth loop completes. An explosion
  // therefore shows 32 pictures, the last being frame 7, and returns true on that call.
  if (++s.explosionFrame > 7) {
    s.explosionFrame = 0;
    ++s.explosionLoop;
  }
  if (s.explosionLoop <= 3) return false;
  s.exploding = 0;
  s.explosionFrame = 0;
  s.explosionLoop = 0;
  Free(s);
  return true;
}

// Every closed phase range 0-10, 10-20, 20-30, 30-40, 40-100 that holds the
// phase draws its cell, so a phase on a shared bound draws two.
void DrawShip(const WaveKindRow& w, const WaveSlot& s) {
  const int x = varnosk::SaturateToInt(s.x), y = varnosk::SaturateToInt(s.y);
  for (int k = 0; k < WaveSlots; ++k) {
    const float lo = 10.0f * k, hi = k < 4 ? 10.0f * (k + 1) : 100.0f;
    if (s.phase < lo || s.phase > hi) continue;
    // Side ships use the cells in reverse, so phase 0 shows cell 4.
    const int cell = w.path == WavePath::Side ? 4 - k : k;
    BltObject(x, y, SpriteHandles.*w.sheet, cell * w.cellSize, 0, cell * w.cellSize + w.cellSize, w.cellSize);
  }
}

}  // namespace

void WaveKindSpawn(const WaveKindRow& w) {
  // Unlike the volley guns, each slot here has its own trigger. With Plain's period 160 and
  // triggers 30..150, slot i launches at tick 30(i+1), once per 160 calls, provided it is idle
  // then; a slot still flying misses that cycle.
  for (int i = 0; i < WaveSlots; ++i)
    if (++w.table[i].tick >= w.period) w.table[i].tick = 0;
  for (int i = 0; i < WaveSlots; ++i)
    if (w.table[i].tick == w.triggers[i] && w.table[i].active == 0) WaveKindSpawnSlot(w, i);
}

void WaveKindSpawnSlot(const WaveKindRow& w, int slot) {
  // Out-of-range slot numbers are ignored, since this routine is also reached directly through the
  // SpawnSlot wrappers, off the beat.
  if (slot < 0 || slot >= WaveSlots) return;
  WaveSlot& s = w.table[slot];
  // The slot's tick is left alone, so a launch from outside does not shift its beat.
  if (s.active != 0) return;
  s.phase = 0.0f;
  s.x = w.entryX;
  s.y = w.entryY;
  s.vx = s.vy = 0.0f;
  s.active = 1;
  s.exploding = 0;
  s.explosionFrame = 0;
  // A lockable slot starts each flight with its marker parked and inactive.
  if (w.lockable) ResetMarker(MarkerOf(w, slot));
}

void WaveKindMove(const WaveKindRow& w) {
  const float dt = SystemState.FrameDelta;
  for (int i = 0; i < WaveSlots; ++i) {
    WaveSlot& s = w.table[i];
    if (s.active != 0) {
      // The velocity of the previous call: the first Move after a launch only
      // picks leg 1.
      s.y += s.vy * dt;
      s.x += s.vx * dt;
      // The phase grows by rate × dt, so it follows frame time rather than the call count; a
      // larger rate runs through the legs sooner.
      s.phase += w.rate * dt;
      const int leg = LegOf(s.phase);
      if (leg >= 0) {
        if (w.path == WavePath::Vertical) {
          // For example, Zak31Dive (sx -1, sy 1) on leg 2 gets vx = -210 and vy = 220.
          s.vx = BendAxis[leg] * w.sx;
          s.vy = FirstAxis[leg] * w.sy;
        } else {
          s.vx = FirstAxis[leg] * w.sx;
          s.vy = BendAxis[leg];
        }
      }
      // The gap from 100 to 101 keeps leg 4's velocity; after that the ship runs the legs again
      // from its current position if it is still inside the box.
      if (s.phase >= 101.0f) s.phase = 0.0f;
    }
    // This test also runs for idle slots and uses strict comparisons, so a slot exactly on a bound
    // stays. For example, a Climb entering at y 480 against bottom 480 is kept.
    if (!(s.x < w.left || s.x > w.right || s.y < w.top || s.y > w.bottom)) continue;
    // An idle slot outside the box is parked again on every call. This moves a slot left at (-500,
    // -500) by reset to ParkPosition on the first Move of any kind whose left bound is above -500.
    Free(s);
    if (!w.lockable) continue;
    LockMarker& m = MarkerOf(w, i);
    // The marker is reset only when it lies outside x 70..markerRight or y -70..480; a marker
    // inside keeps its place and active flag.
    if (m.x < 70 || m.x > w.markerRight || m.y < -70 || m.y > 480) ResetMarker(m);
  }
}

void WaveKindDraw(const WaveKindRow& w) {
  for (int i = 0; i < WaveSlots; ++i) {
    WaveSlot& s = w.table[i];
    if (!w.lockable) {
      // A plain kind's explosion runs whether or not the slot is active. A plain slot that is idle
      // and not exploding is still drawn, wherever it was parked.
      if (s.exploding == 1)
        ExplosionStep(s);
      else
        DrawShip(w, s);
      continue;
    }
    // A lockable slot freed while it exploded draws nothing until its next
    // launch, and its explosion waits.
    if (s.exploding == 1 && s.active != 0) {
      // When the explosion ends, the slot is freed and its marker reset on the same call.
      if (ExplosionStep(s)) ResetMarker(MarkerOf(w, i));
      continue;
    }
    if (s.active == 0) continue;
    DrawShip(w, s);
    LockMarker& m = MarkerOf(w, i);
    if (m.active == 0) continue;
    // The marker follows the ship 30 pixels right and down, and is stored back so that Move's
    // marker bound test sees where it was last drawn.
    m.x = varnosk::SaturateToInt(s.x) + 30;
    m.y = varnosk::SaturateToInt(s.y) + 30;
    BltObject(m.x, m.y, SpriteHandles.ROCK1, 0, 0, 60, 60);
  }
}

// As the squads' Hit: a slot number from outside the table is refused rather
// than written past its end.
void WaveKindHit(const WaveKindRow& w, int slot) {
  if (slot < 0 || slot >= WaveSlots) return;
  // active stays 1, so the ship keeps flying its path while it explodes, and Spawn cannot relaunch
  // it until ExplosionStep frees it. A second hit during the explosion replays the sound but does
  // not restart the frames.
  w.table[slot].exploding = 1;
  PlayObject(BomWav, -1);
}

void ResetWaveKind(const WaveKindRow& w) {
  for (int i = 0; i < WaveSlots; ++i) {
    w.table[i] = WaveSlot{};
    // Reset leaves slots at (-500, -500) rather than ParkPosition; only kinds whose left bound is
    // above -500 move them on the next Move.
    w.table[i].x = -500.0f;
    w.table[i].y = -500.0f;
  }
}

WaveSlot Zak30DiveTable[WaveSlots];
WaveSlot Zak31DiveTable[WaveSlots];
WaveSlot Zak32ClimbTable[WaveSlots];
WaveSlot Zak33ClimbTable[WaveSlots];
WaveSlot Zak30SideTable[WaveSlots];
WaveSlot Zak31SideTable[WaveSlots];
WaveSlot Zak40DiveTable[WaveSlots];
WaveSlot Zak41DiveTable[WaveSlots];
WaveSlot Zak40ClimbTable[WaveSlots];
WaveSlot Zak41ClimbTable[WaveSlots];

namespace {

// Any comparison of a finite coordinate against ±infinity is false, so a bound set to Unbounded
// never frees a ship.
constexpr float Unbounded = std::numeric_limits<float>::infinity();

// The six plain kinds: 100-pixel cells, a launch every 30 calls of a 160-call
// cycle, freed at the bottom or past one side edge.
constexpr WaveKindRow Plain(WaveKindRow row, bool freedLeft) {
  row.cellSize = 100;
  row.period = 160;
  // Launches come 30 calls apart, from 30 to 150, followed by a 40-call pause before the cycle
  // repeats.
  for (int i = 0; i < WaveSlots; ++i) row.triggers[i] = 30 * (i + 1);
  // The freedLeft kinds fly left (sx -1) and are freed at x < 0, with no right bound; the others
  // are freed past x 540, with no left bound. No plain kind is freed at the top, so Climb kinds
  // leave only by a side.
  row.left = freedLeft ? 0.0f : -Unbounded;
  row.right = freedLeft ? Unbounded : 540.0f;
  row.top = -Unbounded;
  row.bottom = 480.0f;
  row.lockable = false;
  return row;
}
// The four lockable kinds: 120-pixel cells, vertical paths, freed outside
// -20..540 by -120..480, each with a marker bound of its own.
constexpr WaveKindRow Lockable(WaveKindRow row) {
  // The row's own period, triggers, rate and scale factors are kept; only the cell size, path, box
  // and lock flag are overwritten.
  row.cellSize = 120;
  row.path = WavePath::Vertical;
  row.left = -20.0f;
  row.right = 540.0f;
  row.top = -120.0f;
  row.bottom = 480.0f;
  row.lockable = true;
  return row;
}

// clang-format off
constexpr WaveKindRow Zak30Dive{Plain({.name = "Zak30Dive", .table = Zak30DiveTable,
                                       .sheet = &SpriteHandleSet::SZAK30, .entryX = 105.0f, .entryY = -100.0f,
                                       .rate = 25.0f, .path = WavePath::Vertical, .sx = 1.0f, .sy = 1.0f},
                                      false)};
constexpr WaveKindRow Zak31Dive{Plain({.name = "Zak31Dive", .table = Zak31DiveTable,
                                       .sheet = &SpriteHandleSet::SZAK31, .entryX = 435.0f, .entryY = -100.0f,
                                       .rate = 25.0f, .path = WavePath::Vertical, .sx = -1.0f, .sy = 1.0f},
                                      true)};
constexpr WaveKindRow Zak32Climb{Plain({.name = "Zak32Climb", .table = Zak32ClimbTable,
                                        .sheet = &SpriteHandleSet::SZAK32, .entryX = 105.0f, .entryY = 480.0f,
                                        .rate = 25.0f, .path = WavePath::Vertical, .sx = 1.0f, .sy = -1.0f},
                                       false)};
constexpr WaveKindRow Zak33Climb{Plain({.name = "Zak33Climb", .table = Zak33ClimbTable,
                                        .sheet = &SpriteHandleSet::SZAK33, .entryX = 435.0f, .entryY = 480.0f,
                                        .rate = 25.0f, .path = WavePath::Vertical, .sx = -1.0f, .sy = -1.0f},
                                       true)};
constexpr WaveKindRow Zak30Side{Plain({.name = "Zak30Side", .table = Zak30SideTable,
                                       .sheet = &SpriteHandleSet::SZAK30, .entryX = 0.0f, .entryY = 100.0f,
                                       .rate = 30.0f, .path = WavePath::Side, .sx = 1.0f, .sy = 1.0f},
                                      false)};
constexpr WaveKindRow Zak31Side{Plain({.name = "Zak31Side", .table = Zak31SideTable,
                                       .sheet = &SpriteHandleSet::SZAK31, .entryX = 540.0f, .entryY = 100.0f,
                                       .rate = 25.0f, .path = WavePath::Side, .sx = -1.0f, .sy = 1.0f},
                                      true)};
constexpr WaveKindRow Zak40Dive{Lockable({.name = "Zak40Dive", .table = Zak40DiveTable,
                                          .sheet = &SpriteHandleSet::SZAK40, .entryX = 125.0f, .entryY = -120.0f,
                                          .period = 190, .triggers = {30, 60, 90, 120, 150}, .rate = 40.0f,
                                          .sx = 1.0f, .sy = 1.0f, .lock = LockTarget::Zak40Dive,
                                          .markerRight = 540})};
constexpr WaveKindRow Zak41Dive{Lockable({.name = "Zak41Dive", .table = Zak41DiveTable,
                                          .sheet = &SpriteHandleSet::SZAK41, .entryX = 415.0f, .entryY = -120.0f,
                                          .period = 190, .triggers = {30, 60, 90, 120, 150}, .rate = 25.0f,
                                          .sx = -1.0f, .sy = 1.0f, .lock = LockTarget::Zak41Dive,
                                          .markerRight = 541})};
// The Climb kinds draw from the Dive kinds' sheets, in the Dive order of cells.
constexpr WaveKindRow Zak40Climb{Lockable({.name = "Zak40Climb", .table = Zak40ClimbTable,
                                           .sheet = &SpriteHandleSet::SZAK40, .entryX = 105.0f, .entryY = 480.0f,
                                           .period = 190, .triggers = {30, 60, 90, 120, 150}, .rate = 25.0f,
                                           .sx = 1.0f, .sy = -1.0f, .lock = LockTarget::Zak40Climb,
                                           .markerRight = 542})};
// Zak41Climb runs a shorter 120-call cycle and launches every 20 calls.
constexpr WaveKindRow Zak41Climb{Lockable({.name = "Zak41Climb", .table = Zak41ClimbTable,
                                           .sheet = &SpriteHandleSet::SZAK41, .entryX = 435.0f, .entryY = 480.0f,
                                           .period = 120, .triggers = {20, 40, 60, 80, 100}, .rate = 25.0f,
                                           .sx = -1.0f, .sy = -1.0f, .lock = LockTarget::Zak41Climb,
                                           .markerRight = 543})};
// clang-format on

}  // namespace

// The start-up park and ResetWaveKinds walk this array, so a kind left out of it is neither parked
// nor reset.
const WaveKindRow* const WaveKinds[WaveKindCount] = {&Zak30Dive, &Zak31Dive, &Zak32Climb, &Zak33Climb, &Zak30Side,
                                                     &Zak31Side, &Zak40Dive, &Zak41Dive,  &Zak40Climb, &Zak41Climb};

namespace {
// Until the first ResetWorld every slot waits idle at ParkPosition.
[[maybe_unused]] const bool ParkedAtStart = [] {
  for (const WaveKindRow* w : WaveKinds) ParkTable(w->table, WaveSlots);
  return true;
}();
}  // namespace

void ResetWaveKinds() {
  for (const WaveKindRow* w : WaveKinds) ResetWaveKind(*w);
}

// The int argument of Spawn, Move and Draw is ignored, while Hit and SpawnSlot pass their slot
// through. Only the Side and lockable kinds have a SpawnSlot entry.
void Zak30DiveSpawn(int) { WaveKindSpawn(Zak30Dive); }
void Zak30DiveMove(int) { WaveKindMove(Zak30Dive); }
void Zak30DiveDraw(int) { WaveKindDraw(Zak30Dive); }
void Zak30DiveHit(int slot) { WaveKindHit(Zak30Dive, slot); }
void Zak31DiveSpawn(int) { WaveKindSpawn(Zak31Dive); }
void Zak31DiveMove(int) { WaveKindMove(Zak31Dive); }
void Zak31DiveDraw(int) { WaveKindDraw(Zak31Dive); }
void Zak31DiveHit(int slot) { WaveKindHit(Zak31Dive, slot); }
void Zak32ClimbSpawn(int) { WaveKindSpawn(Zak32Climb); }
void Zak32ClimbMove(int) { WaveKindMove(Zak32Climb); }
void Zak32ClimbDraw(int) { WaveKindDraw(Zak32Climb); }
void Zak32ClimbHit(int slot) { WaveKindHit(Zak32Climb, slot); }
void Zak33ClimbSpawn(int) { WaveKindSpawn(Zak33Climb); }
void Zak33ClimbMove(int) { WaveKindMove(Zak33Climb); }
void Zak33ClimbDraw(int) { WaveKindDraw(Zak33Climb); }
void Zak33ClimbHit(int slot) { WaveKindHit(Zak33Climb, slot); }
void Zak30SideSpawn(int) { WaveKindSpawn(Zak30Side); }
void Zak30SideSpawnSlot(int slot) { WaveKindSpawnSlot(Zak30Side, slot); }
void Zak30SideMove(int) { WaveKindMove(Zak30Side); }
void Zak30SideDraw(int) { WaveKindDraw(Zak30Side); }
void Zak30SideHit(int slot) { WaveKindHit(Zak30Side, slot); }
void Zak31SideSpawn(int) { WaveKindSpawn(Zak31Side); }
void Zak31SideSpawnSlot(int slot) { WaveKindSpawnSlot(Zak31Side, slot); }
void Zak31SideMove(int) { WaveKindMove(Zak31Side); }
void Zak31SideDraw(int) { WaveKindDraw(Zak31Side); }
void Zak31SideHit(int slot) { WaveKindHit(Zak31Side, slot); }
void Zak40DiveSpawn(int) { WaveKindSpawn(Zak40Dive); }
void Zak40DiveSpawnSlot(int slot) { WaveKindSpawnSlot(Zak40Dive, slot); }
void Zak40DiveMove(int) { WaveKindMove(Zak40Dive); }
void Zak40DiveDraw(int) { WaveKindDraw(Zak40Dive); }
void Zak40DiveHit(int slot) { WaveKindHit(Zak40Dive, slot); }
void Zak41DiveSpawn(int) { WaveKindSpawn(Zak41Dive); }
void Zak41DiveSpawnSlot(int slot) { WaveKindSpawnSlot(Zak41Dive, slot); }
void Zak41DiveMove(int) { WaveKindMove(Zak41Dive); }
void Zak41DiveDraw(int) { WaveKindDraw(Zak41Dive); }
void Zak41DiveHit(int slot) { WaveKindHit(Zak41Dive, slot); }
void Zak40ClimbSpawn(int) { WaveKindSpawn(Zak40Climb); }
void Zak40ClimbSpawnSlot(int slot) { WaveKindSpawnSlot(Zak40Climb, slot); }
void Zak40ClimbMove(int) { WaveKindMove(Zak40Climb); }
void Zak40ClimbDraw(int) { WaveKindDraw(Zak40Climb); }
void Zak40ClimbHit(int slot) { WaveKindHit(Zak40Climb, slot); }
void Zak41ClimbSpawn(int) { WaveKindSpawn(Zak41Climb); }
void Zak41ClimbSpawnSlot(int slot) { WaveKindSpawnSlot(Zak41Climb, slot); }
void Zak41ClimbMove(int) { WaveKindMove(Zak41Climb); }
void Zak41ClimbDraw(int) { WaveKindDraw(Zak41Climb); }
void Zak41ClimbHit(int slot) { WaveKindHit(Zak41Climb, slot); }
