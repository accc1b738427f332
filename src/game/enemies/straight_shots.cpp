/*
 * Drives the enemy shots that fly in straight lines. Each StraightShotSet ties one table of
 * StraightShot records to the EnemySlot table whose slots fire them, a muzzle row used at launch,
 * and a StraightShotRules row used to move, free, hit-test and draw them. Three shared routines do
 * all the work, and the per-set Fire, Move and Draw functions at the end only forward their set's
 * constants to them. Records start at the park position through P, come alive in
 * FireStraightShots, advance and get parked again in MoveStraightShots, and are drawn only while
 * active. ResetStraightShotSets walks the StraightShotSets roster to re-park every record of every
 * listed set.
 */
#include "game/enemies/straight_shots.h"

#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/enemies/squads.h"

// Advances each active record by its velocity scaled by the frame time, parks records that leave
// the vertical band or are cleared by a bomb, then hit-tests each record against the player ship.
// y always grows by vy * dt. How x moves depends only on the sign of rules.drift, so a set with
// drift 0 keeps x fixed whatever vx holds. Example: with vy 140, vx 20, drift -1 and a FrameDelta
// of 0.02, one call adds 2.8 to y and subtracts 0.4 from x.
void MoveStraightShots(StraightShot* table, int count, const StraightShotRules& rules) {
  // Read once, so every record of the set moves by the same step in this call.
  const float dt = SystemState.FrameDelta;
  for (int i = 0; i < count; ++i) {
    StraightShot& b = table[i];
    // Inactive records keep their position; only the park and hit steps below reach them.
    if (b.active != 0) {
      b.y += b.vy * dt;
      // Only the sign of drift is read, so -1 and -5 behave alike. Every muzzle row gives vx as a
      // non-negative magnitude, and this sign picks the direction.
      if (rules.drift < 0)
        b.x -= b.vx * dt;
      else if (rules.drift > 0)
        b.x += b.vx * dt;
    }
    // The park test runs for every record, active or not, and after the move, so a shot that
    // crosses top or bottom this frame is parked in the same call. In a set with freesUnderBomb, a
    // frame in which GameState.BombActive equals 1 parks every record. Rows that leave the flag
    // out take the StraightShotRules default instead.
    if (b.y < rules.top || b.y > rules.bottom || (rules.freesUnderBomb && GameState.BombActive == 1)) ParkRecord(b);
    // Runs after the park step, so it sees the record as ParkRecord left it. rules.box picks the
    // ship area counted as a hit; among the rows below, only the Shot5 sets of Zak21 and Zak22
    // give their own box.
    TestShipHit(b.x, b.y, rules.box);
  }
}

// Draws one cell per active record from the sprite handle that rules.picture selects inside
// SpriteHandles; parked records draw nothing. size and cells are passed as they stand, and only
// the Zak12 and Zak16 rows set cells, to 16, while the rest use the StraightShotRules default.
void DrawStraightShots(StraightShot* table, int count, const StraightShotRules& rules) {
  for (int i = 0; i < count; ++i) {
    if (table[i].active != 0) DrawShotCell(table[i], SpriteHandles.*rules.picture, rules.size, rules.cells);
  }
}

// Launches every free record of the set in one call. Record i takes its start point from owner
// slot i, so a table must never hold more records than its owner table has slots: 3 against 3, or
// 2 against 2 for the Zak52Diag sets. Records already in flight are skipped, so a call never
// restarts a shot, and with all records active it changes nothing. Only position and velocity are
// written here; any frame or cell state stays as the last park left it.
void FireStraightShots(StraightShot* table, int count, const EnemySlot* owner, const StraightShotMuzzle& muzzle) {
  for (int i = 0; i < count; ++i) {
    StraightShot& b = table[i];
    if (b.active != 0) continue;
    b.active = 1;
    // The muzzle offset is added to the owner slot's stored position. Example: a Zak9 slot at
    // (100, 20) with dx 22 and dy 50 launches its shot at (122, 70).
    b.x = owner[i].x + muzzle.dx;
    b.y = owner[i].y + muzzle.dy;
    // With vyRange 0 the speed is exactly vyBase and no random number is drawn, because only the
    // chosen branch of the conditional runs. Sets with a fixed speed therefore leave the random
    // sequence untouched. Otherwise the speed is vyBase + RandomNext() % vyRange, so Zak9Shot1
    // (140, 70) gets 140 to 209 for a non-negative draw.
    b.vy = static_cast<float>(muzzle.vyRange == 0 ? muzzle.vyBase
                                                  : muzzle.vyBase + varnosk::RandomNext() % muzzle.vyRange);
    // vx is copied as given. Its direction comes later from rules.drift in MoveStraightShots, so
    // one muzzle vx serves both members of a left and right pair.
    b.vx = muzzle.vx;
  }
}

// Returns every record of one table to its parked start state. ParkShotWithStartCell gets
// frameRange (the set's resetFrames), and both velocities are then cleared. Every record therefore
// leaves a reset with vx and vy at 0, whatever it held in flight.
void ResetStraightShots(StraightShot* table, int count, int32_t frameRange) {
  for (int i = 0; i < count; ++i) {
    ParkShotWithStartCell(table[i], frameRange);
    table[i].vx = table[i].vy = 0.0f;
  }
}

namespace {

// Parked template: x and y come from ParkPosition and every other field takes its default, so each
// table below starts at the park position before any reset runs.
constexpr StraightShot P{.x = ParkPosition.x, .y = ParkPosition.y};

}  // namespace

