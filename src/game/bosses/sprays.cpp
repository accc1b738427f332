/*
 * Runs forty-two spray rows, each tied to one boss and one StraightShot table; SprayVolley treats
 * a table's first fifty slots as ten groups of five. SprayVolley advances every slot's tick around
 * the row's period. When a group's tick reaches its turn, SprayVolley calls SprayFire, which marks
 * the slot active and lays out the group's five positions from the boss's X and Y. SprayMove
 * shifts slots sideways, moves the active ones by the row's velocities, parks them below 480 or
 * while a bomb is active, and tests each against the ship. SprayDraw blits every slot in one of
 * three forms. Tables are parked once during static initialization and rebuilt by
 * ResetSprayEmitters; the exported wrappers forward to these routines with their row.
 */
#include "game/bosses/sprays.h"

#include "engine/draw/blit.h"
#include "engine/system/numeric.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"

// Every table is SpraySlots long. SprayMove, SprayDraw and the reset walk all of its slots, and
// SprayVolley ticks all of them, but SprayVolley's firing loop reaches only slots 0 to 49.
StraightShot Boss1SprayATable[SpraySlots];
StraightShot Boss1SprayBTable[SpraySlots];
StraightShot Boss1SprayCTable[SpraySlots];
StraightShot Boss2SprayATable[SpraySlots];
StraightShot Boss2SprayBTable[SpraySlots];
StraightShot Boss2SprayCTable[SpraySlots];
StraightShot Boss2SprayDTable[SpraySlots];
StraightShot Boss2SprayETable[SpraySlots];
StraightShot Boss3SprayATable[SpraySlots];
StraightShot Boss3SprayBTable[SpraySlots];
StraightShot Boss3SprayCTable[SpraySlots];
StraightShot Boss3SprayDTable[SpraySlots];
StraightShot Boss3SprayETable[SpraySlots];
StraightShot Boss4SprayATable[SpraySlots];
StraightShot Boss4SprayBTable[SpraySlots];
StraightShot Boss4SprayCTable[SpraySlots];
StraightShot Boss4SprayDTable[SpraySlots];
StraightShot Boss4SprayETable[SpraySlots];
StraightShot Boss4SprayFTable[SpraySlots];
StraightShot Boss4SprayGTable[SpraySlots];
StraightShot Boss5SprayATable[SpraySlots];
StraightShot Boss5SprayBTable[SpraySlots];
StraightShot Boss5SprayCTable[SpraySlots];
StraightShot Boss5SprayDTable[SpraySlots];
StraightShot Boss5SprayETable[SpraySlots];
StraightShot Boss5SprayFTable[SpraySlots];
StraightShot Boss5SprayGTable[SpraySlots];
StraightShot Boss6SprayATable[SpraySlots];
StraightShot Boss6SprayBTable[SpraySlots];
StraightShot Boss6SprayCTable[SpraySlots];
StraightShot Boss6SprayDTable[SpraySlots];
StraightShot Boss6SprayETable[SpraySlots];
StraightShot Boss7SprayATable[SpraySlots];
StraightShot Boss7SprayBTable[SpraySlots];
StraightShot Boss7SprayCTable[SpraySlots];
StraightShot Boss7SprayDTable[SpraySlots];
StraightShot Boss7SprayETable[SpraySlots];
StraightShot Boss8SprayATable[SpraySlots];
StraightShot Boss8SprayBTable[SpraySlots];
StraightShot Boss8SprayCTable[SpraySlots];
StraightShot Boss8SprayDTable[SpraySlots];
StraightShot Boss8SprayETable[SpraySlots];

