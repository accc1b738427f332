/*
 * Runs the 22 squad kinds, each a small table of EnemySlots described by one constexpr SquadKind
 * row; every kind's Spawn, Move, Draw and Hit wrapper hands that row to shared routines. Spawn
 * fills every idle slot at once from the row's spawn values. Move steps active slots along their
 * axis directions and parks any slot outside its leave box, and Hit only marks a slot exploding.
 * Draw either plays the explosion through the row's copies, parking the slot once its loops run
 * out, or draws the sprite, the flame and, for lockable kinds, a lock marker that follows the
 * slot. ResetSquadKinds parks every slot.
 */
#include "game/enemies/squads.h"

#include <iterator>

#include "engine/draw/blend.h"
#include "engine/draw/blit.h"
#include "engine/sound/sound.h"
#include "engine/system/numeric.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"

namespace {

// Tables start as ResetWorld leaves them, before the first reset runs.
constexpr EnemySlot Parked{.x = ParkPosition.x, .y = ParkPosition.y};
// Start value for Zak9 and Zak12, whose ParkKind reset puts y at -500 where the other kinds use
// 500; its y is ParkPosition.y negated.
constexpr EnemySlot ParkedHigh{.x = ParkPosition.x, .y = -ParkPosition.y};

}  // namespace

// Each table's length equals its row's slots (3, or 2 for the diagonal kinds); the loops and
// SquadHit's range check go by slots, not by the array.
EnemySlot Zak10Table[3] = {Parked, Parked, Parked};
EnemySlot Zak3Table[3] = {Parked, Parked, Parked};
EnemySlot Zak4Table[3] = {Parked, Parked, Parked};
EnemySlot Zak1LTable[3] = {Parked, Parked, Parked};
EnemySlot Zak1RTable[3] = {Parked, Parked, Parked};
EnemySlot Zak2Table[3] = {Parked, Parked, Parked};
EnemySlot Zak7FastTable[3] = {Parked, Parked, Parked};
EnemySlot Zak7SlowTable[3] = {Parked, Parked, Parked};
EnemySlot Zak9Table[3] = {ParkedHigh, ParkedHigh, ParkedHigh};
EnemySlot Zak6LTable[3] = {Parked, Parked, Parked};
EnemySlot Zak6RTable[3] = {Parked, Parked, Parked};
EnemySlot Zak12Table[3] = {ParkedHigh, ParkedHigh, ParkedHigh};
EnemySlot Zak13LTable[3] = {Parked, Parked, Parked};
EnemySlot Zak13RTable[3] = {Parked, Parked, Parked};
EnemySlot Zak15Table[3] = {Parked, Parked, Parked};
EnemySlot Zak16Table[3] = {Parked, Parked, Parked};
EnemySlot Zak52DiagLTable[2] = {Parked, Parked};
EnemySlot Zak52DiagRTable[2] = {Parked, Parked};
EnemySlot Zak21Table[3] = {Parked, Parked, Parked};
EnemySlot Zak22Table[3] = {Parked, Parked, Parked};
EnemySlot Zak23Table[3] = {Parked, Parked, Parked};
EnemySlot Zak24Table[3] = {Parked, Parked, Parked};