// One table per set, each as long as its owner table and its set's .records, since
// FireStraightShots pairs record i with owner slot i.
StraightShot Zak9Shot1Table[3] = {P, P, P};
StraightShot Zak9Shot2Table[3] = {P, P, P};
StraightShot Zak9Shot3Table[3] = {P, P, P};
StraightShot Zak6LShot1Table[3] = {P, P, P};
StraightShot Zak6LShot2Table[3] = {P, P, P};
StraightShot Zak6LShot3Table[3] = {P, P, P};
StraightShot Zak6RShot1Table[3] = {P, P, P};
StraightShot Zak6RShot2Table[3] = {P, P, P};
StraightShot Zak6RShot3Table[3] = {P, P, P};
StraightShot Zak12Shot1Table[3] = {P, P, P};
StraightShot Zak12Shot2Table[3] = {P, P, P};
StraightShot Zak12Shot3Table[3] = {P, P, P};
StraightShot Zak12Shot4Table[3] = {P, P, P};
StraightShot Zak12Shot5Table[3] = {P, P, P};
StraightShot Zak13LShot1Table[3] = {P, P, P};
StraightShot Zak13LShot2Table[3] = {P, P, P};
StraightShot Zak13LShot3Table[3] = {P, P, P};
StraightShot Zak13RShot1Table[3] = {P, P, P};
StraightShot Zak13RShot2Table[3] = {P, P, P};
StraightShot Zak13RShot3Table[3] = {P, P, P};
StraightShot Zak15Shot1Table[3] = {P, P, P};
StraightShot Zak15Shot2Table[3] = {P, P, P};
StraightShot Zak15Shot3Table[3] = {P, P, P};
StraightShot Zak16Shot1Table[3] = {P, P, P};
StraightShot Zak16Shot2Table[3] = {P, P, P};
StraightShot Zak16Shot3Table[3] = {P, P, P};
StraightShot Zak16Shot4Table[3] = {P, P, P};
StraightShot Zak16Shot5Table[3] = {P, P, P};
// The Zak52Diag owner tables have only 2 slots, so their ten shot tables hold 2 records each and
// the matching sets declare .records = 2.
StraightShot Zak52DiagLShot1Table[2] = {P, P};
StraightShot Zak52DiagLShot2Table[2] = {P, P};
StraightShot Zak52DiagLShot3Table[2] = {P, P};
StraightShot Zak52DiagLShot4Table[2] = {P, P};
StraightShot Zak52DiagLShot5Table[2] = {P, P};
StraightShot Zak52DiagRShot1Table[2] = {P, P};
StraightShot Zak52DiagRShot2Table[2] = {P, P};
StraightShot Zak52DiagRShot3Table[2] = {P, P};
StraightShot Zak52DiagRShot4Table[2] = {P, P};
StraightShot Zak52DiagRShot5Table[2] = {P, P};
StraightShot Zak21Shot1Table[3] = {P, P, P};
StraightShot Zak21Shot2Table[3] = {P, P, P};
StraightShot Zak21Shot3Table[3] = {P, P, P};
StraightShot Zak21Shot4Table[3] = {P, P, P};
StraightShot Zak21Shot5Table[3] = {P, P, P};
StraightShot Zak22Shot1Table[3] = {P, P, P};
StraightShot Zak22Shot2Table[3] = {P, P, P};
StraightShot Zak22Shot3Table[3] = {P, P, P};
StraightShot Zak22Shot4Table[3] = {P, P, P};
StraightShot Zak22Shot5Table[3] = {P, P, P};
StraightShot Zak23Shot1Table[3] = {P, P, P};
StraightShot Zak23Shot2Table[3] = {P, P, P};
StraightShot Zak23Shot3Table[3] = {P, P, P};
StraightShot Zak24Shot1Table[3] = {P, P, P};
StraightShot Zak24Shot2Table[3] = {P, P, P};
StraightShot Zak24Shot3Table[3] = {P, P, P};