namespace {

// clang-format off
constexpr SprayEmitter Boss1SprayA{
    .name = "Boss1SprayA", .table = Boss1SprayATable, .boss = &Boss1,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::ZAL20,
    .mx = 210, .y0 = 170, .vy = 190, .vx = 0,
    .period = 340, .step = 30,
    .lineGroups = 0b1010101111,
    .lineX = {110, 150, 210, 270, 310}};
// Boss1's B and C rows sit at 150 and 270 on either side of A's 210. They fall at 130 with no
// drift and set neither lineGroups nor spreadStep.
constexpr SprayEmitter Boss1SprayB{
    .name = "Boss1SprayB", .table = Boss1SprayBTable, .boss = &Boss1,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 150, .y0 = 90, .vy = 130, .vx = 0,
    .period = 340, .step = 30};
constexpr SprayEmitter Boss1SprayC{
    .name = "Boss1SprayC", .table = Boss1SprayCTable, .boss = &Boss1,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 270, .y0 = 90, .vy = 130, .vx = 0,
    .period = 340, .step = 30};
// This is the only row here with spreadStep, so it is the only one whose five columns fan apart
// sideways after firing.
constexpr SprayEmitter Boss2SprayA{
    .name = "Boss2SprayA", .table = Boss2SprayATable, .boss = &Boss2,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 210, .y0 = 170, .vy = 176, .vx = 0,
    .spreadStep = {-16, -8, 0, 8, 16},
    .period = 340, .step = 30};
// B and C drift toward each other: B starts at 150 moving +90 and C at 270 moving -90, while both
// fall at 100.
constexpr SprayEmitter Boss2SprayB{
    .name = "Boss2SprayB", .table = Boss2SprayBTable, .boss = &Boss2,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 150, .y0 = 90, .vy = 100, .vx = 90,
    .period = 340, .step = 30};
constexpr SprayEmitter Boss2SprayC{
    .name = "Boss2SprayC", .table = Boss2SprayCTable, .boss = &Boss2,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 270, .y0 = 90, .vy = 100, .vx = -90,
    .period = 340, .step = 30};
// With step 30 and period 370, group 9 fires at tick 300, which leaves 70 ticks before the tick
// wraps.
constexpr SprayEmitter Boss2SprayD{
    .name = "Boss2SprayD", .table = Boss2SprayDTable, .boss = &Boss2,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 90, .y0 = 50, .vy = 180, .vx = 45,
    .period = 370, .step = 30};
constexpr SprayEmitter Boss2SprayE{
    .name = "Boss2SprayE", .table = Boss2SprayETable, .boss = &Boss2,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 330, .y0 = 50, .vy = 180, .vx = -45,
    .period = 370, .step = 30};
constexpr SprayEmitter Boss3SprayA{
    .name = "Boss3SprayA", .table = Boss3SprayATable, .boss = &Boss3,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 220, .y0 = 110, .vy = 230, .vx = 0,
    .period = 360, .step = 30};
constexpr SprayEmitter Boss3SprayB{
    .name = "Boss3SprayB", .table = Boss3SprayBTable, .boss = &Boss3,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 170, .y0 = 90, .vy = 90, .vx = 0,
    .period = 350, .step = 30};
constexpr SprayEmitter Boss3SprayC{
    .name = "Boss3SprayC", .table = Boss3SprayCTable, .boss = &Boss3,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 270, .y0 = 90, .vy = 90, .vx = 0,
    .period = 350, .step = 30};
// The slow Boss3 pair fires a group every 80 ticks, so group 9 fires at 800 of a 900-tick period.
constexpr SprayEmitter Boss3SprayD{
    .name = "Boss3SprayD", .table = Boss3SprayDTable, .boss = &Boss3,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 140, .y0 = 170, .vy = 120, .vx = 0,
    .period = 900, .step = 80};
constexpr SprayEmitter Boss3SprayE{
    .name = "Boss3SprayE", .table = Boss3SprayETable, .boss = &Boss3,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 300, .y0 = 170, .vy = 120, .vx = 0,
    .period = 900, .step = 80};
constexpr SprayEmitter Boss4SprayA{
    .name = "Boss4SprayA", .table = Boss4SprayATable, .boss = &Boss4,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 180, .y0 = 60, .vy = 210, .vx = 0,
    .period = 330, .step = 30};
// SmallAnimated rows draw from VAL201's strip with SprayCells cells, stepping the record's frame.
constexpr SprayEmitter Boss4SprayB{
    .name = "Boss4SprayB", .table = Boss4SprayBTable, .boss = &Boss4,
    .form = SprayForm::SmallAnimated, .picture = &SpriteHandleSet::VAL201,
    .mx = 150, .y0 = 30, .vy = 250, .vx = 30,
    .period = 330, .step = 30};
constexpr SprayEmitter Boss4SprayC{
    .name = "Boss4SprayC", .table = Boss4SprayCTable, .boss = &Boss4,
    .form = SprayForm::SmallAnimated, .picture = &SpriteHandleSet::VAL201,
    .mx = 210, .y0 = 30, .vy = 250, .vx = -30,
    .period = 330, .step = 30};
constexpr SprayEmitter Boss4SprayD{
    .name = "Boss4SprayD", .table = Boss4SprayDTable, .boss = &Boss4,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 120, .y0 = 60, .vy = 110, .vx = 90,
    .period = 380, .step = 30};
constexpr SprayEmitter Boss4SprayE{
    .name = "Boss4SprayE", .table = Boss4SprayETable, .boss = &Boss4,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 240, .y0 = 60, .vy = 110, .vx = -90,
    .period = 380, .step = 30};
// Boss4's outer F and G rows fire every 60 ticks over 720 and fall fastest of Boss4's rows, at
// 280.
constexpr SprayEmitter Boss4SprayF{
    .name = "Boss4SprayF", .table = Boss4SprayFTable, .boss = &Boss4,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 60, .y0 = 30, .vy = 280, .vx = 0,
    .period = 720, .step = 60};
constexpr SprayEmitter Boss4SprayG{
    .name = "Boss4SprayG", .table = Boss4SprayGTable, .boss = &Boss4,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 300, .y0 = 30, .vy = 280, .vx = 0,
    .period = 720, .step = 60};
// Big rows draw 40x40 cells from VAL402; the cell is chosen by the slot's column, not by its
// frame.
constexpr SprayEmitter Boss5SprayA{
    .name = "Boss5SprayA", .table = Boss5SprayATable, .boss = &Boss5,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL402,
    .mx = 170, .y0 = 170, .vy = 155, .vx = 0,
    .period = 330, .step = 30};
constexpr SprayEmitter Boss5SprayB{
    .name = "Boss5SprayB", .table = Boss5SprayBTable, .boss = &Boss5,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL402,
    .mx = 110, .y0 = 170, .vy = 155, .vx = 0,
    .period = 330, .step = 30};
constexpr SprayEmitter Boss5SprayC{
    .name = "Boss5SprayC", .table = Boss5SprayCTable, .boss = &Boss5,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL402,
    .mx = 230, .y0 = 170, .vy = 155, .vx = 0,
    .period = 330, .step = 30};
// D and E start 40 apart at 160 and 200 and drift apart at +100 and -100, while F and G fall
// straight at 130 and 230.
constexpr SprayEmitter Boss5SprayD{
    .name = "Boss5SprayD", .table = Boss5SprayDTable, .boss = &Boss5,
    .form = SprayForm::SmallAnimated, .picture = &SpriteHandleSet::VAL201,
    .mx = 160, .y0 = 60, .vy = 120, .vx = 100,
    .period = 330, .step = 30};
constexpr SprayEmitter Boss5SprayE{
    .name = "Boss5SprayE", .table = Boss5SprayETable, .boss = &Boss5,
    .form = SprayForm::SmallAnimated, .picture = &SpriteHandleSet::VAL201,
    .mx = 200, .y0 = 60, .vy = 120, .vx = -100,
    .period = 330, .step = 30};
constexpr SprayEmitter Boss5SprayF{
    .name = "Boss5SprayF", .table = Boss5SprayFTable, .boss = &Boss5,
    .form = SprayForm::SmallAnimated, .picture = &SpriteHandleSet::VAL201,
    .mx = 130, .y0 = 60, .vy = 120, .vx = 0,
    .period = 330, .step = 30};
constexpr SprayEmitter Boss5SprayG{
    .name = "Boss5SprayG", .table = Boss5SprayGTable, .boss = &Boss5,
    .form = SprayForm::SmallAnimated, .picture = &SpriteHandleSet::VAL201,
    .mx = 230, .y0 = 60, .vy = 120, .vx = 0,
    .period = 330, .step = 30};
constexpr SprayEmitter Boss6SprayA{
    .name = "Boss6SprayA", .table = Boss6SprayATable, .boss = &Boss6,
    .form = SprayForm::SmallAnimated, .picture = &SpriteHandleSet::VAL201,
    .mx = 210, .y0 = 110, .vy = 130, .vx = 0,
    .period = 330, .step = 30};
// Boss6's Big rows use VAL401 and fire every 80 ticks over 860, so group 9 fires at 800.
constexpr SprayEmitter Boss6SprayB{
    .name = "Boss6SprayB", .table = Boss6SprayBTable, .boss = &Boss6,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL401,
    .mx = 160, .y0 = 60, .vy = 120, .vx = 0,
    .period = 860, .step = 80};
constexpr SprayEmitter Boss6SprayC{
    .name = "Boss6SprayC", .table = Boss6SprayCTable, .boss = &Boss6,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL401,
    .mx = 240, .y0 = 60, .vy = 120, .vx = 0,
    .period = 860, .step = 80};
constexpr SprayEmitter Boss6SprayD{
    .name = "Boss6SprayD", .table = Boss6SprayDTable, .boss = &Boss6,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL401,
    .mx = 80, .y0 = 60, .vy = 120, .vx = 0,
    .period = 860, .step = 80};
constexpr SprayEmitter Boss6SprayE{
    .name = "Boss6SprayE", .table = Boss6SprayETable, .boss = &Boss6,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL401,
    .mx = 320, .y0 = 60, .vy = 120, .vx = 0,
    .period = 860, .step = 80};
// Boss7SprayA fires every 20 ticks within a 230-tick period: groups fire on ticks 20 through 200.
constexpr SprayEmitter Boss7SprayA{
    .name = "Boss7SprayA", .table = Boss7SprayATable, .boss = &Boss7,
    .form = SprayForm::SmallAnimated, .picture = &SpriteHandleSet::VAL201,
    .mx = 240, .y0 = 110, .vy = 130, .vx = 0,
    .period = 230, .step = 20};
constexpr SprayEmitter Boss7SprayB{
    .name = "Boss7SprayB", .table = Boss7SprayBTable, .boss = &Boss7,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL402,
    .mx = 200, .y0 = 60, .vy = 120, .vx = 0,
    .period = 860, .step = 80};
constexpr SprayEmitter Boss7SprayC{
    .name = "Boss7SprayC", .table = Boss7SprayCTable, .boss = &Boss7,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL402,
    .mx = 260, .y0 = 60, .vy = 120, .vx = 0,
    .period = 860, .step = 80};
constexpr SprayEmitter Boss7SprayD{
    .name = "Boss7SprayD", .table = Boss7SprayDTable, .boss = &Boss7,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL402,
    .mx = 110, .y0 = 60, .vy = 120, .vx = 0,
    .period = 860, .step = 80};
constexpr SprayEmitter Boss7SprayE{
    .name = "Boss7SprayE", .table = Boss7SprayETable, .boss = &Boss7,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL402,
    .mx = 350, .y0 = 60, .vy = 120, .vx = 0,
    .period = 860, .step = 80};
constexpr SprayEmitter Boss8SprayA{
    .name = "Boss8SprayA", .table = Boss8SprayATable, .boss = &Boss8,
    .form = SprayForm::SmallPlain, .picture = &SpriteHandleSet::VALL20,
    .mx = 230, .y0 = 110, .vy = 130, .vx = 0,
    .period = 230, .step = 20};
// Boss8's Big rows draw from VAL402B every 60 ticks over a 660-tick period.
constexpr SprayEmitter Boss8SprayB{
    .name = "Boss8SprayB", .table = Boss8SprayBTable, .boss = &Boss8,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL402B,
    .mx = 180, .y0 = 60, .vy = 120, .vx = 0,
    .period = 660, .step = 60};
constexpr SprayEmitter Boss8SprayC{
    .name = "Boss8SprayC", .table = Boss8SprayCTable, .boss = &Boss8,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL402B,
    .mx = 260, .y0 = 60, .vy = 120, .vx = 0,
    .period = 660, .step = 60};
constexpr SprayEmitter Boss8SprayD{
    .name = "Boss8SprayD", .table = Boss8SprayDTable, .boss = &Boss8,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL402B,
    .mx = 100, .y0 = 60, .vy = 120, .vx = 0,
    .period = 660, .step = 60};
constexpr SprayEmitter Boss8SprayE{
    .name = "Boss8SprayE", .table = Boss8SprayETable, .boss = &Boss8,
    .form = SprayForm::Big, .picture = &SpriteHandleSet::VAL402B,
    .mx = 340, .y0 = 60, .vy = 120, .vx = 0,
    .period = 660, .step = 60};
// clang-format on

constexpr bool IsLineGroup(const SprayEmitter& e, int32_t group) { return (e.lineGroups >> group) & 1u; }

// A slot's tick runs from 0 to period minus 1 and group 9 fires at tick 10 * step, so that tick
// must stay below period or the last group never fires. A step above zero keeps the ten fire ticks
// distinct and nonzero. For example, Boss1SprayA gives 300 < 340.
constexpr bool RowIsWhole(const SprayEmitter& e) { return e.step > 0 && 10 * e.step < e.period; }

}  // namespace

