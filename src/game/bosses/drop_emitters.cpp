#include "game/bosses/drop_emitters.h"

#include "engine/draw/blit.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"

StraightShot Boss1DropATable[2];
StraightShot Boss1DropBTable[3];
StraightShot Boss1DropCTable[4];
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

constexpr DropEmitter Boss1DropA{
    .name = "Boss1DropA", .table = Boss1DropATable, .slots = 2, .boss = &Boss1,
    .dx = 212, .dy = 200, .rates = {-30, 30}, .fall = 190, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss1DropB{
    .name = "Boss1DropB", .table = Boss1DropBTable, .slots = 3, .boss = &Boss1,
    .dx = 212, .dy = 200, .rates = {-23, 0, 23}, .fall = 220, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss1DropC{
    .name = "Boss1DropC", .table = Boss1DropCTable, .slots = 4, .boss = &Boss1,
    .dx = 212, .dy = 200, .rates = {-7, 7, -20, 20}, .fall = 260, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss2DropA{
    .name = "Boss2DropA", .table = Boss2DropATable, .slots = 2, .boss = &Boss2,
    .dx = 212, .dy = 200, .rates = {-20, 20}, .fall = 140, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss2DropB{
    .name = "Boss2DropB", .table = Boss2DropBTable, .slots = 3, .boss = &Boss2,
    .dx = 212, .dy = 200, .rates = {-33, 0, 33}, .fall = 220, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss2DropC{
    .name = "Boss2DropC", .table = Boss2DropCTable, .slots = 3, .boss = &Boss2,
    .dx = 182, .dy = 150, .rates = {-23, 0, 23}, .fall = 220, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss2DropD{
    .name = "Boss2DropD", .table = Boss2DropDTable, .slots = 3, .boss = &Boss2,
    .dx = 282, .dy = 150, .rates = {-23, 0, 23}, .fall = 220, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss2DropE{
    .name = "Boss2DropE", .table = Boss2DropETable, .slots = 4, .boss = &Boss2,
    .dx = 232, .dy = 200, .rates = {-17, 17, -30, 30}, .fall = 210, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss3DropA{
    .name = "Boss3DropA", .table = Boss3DropATable, .slots = 2, .boss = &Boss3,
    .dx = 222, .dy = 200, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss3DropB{
    .name = "Boss3DropB", .table = Boss3DropBTable, .slots = 3, .boss = &Boss3,
    .dx = 222, .dy = 200, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss3DropC{
    .name = "Boss3DropC", .table = Boss3DropCTable, .slots = 3, .boss = &Boss3,
    .dx = 172, .dy = 150, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss3DropD{
    .name = "Boss3DropD", .table = Boss3DropDTable, .slots = 3, .boss = &Boss3,
    .dx = 272, .dy = 150, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss3DropE{
    .name = "Boss3DropE", .table = Boss3DropETable, .slots = 3, .boss = &Boss3,
    .dx = 142, .dy = 110, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss3DropF{
    .name = "Boss3DropF", .table = Boss3DropFTable, .slots = 3, .boss = &Boss3,
    .dx = 302, .dy = 110, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss3DropG{
    .name = "Boss3DropG", .table = Boss3DropGTable, .slots = 4, .boss = &Boss3,
    .dx = 222, .dy = 200, .rates = {-7, 7, -20, 20}, .fall = 110, .picture = &SpriteHandleSet::VAL12};
constexpr DropEmitter Boss4DropA{
    .name = "Boss4DropA", .table = Boss4DropATable, .slots = 2, .boss = &Boss4,
    .dx = 182, .dy = 200, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss4DropB{
    .name = "Boss4DropB", .table = Boss4DropBTable, .slots = 2, .boss = &Boss4,
    .dx = 152, .dy = 110, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss4DropC{
    .name = "Boss4DropC", .table = Boss4DropCTable, .slots = 2, .boss = &Boss4,
    .dx = 212, .dy = 110, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss4DropD{
    .name = "Boss4DropD", .table = Boss4DropDTable, .slots = 3, .boss = &Boss4,
    .dx = 182, .dy = 200, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss4DropE{
    .name = "Boss4DropE", .table = Boss4DropETable, .slots = 3, .boss = &Boss4,
    .dx = 132, .dy = 150, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss4DropF{
    .name = "Boss4DropF", .table = Boss4DropFTable, .slots = 3, .boss = &Boss4,
    .dx = 232, .dy = 150, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss4DropG{
    .name = "Boss4DropG", .table = Boss4DropGTable, .slots = 3, .boss = &Boss4,
    .dx = 102, .dy = 110, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss4DropH{
    .name = "Boss4DropH", .table = Boss4DropHTable, .slots = 3, .boss = &Boss4,
    .dx = 262, .dy = 110, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss4DropI{
    .name = "Boss4DropI", .table = Boss4DropITable, .slots = 4, .boss = &Boss4,
    .dx = 182, .dy = 200, .rates = {-7, 7, -20, 20}, .fall = 110, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss5DropA{
    .name = "Boss5DropA", .table = Boss5DropATable, .slots = 2, .boss = &Boss5,
    .dx = 182, .dy = 200, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss5DropB{
    .name = "Boss5DropB", .table = Boss5DropBTable, .slots = 2, .boss = &Boss5,
    .dx = 152, .dy = 110, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss5DropC{
    .name = "Boss5DropC", .table = Boss5DropCTable, .slots = 2, .boss = &Boss5,
    .dx = 212, .dy = 110, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss5DropD{
    .name = "Boss5DropD", .table = Boss5DropDTable, .slots = 3, .boss = &Boss5,
    .dx = 182, .dy = 200, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss5DropE{
    .name = "Boss5DropE", .table = Boss5DropETable, .slots = 3, .boss = &Boss5,
    .dx = 132, .dy = 150, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss5DropF{
    .name = "Boss5DropF", .table = Boss5DropFTable, .slots = 3, .boss = &Boss5,
    .dx = 232, .dy = 150, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss5DropG{
    .name = "Boss5DropG", .table = Boss5DropGTable, .slots = 3, .boss = &Boss5,
    .dx = 102, .dy = 110, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss5DropH{
    .name = "Boss5DropH", .table = Boss5DropHTable, .slots = 3, .boss = &Boss5,
    .dx = 262, .dy = 110, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss5DropI{
    .name = "Boss5DropI", .table = Boss5DropITable, .slots = 4, .boss = &Boss5,
    .dx = 182, .dy = 200, .rates = {-7, 7, -20, 20}, .fall = 110, .picture = &SpriteHandleSet::VAL13};
constexpr DropEmitter Boss6DropA{
    .name = "Boss6DropA", .table = Boss6DropATable, .slots = 2, .boss = &Boss6,
    .dx = 212, .dy = 200, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss6DropB{
    .name = "Boss6DropB", .table = Boss6DropBTable, .slots = 2, .boss = &Boss6,
    .dx = 182, .dy = 110, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss6DropC{
    .name = "Boss6DropC", .table = Boss6DropCTable, .slots = 2, .boss = &Boss6,
    .dx = 242, .dy = 110, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss6DropD{
    .name = "Boss6DropD", .table = Boss6DropDTable, .slots = 3, .boss = &Boss6,
    .dx = 212, .dy = 200, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss6DropE{
    .name = "Boss6DropE", .table = Boss6DropETable, .slots = 3, .boss = &Boss6,
    .dx = 162, .dy = 150, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss6DropF{
    .name = "Boss6DropF", .table = Boss6DropFTable, .slots = 3, .boss = &Boss6,
    .dx = 262, .dy = 150, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss6DropG{
    .name = "Boss6DropG", .table = Boss6DropGTable, .slots = 3, .boss = &Boss6,
    .dx = 132, .dy = 110, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss6DropH{
    .name = "Boss6DropH", .table = Boss6DropHTable, .slots = 3, .boss = &Boss6,
    .dx = 292, .dy = 110, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss6DropI{
    .name = "Boss6DropI", .table = Boss6DropITable, .slots = 4, .boss = &Boss6,
    .dx = 212, .dy = 200, .rates = {-7, 7, -20, 20}, .fall = 110, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss7DropA{
    .name = "Boss7DropA", .table = Boss7DropATable, .slots = 2, .boss = &Boss7,
    .dx = 242, .dy = 200, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss7DropB{
    .name = "Boss7DropB", .table = Boss7DropBTable, .slots = 2, .boss = &Boss7,
    .dx = 212, .dy = 110, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss7DropC{
    .name = "Boss7DropC", .table = Boss7DropCTable, .slots = 2, .boss = &Boss7,
    .dx = 272, .dy = 110, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss7DropD{
    .name = "Boss7DropD", .table = Boss7DropDTable, .slots = 3, .boss = &Boss7,
    .dx = 242, .dy = 200, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss7DropE{
    .name = "Boss7DropE", .table = Boss7DropETable, .slots = 3, .boss = &Boss7,
    .dx = 192, .dy = 150, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss7DropF{
    .name = "Boss7DropF", .table = Boss7DropFTable, .slots = 3, .boss = &Boss7,
    .dx = 292, .dy = 150, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss7DropG{
    .name = "Boss7DropG", .table = Boss7DropGTable, .slots = 3, .boss = &Boss7,
    .dx = 162, .dy = 110, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss7DropH{
    .name = "Boss7DropH", .table = Boss7DropHTable, .slots = 3, .boss = &Boss7,
    .dx = 322, .dy = 110, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss7DropI{
    .name = "Boss7DropI", .table = Boss7DropITable, .slots = 4, .boss = &Boss7,
    .dx = 242, .dy = 200, .rates = {-7, 7, -20, 20}, .fall = 110, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss8DropA{
    .name = "Boss8DropA", .table = Boss8DropATable, .slots = 2, .boss = &Boss8,
    .dx = 232, .dy = 200, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss8DropB{
    .name = "Boss8DropB", .table = Boss8DropBTable, .slots = 2, .boss = &Boss8,
    .dx = 202, .dy = 110, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss8DropC{
    .name = "Boss8DropC", .table = Boss8DropCTable, .slots = 2, .boss = &Boss8,
    .dx = 262, .dy = 110, .rates = {-15, 15}, .fall = 140, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss8DropD{
    .name = "Boss8DropD", .table = Boss8DropDTable, .slots = 3, .boss = &Boss8,
    .dx = 232, .dy = 200, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss8DropE{
    .name = "Boss8DropE", .table = Boss8DropETable, .slots = 3, .boss = &Boss8,
    .dx = 182, .dy = 150, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss8DropF{
    .name = "Boss8DropF", .table = Boss8DropFTable, .slots = 3, .boss = &Boss8,
    .dx = 282, .dy = 150, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss8DropG{
    .name = "Boss8DropG", .table = Boss8DropGTable, .slots = 3, .boss = &Boss8,
    .dx = 152, .dy = 110, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss8DropH{
    .name = "Boss8DropH", .table = Boss8DropHTable, .slots = 3, .boss = &Boss8,
    .dx = 312, .dy = 110, .rates = {-13, 0, 13}, .fall = 120, .picture = &SpriteHandleSet::VAL1, .animated = true};
constexpr DropEmitter Boss8DropI{
    .name = "Boss8DropI", .table = Boss8DropITable, .slots = 4, .boss = &Boss8,
    .dx = 232, .dy = 200, .rates = {-7, 7, -20, 20}, .fall = 110, .picture = &SpriteHandleSet::VAL1, .animated = true};

}  // namespace

constexpr const DropEmitter* DropEmitters[DropEmitterCount] = {
    &Boss1DropA, &Boss1DropB, &Boss1DropC, &Boss2DropA, &Boss2DropB, &Boss2DropC,
    &Boss2DropD, &Boss2DropE, &Boss3DropA, &Boss3DropB, &Boss3DropC, &Boss3DropD,
    &Boss3DropE, &Boss3DropF, &Boss3DropG, &Boss4DropA, &Boss4DropB, &Boss4DropC,
    &Boss4DropD, &Boss4DropE, &Boss4DropF, &Boss4DropG, &Boss4DropH, &Boss4DropI,
    &Boss5DropA, &Boss5DropB, &Boss5DropC, &Boss5DropD, &Boss5DropE, &Boss5DropF,
    &Boss5DropG, &Boss5DropH, &Boss5DropI, &Boss6DropA, &Boss6DropB, &Boss6DropC,
    &Boss6DropD, &Boss6DropE, &Boss6DropF, &Boss6DropG, &Boss6DropH, &Boss6DropI,
    &Boss7DropA, &Boss7DropB, &Boss7DropC, &Boss7DropD, &Boss7DropE, &Boss7DropF,
    &Boss7DropG, &Boss7DropH, &Boss7DropI, &Boss8DropA, &Boss8DropB, &Boss8DropC,
    &Boss8DropD, &Boss8DropE, &Boss8DropF, &Boss8DropG, &Boss8DropH, &Boss8DropI};

static_assert([] {
  for (const DropEmitter* e : DropEmitters)
    if (e->slots < 2 || e->slots > 4) return false;
  return true;
}());

void DropFire(const DropEmitter& e) {
  for (int32_t i = 0; i < e.slots; ++i) {
    StraightShot& s = e.table[i];
    if (s.active != 0) continue;
    s.active = 1;
    s.x = e.boss->X + e.dx;
    s.y = e.boss->Y + e.dy;
  }
}

// The spread step opens every pass, active slot or not, so each slot drifts
// at its rate times the slot count whatever is in flight.
void DropMove(const DropEmitter& e) {
  const float delta = SystemState.FrameDelta;
  for (int32_t i = 0; i < e.slots; ++i) {
    for (int32_t k = 0; k < e.slots; ++k)
      if (e.rates[k] != 0.0f) e.table[k].x += e.rates[k] * delta;
    StraightShot& s = e.table[i];
    if (s.active == 0) continue;
    s.vy = e.fall;
    s.y += s.vy * delta;
    if (s.y > 480.0f || GameState.BombActive == 1) ParkRecord(s);
    TestShipHit(s.x, s.y, ShipBox16);
  }
}

void DropDraw(const DropEmitter& e) {
  const int32_t picture = SpriteHandles.*e.picture;
  for (int32_t i = 0; i < e.slots; ++i) {
    StraightShot& s = e.table[i];
    const int32_t left = e.animated ? 16 * StripCell(s.frame, DropCells) : 0;
    BltObject(DrawPos(s.x), DrawPos(s.y), picture, left, 0, left + 16, 16);
    if (e.animated) StepStripFrame(s.frame, DropCells);
  }
}

namespace {

// Free slots lie at ParkPosition from program start, before the first reset.
[[maybe_unused]] const bool ParkedAtStart = [] {
  for (const DropEmitter* e : DropEmitters)
    for (int32_t i = 0; i < e->slots; ++i) ParkRecord(e->table[i]);
  return true;
}();

}  // namespace

void ResetDropEmitters() {
  for (const DropEmitter* e : DropEmitters)
    for (int32_t i = 0; i < e->slots; ++i) {
      StraightShot& s = e->table[i];
      s = StraightShot{};
      s.frame = varnosk::RandomNext() % 10;
      s.x = ParkPosition.x;
      s.y = ParkPosition.y;
    }
}

void Boss1DropAFire(int) { DropFire(Boss1DropA); }
void Boss1DropAMove(int) { DropMove(Boss1DropA); }
void Boss1DropADraw(int) { DropDraw(Boss1DropA); }
void Boss1DropBFire(int) { DropFire(Boss1DropB); }
void Boss1DropBMove(int) { DropMove(Boss1DropB); }
void Boss1DropBDraw(int) { DropDraw(Boss1DropB); }
void Boss1DropCFire(int) { DropFire(Boss1DropC); }
void Boss1DropCMove(int) { DropMove(Boss1DropC); }
void Boss1DropCDraw(int) { DropDraw(Boss1DropC); }
void Boss2DropAFire(int) { DropFire(Boss2DropA); }
void Boss2DropAMove(int) { DropMove(Boss2DropA); }
void Boss2DropADraw(int) { DropDraw(Boss2DropA); }
void Boss2DropBFire(int) { DropFire(Boss2DropB); }
void Boss2DropBMove(int) { DropMove(Boss2DropB); }
void Boss2DropBDraw(int) { DropDraw(Boss2DropB); }
void Boss2DropCFire(int) { DropFire(Boss2DropC); }
void Boss2DropCMove(int) { DropMove(Boss2DropC); }
void Boss2DropCDraw(int) { DropDraw(Boss2DropC); }
void Boss2DropDFire(int) { DropFire(Boss2DropD); }
void Boss2DropDMove(int) { DropMove(Boss2DropD); }
void Boss2DropDDraw(int) { DropDraw(Boss2DropD); }
void Boss2DropEFire(int) { DropFire(Boss2DropE); }
void Boss2DropEMove(int) { DropMove(Boss2DropE); }
void Boss2DropEDraw(int) { DropDraw(Boss2DropE); }
void Boss3DropAFire(int) { DropFire(Boss3DropA); }
void Boss3DropAMove(int) { DropMove(Boss3DropA); }
void Boss3DropADraw(int) { DropDraw(Boss3DropA); }
void Boss3DropBFire(int) { DropFire(Boss3DropB); }
void Boss3DropBMove(int) { DropMove(Boss3DropB); }
void Boss3DropBDraw(int) { DropDraw(Boss3DropB); }
void Boss3DropCFire(int) { DropFire(Boss3DropC); }
void Boss3DropCMove(int) { DropMove(Boss3DropC); }
void Boss3DropCDraw(int) { DropDraw(Boss3DropC); }
void Boss3DropDFire(int) { DropFire(Boss3DropD); }
void Boss3DropDMove(int) { DropMove(Boss3DropD); }
void Boss3DropDDraw(int) { DropDraw(Boss3DropD); }
void Boss3DropEFire(int) { DropFire(Boss3DropE); }
void Boss3DropEMove(int) { DropMove(Boss3DropE); }
void Boss3DropEDraw(int) { DropDraw(Boss3DropE); }
void Boss3DropFFire(int) { DropFire(Boss3DropF); }
void Boss3DropFMove(int) { DropMove(Boss3DropF); }
void Boss3DropFDraw(int) { DropDraw(Boss3DropF); }
void Boss3DropGFire(int) { DropFire(Boss3DropG); }
void Boss3DropGMove(int) { DropMove(Boss3DropG); }
void Boss3DropGDraw(int) { DropDraw(Boss3DropG); }
void Boss4DropAFire(int) { DropFire(Boss4DropA); }
void Boss4DropAMove(int) { DropMove(Boss4DropA); }
void Boss4DropADraw(int) { DropDraw(Boss4DropA); }
void Boss4DropBFire(int) { DropFire(Boss4DropB); }
void Boss4DropBMove(int) { DropMove(Boss4DropB); }
void Boss4DropBDraw(int) { DropDraw(Boss4DropB); }
void Boss4DropCFire(int) { DropFire(Boss4DropC); }
void Boss4DropCMove(int) { DropMove(Boss4DropC); }
void Boss4DropCDraw(int) { DropDraw(Boss4DropC); }
void Boss4DropDFire(int) { DropFire(Boss4DropD); }
void Boss4DropDMove(int) { DropMove(Boss4DropD); }
void Boss4DropDDraw(int) { DropDraw(Boss4DropD); }
void Boss4DropEFire(int) { DropFire(Boss4DropE); }
void Boss4DropEMove(int) { DropMove(Boss4DropE); }
void Boss4DropEDraw(int) { DropDraw(Boss4DropE); }
void Boss4DropFFire(int) { DropFire(Boss4DropF); }
void Boss4DropFMove(int) { DropMove(Boss4DropF); }
void Boss4DropFDraw(int) { DropDraw(Boss4DropF); }
void Boss4DropGFire(int) { DropFire(Boss4DropG); }
void Boss4DropGMove(int) { DropMove(Boss4DropG); }
void Boss4DropGDraw(int) { DropDraw(Boss4DropG); }
void Boss4DropHFire(int) { DropFire(Boss4DropH); }
void Boss4DropHMove(int) { DropMove(Boss4DropH); }
void Boss4DropHDraw(int) { DropDraw(Boss4DropH); }
void Boss4DropIFire(int) { DropFire(Boss4DropI); }
void Boss4DropIMove(int) { DropMove(Boss4DropI); }
void Boss4DropIDraw(int) { DropDraw(Boss4DropI); }
void Boss5DropAFire(int) { DropFire(Boss5DropA); }
void Boss5DropAMove(int) { DropMove(Boss5DropA); }
void Boss5DropADraw(int) { DropDraw(Boss5DropA); }
void Boss5DropBFire(int) { DropFire(Boss5DropB); }
void Boss5DropBMove(int) { DropMove(Boss5DropB); }
void Boss5DropBDraw(int) { DropDraw(Boss5DropB); }
void Boss5DropCFire(int) { DropFire(Boss5DropC); }
void Boss5DropCMove(int) { DropMove(Boss5DropC); }
void Boss5DropCDraw(int) { DropDraw(Boss5DropC); }
void Boss5DropDFire(int) { DropFire(Boss5DropD); }
void Boss5DropDMove(int) { DropMove(Boss5DropD); }
void Boss5DropDDraw(int) { DropDraw(Boss5DropD); }
void Boss5DropEFire(int) { DropFire(Boss5DropE); }
void Boss5DropEMove(int) { DropMove(Boss5DropE); }
void Boss5DropEDraw(int) { DropDraw(Boss5DropE); }
void Boss5DropFFire(int) { DropFire(Boss5DropF); }
void Boss5DropFMove(int) { DropMove(Boss5DropF); }
void Boss5DropFDraw(int) { DropDraw(Boss5DropF); }
void Boss5DropGFire(int) { DropFire(Boss5DropG); }
void Boss5DropGMove(int) { DropMove(Boss5DropG); }
void Boss5DropGDraw(int) { DropDraw(Boss5DropG); }
void Boss5DropHFire(int) { DropFire(Boss5DropH); }
void Boss5DropHMove(int) { DropMove(Boss5DropH); }
void Boss5DropHDraw(int) { DropDraw(Boss5DropH); }
void Boss5DropIFire(int) { DropFire(Boss5DropI); }
void Boss5DropIMove(int) { DropMove(Boss5DropI); }
void Boss5DropIDraw(int) { DropDraw(Boss5DropI); }
void Boss6DropAFire(int) { DropFire(Boss6DropA); }
void Boss6DropAMove(int) { DropMove(Boss6DropA); }
void Boss6DropADraw(int) { DropDraw(Boss6DropA); }
void Boss6DropBFire(int) { DropFire(Boss6DropB); }
void Boss6DropBMove(int) { DropMove(Boss6DropB); }
void Boss6DropBDraw(int) { DropDraw(Boss6DropB); }
void Boss6DropCFire(int) { DropFire(Boss6DropC); }
void Boss6DropCMove(int) { DropMove(Boss6DropC); }
void Boss6DropCDraw(int) { DropDraw(Boss6DropC); }
void Boss6DropDFire(int) { DropFire(Boss6DropD); }
void Boss6DropDMove(int) { DropMove(Boss6DropD); }
void Boss6DropDDraw(int) { DropDraw(Boss6DropD); }
void Boss6DropEFire(int) { DropFire(Boss6DropE); }
void Boss6DropEMove(int) { DropMove(Boss6DropE); }
void Boss6DropEDraw(int) { DropDraw(Boss6DropE); }
void Boss6DropFFire(int) { DropFire(Boss6DropF); }
void Boss6DropFMove(int) { DropMove(Boss6DropF); }
void Boss6DropFDraw(int) { DropDraw(Boss6DropF); }
void Boss6DropGFire(int) { DropFire(Boss6DropG); }
void Boss6DropGMove(int) { DropMove(Boss6DropG); }
void Boss6DropGDraw(int) { DropDraw(Boss6DropG); }
void Boss6DropHFire(int) { DropFire(Boss6DropH); }
void Boss6DropHMove(int) { DropMove(Boss6DropH); }
void Boss6DropHDraw(int) { DropDraw(Boss6DropH); }
void Boss6DropIFire(int) { DropFire(Boss6DropI); }
void Boss6DropIMove(int) { DropMove(Boss6DropI); }
void Boss6DropIDraw(int) { DropDraw(Boss6DropI); }
void Boss7DropAFire(int) { DropFire(Boss7DropA); }
void Boss7DropAMove(int) { DropMove(Boss7DropA); }
void Boss7DropADraw(int) { DropDraw(Boss7DropA); }
void Boss7DropBFire(int) { DropFire(Boss7DropB); }
void Boss7DropBMove(int) { DropMove(Boss7DropB); }
void Boss7DropBDraw(int) { DropDraw(Boss7DropB); }
void Boss7DropCFire(int) { DropFire(Boss7DropC); }
void Boss7DropCMove(int) { DropMove(Boss7DropC); }
void Boss7DropCDraw(int) { DropDraw(Boss7DropC); }
void Boss7DropDFire(int) { DropFire(Boss7DropD); }
void Boss7DropDMove(int) { DropMove(Boss7DropD); }
void Boss7DropDDraw(int) { DropDraw(Boss7DropD); }
void Boss7DropEFire(int) { DropFire(Boss7DropE); }
void Boss7DropEMove(int) { DropMove(Boss7DropE); }
void Boss7DropEDraw(int) { DropDraw(Boss7DropE); }
void Boss7DropFFire(int) { DropFire(Boss7DropF); }
void Boss7DropFMove(int) { DropMove(Boss7DropF); }
void Boss7DropFDraw(int) { DropDraw(Boss7DropF); }
void Boss7DropGFire(int) { DropFire(Boss7DropG); }
void Boss7DropGMove(int) { DropMove(Boss7DropG); }
void Boss7DropGDraw(int) { DropDraw(Boss7DropG); }
void Boss7DropHFire(int) { DropFire(Boss7DropH); }
void Boss7DropHMove(int) { DropMove(Boss7DropH); }
void Boss7DropHDraw(int) { DropDraw(Boss7DropH); }
void Boss7DropIFire(int) { DropFire(Boss7DropI); }
void Boss7DropIMove(int) { DropMove(Boss7DropI); }
void Boss7DropIDraw(int) { DropDraw(Boss7DropI); }
void Boss8DropAFire(int) { DropFire(Boss8DropA); }
void Boss8DropAMove(int) { DropMove(Boss8DropA); }
void Boss8DropADraw(int) { DropDraw(Boss8DropA); }
void Boss8DropBFire(int) { DropFire(Boss8DropB); }
void Boss8DropBMove(int) { DropMove(Boss8DropB); }
void Boss8DropBDraw(int) { DropDraw(Boss8DropB); }
void Boss8DropCFire(int) { DropFire(Boss8DropC); }
void Boss8DropCMove(int) { DropMove(Boss8DropC); }
void Boss8DropCDraw(int) { DropDraw(Boss8DropC); }
void Boss8DropDFire(int) { DropFire(Boss8DropD); }
void Boss8DropDMove(int) { DropMove(Boss8DropD); }
void Boss8DropDDraw(int) { DropDraw(Boss8DropD); }
void Boss8DropEFire(int) { DropFire(Boss8DropE); }
void Boss8DropEMove(int) { DropMove(Boss8DropE); }
void Boss8DropEDraw(int) { DropDraw(Boss8DropE); }
void Boss8DropFFire(int) { DropFire(Boss8DropF); }
void Boss8DropFMove(int) { DropMove(Boss8DropF); }
void Boss8DropFDraw(int) { DropDraw(Boss8DropF); }
void Boss8DropGFire(int) { DropFire(Boss8DropG); }
void Boss8DropGMove(int) { DropMove(Boss8DropG); }
void Boss8DropGDraw(int) { DropDraw(Boss8DropG); }
void Boss8DropHFire(int) { DropFire(Boss8DropH); }
void Boss8DropHMove(int) { DropMove(Boss8DropH); }
void Boss8DropHDraw(int) { DropDraw(Boss8DropH); }
void Boss8DropIFire(int) { DropFire(Boss8DropI); }
void Boss8DropIMove(int) { DropMove(Boss8DropI); }
void Boss8DropIDraw(int) { DropDraw(Boss8DropI); }