namespace {

// Adapters that unpack one set into the argument lists of the shared routines. The loop length
// always comes from .records, so the array length above and .records must agree.
void FireSet(const StraightShotSet& s) { FireStraightShots(s.table, s.records, s.owner, s.muzzle); }
void MoveSet(const StraightShotSet& s) { MoveStraightShots(s.table, s.records, s.rules); }
void DrawSet(const StraightShotSet& s) { DrawStraightShots(s.table, s.records, s.rules); }

// The two sets that fire from the top of Zak21 and Zak22 reach 4 pixels higher on the ship.
constexpr ShipBox ShipBox16Tall{14.0f, 30.0f, 20.0f, 30.0f};

// clang-format off
constexpr StraightShotSet Zak9Shot1Set{
    .name = "Zak9Shot1", .table = Zak9Shot1Table, .records = 3, .owner = Zak9Table,
    .muzzle = {.dx = 22, .dy = 50, .vyBase = 140, .vyRange = 70},
    .rules = {.picture = &SpriteHandleSet::VAL13, .freesUnderBomb = true},
    .resetFrames = 0,
    .fire = Zak9Shot1Fire, .move = Zak9Shot1Move, .draw = Zak9Shot1Draw};
// Zak9 fires a spread of three. Shot1 falls straight with a random speed, while Shot2 and Shot3
// share a fixed vy of 150 and vx 20 and split by drift: -1 decreases x and +1 increases it. The
// Zak9 rows are the only ones that give resetFrames, all as 0; every other set takes the
// StraightShotSet default.
constexpr StraightShotSet Zak9Shot2Set{
    .name = "Zak9Shot2", .table = Zak9Shot2Table, .records = 3, .owner = Zak9Table,
    .muzzle = {.dx = 22, .dy = 50, .vyBase = 150, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = -1, .freesUnderBomb = true},
    .resetFrames = 0,
    .fire = Zak9Shot2Fire, .move = Zak9Shot2Move, .draw = Zak9Shot2Draw};
constexpr StraightShotSet Zak9Shot3Set{
    .name = "Zak9Shot3", .table = Zak9Shot3Table, .records = 3, .owner = Zak9Table,
    .muzzle = {.dx = 22, .dy = 50, .vyBase = 150, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = 1, .freesUnderBomb = true},
    .resetFrames = 0,
    .fire = Zak9Shot3Fire, .move = Zak9Shot3Move, .draw = Zak9Shot3Draw};
// The Zak6L and Zak6R rows match except for table and owner. All launch at dx 32, dy 50 with a
// speed of 100 to 149 for a non-negative draw, and the outer pair adds a sideways vx of 30.
constexpr StraightShotSet Zak6LShot1Set{
    .name = "Zak6LShot1", .table = Zak6LShot1Table, .records = 3, .owner = Zak6LTable,
    .muzzle = {.dx = 32, .dy = 50, .vyBase = 100, .vyRange = 50},
    .rules = {.picture = &SpriteHandleSet::VAL12, .freesUnderBomb = true},
    .fire = Zak6LShot1Fire, .move = Zak6LShot1Move, .draw = Zak6LShot1Draw};
constexpr StraightShotSet Zak6LShot2Set{
    .name = "Zak6LShot2", .table = Zak6LShot2Table, .records = 3, .owner = Zak6LTable,
    .muzzle = {.dx = 32, .dy = 50, .vyBase = 100, .vyRange = 50, .vx = 30},
    .rules = {.picture = &SpriteHandleSet::VAL12, .drift = -1, .freesUnderBomb = true},
    .fire = Zak6LShot2Fire, .move = Zak6LShot2Move, .draw = Zak6LShot2Draw};
constexpr StraightShotSet Zak6LShot3Set{
    .name = "Zak6LShot3", .table = Zak6LShot3Table, .records = 3, .owner = Zak6LTable,
    .muzzle = {.dx = 32, .dy = 50, .vyBase = 100, .vyRange = 50, .vx = 30},
    .rules = {.picture = &SpriteHandleSet::VAL12, .drift = 1, .freesUnderBomb = true},
    .fire = Zak6LShot3Fire, .move = Zak6LShot3Move, .draw = Zak6LShot3Draw};
constexpr StraightShotSet Zak6RShot1Set{
    .name = "Zak6RShot1", .table = Zak6RShot1Table, .records = 3, .owner = Zak6RTable,
    .muzzle = {.dx = 32, .dy = 50, .vyBase = 100, .vyRange = 50},
    .rules = {.picture = &SpriteHandleSet::VAL12, .freesUnderBomb = true},
    .fire = Zak6RShot1Fire, .move = Zak6RShot1Move, .draw = Zak6RShot1Draw};
constexpr StraightShotSet Zak6RShot2Set{
    .name = "Zak6RShot2", .table = Zak6RShot2Table, .records = 3, .owner = Zak6RTable,
    .muzzle = {.dx = 32, .dy = 50, .vyBase = 100, .vyRange = 50, .vx = 30},
    .rules = {.picture = &SpriteHandleSet::VAL12, .drift = -1, .freesUnderBomb = true},
    .fire = Zak6RShot2Fire, .move = Zak6RShot2Move, .draw = Zak6RShot2Draw};
constexpr StraightShotSet Zak6RShot3Set{
    .name = "Zak6RShot3", .table = Zak6RShot3Table, .records = 3, .owner = Zak6RTable,
    .muzzle = {.dx = 32, .dy = 50, .vyBase = 100, .vyRange = 50, .vx = 30},
    .rules = {.picture = &SpriteHandleSet::VAL12, .drift = 1, .freesUnderBomb = true},
    .fire = Zak6RShot3Fire, .move = Zak6RShot3Move, .draw = Zak6RShot3Draw};
// Zak12 launches from lower on its owner (dy 70). Its five sets form a fan: the inner pair drifts
// at vx 30 and the outer pair, Shot4 and Shot5, at 46.
constexpr StraightShotSet Zak12Shot1Set{
    .name = "Zak12Shot1", .table = Zak12Shot1Table, .records = 3, .owner = Zak12Table,
    .muzzle = {.dx = 32, .dy = 70, .vyBase = 100, .vyRange = 50},
    .rules = {.picture = &SpriteHandleSet::VAL2, .cells = 16, .freesUnderBomb = true},
    .fire = Zak12Shot1Fire, .move = Zak12Shot1Move, .draw = Zak12Shot1Draw};
constexpr StraightShotSet Zak12Shot2Set{
    .name = "Zak12Shot2", .table = Zak12Shot2Table, .records = 3, .owner = Zak12Table,
    .muzzle = {.dx = 32, .dy = 70, .vyBase = 100, .vyRange = 50, .vx = 30},
    .rules = {.picture = &SpriteHandleSet::VAL2, .cells = 16, .drift = -1, .freesUnderBomb = true},
    .fire = Zak12Shot2Fire, .move = Zak12Shot2Move, .draw = Zak12Shot2Draw};
constexpr StraightShotSet Zak12Shot3Set{
    .name = "Zak12Shot3", .table = Zak12Shot3Table, .records = 3, .owner = Zak12Table,
    .muzzle = {.dx = 32, .dy = 70, .vyBase = 100, .vyRange = 50, .vx = 30},
    .rules = {.picture = &SpriteHandleSet::VAL2, .cells = 16, .drift = 1, .freesUnderBomb = true},
    .fire = Zak12Shot3Fire, .move = Zak12Shot3Move, .draw = Zak12Shot3Draw};
constexpr StraightShotSet Zak12Shot4Set{
    .name = "Zak12Shot4", .table = Zak12Shot4Table, .records = 3, .owner = Zak12Table,
    .muzzle = {.dx = 32, .dy = 70, .vyBase = 100, .vyRange = 50, .vx = 46},
    .rules = {.picture = &SpriteHandleSet::VAL2, .cells = 16, .drift = -1, .freesUnderBomb = true},
    .fire = Zak12Shot4Fire, .move = Zak12Shot4Move, .draw = Zak12Shot4Draw};
constexpr StraightShotSet Zak12Shot5Set{
    .name = "Zak12Shot5", .table = Zak12Shot5Table, .records = 3, .owner = Zak12Table,
    .muzzle = {.dx = 32, .dy = 70, .vyBase = 100, .vyRange = 50, .vx = 46},
    .rules = {.picture = &SpriteHandleSet::VAL2, .cells = 16, .drift = 1, .freesUnderBomb = true},
    .fire = Zak12Shot5Fire, .move = Zak12Shot5Move, .draw = Zak12Shot5Draw};
// Zak13L and Zak13R narrow the random range to 30, giving speeds of 100 to 129 for a non-negative
// draw, and use the VAL13 picture like Zak9.
constexpr StraightShotSet Zak13LShot1Set{
    .name = "Zak13LShot1", .table = Zak13LShot1Table, .records = 3, .owner = Zak13LTable,
    .muzzle = {.dx = 32, .dy = 50, .vyBase = 100, .vyRange = 30},
    .rules = {.picture = &SpriteHandleSet::VAL13, .freesUnderBomb = true},
    .fire = Zak13LShot1Fire, .move = Zak13LShot1Move, .draw = Zak13LShot1Draw};
constexpr StraightShotSet Zak13LShot2Set{
    .name = "Zak13LShot2", .table = Zak13LShot2Table, .records = 3, .owner = Zak13LTable,
    .muzzle = {.dx = 32, .dy = 50, .vyBase = 100, .vyRange = 30, .vx = 30},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = -1, .freesUnderBomb = true},
    .fire = Zak13LShot2Fire, .move = Zak13LShot2Move, .draw = Zak13LShot2Draw};
constexpr StraightShotSet Zak13LShot3Set{
    .name = "Zak13LShot3", .table = Zak13LShot3Table, .records = 3, .owner = Zak13LTable,
    .muzzle = {.dx = 32, .dy = 50, .vyBase = 100, .vyRange = 30, .vx = 30},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = 1, .freesUnderBomb = true},
    .fire = Zak13LShot3Fire, .move = Zak13LShot3Move, .draw = Zak13LShot3Draw};
constexpr StraightShotSet Zak13RShot1Set{
    .name = "Zak13RShot1", .table = Zak13RShot1Table, .records = 3, .owner = Zak13RTable,
    .muzzle = {.dx = 32, .dy = 50, .vyBase = 100, .vyRange = 30},
    .rules = {.picture = &SpriteHandleSet::VAL13, .freesUnderBomb = true},
    .fire = Zak13RShot1Fire, .move = Zak13RShot1Move, .draw = Zak13RShot1Draw};
constexpr StraightShotSet Zak13RShot2Set{
    .name = "Zak13RShot2", .table = Zak13RShot2Table, .records = 3, .owner = Zak13RTable,
    .muzzle = {.dx = 32, .dy = 50, .vyBase = 100, .vyRange = 30, .vx = 30},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = -1, .freesUnderBomb = true},
    .fire = Zak13RShot2Fire, .move = Zak13RShot2Move, .draw = Zak13RShot2Draw};