// A row left out of this array is never parked, reset or checked, since the park step, the reset
// and the static_assert below reach rows only through it.
constexpr const SprayEmitter* SprayEmitters[SprayEmitterCount] = {
    &Boss1SprayA, &Boss1SprayB, &Boss1SprayC, &Boss2SprayA, &Boss2SprayB, &Boss2SprayC, &Boss2SprayD,
    &Boss2SprayE, &Boss3SprayA, &Boss3SprayB, &Boss3SprayC, &Boss3SprayD, &Boss3SprayE, &Boss4SprayA,
    &Boss4SprayB, &Boss4SprayC, &Boss4SprayD, &Boss4SprayE, &Boss4SprayF, &Boss4SprayG, &Boss5SprayA,
    &Boss5SprayB, &Boss5SprayC, &Boss5SprayD, &Boss5SprayE, &Boss5SprayF, &Boss5SprayG, &Boss6SprayA,
    &Boss6SprayB, &Boss6SprayC, &Boss6SprayD, &Boss6SprayE, &Boss7SprayA, &Boss7SprayB, &Boss7SprayC,
    &Boss7SprayD, &Boss7SprayE, &Boss8SprayA, &Boss8SprayB, &Boss8SprayC, &Boss8SprayD, &Boss8SprayE};

// The build fails if any listed row breaks RowIsWhole.
static_assert([] {
  for (const SprayEmitter* e : SprayEmitters)
    if (!RowIsWhole(*e)) return false;
  return true;
}());

