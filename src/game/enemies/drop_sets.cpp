/*
 * Runs bullets that fall straight down from a lone enemy's muzzles, for seven sets each described
 * by a DropSetRow built through LoneSet. Fire arms idle slots and puts the set on muzzles offset
 * from slot 0 of the owner's table, read at the moment of firing. Move rewrites each active slot's
 * fall speed, drifts listed slots sideways, parks slots past the bottom or under the bomb, and
 * tests the ship. Draw draws every slot, and Reset clears each slot and draws it a random start
 * frame. A static initializer parks every table before the first reset.
 */
#include "game/enemies/drop_sets.h"

#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/enemies/lone_enemies.h"

namespace {

// The origin is read through the row's pointers at call time, so the muzzles follow the owner's
// current position.
void PlaceAtMuzzle(const DropSetRow& d, int slot, int muzzle) {
  d.table[slot].x = *d.originX + d.muzzles.at[muzzle].dx;
  d.table[slot].y = *d.originY + d.muzzles.at[muzzle].dy;
}

// Each listed slot moves rate × FrameDelta in x, whether it is active or not. At a rate of 20 and
// a FrameDelta of 0.016, that is 0.32 pixels per run.
void Spread(const DropSetRow& d) {
  for (int e = 0; e < d.spreadCount; ++e) d.table[d.spread[e].slot].x += d.spread[e].rate * SystemState.FrameDelta;
}

}  // namespace

void DropSetFire(const DropSetRow& d) {
  // In the one-muzzle path each newly armed slot goes to muzzle 0. Every set here comes through
  // LoneSet, which turns that path off.
  for (int i = 0; i < d.slots; ++i) {
    if (d.table[i].active != 0) continue;
    d.table[i].active = 1;
    if (d.oneMuzzle) {
      PlaceAtMuzzle(d, i, 0);
    } else {
      // Arming any slot puts the whole set, falling bullets too, back on its
      // muzzles.
      for (int k = 0; k < d.slots; ++k) PlaceAtMuzzle(d, k, k);
    }
  }
}

void DropSetMove(const DropSetRow& d) {
  const float dt = SystemState.FrameDelta;
  for (int i = 0; i < d.slots; ++i) {
    // The spread runs once per pass, so a slot drifts at its rate times the
    // number of passes that run it.
    if (d.spreadEveryPass) Spread(d);
    StraightShot& s = d.table[i];
    if (s.active == 0) continue;
    // The fall speed is rewritten from the row on every pass, so no other value of vy lasts into
    // the step.
    s.vy = d.fall;
    // Zak50L with all four slots active runs the spread four times per Move. Its slot 0 then
    // drifts 4 × 20 × dt to the right, even if slot 0 itself is idle.
    if (!d.spreadEveryPass) Spread(d);
    s.y += s.vy * dt;
    // Only the bottom edge at 480 frees a slot; nothing is tested at the sides or top.
    if (s.y > 480.0f || GameState.BombActive == 1) ParkRecord(s);
    // Idle slots never reach this test because the continue above skips them.
    TestShipHit(s.x, s.y, d.box);
  }
}

void DropSetDraw(const DropSetRow& d) {
  // The handle is read once per call, from the field the row names.
  const int picture = SpriteHandles.*d.picture;
  for (int i = 0; i < d.slots; ++i) {
    // There is no active check, so idle slots are drawn where they are parked.
    DrawStripBullet(d.table[i].x, d.table[i].y, picture, d.table[i].frame, d.cells, d.cellSize);
  }
}

void ResetDropSet(const DropSetRow& d) {
  for (int i = 0; i < d.slots; ++i) {
    StraightShot& s = d.table[i];
    // Rebuilding from the defaults clears active and velocity before the frame and the park.
    s = StraightShot{};
    // This gives a frame from 0 to 9 and one random draw per slot, 34 in all across the seven
    // sets.
    s.frame = varnosk::RandomNext() % 10;
    ParkRecord(s);
  }
}

// Each table's length must match its row's slots count, since every loop runs to slots.
StraightShot Zak53LShotTable[4];
StraightShot Zak53RShotTable[4];
StraightShot Zak50LShotTable[4];
StraightShot Zak50RShotTable[4];
StraightShot Zak54LShotTable[6];
StraightShot Zak54RShotTable[6];
StraightShot Zak60ShotTable[6];