constexpr StraightShotSet Zak13RShot3Set{
    .name = "Zak13RShot3", .table = Zak13RShot3Table, .records = 3, .owner = Zak13RTable,
    .muzzle = {.dx = 32, .dy = 50, .vyBase = 100, .vyRange = 30, .vx = 30},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = 1, .freesUnderBomb = true},
    .fire = Zak13RShot3Fire, .move = Zak13RShot3Move, .draw = Zak13RShot3Draw};
// Zak15 draws no random speeds at all. The straight shot keeps vy 100, and the side pair slows to
// 90 while gaining vx 20.
constexpr StraightShotSet Zak15Shot1Set{
    .name = "Zak15Shot1", .table = Zak15Shot1Table, .records = 3, .owner = Zak15Table,
    .muzzle = {.dx = 22, .dy = 50, .vyBase = 100},
    .rules = {.picture = &SpriteHandleSet::VAL13, .freesUnderBomb = true},
    .fire = Zak15Shot1Fire, .move = Zak15Shot1Move, .draw = Zak15Shot1Draw};
constexpr StraightShotSet Zak15Shot2Set{
    .name = "Zak15Shot2", .table = Zak15Shot2Table, .records = 3, .owner = Zak15Table,
    .muzzle = {.dx = 22, .dy = 50, .vyBase = 90, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = -1, .freesUnderBomb = true},
    .fire = Zak15Shot2Fire, .move = Zak15Shot2Move, .draw = Zak15Shot2Draw};
constexpr StraightShotSet Zak15Shot3Set{
    .name = "Zak15Shot3", .table = Zak15Shot3Table, .records = 3, .owner = Zak15Table,
    .muzzle = {.dx = 22, .dy = 50, .vyBase = 90, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = 1, .freesUnderBomb = true},
    .fire = Zak15Shot3Fire, .move = Zak15Shot3Move, .draw = Zak15Shot3Draw};
// Zak16 trades fall speed for spread: vy drops through 110, 105 and 96 as vx grows through 0, 10
// and 20, with the same pattern on both drift sides.
constexpr StraightShotSet Zak16Shot1Set{
    .name = "Zak16Shot1", .table = Zak16Shot1Table, .records = 3, .owner = Zak16Table,
    .muzzle = {.dx = 42, .dy = 50, .vyBase = 110},
    .rules = {.picture = &SpriteHandleSet::VAL1, .cells = 16, .freesUnderBomb = true},
    .fire = Zak16Shot1Fire, .move = Zak16Shot1Move, .draw = Zak16Shot1Draw};
constexpr StraightShotSet Zak16Shot2Set{
    .name = "Zak16Shot2", .table = Zak16Shot2Table, .records = 3, .owner = Zak16Table,
    .muzzle = {.dx = 42, .dy = 50, .vyBase = 105, .vx = 10},
    .rules = {.picture = &SpriteHandleSet::VAL1, .cells = 16, .drift = -1, .freesUnderBomb = true},
    .fire = Zak16Shot2Fire, .move = Zak16Shot2Move, .draw = Zak16Shot2Draw};
constexpr StraightShotSet Zak16Shot3Set{
    .name = "Zak16Shot3", .table = Zak16Shot3Table, .records = 3, .owner = Zak16Table,
    .muzzle = {.dx = 42, .dy = 50, .vyBase = 105, .vx = 10},
    .rules = {.picture = &SpriteHandleSet::VAL1, .cells = 16, .drift = 1, .freesUnderBomb = true},
    .fire = Zak16Shot3Fire, .move = Zak16Shot3Move, .draw = Zak16Shot3Draw};
constexpr StraightShotSet Zak16Shot4Set{
    .name = "Zak16Shot4", .table = Zak16Shot4Table, .records = 3, .owner = Zak16Table,
    .muzzle = {.dx = 42, .dy = 50, .vyBase = 96, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL1, .cells = 16, .drift = -1, .freesUnderBomb = true},
    .fire = Zak16Shot4Fire, .move = Zak16Shot4Move, .draw = Zak16Shot4Draw};
constexpr StraightShotSet Zak16Shot5Set{
    .name = "Zak16Shot5", .table = Zak16Shot5Table, .records = 3, .owner = Zak16Table,
    .muzzle = {.dx = 42, .dy = 50, .vyBase = 96, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL1, .cells = 16, .drift = 1, .freesUnderBomb = true},
    .fire = Zak16Shot5Fire, .move = Zak16Shot5Move, .draw = Zak16Shot5Draw};
// Zak52DiagL launches far along its owner, at dx 112, and repeats Zak16's speed pattern. Like
// every row from here on, it leaves freesUnderBomb at the StraightShotRules default.
constexpr StraightShotSet Zak52DiagLShot1Set{
    .name = "Zak52DiagLShot1", .table = Zak52DiagLShot1Table, .records = 2, .owner = Zak52DiagLTable,
    .muzzle = {.dx = 112, .dy = 50, .vyBase = 110},
    .rules = {.picture = &SpriteHandleSet::VAL11},
    .fire = Zak52DiagLShot1Fire, .move = Zak52DiagLShot1Move, .draw = Zak52DiagLShot1Draw};
constexpr StraightShotSet Zak52DiagLShot2Set{
    .name = "Zak52DiagLShot2", .table = Zak52DiagLShot2Table, .records = 2, .owner = Zak52DiagLTable,
    .muzzle = {.dx = 112, .dy = 50, .vyBase = 105, .vx = 10},
    .rules = {.picture = &SpriteHandleSet::VAL11, .drift = -1},
    .fire = Zak52DiagLShot2Fire, .move = Zak52DiagLShot2Move, .draw = Zak52DiagLShot2Draw};
constexpr StraightShotSet Zak52DiagLShot3Set{
    .name = "Zak52DiagLShot3", .table = Zak52DiagLShot3Table, .records = 2, .owner = Zak52DiagLTable,
    .muzzle = {.dx = 112, .dy = 50, .vyBase = 105, .vx = 10},
    .rules = {.picture = &SpriteHandleSet::VAL11, .drift = 1},
    .fire = Zak52DiagLShot3Fire, .move = Zak52DiagLShot3Move, .draw = Zak52DiagLShot3Draw};
constexpr StraightShotSet Zak52DiagLShot4Set{
    .name = "Zak52DiagLShot4", .table = Zak52DiagLShot4Table, .records = 2, .owner = Zak52DiagLTable,
    .muzzle = {.dx = 112, .dy = 50, .vyBase = 96, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL11, .drift = -1},
    .fire = Zak52DiagLShot4Fire, .move = Zak52DiagLShot4Move, .draw = Zak52DiagLShot4Draw};