// Fires one slot and lays out the five-slot group that starts at first; SprayVolley always passes
// first as 5 * (slot / 5), the start of the slot's own group.
void SprayFire(const SprayEmitter& e, int32_t slot, int32_t first) {
  StraightShot& s = e.table[slot];
  // An active slot returns before anything is written, so while it is still flying it neither
  // restarts nor moves the group.
  if (s.active != 0) return;
  s.active = 1;
  const float bossX = e.boss->X, bossY = e.boss->Y;
  // The group number is slot / 5, tested against that bit of lineGroups. For Boss1SprayA
  // (0b1010101111), slot 12 is in group 2, whose bit is set, so all five slots get lineX columns;
  // slot 23 is in group 4, whose bit is clear, so it gets only its own x at mx.
  if (IsLineGroup(e, slot / 5)) {
    for (int32_t k = 0; k < 5; ++k) e.table[first + k].x = bossX + e.lineX[k];
  } else {
    // Only this slot's x is set here; within SprayVolley, each inactive slot of the group fires on
    // the same tick and sets its own x the same way, so all five share one column.
    s.x = bossX + e.mx;
  }
  // The y of all five slots from first is rewritten on every fire, including slots of the group
  // that are already active; each takes its column's SprayArc offset added to y0 from the boss's
  // Y.
  for (int32_t k = 0; k < 5; ++k) e.table[first + k].y = bossY + e.y0 + SprayArc[k];
}

