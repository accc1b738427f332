#include "game/bosses/rings_fans.h"

#include "engine/draw/blit.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"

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

constexpr RingFanEmitter Boss2RingA{
    .name = "Boss2RingA", .table = Boss2RingATable, .slots = 72, .boss = &Boss2,
    .form = RingFanForm::Ring, .groupSize = 12, .muzzleX = 110, .muzzleY = 130, .speed = 140,
    .period = 300, .triggers = {30, 60, 90, 120, 150, 180},
    .picture = &SpriteHandleSet::VAL201, .animated = true, .resetFrames = 10,
    .volleyWindows = {{380, 600}, {850, 1000}}};
constexpr RingFanEmitter Boss2RingB{
    .name = "Boss2RingB", .table = Boss2RingBTable, .slots = 72, .boss = &Boss2,
    .form = RingFanForm::Ring, .groupSize = 12, .muzzleX = 310, .muzzleY = 130, .speed = 140,
    .period = 300, .triggers = {30, 60, 90, 120, 150, 180},
    .picture = &SpriteHandleSet::VAL201, .animated = true, .resetFrames = 10,
    .volleyWindows = {{380, 600}, {850, 1000}}};
constexpr RingFanEmitter Boss3RingA{
    .name = "Boss3RingA", .table = Boss3RingATable, .slots = 200, .boss = &Boss3,
    .form = RingFanForm::Ring, .groupSize = 20, .muzzleX = 220, .muzzleY = 220, .speed = 140,
    .period = 340, .triggers = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300},
    .picture = &SpriteHandleSet::VAL201, .animated = true, .resetFrames = 10,
    .volleyWindows = {{0, 50}, {100, 150}, {700, 920}, {1000, 1080}}};
constexpr RingFanEmitter Boss3RingB{
    .name = "Boss3RingB", .table = Boss3RingBTable, .slots = 300, .boss = &Boss3,
    .form = RingFanForm::Ring, .groupSize = 30, .muzzleX = 220, .muzzleY = 220, .speed = 120,
    .period = 340, .triggers = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300},
    .picture = &SpriteHandleSet::VAL201, .animated = true, .resetFrames = 10,
    .volleyWindows = {{50, 100}, {150, 300}}};
constexpr RingFanEmitter Boss4RingA{
    .name = "Boss4RingA", .table = Boss4RingATable, .slots = 72, .boss = &Boss4,
    .form = RingFanForm::Ring, .groupSize = 12, .muzzleX = 80, .muzzleY = 130, .speed = 140,
    .period = 250, .triggers = {30, 60, 90, 120, 150, 180},
    .picture = &SpriteHandleSet::VAL201, .animated = true, .resetFrames = 10,
    .volleyWindows = {{0, 80}, {150, 200}, {500, 550}, {700, 750}},
    .doubleMoveWindows = {{150, 200}, {500, 550}, {700, 750}}};
constexpr RingFanEmitter Boss4RingB{
    .name = "Boss4RingB", .table = Boss4RingBTable, .slots = 72, .boss = &Boss4,
    .form = RingFanForm::Ring, .groupSize = 12, .muzzleX = 280, .muzzleY = 130, .speed = 140,
    .period = 250, .triggers = {30, 60, 90, 120, 150, 180},
    .picture = &SpriteHandleSet::VAL201, .animated = true, .resetFrames = 10,
    .volleyWindows = {{0, 80}, {150, 200}, {500, 550}, {700, 750}},
    .doubleMoveWindows = {{150, 200}, {500, 550}, {700, 750}}};
constexpr RingFanEmitter Boss5FanA{
    .name = "Boss5FanA", .table = Boss5FanATable, .slots = 25, .boss = &Boss5,
    .form = RingFanForm::Fan, .groupSize = 5, .muzzleX = 30, .muzzleY = 130, .speed = 220,
    .period = 260, .triggers = {40, 80, 120, 160, 200},
    .picture = &SpriteHandleSet::VAL201, .animated = true, .resetFrames = 7,
    .volleyWindows = {{300, 350}, {400, 500}, {700, 850}}};
constexpr RingFanEmitter Boss5FanB{
    .name = "Boss5FanB", .table = Boss5FanBTable, .slots = 25, .boss = &Boss5,
    .form = RingFanForm::Fan, .groupSize = 5, .muzzleX = 330, .muzzleY = 130, .speed = 220,
    .period = 260, .triggers = {40, 80, 120, 160, 200},
    .picture = &SpriteHandleSet::VAL201, .animated = true, .resetFrames = 7,
    .volleyWindows = {{300, 350}, {400, 500}, {700, 850}}};
constexpr RingFanEmitter Boss6Ring{
    .name = "Boss6Ring", .table = Boss6RingTable, .slots = 300, .boss = &Boss6,
    .form = RingFanForm::Ring, .groupSize = 30, .muzzleX = 210, .muzzleY = 190, .speed = 100,
    .period = 390, .triggers = {30, 60, 120, 150, 180, 210, 240, 300, 330, 360},
    .picture = &SpriteHandleSet::VALL20, .animated = false, .resetFrames = 10,
    .volleyWindows = {{400, 600}}};