constexpr StraightShotSet Zak52DiagLShot5Set{
    .name = "Zak52DiagLShot5", .table = Zak52DiagLShot5Table, .records = 2, .owner = Zak52DiagLTable,
    .muzzle = {.dx = 112, .dy = 50, .vyBase = 96, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL11, .drift = 1},
    .fire = Zak52DiagLShot5Fire, .move = Zak52DiagLShot5Move, .draw = Zak52DiagLShot5Draw};
// The Zak52DiagR rows repeat the DiagL values exactly and differ only in table and owner.
constexpr StraightShotSet Zak52DiagRShot1Set{
    .name = "Zak52DiagRShot1", .table = Zak52DiagRShot1Table, .records = 2, .owner = Zak52DiagRTable,
    .muzzle = {.dx = 112, .dy = 50, .vyBase = 110},
    .rules = {.picture = &SpriteHandleSet::VAL11},
    .fire = Zak52DiagRShot1Fire, .move = Zak52DiagRShot1Move, .draw = Zak52DiagRShot1Draw};
constexpr StraightShotSet Zak52DiagRShot2Set{
    .name = "Zak52DiagRShot2", .table = Zak52DiagRShot2Table, .records = 2, .owner = Zak52DiagRTable,
    .muzzle = {.dx = 112, .dy = 50, .vyBase = 105, .vx = 10},
    .rules = {.picture = &SpriteHandleSet::VAL11, .drift = -1},
    .fire = Zak52DiagRShot2Fire, .move = Zak52DiagRShot2Move, .draw = Zak52DiagRShot2Draw};
constexpr StraightShotSet Zak52DiagRShot3Set{
    .name = "Zak52DiagRShot3", .table = Zak52DiagRShot3Table, .records = 2, .owner = Zak52DiagRTable,
    .muzzle = {.dx = 112, .dy = 50, .vyBase = 105, .vx = 10},
    .rules = {.picture = &SpriteHandleSet::VAL11, .drift = 1},
    .fire = Zak52DiagRShot3Fire, .move = Zak52DiagRShot3Move, .draw = Zak52DiagRShot3Draw};
constexpr StraightShotSet Zak52DiagRShot4Set{
    .name = "Zak52DiagRShot4", .table = Zak52DiagRShot4Table, .records = 2, .owner = Zak52DiagRTable,
    .muzzle = {.dx = 112, .dy = 50, .vyBase = 96, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL11, .drift = -1},
    .fire = Zak52DiagRShot4Fire, .move = Zak52DiagRShot4Move, .draw = Zak52DiagRShot4Draw};
constexpr StraightShotSet Zak52DiagRShot5Set{
    .name = "Zak52DiagRShot5", .table = Zak52DiagRShot5Table, .records = 2, .owner = Zak52DiagRTable,
    .muzzle = {.dx = 112, .dy = 50, .vyBase = 96, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL11, .drift = 1},
    .fire = Zak52DiagRShot5Fire, .move = Zak52DiagRShot5Move, .draw = Zak52DiagRShot5Draw};
// Zak21 to Zak24 give every shot vy 130 with no random part. The launch height depends on the
// spread: the straight shot leaves at dy 40, the vx-20 pair at dy 44 and the vx-40 pair at dy 30.
constexpr StraightShotSet Zak21Shot1Set{
    .name = "Zak21Shot1", .table = Zak21Shot1Table, .records = 3, .owner = Zak21Table,
    .muzzle = {.dx = 37, .dy = 40, .vyBase = 130},
    .rules = {.picture = &SpriteHandleSet::VAL13},
    .fire = Zak21Shot1Fire, .move = Zak21Shot1Move, .draw = Zak21Shot1Draw};
constexpr StraightShotSet Zak21Shot2Set{
    .name = "Zak21Shot2", .table = Zak21Shot2Table, .records = 3, .owner = Zak21Table,
    .muzzle = {.dx = 37, .dy = 44, .vyBase = 130, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = -1},
    .fire = Zak21Shot2Fire, .move = Zak21Shot2Move, .draw = Zak21Shot2Draw};
constexpr StraightShotSet Zak21Shot3Set{
    .name = "Zak21Shot3", .table = Zak21Shot3Table, .records = 3, .owner = Zak21Table,
    .muzzle = {.dx = 37, .dy = 44, .vyBase = 130, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = 1},
    .fire = Zak21Shot3Fire, .move = Zak21Shot3Move, .draw = Zak21Shot3Draw};
constexpr StraightShotSet Zak21Shot4Set{
    .name = "Zak21Shot4", .table = Zak21Shot4Table, .records = 3, .owner = Zak21Table,
    .muzzle = {.dx = 37, .dy = 30, .vyBase = 130, .vx = 40},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = -1},
    .fire = Zak21Shot4Fire, .move = Zak21Shot4Move, .draw = Zak21Shot4Draw};
// Shot5 launches from dx 42 and uses ShipBox16Tall, while its mirror Shot4 keeps dx 37 and the
// default box.
constexpr StraightShotSet Zak21Shot5Set{
    .name = "Zak21Shot5", .table = Zak21Shot5Table, .records = 3, .owner = Zak21Table,
    .muzzle = {.dx = 42, .dy = 30, .vyBase = 130, .vx = 40},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = 1, .box = ShipBox16Tall},
    .fire = Zak21Shot5Fire, .move = Zak21Shot5Move, .draw = Zak21Shot5Draw};
constexpr StraightShotSet Zak22Shot1Set{
    .name = "Zak22Shot1", .table = Zak22Shot1Table, .records = 3, .owner = Zak22Table,
    .muzzle = {.dx = 37, .dy = 40, .vyBase = 130},
    .rules = {.picture = &SpriteHandleSet::VAL13},
    .fire = Zak22Shot1Fire, .move = Zak22Shot1Move, .draw = Zak22Shot1Draw};
constexpr StraightShotSet Zak22Shot2Set{
    .name = "Zak22Shot2", .table = Zak22Shot2Table, .records = 3, .owner = Zak22Table,
    .muzzle = {.dx = 37, .dy = 44, .vyBase = 130, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = -1},
    .fire = Zak22Shot2Fire, .move = Zak22Shot2Move, .draw = Zak22Shot2Draw};
constexpr StraightShotSet Zak22Shot3Set{
    .name = "Zak22Shot3", .table = Zak22Shot3Table, .records = 3, .owner = Zak22Table,
    .muzzle = {.dx = 37, .dy = 44, .vyBase = 130, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = 1},
    .fire = Zak22Shot3Fire, .move = Zak22Shot3Move, .draw = Zak22Shot3Draw};
constexpr StraightShotSet Zak22Shot4Set{
    .name = "Zak22Shot4", .table = Zak22Shot4Table, .records = 3, .owner = Zak22Table,
    .muzzle = {.dx = 37, .dy = 30, .vyBase = 130, .vx = 40},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = -1},
    .fire = Zak22Shot4Fire, .move = Zak22Shot4Move, .draw = Zak22Shot4Draw};