// Each call counts as one tick for the row.
void SprayVolley(const SprayEmitter& e) {
  for (int32_t i = 0; i < SpraySlots; ++i) {
    StraightShot& s = e.table[i];
    // Every slot ticks, active or not, and wraps to 0 on reaching period, so slots that start on
    // equal ticks stay equal.
    s.tick += 1;
    if (s.tick >= e.period) s.tick = 0;
  }
  // Group g fires when its tick equals (g+1) * step. For Boss1SprayA, with step 30, group 0 fires
  // at 30 and group 9 at 300, out of ticks 0 to 339.
  for (int32_t g = 0; g < 10; ++g)
    for (int32_t i = 5 * g; i < 5 * g + 5; ++i)
      if (e.table[i].tick == (g + 1) * e.step) SprayFire(e, i, 5 * g);
}

// Moves one row's slots by one FrameDelta, parks those that leave or are cleared by a bomb, and
// tests the rest against the ship.
void SprayMove(const SprayEmitter& e) {
  const float delta = SystemState.FrameDelta;
  // Five passes apply spreadStep five times per call to every slot, active or parked, skipping
  // zero steps and line groups. For Boss2SprayA, column 0 moves -80 times FrameDelta per call,
  // column 4 moves +80, and column 2 stays put.
  for (int32_t pass = 0; pass < 5; ++pass)
    for (int32_t i = 0; i < SpraySlots; ++i)
      if (e.spreadStep[i % 5] != 0.0f && !IsLineGroup(e, i / 5)) e.table[i].x += e.spreadStep[i % 5] * delta;
  // Rows with a vx of 0 never change x after firing, apart from the spread above.
  const bool drifts = e.vx != 0.0f;
  for (int32_t i = 0; i < SpraySlots; ++i) {
    StraightShot& s = e.table[i];
    if (s.active == 0) continue;
    // The velocities are copied from the row on every call, so whatever vy and vx a record held
    // before are overwritten before it moves.
    s.vy = e.vy;
    if (drifts) s.vx = e.vx;
    s.y += s.vy * delta;
    if (drifts) s.x += s.vx * delta;
    // A shot is parked once its y passes 480 or while GameState.BombActive is 1. The hit test
    // below still runs on the same call, using the coordinates the record has after this step.
    if (s.y > 480.0f || GameState.BombActive == 1) ParkRecord(s);
    TestShipHit(s.x, s.y, SprayShipBox(e.form));
  }
}

// Draws every slot in the table without checking active, choosing Big or strip drawing from the
// row's form.
void SprayDraw(const SprayEmitter& e) {
  // The row holds a pointer to a SpriteHandleSet member, and this reads that member from
  // SpriteHandles at draw time.
  const int32_t picture = SpriteHandles.*e.picture;
  for (int32_t i = 0; i < SpraySlots; ++i) {
    StraightShot& s = e.table[i];
    if (e.form == SprayForm::Big) {
      // Big bullets take their 40x40 cell by column. Slot 17 is column 2, so its source rectangle
      // runs from 80 to 120 across and 0 to 40 down.
      const int32_t left = 40 * (i % 5);
      BltObject(varnosk::SaturateToInt(s.x), varnosk::SaturateToInt(s.y), picture, left, 0, left + 40, 40);
    } else {
      // Plain rows pass one cell and animated rows pass SprayCells, both 20 pixels wide. The frame
      // is the record's own, seeded by the reset.
      DrawStripBullet(s.x, s.y, picture, s.frame, e.form == SprayForm::SmallAnimated ? SprayCells : 1, 20);
    }
  }
}

namespace {

// Until the first ResetWorld every slot waits idle at ParkPosition.
[[maybe_unused]] const bool ParkedAtStart = [] {
  // SprayEmitters is constexpr and therefore constant-initialized, so it is filled before this
  // dynamic initializer walks it.
  for (const SprayEmitter* e : SprayEmitters) ParkTable(e->table, SpraySlots);
  return true;
}();

}  // namespace

// Rebuilds every row's SpraySlots records from StraightShot{}, gives each a starting frame, then
// parks it, working through the rows in SprayEmitters order.
void ResetSprayEmitters() {
  for (const SprayEmitter* e : SprayEmitters)
    for (int32_t i = 0; i < SpraySlots; ++i) {
      StraightShot& s = e->table[i];
      s = StraightShot{};
      // The frame comes from RandomNext() % 10 for every form, including plain and Big rows; Big
      // draws ignore it. Drawing record by record from it staggers the strip animation within a
      // row.
      s.frame = varnosk::RandomNext() % 10;
      ParkRecord(s);
    }
}

