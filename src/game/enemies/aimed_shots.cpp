/*
 * Runs one bullet per enemy slot for five squad kinds, each kind described by a constant
 * SlotAimedShotSet row. Fire arms each idle record i at owner slot i's muzzle, burns the set's
 * unread random draws, draws a speed, and fixes an angle toward the ship. Move flies active
 * records along that angle, parks any out of bounds or under the bomb, and tests the ship with
 * every record. Draw shows the active ones. ResetAimedShotSets walks SlotAimedShotSets in order,
 * so the random draws of the resets happen in that order. The per-kind Fire, Move and Draw
 * wrappers ignore their int.
 */
#include "game/enemies/aimed_shots.h"

#include "engine/system/random.h"
#include "game/common/game_state.h"
#include "game/enemies/squads.h"
#include "game/enemies/straight_shots.h"

// Record i always pairs with owner[i], so owner must hold at least count slots. An idle record is
// armed whatever owner i's own state is.
void FireSlotAimedShots(SlotAimedShot* table, int count, const EnemySlot* owner, const SlotAimedShotMuzzle& muzzle) {
  for (int i = 0; i < count; ++i) {
    SlotAimedShot& b = table[i];
    if (b.active != 0) continue;
    b.active = 1;
    b.x = owner[i].x + muzzle.dx;
    b.y = owner[i].y + muzzle.dy;
    // Only unreadCount matters here: each pass advances the random sequence once, so the speed
    // takes the same place in it whatever the base and range say.
    for (int u = 0; u < muzzle.unreadCount; ++u) varnosk::RandomNext();
    // Every set keeps the default speed {100, 100}, so a draw of 1234 gives 100 + 34 = 134.
    b.speed = static_cast<float>(muzzle.speed.base + varnosk::RandomNext() % muzzle.speed.range);
    // With the ship at (200, 400) and the bullet at (132, 150), the default aim offset of 22 gives
    // dx = 90 and dy = 272.
    b.dx = GameState.PlayerX + muzzle.aimX - b.x;
    b.dy = GameState.PlayerY + muzzle.aimY - b.y;
    // The angle is fixed here; Move never re-aims, so the bullet keeps this heading until it is
    // freed.
    b.angle = AimAngle(b.dx, b.dy);
  }
}

void MoveSlotAimedShots(SlotAimedShot* table, int count, const SlotAimedShotRules& rules) {
  for (int i = 0; i < count; ++i) {
    SlotAimedShot& b = table[i];
    // Idle records skip the flight but still reach the bounds and ship tests below. A parked
    // record lies left of -16, so it is parked again on every pass.
    if (b.active != 0) FlyAlongAngle(b.x, b.y, b.angle, b.speed);
    // Every set keeps freesUnderBomb at true, so an active bomb frees every record of all five
    // sets.
    if (b.x < rules.left || b.x > rules.right || b.y < rules.top || b.y > rules.bottom ||
        (rules.freesUnderBomb && GameState.BombActive == 1))
      ParkRecord(b);
    // The test follows the freeing, so a record freed in this pass is tested at the park point,
    // where the ship is never found.
    TestShipHit(b.x, b.y, rules.box);
  }
}

void DrawSlotAimedShots(SlotAimedShot* table, int count, const SlotAimedShotRules& rules) {
  for (int i = 0; i < count; ++i) {
    // Zak2 and Zak7Fast step through a 16-cell strip; the other sets draw the single cell at (0,
    // 0).
    if (table[i].active != 0) DrawShotCell(table[i], SpriteHandles.*rules.picture, rules.size, rules.cells);
  }
}

void ResetSlotAimedShots(SlotAimedShot* table, int count, int32_t frameRange) {
  for (int i = 0; i < count; ++i) ParkShotWithStartCell(table[i], frameRange);
}

namespace {

// Tables start from this parked record, so they wait idle at ParkPosition before the first reset.
constexpr SlotAimedShot P{.x = ParkPosition.x, .y = ParkPosition.y};

}  // namespace

SlotAimedShot Zak1LShotTable[3] = {P, P, P};
SlotAimedShot Zak1RShotTable[3] = {P, P, P};
SlotAimedShot Zak2ShotTable[3] = {P, P, P};
SlotAimedShot Zak7FastShotTable[3] = {P, P, P};
SlotAimedShot Zak7SlowShotTable[3] = {P, P, P};