// Same muzzle and rules as Zak21Shot5, including the taller ship box.
constexpr StraightShotSet Zak22Shot5Set{
    .name = "Zak22Shot5", .table = Zak22Shot5Table, .records = 3, .owner = Zak22Table,
    .muzzle = {.dx = 42, .dy = 30, .vyBase = 130, .vx = 40},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = 1, .box = ShipBox16Tall},
    .fire = Zak22Shot5Fire, .move = Zak22Shot5Move, .draw = Zak22Shot5Draw};
// Zak23 and Zak24 carry only the straight shot and the vx-20 pair, with values equal to the first
// three Zak21 rows.
constexpr StraightShotSet Zak23Shot1Set{
    .name = "Zak23Shot1", .table = Zak23Shot1Table, .records = 3, .owner = Zak23Table,
    .muzzle = {.dx = 37, .dy = 40, .vyBase = 130},
    .rules = {.picture = &SpriteHandleSet::VAL13},
    .fire = Zak23Shot1Fire, .move = Zak23Shot1Move, .draw = Zak23Shot1Draw};
constexpr StraightShotSet Zak23Shot2Set{
    .name = "Zak23Shot2", .table = Zak23Shot2Table, .records = 3, .owner = Zak23Table,
    .muzzle = {.dx = 37, .dy = 44, .vyBase = 130, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = -1},
    .fire = Zak23Shot2Fire, .move = Zak23Shot2Move, .draw = Zak23Shot2Draw};
constexpr StraightShotSet Zak23Shot3Set{
    .name = "Zak23Shot3", .table = Zak23Shot3Table, .records = 3, .owner = Zak23Table,
    .muzzle = {.dx = 37, .dy = 44, .vyBase = 130, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = 1},
    .fire = Zak23Shot3Fire, .move = Zak23Shot3Move, .draw = Zak23Shot3Draw};
constexpr StraightShotSet Zak24Shot1Set{
    .name = "Zak24Shot1", .table = Zak24Shot1Table, .records = 3, .owner = Zak24Table,
    .muzzle = {.dx = 37, .dy = 40, .vyBase = 130},
    .rules = {.picture = &SpriteHandleSet::VAL13},
    .fire = Zak24Shot1Fire, .move = Zak24Shot1Move, .draw = Zak24Shot1Draw};
constexpr StraightShotSet Zak24Shot2Set{
    .name = "Zak24Shot2", .table = Zak24Shot2Table, .records = 3, .owner = Zak24Table,
    .muzzle = {.dx = 37, .dy = 44, .vyBase = 130, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = -1},
    .fire = Zak24Shot2Fire, .move = Zak24Shot2Move, .draw = Zak24Shot2Draw};
constexpr StraightShotSet Zak24Shot3Set{
    .name = "Zak24Shot3", .table = Zak24Shot3Table, .records = 3, .owner = Zak24Table,
    .muzzle = {.dx = 37, .dy = 44, .vyBase = 130, .vx = 20},
    .rules = {.picture = &SpriteHandleSet::VAL13, .drift = 1},
    .fire = Zak24Shot3Fire, .move = Zak24Shot3Move, .draw = Zak24Shot3Draw};
// clang-format on

}  // namespace

// The roster that ResetStraightShotSets walks. It lists 54 sets in kind order, Zak9 first and
// Zak24 last, and a set missing from it is not re-parked by ResetStraightShotSets.
const StraightShotSet* const StraightShotSets[StraightShotSetCount] = {
    &Zak9Shot1Set,       &Zak9Shot2Set,       &Zak9Shot3Set,       &Zak6LShot1Set,      &Zak6LShot2Set,
    &Zak6LShot3Set,      &Zak6RShot1Set,      &Zak6RShot2Set,      &Zak6RShot3Set,      &Zak12Shot1Set,
    &Zak12Shot2Set,      &Zak12Shot3Set,      &Zak12Shot4Set,      &Zak12Shot5Set,      &Zak13LShot1Set,
    &Zak13LShot2Set,     &Zak13LShot3Set,     &Zak13RShot1Set,     &Zak13RShot2Set,     &Zak13RShot3Set,
    &Zak15Shot1Set,      &Zak15Shot2Set,      &Zak15Shot3Set,      &Zak16Shot1Set,      &Zak16Shot2Set,
    &Zak16Shot3Set,      &Zak16Shot4Set,      &Zak16Shot5Set,      &Zak52DiagLShot1Set, &Zak52DiagLShot2Set,
    &Zak52DiagLShot3Set, &Zak52DiagLShot4Set, &Zak52DiagLShot5Set, &Zak52DiagRShot1Set, &Zak52DiagRShot2Set,
    &Zak52DiagRShot3Set, &Zak52DiagRShot4Set, &Zak52DiagRShot5Set, &Zak21Shot1Set,      &Zak21Shot2Set,
    &Zak21Shot3Set,      &Zak21Shot4Set,      &Zak21Shot5Set,      &Zak22Shot1Set,      &Zak22Shot2Set,
    &Zak22Shot3Set,      &Zak22Shot4Set,      &Zak22Shot5Set,      &Zak23Shot1Set,      &Zak23Shot2Set,
    &Zak23Shot3Set,      &Zak24Shot1Set,      &Zak24Shot2Set,      &Zak24Shot3Set,
};

// Parks every record of each rostered set, passing that set's resetFrames so ParkShotWithStartCell
// gets the right range per set.
void ResetStraightShotSets() {
  for (const StraightShotSet* s : StraightShotSets) ResetStraightShots(s->table, s->records, s->resetFrames);
}