// Boss1's rows export no Fire wrapper; from Boss2 on, each row also exports Fire. The int argument
// of Volley, Move and Draw is unused.
void Boss1SprayAVolley(int) { SprayVolley(Boss1SprayA); }
void Boss1SprayAMove(int) { SprayMove(Boss1SprayA); }
void Boss1SprayADraw(int) { SprayDraw(Boss1SprayA); }
void Boss1SprayBVolley(int) { SprayVolley(Boss1SprayB); }
void Boss1SprayBMove(int) { SprayMove(Boss1SprayB); }
void Boss1SprayBDraw(int) { SprayDraw(Boss1SprayB); }
void Boss1SprayCVolley(int) { SprayVolley(Boss1SprayC); }
void Boss1SprayCMove(int) { SprayMove(Boss1SprayC); }
void Boss1SprayCDraw(int) { SprayDraw(Boss1SprayC); }
void Boss2SprayAVolley(int) { SprayVolley(Boss2SprayA); }
// The caller must pass a first with first + 4 inside the table, and nothing here checks it. A
// first other than 5 * (slot / 5) lays out a group the slot isn't in, while the line test still
// uses the slot's own group.
void Boss2SprayAFire(int slot, int first) { SprayFire(Boss2SprayA, slot, first); }
void Boss2SprayAMove(int) { SprayMove(Boss2SprayA); }
void Boss2SprayADraw(int) { SprayDraw(Boss2SprayA); }
void Boss2SprayBVolley(int) { SprayVolley(Boss2SprayB); }
void Boss2SprayBFire(int slot, int first) { SprayFire(Boss2SprayB, slot, first); }
void Boss2SprayBMove(int) { SprayMove(Boss2SprayB); }
void Boss2SprayBDraw(int) { SprayDraw(Boss2SprayB); }
void Boss2SprayCVolley(int) { SprayVolley(Boss2SprayC); }
void Boss2SprayCFire(int slot, int first) { SprayFire(Boss2SprayC, slot, first); }
void Boss2SprayCMove(int) { SprayMove(Boss2SprayC); }
void Boss2SprayCDraw(int) { SprayDraw(Boss2SprayC); }
void Boss2SprayDVolley(int) { SprayVolley(Boss2SprayD); }
void Boss2SprayDFire(int slot, int first) { SprayFire(Boss2SprayD, slot, first); }
void Boss2SprayDMove(int) { SprayMove(Boss2SprayD); }
void Boss2SprayDDraw(int) { SprayDraw(Boss2SprayD); }
void Boss2SprayEVolley(int) { SprayVolley(Boss2SprayE); }
void Boss2SprayEFire(int slot, int first) { SprayFire(Boss2SprayE, slot, first); }
void Boss2SprayEMove(int) { SprayMove(Boss2SprayE); }
void Boss2SprayEDraw(int) { SprayDraw(Boss2SprayE); }
void Boss3SprayAVolley(int) { SprayVolley(Boss3SprayA); }
void Boss3SprayAFire(int slot, int first) { SprayFire(Boss3SprayA, slot, first); }
void Boss3SprayAMove(int) { SprayMove(Boss3SprayA); }
void Boss3SprayADraw(int) { SprayDraw(Boss3SprayA); }
void Boss3SprayBVolley(int) { SprayVolley(Boss3SprayB); }
void Boss3SprayBFire(int slot, int first) { SprayFire(Boss3SprayB, slot, first); }
void Boss3SprayBMove(int) { SprayMove(Boss3SprayB); }
void Boss3SprayBDraw(int) { SprayDraw(Boss3SprayB); }
void Boss3SprayCVolley(int) { SprayVolley(Boss3SprayC); }
void Boss3SprayCFire(int slot, int first) { SprayFire(Boss3SprayC, slot, first); }
void Boss3SprayCMove(int) { SprayMove(Boss3SprayC); }
void Boss3SprayCDraw(int) { SprayDraw(Boss3SprayC); }
void Boss3SprayDVolley(int) { SprayVolley(Boss3SprayD); }
void Boss3SprayDFire(int slot, int first) { SprayFire(Boss3SprayD, slot, first); }
void Boss3SprayDMove(int) { SprayMove(Boss3SprayD); }
void Boss3SprayDDraw(int) { SprayDraw(Boss3SprayD); }
void Boss3SprayEVolley(int) { SprayVolley(Boss3SprayE); }
void Boss3SprayEFire(int slot, int first) { SprayFire(Boss3SprayE, slot, first); }
void Boss3SprayEMove(int) { SprayMove(Boss3SprayE); }
void Boss3SprayEDraw(int) { SprayDraw(Boss3SprayE); }
// Boss4's seven rows mix SmallPlain and SmallAnimated forms but all use the same four wrappers.
void Boss4SprayAVolley(int) { SprayVolley(Boss4SprayA); }
void Boss4SprayAFire(int slot, int first) { SprayFire(Boss4SprayA, slot, first); }
void Boss4SprayAMove(int) { SprayMove(Boss4SprayA); }
void Boss4SprayADraw(int) { SprayDraw(Boss4SprayA); }
void Boss4SprayBVolley(int) { SprayVolley(Boss4SprayB); }
void Boss4SprayBFire(int slot, int first) { SprayFire(Boss4SprayB, slot, first); }
void Boss4SprayBMove(int) { SprayMove(Boss4SprayB); }
void Boss4SprayBDraw(int) { SprayDraw(Boss4SprayB); }
void Boss4SprayCVolley(int) { SprayVolley(Boss4SprayC); }
void Boss4SprayCFire(int slot, int first) { SprayFire(Boss4SprayC, slot, first); }
void Boss4SprayCMove(int) { SprayMove(Boss4SprayC); }
void Boss4SprayCDraw(int) { SprayDraw(Boss4SprayC); }
void Boss4SprayDVolley(int) { SprayVolley(Boss4SprayD); }
void Boss4SprayDFire(int slot, int first) { SprayFire(Boss4SprayD, slot, first); }
void Boss4SprayDMove(int) { SprayMove(Boss4SprayD); }
void Boss4SprayDDraw(int) { SprayDraw(Boss4SprayD); }
void Boss4SprayEVolley(int) { SprayVolley(Boss4SprayE); }
void Boss4SprayEFire(int slot, int first) { SprayFire(Boss4SprayE, slot, first); }
void Boss4SprayEMove(int) { SprayMove(Boss4SprayE); }
void Boss4SprayEDraw(int) { SprayDraw(Boss4SprayE); }
void Boss4SprayFVolley(int) { SprayVolley(Boss4SprayF); }
void Boss4SprayFFire(int slot, int first) { SprayFire(Boss4SprayF, slot, first); }
void Boss4SprayFMove(int) { SprayMove(Boss4SprayF); }
void Boss4SprayFDraw(int) { SprayDraw(Boss4SprayF); }
void Boss4SprayGVolley(int) { SprayVolley(Boss4SprayG); }
void Boss4SprayGFire(int slot, int first) { SprayFire(Boss4SprayG, slot, first); }
void Boss4SprayGMove(int) { SprayMove(Boss4SprayG); }
void Boss4SprayGDraw(int) { SprayDraw(Boss4SprayG); }
// Boss5's A to C rows draw Big from VAL402, and its D to G rows draw SmallAnimated from VAL201.
void Boss5SprayAVolley(int) { SprayVolley(Boss5SprayA); }
void Boss5SprayAFire(int slot, int first) { SprayFire(Boss5SprayA, slot, first); }
void Boss5SprayAMove(int) { SprayMove(Boss5SprayA); }
void Boss5SprayADraw(int) { SprayDraw(Boss5SprayA); }
void Boss5SprayBVolley(int) { SprayVolley(Boss5SprayB); }
void Boss5SprayBFire(int slot, int first) { SprayFire(Boss5SprayB, slot, first); }
void Boss5SprayBMove(int) { SprayMove(Boss5SprayB); }
void Boss5SprayBDraw(int) { SprayDraw(Boss5SprayB); }
void Boss5SprayCVolley(int) { SprayVolley(Boss5SprayC); }
void Boss5SprayCFire(int slot, int first) { SprayFire(Boss5SprayC, slot, first); }
void Boss5SprayCMove(int) { SprayMove(Boss5SprayC); }
void Boss5SprayCDraw(int) { SprayDraw(Boss5SprayC); }
void Boss5SprayDVolley(int) { SprayVolley(Boss5SprayD); }
void Boss5SprayDFire(int slot, int first) { SprayFire(Boss5SprayD, slot, first); }
void Boss5SprayDMove(int) { SprayMove(Boss5SprayD); }
void Boss5SprayDDraw(int) { SprayDraw(Boss5SprayD); }
void Boss5SprayEVolley(int) { SprayVolley(Boss5SprayE); }
void Boss5SprayEFire(int slot, int first) { SprayFire(Boss5SprayE, slot, first); }
void Boss5SprayEMove(int) { SprayMove(Boss5SprayE); }
void Boss5SprayEDraw(int) { SprayDraw(Boss5SprayE); }
void Boss5SprayFVolley(int) { SprayVolley(Boss5SprayF); }
void Boss5SprayFFire(int slot, int first) { SprayFire(Boss5SprayF, slot, first); }
void Boss5SprayFMove(int) { SprayMove(Boss5SprayF); }
void Boss5SprayFDraw(int) { SprayDraw(Boss5SprayF); }
void Boss5SprayGVolley(int) { SprayVolley(Boss5SprayG); }
void Boss5SprayGFire(int slot, int first) { SprayFire(Boss5SprayG, slot, first); }
void Boss5SprayGMove(int) { SprayMove(Boss5SprayG); }
void Boss5SprayGDraw(int) { SprayDraw(Boss5SprayG); }
// Boss6SprayA is Boss6's only small row; B to E are Big on VAL401 with the 860-tick period.
void Boss6SprayAVolley(int) { SprayVolley(Boss6SprayA); }
void Boss6SprayAFire(int slot, int first) { SprayFire(Boss6SprayA, slot, first); }
void Boss6SprayAMove(int) { SprayMove(Boss6SprayA); }
void Boss6SprayADraw(int) { SprayDraw(Boss6SprayA); }
void Boss6SprayBVolley(int) { SprayVolley(Boss6SprayB); }
void Boss6SprayBFire(int slot, int first) { SprayFire(Boss6SprayB, slot, first); }
void Boss6SprayBMove(int) { SprayMove(Boss6SprayB); }
void Boss6SprayBDraw(int) { SprayDraw(Boss6SprayB); }
void Boss6SprayCVolley(int) { SprayVolley(Boss6SprayC); }
void Boss6SprayCFire(int slot, int first) { SprayFire(Boss6SprayC, slot, first); }
void Boss6SprayCMove(int) { SprayMove(Boss6SprayC); }
void Boss6SprayCDraw(int) { SprayDraw(Boss6SprayC); }
void Boss6SprayDVolley(int) { SprayVolley(Boss6SprayD); }
void Boss6SprayDFire(int slot, int first) { SprayFire(Boss6SprayD, slot, first); }
void Boss6SprayDMove(int) { SprayMove(Boss6SprayD); }
void Boss6SprayDDraw(int) { SprayDraw(Boss6SprayD); }
void Boss6SprayEVolley(int) { SprayVolley(Boss6SprayE); }
void Boss6SprayEFire(int slot, int first) { SprayFire(Boss6SprayE, slot, first); }
void Boss6SprayEMove(int) { SprayMove(Boss6SprayE); }
void Boss6SprayEDraw(int) { SprayDraw(Boss6SprayE); }
// Boss7SprayA is SmallAnimated with the short 230-tick period, and B to E are Big on VAL402.
void Boss7SprayAVolley(int) { SprayVolley(Boss7SprayA); }
void Boss7SprayAFire(int slot, int first) { SprayFire(Boss7SprayA, slot, first); }
void Boss7SprayAMove(int) { SprayMove(Boss7SprayA); }
void Boss7SprayADraw(int) { SprayDraw(Boss7SprayA); }
void Boss7SprayBVolley(int) { SprayVolley(Boss7SprayB); }
void Boss7SprayBFire(int slot, int first) { SprayFire(Boss7SprayB, slot, first); }
void Boss7SprayBMove(int) { SprayMove(Boss7SprayB); }
void Boss7SprayBDraw(int) { SprayDraw(Boss7SprayB); }
void Boss7SprayCVolley(int) { SprayVolley(Boss7SprayC); }
void Boss7SprayCFire(int slot, int first) { SprayFire(Boss7SprayC, slot, first); }
void Boss7SprayCMove(int) { SprayMove(Boss7SprayC); }
void Boss7SprayCDraw(int) { SprayDraw(Boss7SprayC); }
void Boss7SprayDVolley(int) { SprayVolley(Boss7SprayD); }
void Boss7SprayDFire(int slot, int first) { SprayFire(Boss7SprayD, slot, first); }
void Boss7SprayDMove(int) { SprayMove(Boss7SprayD); }
void Boss7SprayDDraw(int) { SprayDraw(Boss7SprayD); }
void Boss7SprayEVolley(int) { SprayVolley(Boss7SprayE); }
void Boss7SprayEFire(int slot, int first) { SprayFire(Boss7SprayE, slot, first); }
void Boss7SprayEMove(int) { SprayMove(Boss7SprayE); }
void Boss7SprayEDraw(int) { SprayDraw(Boss7SprayE); }
// Boss8SprayA is Boss8's only SmallPlain row; the other four draw Big from VAL402B.
void Boss8SprayAVolley(int) { SprayVolley(Boss8SprayA); }
void Boss8SprayAFire(int slot, int first) { SprayFire(Boss8SprayA, slot, first); }
void Boss8SprayAMove(int) { SprayMove(Boss8SprayA); }
void Boss8SprayADraw(int) { SprayDraw(Boss8SprayA); }
void Boss8SprayBVolley(int) { SprayVolley(Boss8SprayB); }
void Boss8SprayBFire(int slot, int first) { SprayFire(Boss8SprayB, slot, first); }
void Boss8SprayBMove(int) { SprayMove(Boss8SprayB); }
void Boss8SprayBDraw(int) { SprayDraw(Boss8SprayB); }
void Boss8SprayCVolley(int) { SprayVolley(Boss8SprayC); }
void Boss8SprayCFire(int slot, int first) { SprayFire(Boss8SprayC, slot, first); }
void Boss8SprayCMove(int) { SprayMove(Boss8SprayC); }
void Boss8SprayCDraw(int) { SprayDraw(Boss8SprayC); }
void Boss8SprayDVolley(int) { SprayVolley(Boss8SprayD); }
void Boss8SprayDFire(int slot, int first) { SprayFire(Boss8SprayD, slot, first); }
void Boss8SprayDMove(int) { SprayMove(Boss8SprayD); }
void Boss8SprayDDraw(int) { SprayDraw(Boss8SprayD); }
void Boss8SprayEVolley(int) { SprayVolley(Boss8SprayE); }
void Boss8SprayEFire(int slot, int first) { SprayFire(Boss8SprayE, slot, first); }
void Boss8SprayEMove(int) { SprayMove(Boss8SprayE); }
void Boss8SprayEDraw(int) { SprayDraw(Boss8SprayE); }