constexpr RingFanEmitter Boss7RingA{
    .name = "Boss7RingA", .table = Boss7RingATable, .slots = 72, .boss = &Boss7,
    .form = RingFanForm::Ring, .groupSize = 12, .muzzleX = 140, .muzzleY = 130, .speed = 140,
    .period = 300, .triggers = {30, 60, 90, 120, 150, 180},
    .picture = &SpriteHandleSet::VALL20, .animated = false, .resetFrames = 10,
    .volleyWindows = {{400, 500}, {580, 700}, {1050, 1120}}};
constexpr RingFanEmitter Boss7RingB{
    .name = "Boss7RingB", .table = Boss7RingBTable, .slots = 72, .boss = &Boss7,
    .form = RingFanForm::Ring, .groupSize = 12, .muzzleX = 340, .muzzleY = 130, .speed = 140,
    .period = 300, .triggers = {30, 60, 90, 120, 150, 180},
    .picture = &SpriteHandleSet::VALL20, .animated = false, .resetFrames = 10,
    .volleyWindows = {{400, 500}, {580, 700}, {1050, 1120}}};
constexpr RingFanEmitter Boss8Ring{
    .name = "Boss8Ring", .table = Boss8RingTable, .slots = 300, .boss = &Boss8,
    .form = RingFanForm::Ring, .groupSize = 30, .muzzleX = 230, .muzzleY = 230, .speed = 100,
    .period = 340, .triggers = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300},
    .picture = &SpriteHandleSet::VALL20, .animated = false, .resetFrames = 10,
    .volleyWindows = {{800, 890}, {450, 560}, {60, 360}},
    .windowsOnHitPoints = true};

constexpr bool RowIsWhole(const RingFanEmitter& e) {
  const int32_t groups = e.slots / e.groupSize;
  if (e.slots % e.groupSize != 0 || groups > 10) return false;
  for (int32_t g = 0; g < groups; ++g)
    if (e.triggers[g] < 1 || e.triggers[g] >= e.period) return false;
  return true;
}

}  // namespace

void RingFanFire(const RingFanEmitter& e, int32_t i, int32_t first) {
  AimedShot& s = e.table[i];
  if (s.active != 0) return;
  s.active = 1;
  s.x = e.boss->X + e.muzzleX;
  s.y = e.boss->Y + e.muzzleY;
  s.speed = e.speed;
  s.dx = GameState.PlayerX + 20.0f - s.x;
  s.dy = GameState.PlayerY + 20.0f - s.y;
  const double spread = (e.form == RingFanForm::Ring) ? i * (2.0 * Pi / e.groupSize)
                                                      : (i - first - 2) * (2.0 * Pi / 30.0);
  s.angle = AimAngle(s.dx, s.dy, spread);
}

void RingFanVolley(const RingFanEmitter& e) {
  for (int32_t i = 0; i < e.slots; ++i) {
    AimedShot& s = e.table[i];
    s.tick += 1;
    if (s.tick >= e.period) s.tick = 0;
  }
  for (int32_t first = 0, g = 0; first < e.slots; first += e.groupSize, ++g)
    for (int32_t i = first; i < first + e.groupSize; ++i)
      if (e.table[i].tick == e.triggers[g]) RingFanFire(e, i, first);
}

void RingFanMove(const RingFanEmitter& e) {
  for (int32_t i = 0; i < e.slots; ++i) {
    AimedShot& s = e.table[i];
    if (s.active != 1) continue;
    FlyAlongAngle(s.x, s.y, s.angle, s.speed);
    if (s.x > 640.0f || s.x < -20.0f || s.y > 480.0f || s.y < -20.0f || GameState.BombActive == 1)
      ParkRecord(s);
    TestShipHit(s.x, s.y, ShipBox20);
  }
}

void RingFanDraw(const RingFanEmitter& e) {
  const int32_t picture = SpriteHandles.*e.picture;
  for (int32_t i = 0; i < e.slots; ++i) {
    AimedShot& s = e.table[i];
    if (e.animated) {
      const int32_t left = 20 * StripCell(s.frame, RingFanCells);
      BltObject(DrawPos(s.x), DrawPos(s.y), picture, left, 0, left + 20, 20);
      StepStripFrame(s.frame, RingFanCells);
    } else {
      BltObject(DrawPos(s.x), DrawPos(s.y), picture, 0, 0, 20, 20);
    }
  }
}

constexpr const RingFanEmitter* RingFanEmitters[RingFanEmitterCount] = {
    &Boss2RingA, &Boss2RingB, &Boss3RingA, &Boss3RingB, &Boss4RingA, &Boss4RingB,
    &Boss5FanA,  &Boss5FanB,  &Boss6Ring,  &Boss7RingA, &Boss7RingB, &Boss8Ring};