namespace {

// base is cut to an integer before rand() % range is added, and negation comes last. So base 100,
// range 80 with negate gives a value from -179 to -100, returned as a float. A range of 0 uses
// base alone and draws no rand().
float SpawnDraw(const SpawnValue& v) {
  const int32_t whole =
      v.range == 0 ? static_cast<int32_t>(v.base) : static_cast<int32_t>(v.base) + varnosk::RandomNext() % v.range;
  const float value = static_cast<float>(whole);
  return v.negate ? -value : value;
}

// Every side is a strict test, so a slot exactly on a bound is inside. Zak3 spawning at y 480
// against bottom 480, or Zak6L at x 10 against left 10, is not parked on its first Move.
bool Beyond(float x, float y, const SlotBounds& b) { return x < b.left || x > b.right || y < b.top || y > b.bottom; }

// Idles the marker at ParkX, ParkY; Draw moves and shows a marker only while it is active.
void ResetMarker(LockMarker& m) { m = {ParkX, ParkY, 0}; }

// direction gives only the sign, and 0 leaves the axis still; speed is in pixels per second,
// scaled by FrameDelta. A negative speed with direction 1 moves backwards, which is how Zak3 and
// Zak4 climb on a negated vy and how a steered negative vx goes left.
void Advance(float& position, int32_t direction, float speed) {
  if (direction > 0)
    position += speed * SystemState.FrameDelta;
  else if (direction < 0)
    position -= speed * SystemState.FrameDelta;
}

// A copy uses its own blit only when ExplosionBlendMode is 1; in every other mode each copy is
// drawn keyed.
void ExplosionDraw(ExplosionBlit blit, int x, int y, int object, int left, int top, int right, int bottom) {
  switch (GameState.ExplosionBlendMode == 1 ? blit : ExplosionBlit::Keyed) {
    case ExplosionBlit::Keyed: BltObject(x, y, object, left, top, right, bottom); break;
    case ExplosionBlit::Add: BltObjectAdd(x, y, object, left, top, right, bottom); break;
    case ExplosionBlit::Half: BltObjectHalf(x, y, object, left, top, right, bottom); break;
  }
}

// Fills every idle slot in one call, not one per call. Values are drawn slot by slot in the order
// x, y, vx, vy, skipping unset fields, so how many rand() values a spawn takes depends on how many
// slots were idle. Active slots, exploding ones included, are passed over.
void SquadSpawn(const SquadKind& k) {
  for (int i = 0; i < k.slots; ++i) {
    EnemySlot& s = k.table[i];
    if (s.active != 0) continue;
    if (k.x.set) s.x = SpawnDraw(k.x);
    if (k.y.set) s.y = SpawnDraw(k.y);
    if (k.vx.set) s.vx = SpawnDraw(k.vx);
    if (k.vy.set) s.vy = SpawnDraw(k.vy);
    s.active = 1;
    s.exploding = 0;
    s.explosionFrame = 0;
    s.animFrame = 0;
    // A slot freed by Move in the middle of an explosion never ends it, so
    // the guard a bomb set on it would keep the new enemy out of every weapon.
    s.hitGuard = 0;
    // Of the lockable kinds, the rising and corner ones clear their markers on spawn. The side
    // kinds Zak6L, Zak6R, Zak13L and Zak13R keep theirs, which Move's marker test and the
    // explosion's end reset instead.
    if (k.spawnResetsMarker) ResetMarker(LockMarkerTable(k.lock)[i]);
  }
}

void SquadMove(const SquadKind& k) {
  for (int i = 0; i < k.slots; ++i) {
    EnemySlot& s = k.table[i];
    if (s.active != 0) {
      // A diagonal kind moves x at vy, so x and y change by the same amount each call; the vx it
      // spawned with is not read here.
      Advance(s.x, k.xDirection, k.diagonal ? s.vy : s.vx);
      Advance(s.y, k.yDirection, s.vy);
      // Steering overwrites vx after this call's step, so it acts from the next call. Zak2 at x
      // 300 with the ship at x 200 gets vx -50, and with xDirection 1 that moves it left at 50
      // px/s. A slot level with the ship keeps its vx.
      if (k.steer != 0.0f) {
        if (s.x > GameState.PlayerX)
          s.vx = -k.steer;
        else if (s.x < GameState.PlayerX)
          s.vx = k.steer;
      }
    }
    // The leave test covers every slot, active or not. A slot parked outside its box is parked
    // again on each call, and an exploding slot that crosses the box is parked in the middle of
    // its explosion.
    if (Beyond(s.x, s.y, k.leave)) {
      ParkRecord(s);
      if (k.lockable) {
        LockMarker& m = LockMarkerTable(k.lock)[i];
        // The marker is idled only when its last drawn place lies outside markerBounds; a marker
        // still inside keeps its state and place. Draw stops moving a marker once its slot goes
        // idle, so the place tested is the one from the slot's last active Draw.
        if (Beyond(static_cast<float>(m.x), static_cast<float>(m.y), k.markerBounds)) ResetMarker(m);
      }
    }
  }
}

// Draws one frame of slot i's explosion and advances it. Each copy sits at its dx, dy plus its
// drift times the frame and reads cell f of its strip. For example, Zak10's second copy (cell 80,
// dx 20, fx -6) at frame 3 sits at X + 2 and reads strip x 240 to 320.
void ExplosionStep(const SquadKind& k, int i) {
  EnemySlot& s = k.table[i];
  const int X = varnosk::SaturateToInt(s.x), Y = varnosk::SaturateToInt(s.y);
  const int f = s.explosionFrame;
  for (int c = 0; c < k.copyCount; ++c) {
    const ExplosionCopy& copy = k.copies[c];
    ExplosionDraw(copy.mode1, X + copy.dx + copy.fx * f, Y + copy.dy + copy.fy * f, SpriteHandles.*copy.strip,
                  copy.cell * f, 0, copy.cell * f + copy.cell, copy.cell);
  }
  // Kinds with stopsWhenHit false (Zak3, Zak4, the diagonal kinds and the corner kinds) keep their
  // speeds. Move does not look at exploding, so these kinds drift on while they burn.
  if (k.stopsWhenHit) s.vx = s.vy = 0.0f;
  // A loop is frames calls, and the explosion ends after loops loops. That is 10 x 3 = 30 Draw
  // calls for Zak10, 8 x 4 = 32 for most kinds and 8 x 5 = 40 for Zak1L and Zak1R.
  if (++s.explosionFrame > k.frames - 1) {
    s.explosionFrame = 0;
    ++s.explosionLoop;
  }
  if (s.explosionLoop >= k.loops) {
    // Parks the slot and clears exploding and hitGuard together, so a respawn starts clean; a
    // lockable kind's marker goes idle here too.
    ParkRecord(s);
    s.exploding = 0;
    s.hitGuard = 0;
    s.explosionFrame = 0;
    s.explosionLoop = 0;
    if (k.lockable) ResetMarker(LockMarkerTable(k.lock)[i]);
  }
}

// For lockable kinds an idle slot draws nothing: no explosion step, no sprite and no marker. Other
// kinds draw the sprite and step the explosion whether or not the slot is active, so a parked slot
// is still blitted at its parked place.
void SquadDraw(const SquadKind& k) {
  for (int i = 0; i < k.slots; ++i) {
    EnemySlot& s = k.table[i];
    // An exploding slot draws only its explosion on this call, with no sprite, flame or marker.
    if (s.exploding == 1 && (!k.lockable || s.active != 0)) {
      ExplosionStep(k, i);
      continue;
    }
    const int X = varnosk::SaturateToInt(s.x), Y = varnosk::SaturateToInt(s.y);
    if (!k.lockable || s.active != 0) BltObject(X, Y, SpriteHandles.*k.sprite, 0, 0, k.width, k.height);
    // Only Zak10 sets flame. Its ZFIRE1 cells of 20 x 70 are drawn at X + 25, Y - 55, stepping
    // through 20 cells one per call whether the slot is active or not, and held still while it
    // explodes.
    if (k.flame) {
      const int a = s.animFrame;
      BltObject(X + 25, Y - 55, SpriteHandles.ZFIRE1, 20 * a, 0, 20 * a + 20, 70);
      if (++s.animFrame > 19) s.animFrame = 0;
    }
    // The marker takes the slot's place plus markerDx, markerDy only while both are active.
    // Otherwise it keeps its last place, which Move tests against markerBounds.
    if (k.lockable) {
      LockMarker& m = LockMarkerTable(k.lock)[i];
      if (m.active != 0 && s.active != 0) {
        m.x = X + k.markerDx;
        m.y = Y + k.markerDy;
        BltObject(m.x, m.y, SpriteHandles.ROCK1, 0, 0, 60, 60);
      }
    }
  }
}

// The weapons pass slot numbers they found in the table; one from elsewhere
// is refused rather than written past the table's end.
void SquadHit(const SquadKind& k, int slot) {
  if (slot < 0 || slot >= k.slots) return;
  k.table[slot].exploding = 1;
  // Marks the slot and plays BomWav once; the explosion runs from the next Draw.
  PlayObject(BomWav, -1);
}

// Rebuilds each slot from a zeroed EnemySlot at x ParkPosition.x and the kind's resetY, keeping
// only the frames the row asks for. Lock markers are not touched and no rand() is drawn, so this
// step does not move the random sequence.
void ParkKind(const SquadKind& k) {
  for (int i = 0; i < k.slots; ++i) {
    EnemySlot& s = k.table[i];
    const EnemySlot before = s;
    s = EnemySlot{.x = ParkPosition.x, .y = k.resetY};
    // Zak6L and Zak6R keep both counters; Zak1L, Zak1R and both Zak7 kinds keep animFrame.
    if (k.resetKeepsExplosionFrame) s.explosionFrame = before.explosionFrame;
    if (k.resetKeepsAnimFrame) s.animFrame = before.animFrame;
  }
}

// The plain explosion: one additive 80-pixel ZBAK2 cell at the slot's place with no drift.
constexpr ExplosionCopy OneCopy[] = {{&SpriteHandleSet::ZBAK2, 80, 0, 0, 0, 0, ExplosionBlit::Add}};

// One still copy on the slot and four that start 20 px in and drift by their fx, fy each frame,
// with mixed blits. With blending off, all five are drawn keyed.
constexpr ExplosionCopy Zak10Copies[] = {
    {&SpriteHandleSet::ZBAK3, 80, 0, 0, 0, 0, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK3, 80, 20, 20, -6, -6, ExplosionBlit::Half},
    {&SpriteHandleSet::ZBAK3, 80, 20, 20, 6, 2, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK3, 80, 20, 20, -6, 6, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK3, 80, 20, 20, 1, -6, ExplosionBlit::Add},
};
// Three drifting copies of the 40-pixel ZBAK6 cell around a still 80-pixel ZBAK2 centre.
constexpr ExplosionCopy Zak2Copies[] = {
    {&SpriteHandleSet::ZBAK2, 80, 0, 0, 0, 0, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK6, 40, 20, 20, -5, -5, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK6, 40, 20, 20, 6, 6, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK6, 40, 20, 20, -6, 4, ExplosionBlit::Add},
};
// Like Zak2's, but with five drifting ZBAK6 copies.
constexpr ExplosionCopy Zak7FastCopies[] = {
    {&SpriteHandleSet::ZBAK2, 80, 0, 0, 0, 0, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK6, 40, 20, 20, -4, -6, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK6, 40, 20, 20, 6, 5, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK6, 40, 20, 20, -6, 3, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK6, 40, 20, 20, 6, -6, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK6, 40, 20, 20, 5, -5, ExplosionBlit::Add},
};
// Six ZBAK2 copies. The still one is fifth in order, so it is drawn over the first four.
constexpr ExplosionCopy Zak12Copies[] = {
    {&SpriteHandleSet::ZBAK2, 80, 20, 20, 6, -1, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK2, 80, 20, 20, 6, 6, ExplosionBlit::Half},
    {&SpriteHandleSet::ZBAK2, 80, 20, 20, -6, 4, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK2, 80, 20, 20, 2, -6, ExplosionBlit::Half},
    {&SpriteHandleSet::ZBAK2, 80, 0, 0, 0, 0, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK2, 80, 20, 20, -6, -6, ExplosionBlit::Add},
};
// Five ZBAK3 copies; the first two are keyed in both blend modes.
constexpr ExplosionCopy Zak16Copies[] = {
    {&SpriteHandleSet::ZBAK3, 80, 20, 20, -6, 4, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK3, 80, 20, 20, 9, -2, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK3, 80, 0, 0, 0, 0, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK3, 80, 20, 20, -6, -6, ExplosionBlit::Add},
    {&SpriteHandleSet::ZBAK3, 80, 20, 20, 6, 8, ExplosionBlit::Add},
};
// The two diagonal kinds differ only in copy 7; they are keyed in both modes.
constexpr ExplosionCopy Zak52DiagLCopies[] = {
    {&SpriteHandleSet::ZBAK2, 80, -25, 35, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK3, 80, 135, 35, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK2, 80, 55, -45, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK2, 80, 55, 115, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK2, 80, -2, -22, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK2, 80, 112, -22, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK3, 80, -2, 92, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK3, 80, 112, 92, 0, 0, ExplosionBlit::Keyed},
};
constexpr ExplosionCopy Zak52DiagRCopies[] = {
    {&SpriteHandleSet::ZBAK2, 80, -25, 35, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK3, 80, 135, 35, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK2, 80, 55, -45, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK2, 80, 55, 115, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK2, 80, -2, -22, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK2, 80, 112, -22, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK2, 80, -2, 92, 0, 0, ExplosionBlit::Keyed},
    {&SpriteHandleSet::ZBAK3, 80, 112, 92, 0, 0, ExplosionBlit::Keyed},
};

// The falling kinds' box: a slot leaves it by passing y 480, and the other sides are NoBound.
constexpr SlotBounds Falls{-NoBound, NoBound, -NoBound, 480};
// Marker boxes: the rising and diagonal kinds bound both axes, the side kinds x only.
constexpr SlotBounds RisingMarkerBounds{70, 540, -70, 480};
constexpr SlotBounds SideMarkerBounds{30, 540, -NoBound, NoBound};

// clang-format off
constexpr SquadKind Zak10Kind{
    .name = "Zak10", .table = Zak10Table, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK10, .width = 70, .height = 80,
    .x = SpawnRandom(130, 310), .y = SpawnFixed(-80), .vy = SpawnRandom(80, 60),
    .xDirection = 0, .yDirection = 1,
    .leave = Falls, .resetY = 500,
    .frames = 10, .loops = 3, .copies = Zak10Copies, .copyCount = std::size(Zak10Copies),
    .stopsWhenHit = true, .flame = true,
    .spawn = Zak10Spawn, .move = Zak10Move, .draw = Zak10Draw, .hit = Zak10Hit};
// Spawns on the bottom edge at y 480 and climbs on its negated vy. It leaves above y -100 or
// outside x 20..540 and keeps climbing while it explodes. Its marker sits 10, 20 from the slot's
// place and is cleared at each spawn.
constexpr SquadKind Zak3Kind{
    .name = "Zak3", .table = Zak3Table, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK3, .width = 80, .height = 100,
    .x = SpawnRandom(100, 360), .y = SpawnFixed(480), .vy = SpawnRandomNegated(100, 80),
    .xDirection = 0, .yDirection = 1,
    .leave = {20, 540, -100, 480}, .resetY = 500,
    .frames = 8, .loops = 4, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = false,
    .lockable = true, .lock = LockTarget::Zak3, .markerDx = 10, .markerDy = 20,
    .markerBounds = RisingMarkerBounds, .spawnResetsMarker = true,
    .spawn = Zak3Spawn, .move = Zak3Move, .draw = Zak3Draw, .hit = Zak3Hit};
// Like Zak3, with a larger sprite and a faster climb, bounded at x 0 and y -120.
constexpr SquadKind Zak4Kind{
    .name = "Zak4", .table = Zak4Table, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK4, .width = 100, .height = 120,
    .x = SpawnRandom(100, 340), .y = SpawnFixed(480), .vy = SpawnRandomNegated(130, 100),
    .xDirection = 0, .yDirection = 1,
    .leave = {0, 540, -120, 480}, .resetY = 500,
    .frames = 8, .loops = 4, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = false,
    .lockable = true, .lock = LockTarget::Zak4, .markerDx = 20, .markerDy = 30,
    .markerBounds = RisingMarkerBounds, .spawnResetsMarker = true,
    .spawn = Zak4Spawn, .move = Zak4Move, .draw = Zak4Draw, .hit = Zak4Hit};
// Enters above the top at x 140 and drifts right at its small vx while falling at vy. Zak1R
// mirrors it from x 440 with xDirection -1, and both keep animFrame across resets.
constexpr SquadKind Zak1LKind{
    .name = "Zak1L", .table = Zak1LTable, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK1, .width = 60, .height = 60,
    .x = SpawnFixed(140), .y = SpawnFixed(-60), .vx = SpawnRandom(0, 10), .vy = SpawnRandom(60, 90),
    .xDirection = 1, .yDirection = 1,
    .leave = Falls, .resetY = 500, .resetKeepsAnimFrame = true,
    .frames = 8, .loops = 5, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = true,
    .spawn = Zak1LSpawn, .move = Zak1LMove, .draw = Zak1LDraw, .hit = Zak1LHit};
constexpr SquadKind Zak1RKind{
    .name = "Zak1R", .table = Zak1RTable, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK1, .width = 60, .height = 60,
    .x = SpawnFixed(440), .y = SpawnFixed(-60), .vx = SpawnRandom(0, 10), .vy = SpawnRandom(60, 90),
    .xDirection = -1, .yDirection = 1,
    .leave = Falls, .resetY = 500, .resetKeepsAnimFrame = true,
    .frames = 8, .loops = 5, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = true,
    .spawn = Zak1RSpawn, .move = Zak1RMove, .draw = Zak1RDraw, .hit = Zak1RHit};
// Steers: each Move sets vx to plus or minus 50 toward the ship's x, so it weaves after the player
// as it falls.
constexpr SquadKind Zak2Kind{
    .name = "Zak2", .table = Zak2Table, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK2, .width = 80, .height = 80,
    .x = SpawnRandom(130, 300), .y = SpawnFixed(-80), .vx = SpawnRandom(0, 10), .vy = SpawnRandom(180, 60),
    .xDirection = 1, .yDirection = 1, .steer = 50,
    .leave = Falls, .resetY = 500,
    .frames = 8, .loops = 3, .copies = Zak2Copies, .copyCount = std::size(Zak2Copies),
    .stopsWhenHit = true,
    .spawn = Zak2Spawn, .move = Zak2Move, .draw = Zak2Draw, .hit = Zak2Hit};
// A faster Zak2 that steers at 55 and bursts into six copies.
constexpr SquadKind Zak7FastKind{
    .name = "Zak7Fast", .table = Zak7FastTable, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK7, .width = 80, .height = 80,
    .x = SpawnRandom(130, 300), .y = SpawnFixed(-80), .vx = SpawnRandom(0, 10), .vy = SpawnRandom(200, 80),
    .xDirection = 1, .yDirection = 1, .steer = 55,
    .leave = Falls, .resetY = 500, .resetKeepsAnimFrame = true,
    .frames = 8, .loops = 3, .copies = Zak7FastCopies, .copyCount = std::size(Zak7FastCopies),
    .stopsWhenHit = true,
    .spawn = Zak7FastSpawn, .move = Zak7FastMove, .draw = Zak7FastDraw, .hit = Zak7FastHit};
// With xDirection 0 and no steer it falls straight, though it still draws a vx like Zak7Fast.
constexpr SquadKind Zak7SlowKind{
    .name = "Zak7Slow", .table = Zak7SlowTable, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK7, .width = 80, .height = 80,
    .x = SpawnRandom(130, 300), .y = SpawnFixed(-80), .vx = SpawnRandom(0, 10), .vy = SpawnRandom(40, 80),
    .xDirection = 0, .yDirection = 1,
    .leave = Falls, .resetY = 500, .resetKeepsAnimFrame = true,
    .frames = 8, .loops = 4, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = true,
    .spawn = Zak7SlowSpawn, .move = Zak7SlowMove, .draw = Zak7SlowDraw, .hit = Zak7SlowHit};
// Reset parks it at y -500 instead of 500, matching the ParkedHigh start of its table.
constexpr SquadKind Zak9Kind{
    .name = "Zak9", .table = Zak9Table, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK9, .width = 80, .height = 80,
    .x = SpawnRandom(100, 360), .y = SpawnFixed(-80), .vx = SpawnRandom(0, 10), .vy = SpawnRandom(50, 60),
    .xDirection = 0, .yDirection = 1,
    .leave = Falls, .resetY = -500,
    .frames = 8, .loops = 4, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = true,
    .spawn = Zak9Spawn, .move = Zak9Move, .draw = Zak9Draw, .hit = Zak9Hit};
// Enters on its left bound at x 10 and runs right and down at its own vx and vy; its fan fires
// from slot 0 of this table. Its marker survives spawns and resets, and this file clears it only
// through Move's marker test or the explosion's end.
constexpr SquadKind Zak6LKind{
    .name = "Zak6L", .table = Zak6LTable, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK6, .width = 80, .height = 80,
    .x = SpawnFixed(10), .y = SpawnRandom(0, 100), .vx = SpawnRandom(30, 100), .vy = SpawnRandom(30, 100),
    .xDirection = 1, .yDirection = 1,
    .leave = {10, 540, -NoBound, 480}, .resetY = 500,
    .resetKeepsExplosionFrame = true, .resetKeepsAnimFrame = true,
    .frames = 8, .loops = 4, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = true,
    .lockable = true, .lock = LockTarget::Zak6L, .markerDx = 10, .markerDy = 10,
    .markerBounds = SideMarkerBounds, .spawnResetsMarker = false,
    .spawn = Zak6LSpawn, .move = Zak6LMove, .draw = Zak6LDraw, .hit = Zak6LHit};
// Mirror of Zak6L from x 540, its right bound, running left.
constexpr SquadKind Zak6RKind{
    .name = "Zak6R", .table = Zak6RTable, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK6, .width = 80, .height = 80,
    .x = SpawnFixed(540), .y = SpawnRandom(0, 100), .vx = SpawnRandom(30, 100), .vy = SpawnRandom(30, 100),
    .xDirection = -1, .yDirection = 1,
    .leave = {10, 540, -NoBound, 480}, .resetY = 500,
    .resetKeepsExplosionFrame = true, .resetKeepsAnimFrame = true,
    .frames = 8, .loops = 4, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = true,
    .lockable = true, .lock = LockTarget::Zak6R, .markerDx = 10, .markerDy = 10,
    .markerBounds = SideMarkerBounds, .spawnResetsMarker = false,
    .spawn = Zak6RSpawn, .move = Zak6RMove, .draw = Zak6RDraw, .hit = Zak6RHit};
// Falls straight. Its right and top are NoBound, so its box test uses x 20 on the left and y 480
// below. Reset parks it at y -500.
constexpr SquadKind Zak12Kind{
    .name = "Zak12", .table = Zak12Table, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK12, .width = 80, .height = 100,
    .x = SpawnRandom(80, 400), .y = SpawnFixed(-100), .vx = SpawnRandom(50, 50), .vy = SpawnRandom(52, 68),
    .xDirection = 0, .yDirection = 1,
    .leave = {20, NoBound, -NoBound, 480}, .resetY = -500,
    .frames = 8, .loops = 3, .copies = Zak12Copies, .copyCount = std::size(Zak12Copies),
    .stopsWhenHit = true,
    .spawn = Zak12Spawn, .move = Zak12Move, .draw = Zak12Draw, .hit = Zak12Hit};
// With yDirection 0 it crosses sideways only, from the left bound at x 10, at a height drawn from
// its y range.
constexpr SquadKind Zak13LKind{
    .name = "Zak13L", .table = Zak13LTable, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK13, .width = 80, .height = 60,
    .x = SpawnFixed(10), .y = SpawnRandom(0, 200), .vx = SpawnRandom(50, 50), .vy = SpawnRandom(50, 60),
    .xDirection = 1, .yDirection = 0,
    .leave = {10, 540, -NoBound, 480}, .resetY = 500,
    .frames = 8, .loops = 4, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = true,
    .lockable = true, .lock = LockTarget::Zak13L, .markerDx = 10, .markerDy = 10,
    .markerBounds = SideMarkerBounds, .spawnResetsMarker = false,
    .spawn = Zak13LSpawn, .move = Zak13LMove, .draw = Zak13LDraw, .hit = Zak13LHit};
// Mirror of Zak13L from x 540.
constexpr SquadKind Zak13RKind{
    .name = "Zak13R", .table = Zak13RTable, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK13, .width = 80, .height = 60,
    .x = SpawnFixed(540), .y = SpawnRandom(0, 200), .vx = SpawnRandom(50, 50), .vy = SpawnRandom(50, 60),
    .xDirection = -1, .yDirection = 0,
    .leave = {10, 540, -NoBound, 480}, .resetY = 500,
    .frames = 8, .loops = 4, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = true,
    .lockable = true, .lock = LockTarget::Zak13R, .markerDx = 10, .markerDy = 10,
    .markerBounds = SideMarkerBounds, .spawnResetsMarker = false,
    .spawn = Zak13RSpawn, .move = Zak13RMove, .draw = Zak13RDraw, .hit = Zak13RHit};
// Falls straight inside the same box as Zak12: x 20 on the left and y 480 below.
constexpr SquadKind Zak15Kind{
    .name = "Zak15", .table = Zak15Table, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK15, .width = 60, .height = 80,
    .x = SpawnRandom(100, 380), .y = SpawnFixed(-80), .vx = SpawnRandom(50, 50), .vy = SpawnRandom(50, 70),
    .xDirection = 0, .yDirection = 1,
    .leave = {20, NoBound, -NoBound, 480}, .resetY = 500,
    .frames = 8, .loops = 4, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = true,
    .spawn = Zak15Spawn, .move = Zak15Move, .draw = Zak15Draw, .hit = Zak15Hit};
// Like Zak15, with a wider sprite and its own five-copy explosion.
constexpr SquadKind Zak16Kind{
    .name = "Zak16", .table = Zak16Table, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK16, .width = 100, .height = 60,
    .x = SpawnRandom(100, 340), .y = SpawnFixed(-60), .vx = SpawnRandom(50, 50), .vy = SpawnRandom(52, 70),
    .xDirection = 0, .yDirection = 1,
    .leave = {20, NoBound, -NoBound, 480}, .resetY = 500,
    .frames = 8, .loops = 3, .copies = Zak16Copies, .copyCount = std::size(Zak16Copies),
    .stopsWhenHit = true,
    .spawn = Zak16Spawn, .move = Zak16Move, .draw = Zak16Draw, .hit = Zak16Hit};
// Two slots that enter from the top-left corner at x -100, y -160. diagonal makes Move advance x
// at vy, giving a 45-degree path, though it still draws a vx. It keeps moving while it explodes.
constexpr SquadKind Zak52DiagLKind{
    .name = "Zak52DiagL", .table = Zak52DiagLTable, .slots = 2,
    .sprite = &SpriteHandleSet::SZAK52, .width = 200, .height = 160,
    .x = SpawnFixed(-100), .y = SpawnFixed(-160), .vx = SpawnRandom(100, 80), .vy = SpawnRandom(80, 80),
    .xDirection = 1, .yDirection = 1, .diagonal = true,
    .leave = Falls, .resetY = 500,
    .frames = 8, .loops = 3, .copies = Zak52DiagLCopies, .copyCount = std::size(Zak52DiagLCopies),
    .stopsWhenHit = false,
    .spawn = Zak52DiagLSpawn, .move = Zak52DiagLMove, .draw = Zak52DiagLDraw, .hit = Zak52DiagLHit};
// Mirror of Zak52DiagL from x 540.
constexpr SquadKind Zak52DiagRKind{
    .name = "Zak52DiagR", .table = Zak52DiagRTable, .slots = 2,
    .sprite = &SpriteHandleSet::SZAK52, .width = 200, .height = 160,
    .x = SpawnFixed(540), .y = SpawnFixed(-160), .vx = SpawnRandom(100, 80), .vy = SpawnRandom(80, 80),
    .xDirection = -1, .yDirection = 1, .diagonal = true,
    .leave = Falls, .resetY = 500,
    .frames = 8, .loops = 3, .copies = Zak52DiagRCopies, .copyCount = std::size(Zak52DiagRCopies),
    .stopsWhenHit = false,
    .spawn = Zak52DiagRSpawn, .move = Zak52DiagRMove, .draw = Zak52DiagRDraw, .hit = Zak52DiagRHit};
// The four corner kinds. Zak21 and Zak22 come down from the top corners, and Zak23 and Zak24 climb
// from the bottom edge. All four leave above y -90 and clear their markers on spawn.
constexpr SquadKind Zak21Kind{
    .name = "Zak21", .table = Zak21Table, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK21, .width = 90, .height = 90,
    .x = SpawnFixed(10), .y = SpawnFixed(-90), .vx = SpawnRandom(60, 70), .vy = SpawnRandom(70, 70),
    .xDirection = 1, .yDirection = 1,
    .leave = {10, 540, -90, 480}, .resetY = 500,
    .frames = 8, .loops = 4, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = false,
    .lockable = true, .lock = LockTarget::Zak21, .markerDx = 15, .markerDy = 15,
    .markerBounds = RisingMarkerBounds, .spawnResetsMarker = true,
    .spawn = Zak21Spawn, .move = Zak21Move, .draw = Zak21Draw, .hit = Zak21Hit};
constexpr SquadKind Zak22Kind{
    .name = "Zak22", .table = Zak22Table, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK22, .width = 90, .height = 90,
    .x = SpawnFixed(540), .y = SpawnFixed(-90), .vx = SpawnRandom(60, 70), .vy = SpawnRandom(70, 70),
    .xDirection = -1, .yDirection = 1,
    .leave = {10, 540, -90, 480}, .resetY = 500,
    .frames = 8, .loops = 4, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = false,
    .lockable = true, .lock = LockTarget::Zak22, .markerDx = 15, .markerDy = 15,
    .markerBounds = RisingMarkerBounds, .spawnResetsMarker = true,
    .spawn = Zak22Spawn, .move = Zak22Move, .draw = Zak22Draw, .hit = Zak22Hit};
// Spawns at y 480, on its bottom bound, and climbs because yDirection -1 turns its positive vy
// upward.
constexpr SquadKind Zak23Kind{
    .name = "Zak23", .table = Zak23Table, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK23, .width = 90, .height = 90,
    .x = SpawnFixed(10), .y = SpawnFixed(480), .vx = SpawnRandom(60, 60), .vy = SpawnRandom(70, 60),
    .xDirection = 1, .yDirection = -1,
    .leave = {10, 540, -90, 480}, .resetY = 500,
    .frames = 8, .loops = 4, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = false,
    .lockable = true, .lock = LockTarget::Zak23, .markerDx = 15, .markerDy = 15,
    .markerBounds = RisingMarkerBounds, .spawnResetsMarker = true,
    .spawn = Zak23Spawn, .move = Zak23Move, .draw = Zak23Draw, .hit = Zak23Hit};
constexpr SquadKind Zak24Kind{
    .name = "Zak24", .table = Zak24Table, .slots = 3,
    .sprite = &SpriteHandleSet::SZAK24, .width = 90, .height = 90,
    .x = SpawnFixed(540), .y = SpawnFixed(480), .vx = SpawnRandom(60, 60), .vy = SpawnRandom(70, 60),
    .xDirection = -1, .yDirection = -1,
    .leave = {10, 540, -90, 480}, .resetY = 500,
    .frames = 8, .loops = 4, .copies = OneCopy, .copyCount = std::size(OneCopy),
    .stopsWhenHit = false,
    .lockable = true, .lock = LockTarget::Zak24, .markerDx = 15, .markerDy = 15,
    .markerBounds = RisingMarkerBounds, .spawnResetsMarker = true,
    .spawn = Zak24Spawn, .move = Zak24Move, .draw = Zak24Draw, .hit = Zak24Hit};
// clang-format on

}  // namespace