namespace {

// What the seven lone sets share: own muzzles per slot, the spread only in
// active passes, the 7-cell "VAL201.BMP" bullet and the 20-pixel ship box.
constexpr DropSetRow LoneSet(DropSetRow row) {
  // LoneSet overwrites these six fields whatever the row passed for them.
  row.oneMuzzle = false;
  row.spreadEveryPass = false;
  row.picture = &SpriteHandleSet::VAL201;
  row.cellSize = 20;
  row.cells = 7;
  row.box = ShipBox20;
  return row;
}

// Two columns 60 apart, two rows 30 apart.
constexpr DropMuzzles FourMuzzles{{{120.0f, 90.0f}, {120.0f, 120.0f}, {60.0f, 120.0f}, {60.0f, 90.0f}}};
// Two columns, three rows at 60, 105 and 120.
constexpr DropMuzzles SixMuzzles(float right, float left) {
  // Slots run down the right column and then up the left, so slots 0 and 5 form the top row at 60
  // and slots 2 and 3 the bottom at 120.
  return {{{right, 60.0f}, {right, 105.0f}, {right, 120.0f}, {left, 120.0f}, {left, 105.0f}, {left, 60.0f}}};
}

// clang-format off
constexpr DropSetRow Zak53LShot{LoneSet({.name = "Zak53LShot", .table = Zak53LShotTable, .slots = 4,
                                         .originX = &Zak53LTable[0].x, .originY = &Zak53LTable[0].y,
                                         .muzzles = FourMuzzles, .fall = 140.0f, .spreadCount = 0})};
// The two Zak53 sets have no spread and fall straight at 140.
constexpr DropSetRow Zak53RShot{LoneSet({.name = "Zak53RShot", .table = Zak53RShotTable, .slots = 4,
                                         .originX = &Zak53RTable[0].x, .originY = &Zak53RTable[0].y,
                                         .muzzles = FourMuzzles, .fall = 140.0f, .spreadCount = 0})};
// Slot 0 at the top right drifts right and slot 3 at the top left drifts left, so the top row
// widens as it falls. Zak50L falls at 150, Zak50R at 140.
constexpr DropSetRow Zak50LShot{LoneSet({.name = "Zak50LShot", .table = Zak50LShotTable, .slots = 4,
                                         .originX = &Zak50LTable[0].x, .originY = &Zak50LTable[0].y,
                                         .muzzles = FourMuzzles, .fall = 150.0f, .spreadCount = 2,
                                         .spread = {{0, 20.0f}, {3, -20.0f}}})};
constexpr DropSetRow Zak50RShot{LoneSet({.name = "Zak50RShot", .table = Zak50RShotTable, .slots = 4,
                                         .originX = &Zak50RTable[0].x, .originY = &Zak50RTable[0].y,
                                         .muzzles = FourMuzzles, .fall = 140.0f, .spreadCount = 2,
                                         .spread = {{0, 20.0f}, {3, -20.0f}}})};
// The top slots drift at 28, the middle slots at 14, and the bottom pair not at all, so each
// column fans outward.
constexpr DropSetRow Zak54LShot{LoneSet({.name = "Zak54LShot", .table = Zak54LShotTable, .slots = 6,
                                         .originX = &Zak54LTable[0].x, .originY = &Zak54LTable[0].y,
                                         .muzzles = SixMuzzles(120.0f, 60.0f), .fall = 150.0f,
                                         .spreadCount = 4,
                                         .spread = {{0, 28.0f}, {1, 14.0f}, {4, -14.0f}, {5, -28.0f}}})};
constexpr DropSetRow Zak54RShot{LoneSet({.name = "Zak54RShot", .table = Zak54RShotTable, .slots = 6,
                                         .originX = &Zak54RTable[0].x, .originY = &Zak54RTable[0].y,
                                         .muzzles = SixMuzzles(120.0f, 60.0f), .fall = 150.0f,
                                         .spreadCount = 4,
                                         .spread = {{0, 28.0f}, {1, 14.0f}, {4, -14.0f}, {5, -28.0f}}})};
// Its right column drifts left and its left column right: the set closes.
constexpr DropSetRow Zak60Shot{LoneSet({.name = "Zak60Shot", .table = Zak60ShotTable, .slots = 6,
                                        .originX = &Zak60Table[0].x, .originY = &Zak60Table[0].y,
                                        .muzzles = SixMuzzles(240.0f, 40.0f), .fall = 180.0f,
                                        .spreadCount = 4,
                                        .spread = {{0, -28.0f}, {1, -14.0f}, {4, 14.0f}, {5, 28.0f}}})};
// clang-format on

}  // namespace

// This order is the reset order, and with it the order of the resets' random draws.
const DropSetRow* const DropSets[DropSetCount] = {&Zak53LShot, &Zak53RShot, &Zak50LShot, &Zak50RShot,
                                                  &Zak54LShot, &Zak54RShot, &Zak60Shot};

namespace {
// Until the first ResetWorld every slot waits idle at ParkPosition.
[[maybe_unused]] const bool ParkedAtStart = [] {
  // DropSets holds only addresses of constants, so it is constant-initialized before this dynamic
  // initializer runs.
  for (const DropSetRow* d : DropSets) ParkTable(d->table, d->slots);
  return true;
}();
}  // namespace

void ResetDropSets() {
  // Each set takes its reset draws in DropSets order, one draw per slot.
  for (const DropSetRow* d : DropSets) ResetDropSet(*d);
}

// The int argument is ignored by every wrapper; each one only selects its row.
void Zak53LShotFire(int) { DropSetFire(Zak53LShot); }
void Zak53LShotMove(int) { DropSetMove(Zak53LShot); }
void Zak53LShotDraw(int) { DropSetDraw(Zak53LShot); }
void Zak53RShotFire(int) { DropSetFire(Zak53RShot); }
void Zak53RShotMove(int) { DropSetMove(Zak53RShot); }
void Zak53RShotDraw(int) { DropSetDraw(Zak53RShot); }
void Zak50LShotFire(int) { DropSetFire(Zak50LShot); }
void Zak50LShotMove(int) { DropSetMove(Zak50LShot); }
void Zak50LShotDraw(int) { DropSetDraw(Zak50LShot); }
void Zak50RShotFire(int) { DropSetFire(Zak50RShot); }
void Zak50RShotMove(int) { DropSetMove(Zak50RShot); }
void Zak50RShotDraw(int) { DropSetDraw(Zak50RShot); }
void Zak54LShotFire(int) { DropSetFire(Zak54LShot); }
void Zak54LShotMove(int) { DropSetMove(Zak54LShot); }
void Zak54LShotDraw(int) { DropSetDraw(Zak54LShot); }
void Zak54RShotFire(int) { DropSetFire(Zak54RShot); }
void Zak54RShotMove(int) { DropSetMove(Zak54RShot); }
void Zak54RShotDraw(int) { DropSetDraw(Zak54RShot); }
void Zak60ShotFire(int) { DropSetFire(Zak60Shot); }
void Zak60ShotMove(int) { DropSetMove(Zak60Shot); }
void Zak60ShotDraw(int) { DropSetDraw(Zak60Shot); }