namespace {

// clang-format off
void FireSet(const SlotAimedShotSet& s) { FireSlotAimedShots(s.table, s.records, s.owner, s.muzzle); }
void MoveSet(const SlotAimedShotSet& s) { MoveSlotAimedShots(s.table, s.records, s.rules); }
void DrawSet(const SlotAimedShotSet& s) { DrawSlotAimedShots(s.table, s.records, s.rules); }

// Zak1L is the only set whose reset also clears the aim. It and Zak1R burn two draws before the
// speed; the other three sets burn one.
constexpr SlotAimedShotSet Zak1LShotSet{
    .name = "Zak1LShot", .table = Zak1LShotTable, .records = 3, .owner = Zak1LTable,
    .muzzle = {.unread = {{30, 40}, {80, 80}}, .unreadCount = 2},
    .rules = {.picture = &SpriteHandleSet::VAL12},
    .resetClearsAim = true,
    .fire = Zak1LShotFire, .move = Zak1LShotMove, .draw = Zak1LShotDraw};
constexpr SlotAimedShotSet Zak1RShotSet{
    .name = "Zak1RShot", .table = Zak1RShotTable, .records = 3, .owner = Zak1RTable,
    .muzzle = {.unread = {{30, 40}, {80, 80}}, .unreadCount = 2},
    .rules = {.picture = &SpriteHandleSet::VAL12},
    .fire = Zak1RShotFire, .move = Zak1RShotMove, .draw = Zak1RShotDraw};
constexpr SlotAimedShotSet Zak2ShotSet{
    .name = "Zak2Shot", .table = Zak2ShotTable, .records = 3, .owner = Zak2Table,
    .muzzle = {.unread = {{80, 80}}, .unreadCount = 1},
    .rules = {.picture = &SpriteHandleSet::VAL1, .cells = 16},
    .fire = Zak2ShotFire, .move = Zak2ShotMove, .draw = Zak2ShotDraw};
// A resetFrames of 0 gives a frame of 0 on reset; the other sets keep the default 10 and draw a
// frame from 0 to 9.
constexpr SlotAimedShotSet Zak7FastShotSet{
    .name = "Zak7FastShot", .table = Zak7FastShotTable, .records = 3, .owner = Zak7FastTable,
    .muzzle = {.unread = {{100, 70}}, .unreadCount = 1},
    .rules = {.picture = &SpriteHandleSet::VAL1, .cells = 16},
    .resetFrames = 0,
    .fire = Zak7FastShotFire, .move = Zak7FastShotMove, .draw = Zak7FastShotDraw};
constexpr SlotAimedShotSet Zak7SlowShotSet{
    .name = "Zak7SlowShot", .table = Zak7SlowShotTable, .records = 3, .owner = Zak7SlowTable,
    .muzzle = {.unread = {{70, 110}}, .unreadCount = 1},
    .rules = {.picture = &SpriteHandleSet::VAL13},
    .resetFrames = 0,
    .fire = Zak7SlowShotFire, .move = Zak7SlowShotMove, .draw = Zak7SlowShotDraw};
// clang-format on

}  // namespace

// The order of this list is the reset order, and with it the order in which the resets take their
// random draws.
const SlotAimedShotSet* const SlotAimedShotSets[SlotAimedShotSetCount] = {&Zak1LShotSet, &Zak1RShotSet, &Zak2ShotSet,
                                                                          &Zak7FastShotSet, &Zak7SlowShotSet};

void ResetAimedShotSets() {
  for (const SlotAimedShotSet* s : SlotAimedShotSets) {
    ResetSlotAimedShots(s->table, s->records, s->resetFrames);
    // The aim fields are cleared after ResetSlotAimedShots so this overwrite is the last word for
    // Zak1L's records.
    if (!s->resetClearsAim) continue;
    for (int i = 0; i < s->records; ++i) {
      SlotAimedShot& b = s->table[i];
      b.dx = b.dy = 0.0f;
      b.speed = 0.0f;
      b.angle = ResetAngle;
    }
  }
}

// The int argument is ignored by every wrapper; each one only selects its set.
void Zak1LShotFire(int) { FireSet(Zak1LShotSet); }
void Zak1LShotMove(int) { MoveSet(Zak1LShotSet); }
void Zak1LShotDraw(int) { DrawSet(Zak1LShotSet); }
void Zak1RShotFire(int) { FireSet(Zak1RShotSet); }
void Zak1RShotMove(int) { MoveSet(Zak1RShotSet); }
void Zak1RShotDraw(int) { DrawSet(Zak1RShotSet); }
void Zak2ShotFire(int) { FireSet(Zak2ShotSet); }
void Zak2ShotMove(int) { MoveSet(Zak2ShotSet); }
void Zak2ShotDraw(int) { DrawSet(Zak2ShotSet); }
void Zak7FastShotFire(int) { FireSet(Zak7FastShotSet); }
void Zak7FastShotMove(int) { MoveSet(Zak7FastShotSet); }
void Zak7FastShotDraw(int) { DrawSet(Zak7FastShotSet); }
void Zak7SlowShotFire(int) { FireSet(Zak7SlowShotSet); }
void Zak7SlowShotMove(int) { MoveSet(Zak7SlowShotSet); }
void Zak7SlowShotDraw(int) { DrawSet(Zak7SlowShotSet); }