// Gives the reset order for ResetSquadKinds. ParkKind draws no rand(), so this order does not
// change the later resets' draws.
const SquadKind* const SquadKinds[SquadKindCount] = {
    &Zak10Kind,      &Zak3Kind,       &Zak4Kind,  &Zak1LKind, &Zak1RKind,  &Zak2Kind,   &Zak7FastKind, &Zak7SlowKind,
    &Zak9Kind,       &Zak6LKind,      &Zak6RKind, &Zak12Kind, &Zak13LKind, &Zak13RKind, &Zak15Kind,    &Zak16Kind,
    &Zak52DiagLKind, &Zak52DiagRKind, &Zak21Kind, &Zak22Kind, &Zak23Kind,  &Zak24Kind,
};

void ResetSquadKinds() {
  for (const SquadKind* k : SquadKinds) ParkKind(*k);
}

// Each Spawn, Move and Draw wrapper ignores its int; Hit takes it as the slot number, which
// SquadHit range-checks.
void Zak10Spawn(int) { SquadSpawn(Zak10Kind); }
void Zak10Move(int) { SquadMove(Zak10Kind); }
void Zak10Draw(int) { SquadDraw(Zak10Kind); }
void Zak10Hit(int slot) { SquadHit(Zak10Kind, slot); }
void Zak3Spawn(int) { SquadSpawn(Zak3Kind); }
void Zak3Move(int) { SquadMove(Zak3Kind); }
void Zak3Draw(int) { SquadDraw(Zak3Kind); }
void Zak3Hit(int slot) { SquadHit(Zak3Kind, slot); }
void Zak4Spawn(int) { SquadSpawn(Zak4Kind); }
void Zak4Move(int) { SquadMove(Zak4Kind); }
void Zak4Draw(int) { SquadDraw(Zak4Kind); }
void Zak4Hit(int slot) { SquadHit(Zak4Kind, slot); }
void Zak1LSpawn(int) { SquadSpawn(Zak1LKind); }
void Zak1LMove(int) { SquadMove(Zak1LKind); }
void Zak1LDraw(int) { SquadDraw(Zak1LKind); }
void Zak1LHit(int slot) { SquadHit(Zak1LKind, slot); }
void Zak1RSpawn(int) { SquadSpawn(Zak1RKind); }
void Zak1RMove(int) { SquadMove(Zak1RKind); }
void Zak1RDraw(int) { SquadDraw(Zak1RKind); }
void Zak1RHit(int slot) { SquadHit(Zak1RKind, slot); }
void Zak2Spawn(int) { SquadSpawn(Zak2Kind); }
void Zak2Move(int) { SquadMove(Zak2Kind); }
void Zak2Draw(int) { SquadDraw(Zak2Kind); }
void Zak2Hit(int slot) { SquadHit(Zak2Kind, slot); }
void Zak7FastSpawn(int) { SquadSpawn(Zak7FastKind); }
void Zak7FastMove(int) { SquadMove(Zak7FastKind); }
void Zak7FastDraw(int) { SquadDraw(Zak7FastKind); }
void Zak7FastHit(int slot) { SquadHit(Zak7FastKind, slot); }
void Zak7SlowSpawn(int) { SquadSpawn(Zak7SlowKind); }
void Zak7SlowMove(int) { SquadMove(Zak7SlowKind); }
void Zak7SlowDraw(int) { SquadDraw(Zak7SlowKind); }
void Zak7SlowHit(int slot) { SquadHit(Zak7SlowKind, slot); }
void Zak9Spawn(int) { SquadSpawn(Zak9Kind); }
void Zak9Move(int) { SquadMove(Zak9Kind); }
void Zak9Draw(int) { SquadDraw(Zak9Kind); }
void Zak9Hit(int slot) { SquadHit(Zak9Kind, slot); }
void Zak6LSpawn(int) { SquadSpawn(Zak6LKind); }
void Zak6LMove(int) { SquadMove(Zak6LKind); }
void Zak6LDraw(int) { SquadDraw(Zak6LKind); }
void Zak6LHit(int slot) { SquadHit(Zak6LKind, slot); }
void Zak6RSpawn(int) { SquadSpawn(Zak6RKind); }
void Zak6RMove(int) { SquadMove(Zak6RKind); }
void Zak6RDraw(int) { SquadDraw(Zak6RKind); }
void Zak6RHit(int slot) { SquadHit(Zak6RKind, slot); }
void Zak12Spawn(int) { SquadSpawn(Zak12Kind); }
void Zak12Move(int) { SquadMove(Zak12Kind); }
void Zak12Draw(int) { SquadDraw(Zak12Kind); }
void Zak12Hit(int slot) { SquadHit(Zak12Kind, slot); }
void Zak13LSpawn(int) { SquadSpawn(Zak13LKind); }
void Zak13LMove(int) { SquadMove(Zak13LKind); }
void Zak13LDraw(int) { SquadDraw(Zak13LKind); }
void Zak13LHit(int slot) { SquadHit(Zak13LKind, slot); }
void Zak13RSpawn(int) { SquadSpawn(Zak13RKind); }
void Zak13RMove(int) { SquadMove(Zak13RKind); }
void Zak13RDraw(int) { SquadDraw(Zak13RKind); }
void Zak13RHit(int slot) { SquadHit(Zak13RKind, slot); }
void Zak15Spawn(int) { SquadSpawn(Zak15Kind); }
void Zak15Move(int) { SquadMove(Zak15Kind); }
void Zak15Draw(int) { SquadDraw(Zak15Kind); }
void Zak15Hit(int slot) { SquadHit(Zak15Kind, slot); }
void Zak16Spawn(int) { SquadSpawn(Zak16Kind); }
void Zak16Move(int) { SquadMove(Zak16Kind); }
void Zak16Draw(int) { SquadDraw(Zak16Kind); }
void Zak16Hit(int slot) { SquadHit(Zak16Kind, slot); }
void Zak52DiagLSpawn(int) { SquadSpawn(Zak52DiagLKind); }
void Zak52DiagLMove(int) { SquadMove(Zak52DiagLKind); }
void Zak52DiagLDraw(int) { SquadDraw(Zak52DiagLKind); }
void Zak52DiagLHit(int slot) { SquadHit(Zak52DiagLKind, slot); }
void Zak52DiagRSpawn(int) { SquadSpawn(Zak52DiagRKind); }
void Zak52DiagRMove(int) { SquadMove(Zak52DiagRKind); }
void Zak52DiagRDraw(int) { SquadDraw(Zak52DiagRKind); }
void Zak52DiagRHit(int slot) { SquadHit(Zak52DiagRKind, slot); }
void Zak21Spawn(int) { SquadSpawn(Zak21Kind); }
void Zak21Move(int) { SquadMove(Zak21Kind); }
void Zak21Draw(int) { SquadDraw(Zak21Kind); }
void Zak21Hit(int slot) { SquadHit(Zak21Kind, slot); }
void Zak22Spawn(int) { SquadSpawn(Zak22Kind); }
void Zak22Move(int) { SquadMove(Zak22Kind); }
void Zak22Draw(int) { SquadDraw(Zak22Kind); }
void Zak22Hit(int slot) { SquadHit(Zak22Kind, slot); }
void Zak23Spawn(int) { SquadSpawn(Zak23Kind); }
void Zak23Move(int) { SquadMove(Zak23Kind); }
void Zak23Draw(int) { SquadDraw(Zak23Kind); }
void Zak23Hit(int slot) { SquadHit(Zak23Kind, slot); }
void Zak24Spawn(int) { SquadSpawn(Zak24Kind); }
void Zak24Move(int) { SquadMove(Zak24Kind); }
void Zak24Draw(int) { SquadDraw(Zak24Kind); }
void Zak24Hit(int slot) { SquadHit(Zak24Kind, slot); }