static_assert([] {
  for (const RingFanEmitter* e : RingFanEmitters)
    if (!RowIsWhole(*e)) return false;
  return true;
}());

namespace {

// Free slots lie at ParkPosition from program start, before the first reset.
[[maybe_unused]] const bool ParkedAtStart = [] {
  for (const RingFanEmitter* e : RingFanEmitters)
    for (int32_t i = 0; i < e->slots; ++i) ParkRecord(e->table[i]);
  return true;
}();

}  // namespace

void ResetRingFanEmitters() {
  for (const RingFanEmitter* e : RingFanEmitters)
    for (int32_t i = 0; i < e->slots; ++i) {
      AimedShot& s = e->table[i];
      s = AimedShot{};
      s.frame = varnosk::RandomNext() % e->resetFrames;
      s.x = ParkPosition.x;
      s.y = ParkPosition.y;
      s.angle = ResetAngle;
    }
}

void Boss2RingAVolley(int) { RingFanVolley(Boss2RingA); }
void Boss2RingAFire(int i) { RingFanFire(Boss2RingA, i, 0); }
void Boss2RingAMove(int) { RingFanMove(Boss2RingA); }
void Boss2RingADraw(int) { RingFanDraw(Boss2RingA); }
void Boss2RingBVolley(int) { RingFanVolley(Boss2RingB); }
void Boss2RingBFire(int i) { RingFanFire(Boss2RingB, i, 0); }
void Boss2RingBMove(int) { RingFanMove(Boss2RingB); }
void Boss2RingBDraw(int) { RingFanDraw(Boss2RingB); }
void Boss3RingAVolley(int) { RingFanVolley(Boss3RingA); }
void Boss3RingAFire(int i) { RingFanFire(Boss3RingA, i, 0); }
void Boss3RingAMove(int) { RingFanMove(Boss3RingA); }
void Boss3RingADraw(int) { RingFanDraw(Boss3RingA); }
void Boss3RingBVolley(int) { RingFanVolley(Boss3RingB); }
void Boss3RingBFire(int i) { RingFanFire(Boss3RingB, i, 0); }
void Boss3RingBMove(int) { RingFanMove(Boss3RingB); }
void Boss3RingBDraw(int) { RingFanDraw(Boss3RingB); }
void Boss4RingAVolley(int) { RingFanVolley(Boss4RingA); }
void Boss4RingAFire(int i) { RingFanFire(Boss4RingA, i, 0); }
void Boss4RingAMove(int) { RingFanMove(Boss4RingA); }
void Boss4RingADraw(int) { RingFanDraw(Boss4RingA); }
void Boss4RingBVolley(int) { RingFanVolley(Boss4RingB); }
void Boss4RingBFire(int i) { RingFanFire(Boss4RingB, i, 0); }
void Boss4RingBMove(int) { RingFanMove(Boss4RingB); }
void Boss4RingBDraw(int) { RingFanDraw(Boss4RingB); }
void Boss5FanAVolley(int) { RingFanVolley(Boss5FanA); }
void Boss5FanAFire(int i, int first) { RingFanFire(Boss5FanA, i, first); }
void Boss5FanAMove(int) { RingFanMove(Boss5FanA); }
void Boss5FanADraw(int) { RingFanDraw(Boss5FanA); }
void Boss5FanBVolley(int) { RingFanVolley(Boss5FanB); }
void Boss5FanBFire(int i, int first) { RingFanFire(Boss5FanB, i, first); }
void Boss5FanBMove(int) { RingFanMove(Boss5FanB); }
void Boss5FanBDraw(int) { RingFanDraw(Boss5FanB); }
void Boss6RingVolley(int) { RingFanVolley(Boss6Ring); }
void Boss6RingFire(int i) { RingFanFire(Boss6Ring, i, 0); }
void Boss6RingMove(int) { RingFanMove(Boss6Ring); }
void Boss6RingDraw(int) { RingFanDraw(Boss6Ring); }
void Boss7RingAVolley(int) { RingFanVolley(Boss7RingA); }
void Boss7RingAFire(int i) { RingFanFire(Boss7RingA, i, 0); }
void Boss7RingAMove(int) { RingFanMove(Boss7RingA); }
void Boss7RingADraw(int) { RingFanDraw(Boss7RingA); }
void Boss7RingBVolley(int) { RingFanVolley(Boss7RingB); }
void Boss7RingBFire(int i) { RingFanFire(Boss7RingB, i, 0); }
void Boss7RingBMove(int) { RingFanMove(Boss7RingB); }
void Boss7RingBDraw(int) { RingFanDraw(Boss7RingB); }
void Boss8RingVolley(int) { RingFanVolley(Boss8Ring); }
void Boss8RingFire(int i) { RingFanFire(Boss8Ring, i, 0); }
void Boss8RingMove(int) { RingFanMove(Boss8Ring); }
void Boss8RingDraw(int) { RingFanDraw(Boss8Ring); }
