/*
 * Builds, at compile time, one drop-set row per bullet table of the eight bosses, lists every row
 * in DropEmitters, and gives each row three small entry points that pass it to the shared
 * DropSetFire, DropSetMove and DropSetDraw routines. BossDrop turns a boss record, a muzzle, one
 * rate per slot, a fall value and a bullet look into a row whose origin points at that boss's live
 * X and Y. Each row owns one StraightShot table of its own. The tables are parked once at static
 * start-up, then reset row by row, in list order, by ResetDropEmitters during the world reset.
 */
#include "game/bosses/drop_emitters.h"

#include <initializer_list>

#include "game/common/game_state.h"
#include "game/common/resources.h"

// One StraightShot per slot for each row. A table's length must equal the number of rates its row
// gives BossDrop, since slots is taken from rates.size(): Boss1DropC has four rates and four
// entries, and every A table pairs with two rates. A row with more rates than entries would run
// its slots past the table's end.
StraightShot Boss1DropATable[2];
StraightShot Boss1DropBTable[3];
StraightShot Boss1DropCTable[4];
// Boss2 has five tables and Boss3 seven; as with Boss1, only the last table of each (E, G) holds
// four slots.
StraightShot Boss2DropATable[2];
StraightShot Boss2DropBTable[3];
StraightShot Boss2DropCTable[3];
StraightShot Boss2DropDTable[3];
StraightShot Boss2DropETable[4];
StraightShot Boss3DropATable[2];
StraightShot Boss3DropBTable[3];
StraightShot Boss3DropCTable[3];
StraightShot Boss3DropDTable[3];
StraightShot Boss3DropETable[3];
StraightShot Boss3DropFTable[3];
StraightShot Boss3DropGTable[4];
// From Boss4 on, each boss has nine tables: three of two slots (A to C), five of three (D to H)
// and one of four (I).
StraightShot Boss4DropATable[2];
StraightShot Boss4DropBTable[2];
StraightShot Boss4DropCTable[2];
StraightShot Boss4DropDTable[3];
StraightShot Boss4DropETable[3];
StraightShot Boss4DropFTable[3];
StraightShot Boss4DropGTable[3];
StraightShot Boss4DropHTable[3];
StraightShot Boss4DropITable[4];
StraightShot Boss5DropATable[2];
StraightShot Boss5DropBTable[2];
StraightShot Boss5DropCTable[2];
StraightShot Boss5DropDTable[3];
StraightShot Boss5DropETable[3];
StraightShot Boss5DropFTable[3];
StraightShot Boss5DropGTable[3];
StraightShot Boss5DropHTable[3];
StraightShot Boss5DropITable[4];
StraightShot Boss6DropATable[2];
StraightShot Boss6DropBTable[2];
StraightShot Boss6DropCTable[2];
StraightShot Boss6DropDTable[3];
StraightShot Boss6DropETable[3];
StraightShot Boss6DropFTable[3];
StraightShot Boss6DropGTable[3];
StraightShot Boss6DropHTable[3];
StraightShot Boss6DropITable[4];
StraightShot Boss7DropATable[2];
StraightShot Boss7DropBTable[2];
StraightShot Boss7DropCTable[2];
StraightShot Boss7DropDTable[3];
StraightShot Boss7DropETable[3];
StraightShot Boss7DropFTable[3];
StraightShot Boss7DropGTable[3];
StraightShot Boss7DropHTable[3];
StraightShot Boss7DropITable[4];
StraightShot Boss8DropATable[2];
StraightShot Boss8DropBTable[2];
StraightShot Boss8DropCTable[2];
StraightShot Boss8DropDTable[3];
StraightShot Boss8DropETable[3];
StraightShot Boss8DropFTable[3];
StraightShot Boss8DropGTable[3];
StraightShot Boss8DropHTable[3];
StraightShot Boss8DropITable[4];