// Per-set entry points. The int argument is ignored, so a Fire call launches from every owner slot
// whose record is free, not from one chosen slot.
void Zak9Shot1Fire(int) { FireSet(Zak9Shot1Set); }
void Zak9Shot1Move(int) { MoveSet(Zak9Shot1Set); }
void Zak9Shot1Draw(int) { DrawSet(Zak9Shot1Set); }
void Zak9Shot2Fire(int) { FireSet(Zak9Shot2Set); }
void Zak9Shot2Move(int) { MoveSet(Zak9Shot2Set); }
void Zak9Shot2Draw(int) { DrawSet(Zak9Shot2Set); }
void Zak9Shot3Fire(int) { FireSet(Zak9Shot3Set); }
void Zak9Shot3Move(int) { MoveSet(Zak9Shot3Set); }
void Zak9Shot3Draw(int) { DrawSet(Zak9Shot3Set); }
void Zak6LShot1Fire(int) { FireSet(Zak6LShot1Set); }
void Zak6LShot1Move(int) { MoveSet(Zak6LShot1Set); }
void Zak6LShot1Draw(int) { DrawSet(Zak6LShot1Set); }
void Zak6LShot2Fire(int) { FireSet(Zak6LShot2Set); }
void Zak6LShot2Move(int) { MoveSet(Zak6LShot2Set); }
void Zak6LShot2Draw(int) { DrawSet(Zak6LShot2Set); }
void Zak6LShot3Fire(int) { FireSet(Zak6LShot3Set); }
void Zak6LShot3Move(int) { MoveSet(Zak6LShot3Set); }
void Zak6LShot3Draw(int) { DrawSet(Zak6LShot3Set); }
void Zak6RShot1Fire(int) { FireSet(Zak6RShot1Set); }
void Zak6RShot1Move(int) { MoveSet(Zak6RShot1Set); }
void Zak6RShot1Draw(int) { DrawSet(Zak6RShot1Set); }
void Zak6RShot2Fire(int) { FireSet(Zak6RShot2Set); }
void Zak6RShot2Move(int) { MoveSet(Zak6RShot2Set); }
void Zak6RShot2Draw(int) { DrawSet(Zak6RShot2Set); }
void Zak6RShot3Fire(int) { FireSet(Zak6RShot3Set); }
void Zak6RShot3Move(int) { MoveSet(Zak6RShot3Set); }
void Zak6RShot3Draw(int) { DrawSet(Zak6RShot3Set); }
// Zak12 has five triples, one per fan direction. Each Fire call can launch up to 3 shots per set,
// one per owner slot.
void Zak12Shot1Fire(int) { FireSet(Zak12Shot1Set); }
void Zak12Shot1Move(int) { MoveSet(Zak12Shot1Set); }
void Zak12Shot1Draw(int) { DrawSet(Zak12Shot1Set); }
void Zak12Shot2Fire(int) { FireSet(Zak12Shot2Set); }
void Zak12Shot2Move(int) { MoveSet(Zak12Shot2Set); }
void Zak12Shot2Draw(int) { DrawSet(Zak12Shot2Set); }
void Zak12Shot3Fire(int) { FireSet(Zak12Shot3Set); }
void Zak12Shot3Move(int) { MoveSet(Zak12Shot3Set); }
void Zak12Shot3Draw(int) { DrawSet(Zak12Shot3Set); }
void Zak12Shot4Fire(int) { FireSet(Zak12Shot4Set); }
void Zak12Shot4Move(int) { MoveSet(Zak12Shot4Set); }
void Zak12Shot4Draw(int) { DrawSet(Zak12Shot4Set); }
void Zak12Shot5Fire(int) { FireSet(Zak12Shot5Set); }
void Zak12Shot5Move(int) { MoveSet(Zak12Shot5Set); }
void Zak12Shot5Draw(int) { DrawSet(Zak12Shot5Set); }
void Zak13LShot1Fire(int) { FireSet(Zak13LShot1Set); }
void Zak13LShot1Move(int) { MoveSet(Zak13LShot1Set); }
void Zak13LShot1Draw(int) { DrawSet(Zak13LShot1Set); }
void Zak13LShot2Fire(int) { FireSet(Zak13LShot2Set); }
void Zak13LShot2Move(int) { MoveSet(Zak13LShot2Set); }
void Zak13LShot2Draw(int) { DrawSet(Zak13LShot2Set); }
void Zak13LShot3Fire(int) { FireSet(Zak13LShot3Set); }
void Zak13LShot3Move(int) { MoveSet(Zak13LShot3Set); }
void Zak13LShot3Draw(int) { DrawSet(Zak13LShot3Set); }
void Zak13RShot1Fire(int) { FireSet(Zak13RShot1Set); }
void Zak13RShot1Move(int) { MoveSet(Zak13RShot1Set); }
void Zak13RShot1Draw(int) { DrawSet(Zak13RShot1Set); }
void Zak13RShot2Fire(int) { FireSet(Zak13RShot2Set); }
void Zak13RShot2Move(int) { MoveSet(Zak13RShot2Set); }
void Zak13RShot2Draw(int) { DrawSet(Zak13RShot2Set); }
void Zak13RShot3Fire(int) { FireSet(Zak13RShot3Set); }
void Zak13RShot3Move(int) { MoveSet(Zak13RShot3Set); }
void Zak13RShot3Draw(int) { DrawSet(Zak13RShot3Set); }
void Zak15Shot1Fire(int) { FireSet(Zak15Shot1Set); }
void Zak15Shot1Move(int) { MoveSet(Zak15Shot1Set); }
void Zak15Shot1Draw(int) { DrawSet(Zak15Shot1Set); }
void Zak15Shot2Fire(int) { FireSet(Zak15Shot2Set); }
void Zak15Shot2Move(int) { MoveSet(Zak15Shot2Set); }
void Zak15Shot2Draw(int) { DrawSet(Zak15Shot2Set); }
void Zak15Shot3Fire(int) { FireSet(Zak15Shot3Set); }
void Zak15Shot3Move(int) { MoveSet(Zak15Shot3Set); }
void Zak15Shot3Draw(int) { DrawSet(Zak15Shot3Set); }
void Zak16Shot1Fire(int) { FireSet(Zak16Shot1Set); }
void Zak16Shot1Move(int) { MoveSet(Zak16Shot1Set); }
void Zak16Shot1Draw(int) { DrawSet(Zak16Shot1Set); }
void Zak16Shot2Fire(int) { FireSet(Zak16Shot2Set); }
void Zak16Shot2Move(int) { MoveSet(Zak16Shot2Set); }
void Zak16Shot2Draw(int) { DrawSet(Zak16Shot2Set); }
void Zak16Shot3Fire(int) { FireSet(Zak16Shot3Set); }
void Zak16Shot3Move(int) { MoveSet(Zak16Shot3Set); }
void Zak16Shot3Draw(int) { DrawSet(Zak16Shot3Set); }
void Zak16Shot4Fire(int) { FireSet(Zak16Shot4Set); }
void Zak16Shot4Move(int) { MoveSet(Zak16Shot4Set); }
void Zak16Shot4Draw(int) { DrawSet(Zak16Shot4Set); }
void Zak16Shot5Fire(int) { FireSet(Zak16Shot5Set); }
void Zak16Shot5Move(int) { MoveSet(Zak16Shot5Set); }
void Zak16Shot5Draw(int) { DrawSet(Zak16Shot5Set); }
// The Zak52Diag triples walk 2-record tables, so each Fire call launches at most 2 shots per set.
void Zak52DiagLShot1Fire(int) { FireSet(Zak52DiagLShot1Set); }
void Zak52DiagLShot1Move(int) { MoveSet(Zak52DiagLShot1Set); }
void Zak52DiagLShot1Draw(int) { DrawSet(Zak52DiagLShot1Set); }
void Zak52DiagLShot2Fire(int) { FireSet(Zak52DiagLShot2Set); }
void Zak52DiagLShot2Move(int) { MoveSet(Zak52DiagLShot2Set); }
void Zak52DiagLShot2Draw(int) { DrawSet(Zak52DiagLShot2Set); }
void Zak52DiagLShot3Fire(int) { FireSet(Zak52DiagLShot3Set); }
void Zak52DiagLShot3Move(int) { MoveSet(Zak52DiagLShot3Set); }
void Zak52DiagLShot3Draw(int) { DrawSet(Zak52DiagLShot3Set); }
void Zak52DiagLShot4Fire(int) { FireSet(Zak52DiagLShot4Set); }
void Zak52DiagLShot4Move(int) { MoveSet(Zak52DiagLShot4Set); }
void Zak52DiagLShot4Draw(int) { DrawSet(Zak52DiagLShot4Set); }
void Zak52DiagLShot5Fire(int) { FireSet(Zak52DiagLShot5Set); }
void Zak52DiagLShot5Move(int) { MoveSet(Zak52DiagLShot5Set); }
void Zak52DiagLShot5Draw(int) { DrawSet(Zak52DiagLShot5Set); }
void Zak52DiagRShot1Fire(int) { FireSet(Zak52DiagRShot1Set); }
void Zak52DiagRShot1Move(int) { MoveSet(Zak52DiagRShot1Set); }
void Zak52DiagRShot1Draw(int) { DrawSet(Zak52DiagRShot1Set); }
void Zak52DiagRShot2Fire(int) { FireSet(Zak52DiagRShot2Set); }
void Zak52DiagRShot2Move(int) { MoveSet(Zak52DiagRShot2Set); }
void Zak52DiagRShot2Draw(int) { DrawSet(Zak52DiagRShot2Set); }
void Zak52DiagRShot3Fire(int) { FireSet(Zak52DiagRShot3Set); }
void Zak52DiagRShot3Move(int) { MoveSet(Zak52DiagRShot3Set); }
void Zak52DiagRShot3Draw(int) { DrawSet(Zak52DiagRShot3Set); }
void Zak52DiagRShot4Fire(int) { FireSet(Zak52DiagRShot4Set); }
void Zak52DiagRShot4Move(int) { MoveSet(Zak52DiagRShot4Set); }
void Zak52DiagRShot4Draw(int) { DrawSet(Zak52DiagRShot4Set); }
void Zak52DiagRShot5Fire(int) { FireSet(Zak52DiagRShot5Set); }
void Zak52DiagRShot5Move(int) { MoveSet(Zak52DiagRShot5Set); }
void Zak52DiagRShot5Draw(int) { DrawSet(Zak52DiagRShot5Set); }
// Zak21 and Zak22 each have five triples. Their Shot5 Move routes the hit test through
// ShipBox16Tall via the set's rules.
void Zak21Shot1Fire(int) { FireSet(Zak21Shot1Set); }
void Zak21Shot1Move(int) { MoveSet(Zak21Shot1Set); }
void Zak21Shot1Draw(int) { DrawSet(Zak21Shot1Set); }
void Zak21Shot2Fire(int) { FireSet(Zak21Shot2Set); }
void Zak21Shot2Move(int) { MoveSet(Zak21Shot2Set); }
void Zak21Shot2Draw(int) { DrawSet(Zak21Shot2Set); }
void Zak21Shot3Fire(int) { FireSet(Zak21Shot3Set); }
void Zak21Shot3Move(int) { MoveSet(Zak21Shot3Set); }
void Zak21Shot3Draw(int) { DrawSet(Zak21Shot3Set); }
void Zak21Shot4Fire(int) { FireSet(Zak21Shot4Set); }
void Zak21Shot4Move(int) { MoveSet(Zak21Shot4Set); }
void Zak21Shot4Draw(int) { DrawSet(Zak21Shot4Set); }
void Zak21Shot5Fire(int) { FireSet(Zak21Shot5Set); }
void Zak21Shot5Move(int) { MoveSet(Zak21Shot5Set); }
void Zak21Shot5Draw(int) { DrawSet(Zak21Shot5Set); }
void Zak22Shot1Fire(int) { FireSet(Zak22Shot1Set); }
void Zak22Shot1Move(int) { MoveSet(Zak22Shot1Set); }
void Zak22Shot1Draw(int) { DrawSet(Zak22Shot1Set); }
void Zak22Shot2Fire(int) { FireSet(Zak22Shot2Set); }
void Zak22Shot2Move(int) { MoveSet(Zak22Shot2Set); }
void Zak22Shot2Draw(int) { DrawSet(Zak22Shot2Set); }
void Zak22Shot3Fire(int) { FireSet(Zak22Shot3Set); }
void Zak22Shot3Move(int) { MoveSet(Zak22Shot3Set); }
void Zak22Shot3Draw(int) { DrawSet(Zak22Shot3Set); }
void Zak22Shot4Fire(int) { FireSet(Zak22Shot4Set); }
void Zak22Shot4Move(int) { MoveSet(Zak22Shot4Set); }
void Zak22Shot4Draw(int) { DrawSet(Zak22Shot4Set); }
void Zak22Shot5Fire(int) { FireSet(Zak22Shot5Set); }
void Zak22Shot5Move(int) { MoveSet(Zak22Shot5Set); }
void Zak22Shot5Draw(int) { DrawSet(Zak22Shot5Set); }
void Zak23Shot1Fire(int) { FireSet(Zak23Shot1Set); }
void Zak23Shot1Move(int) { MoveSet(Zak23Shot1Set); }
void Zak23Shot1Draw(int) { DrawSet(Zak23Shot1Set); }
void Zak23Shot2Fire(int) { FireSet(Zak23Shot2Set); }
void Zak23Shot2Move(int) { MoveSet(Zak23Shot2Set); }
void Zak23Shot2Draw(int) { DrawSet(Zak23Shot2Set); }
void Zak23Shot3Fire(int) { FireSet(Zak23Shot3Set); }
void Zak23Shot3Move(int) { MoveSet(Zak23Shot3Set); }
void Zak23Shot3Draw(int) { DrawSet(Zak23Shot3Set); }
// Zak24 ends the list with three triples, matching the last three roster entries.
void Zak24Shot1Fire(int) { FireSet(Zak24Shot1Set); }
void Zak24Shot1Move(int) { MoveSet(Zak24Shot1Set); }
void Zak24Shot1Draw(int) { DrawSet(Zak24Shot1Set); }
void Zak24Shot2Fire(int) { FireSet(Zak24Shot2Set); }
void Zak24Shot2Move(int) { MoveSet(Zak24Shot2Set); }
void Zak24Shot2Draw(int) { DrawSet(Zak24Shot2Set); }
void Zak24Shot3Fire(int) { FireSet(Zak24Shot3Set); }
void Zak24Shot3Move(int) { MoveSet(Zak24Shot3Set); }
void Zak24Shot3Draw(int) { DrawSet(Zak24Shot3Set); }