namespace {

// The 16x16 bullet of a boss: still for Boss1 to Boss5, the 16-cell strip of
// "VAL1.BMP" for Boss6 to Boss8.
struct DropLook {
  // Names a field of SpriteHandleSet rather than holding a handle value, so the look, and every
  // row built from it, can stay a compile-time constant.
  int32_t SpriteHandleSet::*picture;
  // Cells in the picture's strip; BossDrop copies it into the row next to a fixed cellSize of 16.
  int32_t cells;
};
// Boss1 to Boss3 fire with this look, Boss4 and Boss5 with Val13; both are single-cell.
constexpr DropLook Val12{&SpriteHandleSet::VAL12, 1};
constexpr DropLook Val13{&SpriteHandleSet::VAL13, 1};
// Used by Boss6 to Boss8 only: the one animated look, 16 cells of 16 pixels.
constexpr DropLook Val1{&SpriteHandleSet::VAL1, 16};

// One muzzle for every slot, the spread at the start of every pass whether the
// pass's slot flies or not, and the 16-pixel ship box. rates: one per slot,
// 0 for none.
constexpr DropSetRow BossDrop(const char* name, StraightShot* table, BossStateRecord& boss, DropOffset muzzle,
                              std::initializer_list<float> rates, float fall, DropLook look) {
  // Only the per-boss values vary; everything else is fixed here. originX and originY hold the
  // addresses of the boss record's X and Y, so any later reader of the row sees where the boss is
  // at that moment, not where it stood when the row was built; because the records are globals,
  // their addresses are constants and the function can still run at compile time.
  DropSetRow row{.name = name,
                 .table = table,
                 .slots = static_cast<int32_t>(rates.size()),
                 .originX = &boss.X,
                 .originY = &boss.Y,
                 .oneMuzzle = true,
                 .muzzles = {{muzzle}},
                 .fall = fall,
                 .spreadEveryPass = true,
                 .picture = look.picture,
                 .cellSize = 16,
                 .cells = look.cells,
                 .box = ShipBox16};
  // slot advances on every rate, zero or not, so each spread entry keeps the index of the slot it
  // belongs to.
  int32_t slot = 0;
  // rates keeps the caller's order, so the first rate always belongs to slot 0.
  for (float rate : rates) {
    // Only nonzero rates are recorded. For {-23, 0, 23}: slot 0 gives {0, -23}, slot 1 is skipped
    // and slot 2 gives {2, 23}, leaving spreadCount at 2 with no entry for the middle slot.
    if (rate != 0.0f) row.spread[row.spreadCount++] = {slot, rate};
    ++slot;
  }
  return row;
}

// Boss1's three rows share the muzzle {212, 200}; each adds slots, two, three, then four, and a
// larger fall, 190, 220, then 260.
constexpr DropSetRow Boss1DropA = BossDrop("Boss1DropA", Boss1DropATable, Boss1, {212, 200}, {-30, 30}, 190, Val12);
constexpr DropSetRow Boss1DropB = BossDrop("Boss1DropB", Boss1DropBTable, Boss1, {212, 200}, {-23, 0, 23}, 220, Val12);
constexpr DropSetRow Boss1DropC =
    BossDrop("Boss1DropC", Boss1DropCTable, Boss1, {212, 200}, {-7, 7, -20, 20}, 260, Val12);
// Boss2's C and D muzzles, {182, 150} and {282, 150}, sit 50 either side of x 232, the x of its E
// muzzle, while A and B fire from {212, 200}; its falls are 140 for A, 220 for B to D and 210 for
// E.
constexpr DropSetRow Boss2DropA = BossDrop("Boss2DropA", Boss2DropATable, Boss2, {212, 200}, {-20, 20}, 140, Val12);
constexpr DropSetRow Boss2DropB = BossDrop("Boss2DropB", Boss2DropBTable, Boss2, {212, 200}, {-33, 0, 33}, 220, Val12);
constexpr DropSetRow Boss2DropC = BossDrop("Boss2DropC", Boss2DropCTable, Boss2, {182, 150}, {-23, 0, 23}, 220, Val12);
constexpr DropSetRow Boss2DropD = BossDrop("Boss2DropD", Boss2DropDTable, Boss2, {282, 150}, {-23, 0, 23}, 220, Val12);
constexpr DropSetRow Boss2DropE =
    BossDrop("Boss2DropE", Boss2DropETable, Boss2, {232, 200}, {-17, 17, -30, 30}, 210, Val12);
// Boss3's muzzles mirror about x 222, the x of A, B and G: C and D at 222 plus or minus 50, E and
// F at 222 plus or minus 80. Moving one of a pair without its partner breaks that symmetry. Falls
// drop from 140 (A) to 120 (B to F) and 110 (G).
constexpr DropSetRow Boss3DropA = BossDrop("Boss3DropA", Boss3DropATable, Boss3, {222, 200}, {-15, 15}, 140, Val12);
constexpr DropSetRow Boss3DropB = BossDrop("Boss3DropB", Boss3DropBTable, Boss3, {222, 200}, {-13, 0, 13}, 120, Val12);
constexpr DropSetRow Boss3DropC = BossDrop("Boss3DropC", Boss3DropCTable, Boss3, {172, 150}, {-13, 0, 13}, 120, Val12);
constexpr DropSetRow Boss3DropD = BossDrop("Boss3DropD", Boss3DropDTable, Boss3, {272, 150}, {-13, 0, 13}, 120, Val12);
constexpr DropSetRow Boss3DropE = BossDrop("Boss3DropE", Boss3DropETable, Boss3, {142, 110}, {-13, 0, 13}, 120, Val12);
constexpr DropSetRow Boss3DropF = BossDrop("Boss3DropF", Boss3DropFTable, Boss3, {302, 110}, {-13, 0, 13}, 120, Val12);
constexpr DropSetRow Boss3DropG =
    BossDrop("Boss3DropG", Boss3DropGTable, Boss3, {222, 200}, {-7, 7, -20, 20}, 110, Val12);
constexpr DropSetRow Boss4DropA = BossDrop("Boss4DropA", Boss4DropATable, Boss4, {182, 200}, {-15, 15}, 140, Val13);
constexpr DropSetRow Boss4DropB = BossDrop("Boss4DropB", Boss4DropBTable, Boss4, {152, 110}, {-15, 15}, 140, Val13);
constexpr DropSetRow Boss4DropC = BossDrop("Boss4DropC", Boss4DropCTable, Boss4, {212, 110}, {-15, 15}, 140, Val13);
constexpr DropSetRow Boss4DropD = BossDrop("Boss4DropD", Boss4DropDTable, Boss4, {182, 200}, {-13, 0, 13}, 120, Val13);
constexpr DropSetRow Boss4DropE = BossDrop("Boss4DropE", Boss4DropETable, Boss4, {132, 150}, {-13, 0, 13}, 120, Val13);
constexpr DropSetRow Boss4DropF = BossDrop("Boss4DropF", Boss4DropFTable, Boss4, {232, 150}, {-13, 0, 13}, 120, Val13);
constexpr DropSetRow Boss4DropG = BossDrop("Boss4DropG", Boss4DropGTable, Boss4, {102, 110}, {-13, 0, 13}, 120, Val13);
constexpr DropSetRow Boss4DropH = BossDrop("Boss4DropH", Boss4DropHTable, Boss4, {262, 110}, {-13, 0, 13}, 120, Val13);
constexpr DropSetRow Boss4DropI =
    BossDrop("Boss4DropI", Boss4DropITable, Boss4, {182, 200}, {-7, 7, -20, 20}, 110, Val13);
// Boss5's rows match Boss4's in every muzzle, rate, fall and look; only the record and tables
// differ.
constexpr DropSetRow Boss5DropA = BossDrop("Boss5DropA", Boss5DropATable, Boss5, {182, 200}, {-15, 15}, 140, Val13);
constexpr DropSetRow Boss5DropB = BossDrop("Boss5DropB", Boss5DropBTable, Boss5, {152, 110}, {-15, 15}, 140, Val13);
constexpr DropSetRow Boss5DropC = BossDrop("Boss5DropC", Boss5DropCTable, Boss5, {212, 110}, {-15, 15}, 140, Val13);
constexpr DropSetRow Boss5DropD = BossDrop("Boss5DropD", Boss5DropDTable, Boss5, {182, 200}, {-13, 0, 13}, 120, Val13);
constexpr DropSetRow Boss5DropE = BossDrop("Boss5DropE", Boss5DropETable, Boss5, {132, 150}, {-13, 0, 13}, 120, Val13);
constexpr DropSetRow Boss5DropF = BossDrop("Boss5DropF", Boss5DropFTable, Boss5, {232, 150}, {-13, 0, 13}, 120, Val13);
constexpr DropSetRow Boss5DropG = BossDrop("Boss5DropG", Boss5DropGTable, Boss5, {102, 110}, {-13, 0, 13}, 120, Val13);
constexpr DropSetRow Boss5DropH = BossDrop("Boss5DropH", Boss5DropHTable, Boss5, {262, 110}, {-13, 0, 13}, 120, Val13);
constexpr DropSetRow Boss5DropI =
    BossDrop("Boss5DropI", Boss5DropITable, Boss5, {182, 200}, {-7, 7, -20, 20}, 110, Val13);
// Boss6 shifts the Boss4 layout 30 to the right, mirroring about x 212, and switches to the
// 16-cell Val1 strip.
constexpr DropSetRow Boss6DropA = BossDrop("Boss6DropA", Boss6DropATable, Boss6, {212, 200}, {-15, 15}, 140, Val1);
constexpr DropSetRow Boss6DropB = BossDrop("Boss6DropB", Boss6DropBTable, Boss6, {182, 110}, {-15, 15}, 140, Val1);
constexpr DropSetRow Boss6DropC = BossDrop("Boss6DropC", Boss6DropCTable, Boss6, {242, 110}, {-15, 15}, 140, Val1);
constexpr DropSetRow Boss6DropD = BossDrop("Boss6DropD", Boss6DropDTable, Boss6, {212, 200}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss6DropE = BossDrop("Boss6DropE", Boss6DropETable, Boss6, {162, 150}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss6DropF = BossDrop("Boss6DropF", Boss6DropFTable, Boss6, {262, 150}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss6DropG = BossDrop("Boss6DropG", Boss6DropGTable, Boss6, {132, 110}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss6DropH = BossDrop("Boss6DropH", Boss6DropHTable, Boss6, {292, 110}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss6DropI =
    BossDrop("Boss6DropI", Boss6DropITable, Boss6, {212, 200}, {-7, 7, -20, 20}, 110, Val1);
// Boss7 is Boss6 moved another 30 right, mirroring about x 242.
constexpr DropSetRow Boss7DropA = BossDrop("Boss7DropA", Boss7DropATable, Boss7, {242, 200}, {-15, 15}, 140, Val1);
constexpr DropSetRow Boss7DropB = BossDrop("Boss7DropB", Boss7DropBTable, Boss7, {212, 110}, {-15, 15}, 140, Val1);
constexpr DropSetRow Boss7DropC = BossDrop("Boss7DropC", Boss7DropCTable, Boss7, {272, 110}, {-15, 15}, 140, Val1);
constexpr DropSetRow Boss7DropD = BossDrop("Boss7DropD", Boss7DropDTable, Boss7, {242, 200}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss7DropE = BossDrop("Boss7DropE", Boss7DropETable, Boss7, {192, 150}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss7DropF = BossDrop("Boss7DropF", Boss7DropFTable, Boss7, {292, 150}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss7DropG = BossDrop("Boss7DropG", Boss7DropGTable, Boss7, {162, 110}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss7DropH = BossDrop("Boss7DropH", Boss7DropHTable, Boss7, {322, 110}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss7DropI =
    BossDrop("Boss7DropI", Boss7DropITable, Boss7, {242, 200}, {-7, 7, -20, 20}, 110, Val1);
// Boss8 is Boss7 moved 10 left, mirroring about x 232.
constexpr DropSetRow Boss8DropA = BossDrop("Boss8DropA", Boss8DropATable, Boss8, {232, 200}, {-15, 15}, 140, Val1);
constexpr DropSetRow Boss8DropB = BossDrop("Boss8DropB", Boss8DropBTable, Boss8, {202, 110}, {-15, 15}, 140, Val1);
constexpr DropSetRow Boss8DropC = BossDrop("Boss8DropC", Boss8DropCTable, Boss8, {262, 110}, {-15, 15}, 140, Val1);
constexpr DropSetRow Boss8DropD = BossDrop("Boss8DropD", Boss8DropDTable, Boss8, {232, 200}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss8DropE = BossDrop("Boss8DropE", Boss8DropETable, Boss8, {182, 150}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss8DropF = BossDrop("Boss8DropF", Boss8DropFTable, Boss8, {282, 150}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss8DropG = BossDrop("Boss8DropG", Boss8DropGTable, Boss8, {152, 110}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss8DropH = BossDrop("Boss8DropH", Boss8DropHTable, Boss8, {312, 110}, {-13, 0, 13}, 120, Val1);
constexpr DropSetRow Boss8DropI =
    BossDrop("Boss8DropI", Boss8DropITable, Boss8, {232, 200}, {-7, 7, -20, 20}, 110, Val1);

// Until the first ResetWorld every slot waits idle at ParkPosition.
[[maybe_unused]] const bool ParkedAtStart = [] {
  // The initializer is a lambda run once when this file's static objects are initialized; the bool
  // only holds that side effect, hence [[maybe_unused]]. DropEmitters is constexpr and so
  // constant-initialized, which guarantees it is already filled when this loop reads it even
  // though its definition comes later in the file.
  for (const DropSetRow* e : DropEmitters) ParkTable(e->table, e->slots);
  return true;
}();

}  // namespace

// Rows in boss order, then letter order: three for Boss1, five for Boss2, seven for Boss3 and nine
// for each of Boss4 to Boss8, 60 in all. Both the start-up park and ResetDropEmitters walk this
// list, so a new row needs its table, its wrappers, an entry here and a DropEmitterCount that
// still matches.
constexpr const DropSetRow* DropEmitters[DropEmitterCount] = {
    &Boss1DropA, &Boss1DropB, &Boss1DropC, &Boss2DropA, &Boss2DropB, &Boss2DropC, &Boss2DropD, &Boss2DropE, &Boss3DropA,
    &Boss3DropB, &Boss3DropC, &Boss3DropD, &Boss3DropE, &Boss3DropF, &Boss3DropG, &Boss4DropA, &Boss4DropB, &Boss4DropC,
    &Boss4DropD, &Boss4DropE, &Boss4DropF, &Boss4DropG, &Boss4DropH, &Boss4DropI, &Boss5DropA, &Boss5DropB, &Boss5DropC,
    &Boss5DropD, &Boss5DropE, &Boss5DropF, &Boss5DropG, &Boss5DropH, &Boss5DropI, &Boss6DropA, &Boss6DropB, &Boss6DropC,
    &Boss6DropD, &Boss6DropE, &Boss6DropF, &Boss6DropG, &Boss6DropH, &Boss6DropI, &Boss7DropA, &Boss7DropB, &Boss7DropC,
    &Boss7DropD, &Boss7DropE, &Boss7DropF, &Boss7DropG, &Boss7DropH, &Boss7DropI, &Boss8DropA, &Boss8DropB, &Boss8DropC,
    &Boss8DropD, &Boss8DropE, &Boss8DropF, &Boss8DropG, &Boss8DropH, &Boss8DropI};

// Visits rows in list order, so inserting a row in the middle of DropEmitters changes the position
// at which every later row is reset; ResetBossTables runs this pass last, after the spray
// emitters.
void ResetDropEmitters() {
  for (const DropSetRow* e : DropEmitters) ResetDropSet(*e);
}

// Each row has three entry points that ignore their int argument and pass the row to DropSetFire,
// DropSetMove or DropSetDraw. The rows sit in an unnamed namespace, so other files reach them only
// through these functions and through DropEmitters.
void Boss1DropAFire(int) { DropSetFire(Boss1DropA); }
void Boss1DropAMove(int) { DropSetMove(Boss1DropA); }
void Boss1DropADraw(int) { DropSetDraw(Boss1DropA); }
void Boss1DropBFire(int) { DropSetFire(Boss1DropB); }
void Boss1DropBMove(int) { DropSetMove(Boss1DropB); }
void Boss1DropBDraw(int) { DropSetDraw(Boss1DropB); }
void Boss1DropCFire(int) { DropSetFire(Boss1DropC); }
void Boss1DropCMove(int) { DropSetMove(Boss1DropC); }
void Boss1DropCDraw(int) { DropSetDraw(Boss1DropC); }
// Boss2's five rows, A to E, each with its Fire, Move and Draw.
void Boss2DropAFire(int) { DropSetFire(Boss2DropA); }
void Boss2DropAMove(int) { DropSetMove(Boss2DropA); }
void Boss2DropADraw(int) { DropSetDraw(Boss2DropA); }
void Boss2DropBFire(int) { DropSetFire(Boss2DropB); }
void Boss2DropBMove(int) { DropSetMove(Boss2DropB); }
void Boss2DropBDraw(int) { DropSetDraw(Boss2DropB); }
void Boss2DropCFire(int) { DropSetFire(Boss2DropC); }
void Boss2DropCMove(int) { DropSetMove(Boss2DropC); }
void Boss2DropCDraw(int) { DropSetDraw(Boss2DropC); }
void Boss2DropDFire(int) { DropSetFire(Boss2DropD); }
void Boss2DropDMove(int) { DropSetMove(Boss2DropD); }
void Boss2DropDDraw(int) { DropSetDraw(Boss2DropD); }
void Boss2DropEFire(int) { DropSetFire(Boss2DropE); }
void Boss2DropEMove(int) { DropSetMove(Boss2DropE); }
void Boss2DropEDraw(int) { DropSetDraw(Boss2DropE); }
// Boss3's seven rows, A to G.
void Boss3DropAFire(int) { DropSetFire(Boss3DropA); }
void Boss3DropAMove(int) { DropSetMove(Boss3DropA); }
void Boss3DropADraw(int) { DropSetDraw(Boss3DropA); }
void Boss3DropBFire(int) { DropSetFire(Boss3DropB); }
void Boss3DropBMove(int) { DropSetMove(Boss3DropB); }
void Boss3DropBDraw(int) { DropSetDraw(Boss3DropB); }
void Boss3DropCFire(int) { DropSetFire(Boss3DropC); }
void Boss3DropCMove(int) { DropSetMove(Boss3DropC); }
void Boss3DropCDraw(int) { DropSetDraw(Boss3DropC); }
void Boss3DropDFire(int) { DropSetFire(Boss3DropD); }
void Boss3DropDMove(int) { DropSetMove(Boss3DropD); }
void Boss3DropDDraw(int) { DropSetDraw(Boss3DropD); }
void Boss3DropEFire(int) { DropSetFire(Boss3DropE); }
void Boss3DropEMove(int) { DropSetMove(Boss3DropE); }
void Boss3DropEDraw(int) { DropSetDraw(Boss3DropE); }
void Boss3DropFFire(int) { DropSetFire(Boss3DropF); }
void Boss3DropFMove(int) { DropSetMove(Boss3DropF); }
void Boss3DropFDraw(int) { DropSetDraw(Boss3DropF); }
void Boss3DropGFire(int) { DropSetFire(Boss3DropG); }
void Boss3DropGMove(int) { DropSetMove(Boss3DropG); }
void Boss3DropGDraw(int) { DropSetDraw(Boss3DropG); }
// Boss4's nine rows, A to I; Boss5 to Boss8 repeat this run of 27 functions.
void Boss4DropAFire(int) { DropSetFire(Boss4DropA); }
void Boss4DropAMove(int) { DropSetMove(Boss4DropA); }
void Boss4DropADraw(int) { DropSetDraw(Boss4DropA); }
void Boss4DropBFire(int) { DropSetFire(Boss4DropB); }
void Boss4DropBMove(int) { DropSetMove(Boss4DropB); }
void Boss4DropBDraw(int) { DropSetDraw(Boss4DropB); }
void Boss4DropCFire(int) { DropSetFire(Boss4DropC); }
void Boss4DropCMove(int) { DropSetMove(Boss4DropC); }
void Boss4DropCDraw(int) { DropSetDraw(Boss4DropC); }
void Boss4DropDFire(int) { DropSetFire(Boss4DropD); }
void Boss4DropDMove(int) { DropSetMove(Boss4DropD); }
void Boss4DropDDraw(int) { DropSetDraw(Boss4DropD); }
void Boss4DropEFire(int) { DropSetFire(Boss4DropE); }
void Boss4DropEMove(int) { DropSetMove(Boss4DropE); }
void Boss4DropEDraw(int) { DropSetDraw(Boss4DropE); }
void Boss4DropFFire(int) { DropSetFire(Boss4DropF); }
void Boss4DropFMove(int) { DropSetMove(Boss4DropF); }
void Boss4DropFDraw(int) { DropSetDraw(Boss4DropF); }
void Boss4DropGFire(int) { DropSetFire(Boss4DropG); }
void Boss4DropGMove(int) { DropSetMove(Boss4DropG); }
void Boss4DropGDraw(int) { DropSetDraw(Boss4DropG); }
void Boss4DropHFire(int) { DropSetFire(Boss4DropH); }
void Boss4DropHMove(int) { DropSetMove(Boss4DropH); }
void Boss4DropHDraw(int) { DropSetDraw(Boss4DropH); }
void Boss4DropIFire(int) { DropSetFire(Boss4DropI); }
void Boss4DropIMove(int) { DropSetMove(Boss4DropI); }
void Boss4DropIDraw(int) { DropSetDraw(Boss4DropI); }
// Boss5's run; each wrapper names the Boss5 row, whose values equal Boss4's.
void Boss5DropAFire(int) { DropSetFire(Boss5DropA); }
void Boss5DropAMove(int) { DropSetMove(Boss5DropA); }
void Boss5DropADraw(int) { DropSetDraw(Boss5DropA); }
void Boss5DropBFire(int) { DropSetFire(Boss5DropB); }
void Boss5DropBMove(int) { DropSetMove(Boss5DropB); }
void Boss5DropBDraw(int) { DropSetDraw(Boss5DropB); }
void Boss5DropCFire(int) { DropSetFire(Boss5DropC); }
void Boss5DropCMove(int) { DropSetMove(Boss5DropC); }
void Boss5DropCDraw(int) { DropSetDraw(Boss5DropC); }
void Boss5DropDFire(int) { DropSetFire(Boss5DropD); }
void Boss5DropDMove(int) { DropSetMove(Boss5DropD); }
void Boss5DropDDraw(int) { DropSetDraw(Boss5DropD); }
void Boss5DropEFire(int) { DropSetFire(Boss5DropE); }
void Boss5DropEMove(int) { DropSetMove(Boss5DropE); }
void Boss5DropEDraw(int) { DropSetDraw(Boss5DropE); }
void Boss5DropFFire(int) { DropSetFire(Boss5DropF); }
void Boss5DropFMove(int) { DropSetMove(Boss5DropF); }
void Boss5DropFDraw(int) { DropSetDraw(Boss5DropF); }
void Boss5DropGFire(int) { DropSetFire(Boss5DropG); }
void Boss5DropGMove(int) { DropSetMove(Boss5DropG); }
void Boss5DropGDraw(int) { DropSetDraw(Boss5DropG); }
void Boss5DropHFire(int) { DropSetFire(Boss5DropH); }
void Boss5DropHMove(int) { DropSetMove(Boss5DropH); }
void Boss5DropHDraw(int) { DropSetDraw(Boss5DropH); }
void Boss5DropIFire(int) { DropSetFire(Boss5DropI); }
void Boss5DropIMove(int) { DropSetMove(Boss5DropI); }
void Boss5DropIDraw(int) { DropSetDraw(Boss5DropI); }
// Boss6's run, the first whose rows draw the animated Val1 bullet.
void Boss6DropAFire(int) { DropSetFire(Boss6DropA); }
void Boss6DropAMove(int) { DropSetMove(Boss6DropA); }
void Boss6DropADraw(int) { DropSetDraw(Boss6DropA); }
void Boss6DropBFire(int) { DropSetFire(Boss6DropB); }
void Boss6DropBMove(int) { DropSetMove(Boss6DropB); }
void Boss6DropBDraw(int) { DropSetDraw(Boss6DropB); }
void Boss6DropCFire(int) { DropSetFire(Boss6DropC); }
void Boss6DropCMove(int) { DropSetMove(Boss6DropC); }
void Boss6DropCDraw(int) { DropSetDraw(Boss6DropC); }
void Boss6DropDFire(int) { DropSetFire(Boss6DropD); }
void Boss6DropDMove(int) { DropSetMove(Boss6DropD); }
void Boss6DropDDraw(int) { DropSetDraw(Boss6DropD); }
void Boss6DropEFire(int) { DropSetFire(Boss6DropE); }
void Boss6DropEMove(int) { DropSetMove(Boss6DropE); }
void Boss6DropEDraw(int) { DropSetDraw(Boss6DropE); }
void Boss6DropFFire(int) { DropSetFire(Boss6DropF); }
void Boss6DropFMove(int) { DropSetMove(Boss6DropF); }
void Boss6DropFDraw(int) { DropSetDraw(Boss6DropF); }
void Boss6DropGFire(int) { DropSetFire(Boss6DropG); }
void Boss6DropGMove(int) { DropSetMove(Boss6DropG); }
void Boss6DropGDraw(int) { DropSetDraw(Boss6DropG); }
void Boss6DropHFire(int) { DropSetFire(Boss6DropH); }
void Boss6DropHMove(int) { DropSetMove(Boss6DropH); }
void Boss6DropHDraw(int) { DropSetDraw(Boss6DropH); }
void Boss6DropIFire(int) { DropSetFire(Boss6DropI); }
void Boss6DropIMove(int) { DropSetMove(Boss6DropI); }
void Boss6DropIDraw(int) { DropSetDraw(Boss6DropI); }
// Boss7's run, A to I.
void Boss7DropAFire(int) { DropSetFire(Boss7DropA); }
void Boss7DropAMove(int) { DropSetMove(Boss7DropA); }
void Boss7DropADraw(int) { DropSetDraw(Boss7DropA); }
void Boss7DropBFire(int) { DropSetFire(Boss7DropB); }
void Boss7DropBMove(int) { DropSetMove(Boss7DropB); }
void Boss7DropBDraw(int) { DropSetDraw(Boss7DropB); }
void Boss7DropCFire(int) { DropSetFire(Boss7DropC); }
void Boss7DropCMove(int) { DropSetMove(Boss7DropC); }
void Boss7DropCDraw(int) { DropSetDraw(Boss7DropC); }
void Boss7DropDFire(int) { DropSetFire(Boss7DropD); }
void Boss7DropDMove(int) { DropSetMove(Boss7DropD); }
void Boss7DropDDraw(int) { DropSetDraw(Boss7DropD); }
void Boss7DropEFire(int) { DropSetFire(Boss7DropE); }
void Boss7DropEMove(int) { DropSetMove(Boss7DropE); }
void Boss7DropEDraw(int) { DropSetDraw(Boss7DropE); }
void Boss7DropFFire(int) { DropSetFire(Boss7DropF); }
void Boss7DropFMove(int) { DropSetMove(Boss7DropF); }
void Boss7DropFDraw(int) { DropSetDraw(Boss7DropF); }
void Boss7DropGFire(int) { DropSetFire(Boss7DropG); }
void Boss7DropGMove(int) { DropSetMove(Boss7DropG); }
void Boss7DropGDraw(int) { DropSetDraw(Boss7DropG); }
void Boss7DropHFire(int) { DropSetFire(Boss7DropH); }
void Boss7DropHMove(int) { DropSetMove(Boss7DropH); }
void Boss7DropHDraw(int) { DropSetDraw(Boss7DropH); }
void Boss7DropIFire(int) { DropSetFire(Boss7DropI); }
void Boss7DropIMove(int) { DropSetMove(Boss7DropI); }
void Boss7DropIDraw(int) { DropSetDraw(Boss7DropI); }
// Boss8's run, the last in the file and in DropEmitters.
void Boss8DropAFire(int) { DropSetFire(Boss8DropA); }
void Boss8DropAMove(int) { DropSetMove(Boss8DropA); }
void Boss8DropADraw(int) { DropSetDraw(Boss8DropA); }
void Boss8DropBFire(int) { DropSetFire(Boss8DropB); }
void Boss8DropBMove(int) { DropSetMove(Boss8DropB); }
void Boss8DropBDraw(int) { DropSetDraw(Boss8DropB); }
void Boss8DropCFire(int) { DropSetFire(Boss8DropC); }
void Boss8DropCMove(int) { DropSetMove(Boss8DropC); }
void Boss8DropCDraw(int) { DropSetDraw(Boss8DropC); }
void Boss8DropDFire(int) { DropSetFire(Boss8DropD); }
void Boss8DropDMove(int) { DropSetMove(Boss8DropD); }
void Boss8DropDDraw(int) { DropSetDraw(Boss8DropD); }
void Boss8DropEFire(int) { DropSetFire(Boss8DropE); }
void Boss8DropEMove(int) { DropSetMove(Boss8DropE); }
void Boss8DropEDraw(int) { DropSetDraw(Boss8DropE); }
void Boss8DropFFire(int) { DropSetFire(Boss8DropF); }
void Boss8DropFMove(int) { DropSetMove(Boss8DropF); }
void Boss8DropFDraw(int) { DropSetDraw(Boss8DropF); }
void Boss8DropGFire(int) { DropSetFire(Boss8DropG); }
void Boss8DropGMove(int) { DropSetMove(Boss8DropG); }
void Boss8DropGDraw(int) { DropSetDraw(Boss8DropG); }
void Boss8DropHFire(int) { DropSetFire(Boss8DropH); }
void Boss8DropHMove(int) { DropSetMove(Boss8DropH); }
void Boss8DropHDraw(int) { DropSetDraw(Boss8DropH); }
// Boss8DropI closes both the list and the 180 wrappers, three for each of the 60 rows.
void Boss8DropIFire(int) { DropSetFire(Boss8DropI); }
void Boss8DropIMove(int) { DropSetMove(Boss8DropI); }
void Boss8DropIDraw(int) { DropSetDraw(Boss8DropI); }
