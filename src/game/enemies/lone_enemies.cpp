/*
 * Runs the ten lone enemies, each a single EnemySlot described by one constexpr LoneEnemyRow;
 * every kind's Spawn, Move, Draw and Hit wrapper hands its row to the shared routines. Spawn fills
 * an idle slot from the row's entry values, drawing rand() in a fixed field order. Move either
 * drops the slot at vy or steps its phase script, which calls the kind's drop-set Fire while it
 * stands, and frees the slot once it leaves the row's box. Hit only starts the explosion; Draw
 * plays it and frees the slot at its end.
 */
#include "game/enemies/lone_enemies.h"

#include <limits>

#include "engine/draw/blit.h"
#include "engine/sound/sound.h"
#include "engine/system/numeric.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/enemies/drop_sets.h"

namespace {

// A range of 0 takes base as it stands and calls no rand(), so only ranged values move the random
// sequence. Random(50, 50) gives a value from 50 to 99.
void Enter(float& field, const LoneEntryValue& v) {
  if (!v.set) return;
  field = v.range > 0 ? v.base + static_cast<float>(varnosk::RandomNext() % v.range) : v.base;
}

// Every side is a strict test, so a slot exactly on a bound stays inside, and no float position is
// ever beyond an infinite bound.
bool OutsideBox(const LoneEnemyRow& e, const EnemySlot& s) {
  return s.x < e.left || s.x > e.right || s.y < e.top || s.y > e.bottom;
}

// Only active and the position change; the speeds, phaseCount and explosion fields keep their
// values until the next Spawn or reset.
void Free(EnemySlot& s) {
  s.active = 0;
  s.x = ParkPosition.x;
  s.y = ParkPosition.y;
}

// Each call is one step, and n (phaseCount after the increment) picks the leg. With SideScript, n
// 1..50 advances, 51..70 stands and calls fire on each of those 20 calls, and 71..120 leaves. At n
// 121 the count returns to 0, so the next call is n 1 again.
void RunScript(const LonePhaseScript& p, EnemySlot& s) {
  const float dt = SystemState.FrameDelta;
  const int32_t n = ++s.phaseCount;
  if (n >= 0 && n <= p.advanceEnd) {
    // Once a stand with standStopsVx has zeroed vx, later passes move no x, because only Spawn
    // sets vx and it skips an active slot.
    if (p.advanceX != 0.0f) s.x += p.advanceX * (s.vx * dt * 2.0f);
    if (p.advanceY != 0.0f) s.y += p.advanceY * dt;
  }
  if (n > p.advanceEnd && n <= p.standEnd) {
    if (p.standStopsVx) s.vx = 0.0f;
    p.fire(0);
  }
  // A zero leaveSpeed takes the slot's vy, so both scripted kinds built by Phased leave at 280
  // px/s (SideScript upward, DiveScript downward). Zak60's leaveSpeed of 60 never reads vy.
  if (n > p.standEnd && n <= p.leaveEnd) s.y += p.leaveSign * ((p.leaveSpeed != 0.0f ? p.leaveSpeed : s.vy) * dt);
  // The restart test runs last. Every script here has restartAt one past leaveEnd, so the call
  // that reaches it runs no leg and only resets the count.
  if (n >= p.restartAt) s.phaseCount = p.restartTo;
}

}  // namespace

// An active slot returns at once, so calling Spawn while the enemy lives draws no rand() values
// and changes nothing.
void LoneEnemySpawn(const LoneEnemyRow& e) {
  EnemySlot& s = *e.slot;
  if (s.active != 0) return;
  Enter(s.x, e.x);
  Enter(s.y, e.y);
  if (e.unusedDraw) varnosk::RandomNext();  // 47 + rand() % 50, kept nowhere
  Enter(s.vx, e.vx);
  Enter(s.vy, e.vy);
  s.active = 1;
  s.exploding = 0;
  s.explosionFrame = 0;
  s.animFrame = 0;
  // Only script kinds have phaseCount cleared, and only rows with hitsNeeded (Zak60 here) have
  // hitCount cleared.
  if (e.script) s.phaseCount = 0;
  if (e.hitsNeeded > 0) s.hitCount = 0;
}

void LoneEnemyMove(const LoneEnemyRow& e) {
  EnemySlot& s = *e.slot;
  // Move never looks at exploding, so a hit scripted enemy keeps running its script, and firing,
  // while its explosion plays.
  if (s.active != 0) {
    if (e.script)
      RunScript(*e.script, s);
    else
      s.y += s.vy * SystemState.FrameDelta;
  }
  // The box test runs whether or not the slot is active, so an idle slot outside the box is freed
  // again on every call.
  if (OutsideBox(e, s)) Free(s);
}

void LoneEnemyDraw(const LoneEnemyRow& e) {
  EnemySlot& s = *e.slot;
  const int x = varnosk::SaturateToInt(s.x), y = varnosk::SaturateToInt(s.y);
  // Draw runs for idle slots too and blits the sprite at the parked place. The whole sprite is the
  // cell at (0, 0) of width by height.
  if (s.exploding <= 0) {
    BltObject(x, y, SpriteHandles.*e.sprite, 0, 0, e.width, e.height);
    return;
  }
  // The strips hold 80-pixel cells side by side, so frame 3 reads x 240 to 320 of each copy's
  // strip.
  const int left = s.explosionFrame * 80;
  for (int c = 0; c < e.copyCount; ++c) {
    const LoneExplosionCopy& k = e.copies[c];
    BltObject(x + k.dx, y + k.dy, SpriteHandles.*k.strip, left, 0, left + 80, 80);
  }
  // Eight frames make a loop, and the slot is freed when explosionLoop passes 3. That is four
  // loops, or 32 Draw calls from the hit to the slot going idle.
  if (++s.explosionFrame > 7) {
    s.explosionFrame = 0;
    ++s.explosionLoop;
  }
  if (s.explosionLoop > 3) {
    s.exploding = 0;
    s.explosionFrame = 0;
    s.explosionLoop = 0;
    Free(s);
  }
}

// Only marks the slot; Draw plays the explosion and frees the slot. Zak51 and Zak52Fall play the
// sound twice.
void LoneEnemyHit(const LoneEnemyRow& e) {
  e.slot->exploding = 1;
  for (int i = 0; i < e.hitSounds; ++i) PlayObject(BomWav, -1);
}

// Value-initialising first clears every field, including the explosion and phase counters that
// Free leaves alone.
void ResetLoneEnemy(const LoneEnemyRow& e) {
  *e.slot = EnemySlot{};
  Free(*e.slot);
}

EnemySlot Zak50FallTable[1];
EnemySlot Zak51Table[1];
EnemySlot Zak52FallTable[1];
EnemySlot Zak53LTable[1];
EnemySlot Zak53RTable[1];
EnemySlot Zak50LTable[1];
EnemySlot Zak50RTable[1];
EnemySlot Zak54LTable[1];
EnemySlot Zak54RTable[1];
EnemySlot Zak60Table[1];

namespace {

// Fills the open sides of the falling kinds' box; the strict tests in OutsideBox never pass it.
constexpr float Unbounded = std::numeric_limits<float>::infinity();

constexpr LoneEntryValue Fixed(float v) { return {v, 0, true}; }
constexpr LoneEntryValue Random(float base, int32_t range) { return {base, range, true}; }

// The explosion strips' eight copies around a 200 x 160 enemy.
constexpr LoneExplosionCopy Explosion8[] = {{&SpriteHandleSet::ZBAK3, -25, 35}, {&SpriteHandleSet::ZBAK3, 135, 35},
                                            {&SpriteHandleSet::ZBAK3, 55, -45}, {&SpriteHandleSet::ZBAK3, 55, 115},
                                            {&SpriteHandleSet::ZBAK2, -2, -22}, {&SpriteHandleSet::ZBAK2, 112, -22},
                                            {&SpriteHandleSet::ZBAK2, -2, 92},  {&SpriteHandleSet::ZBAK3, 112, 92}};
// The same eight places as Explosion8, with every copy drawn from ZBAK3.
constexpr LoneExplosionCopy Zak51Explosion[] = {{&SpriteHandleSet::ZBAK3, -25, 35}, {&SpriteHandleSet::ZBAK3, 135, 35},
                                                {&SpriteHandleSet::ZBAK3, 55, -45}, {&SpriteHandleSet::ZBAK3, 55, 115},
                                                {&SpriteHandleSet::ZBAK3, -2, -22}, {&SpriteHandleSet::ZBAK3, 112, -22},
                                                {&SpriteHandleSet::ZBAK3, -2, 92},  {&SpriteHandleSet::ZBAK3, 112, 92}};
// Zak54R's eight, which Zak60 draws first and then eight more over its middle.
constexpr LoneExplosionCopy Zak60Explosion[] = {
    {&SpriteHandleSet::ZBAK3, -25, 35},  {&SpriteHandleSet::ZBAK3, 135, 35}, {&SpriteHandleSet::ZBAK3, 55, -45},
    {&SpriteHandleSet::ZBAK3, 55, 115},  {&SpriteHandleSet::ZBAK2, -3, -23}, {&SpriteHandleSet::ZBAK2, 113, -23},
    {&SpriteHandleSet::ZBAK2, -3, 93},   {&SpriteHandleSet::ZBAK3, 113, 93}, {&SpriteHandleSet::ZBAK3, 75, 135},
    {&SpriteHandleSet::ZBAK3, 235, 135}, {&SpriteHandleSet::ZBAK3, 155, 55}, {&SpriteHandleSet::ZBAK3, 155, 215},
    {&SpriteHandleSet::ZBAK2, 97, 77},   {&SpriteHandleSet::ZBAK2, 213, 77}, {&SpriteHandleSet::ZBAK2, 97, 193},
    {&SpriteHandleSet::ZBAK3, 213, 193}};

// Come in at twice vx, stand while the drop set falls, climb away at vy.
constexpr LonePhaseScript SideScript(float side, void (*fire)(int)) {
  // Advances for 50 calls, moving x by side times 2 * vx (360 px/s at vx 180). It then stands for
  // 20 calls, firing, and climbs away at vy for 50 calls.
  return {.advanceEnd = 50,
          .advanceX = side,
          .advanceY = 0.0f,
          .standEnd = 70,
          .standStopsVx = true,
          .fire = fire,
          .leaveEnd = 120,
          .leaveSign = -1.0f,
          .leaveSpeed = 0.0f,
          .restartAt = 121,
          .restartTo = 0};
}
// Come in diving, stand, then dive on out of the bottom at vy.
constexpr LonePhaseScript DiveScript(float side, void (*fire)(int)) {
  // Advances for 40 calls, dropping y at 170 px/s while x moves as in SideScript. It then stands
  // for 30 calls, and leaveSign +1 sends it down and out at vy.
  return {.advanceEnd = 40,
          .advanceX = side,
          .advanceY = 170.0f,
          .standEnd = 70,
          .standStopsVx = true,
          .fire = fire,
          .leaveEnd = 120,
          .leaveSign = 1.0f,
          .leaveSpeed = 0.0f,
          .restartAt = 121,
          .restartTo = 0};
}
// The L kinds enter from x -100 and move right with +1; the R kinds enter at the right bound and
// move left with -1.
constexpr LonePhaseScript Zak53LScript = SideScript(1.0f, Zak53LShotFire);
constexpr LonePhaseScript Zak53RScript = SideScript(-1.0f, Zak53RShotFire);
constexpr LonePhaseScript Zak50LScript = SideScript(1.0f, Zak50LShotFire);
constexpr LonePhaseScript Zak50RScript = SideScript(-1.0f, Zak50RShotFire);
constexpr LonePhaseScript Zak54LScript = DiveScript(1.0f, Zak54LShotFire);
constexpr LonePhaseScript Zak54RScript = DiveScript(-1.0f, Zak54RShotFire);
// Straight down only; every later pass starts at 8, so its first leg is 12
// calls instead of 20.
// clang-format off
constexpr LonePhaseScript Zak60Script = {
    .advanceEnd = 20, .advanceX = 0.0f, .advanceY = 130.0f, .standEnd = 50, .standStopsVx = false,
    .fire = Zak60ShotFire, .leaveEnd = 60, .leaveSign = 1.0f, .leaveSpeed = 60.0f, .restartAt = 61,
    .restartTo = 8};

// Falls from above the field at a random column and speed; leaves at the bottom.
constexpr LoneEnemyRow Falling(LoneEnemyRow row, int32_t xRange) {
  // x is 100 plus rand() % xRange, so Zak50Fall's 300 gives 100..399. A y of -height puts the
  // sprite just above the top edge, and vy is drawn from 60 to 119.
  row.x = Random(100.0f, xRange);
  row.y = Fixed(-static_cast<float>(row.height));
  row.unusedDraw = true;
  row.vy = Random(60.0f, 60);
  // Only the bottom is finite, so a falling kind is freed only once its y passes 480.
  row.left = row.top = -Unbounded;
  row.right = Unbounded;
  row.bottom = 480.0f;
  return row;
}
// Comes in from a side at a random height (or from above when diving), vx 180,
// vy 280; leaves the box x -100..right, y -160..480.
constexpr LoneEnemyRow Phased(LoneEnemyRow row, float entryX, LoneEntryValue entryY, float right) {
  // Every Phased row enters at an x equal to its left bound (-100) or right bound, and the strict
  // box test keeps it in on its first Move.
  row.x = Fixed(entryX);
  row.y = entryY;
  row.vx = Fixed(180.0f);
  row.vy = Fixed(280.0f);
  row.left = -100.0f;
  row.right = right;
  row.top = -160.0f;
  row.bottom = 480.0f;
  row.copies = Explosion8;
  row.copyCount = 8;
  return row;
}

constexpr LoneEnemyRow Zak50Fall{Falling({.name = "Zak50Fall", .slot = Zak50FallTable,
                                          .sprite = &SpriteHandleSet::SZAK50, .width = 140, .height = 120,
                                          .copies = Explosion8, .copyCount = 8, .hitSounds = 1},
                                         300)};
constexpr LoneEnemyRow Zak51{Falling({.name = "Zak51", .slot = Zak51Table, .sprite = &SpriteHandleSet::SZAK51,
                                      .width = 240, .height = 220, .copies = Zak51Explosion, .copyCount = 8,
                                      .hitSounds = 2},
                                     200)};
constexpr LoneEnemyRow Zak52Fall{Falling({.name = "Zak52Fall", .slot = Zak52FallTable,
                                          .sprite = &SpriteHandleSet::SZAK52, .width = 200, .height = 160,
                                          .copies = Explosion8, .copyCount = 8, .hitSounds = 2},
                                         240)};
constexpr LoneEnemyRow Zak53L{Phased({.name = "Zak53L", .slot = Zak53LTable, .sprite = &SpriteHandleSet::SZAK53,
                                      .width = 200, .height = 160, .script = &Zak53LScript, .hitSounds = 1},
                                     -100.0f, Random(50.0f, 50), 540.0f)};
constexpr LoneEnemyRow Zak53R{Phased({.name = "Zak53R", .slot = Zak53RTable, .sprite = &SpriteHandleSet::SZAK53,
                                      .width = 200, .height = 160, .script = &Zak53RScript, .hitSounds = 1},
                                     540.0f, Random(50.0f, 50), 540.0f)};
constexpr LoneEnemyRow Zak50L{Phased({.name = "Zak50L", .slot = Zak50LTable, .sprite = &SpriteHandleSet::SZAK50,
                                      .width = 200, .height = 160, .script = &Zak50LScript, .hitSounds = 1},
                                     -100.0f, Random(50.0f, 50), 540.0f)};
constexpr LoneEnemyRow Zak50R{Phased({.name = "Zak50R", .slot = Zak50RTable, .sprite = &SpriteHandleSet::SZAK50,
                                      .width = 200, .height = 160, .script = &Zak50RScript, .hitSounds = 1},
                                     560.0f, Random(50.0f, 50), 560.0f)};
// The dive kinds enter at y -150, just inside their top bound of -160, and come down during
// DiveScript's advance.
constexpr LoneEnemyRow Zak54L{Phased({.name = "Zak54L", .slot = Zak54LTable, .sprite = &SpriteHandleSet::SZAK54,
                                      .width = 200, .height = 160, .script = &Zak54LScript, .hitSounds = 1},
                                     -100.0f, Fixed(-150.0f), 540.0f)};
constexpr LoneEnemyRow Zak54R = [] {
  LoneEnemyRow row = Phased({.name = "Zak54R", .slot = Zak54RTable, .sprite = &SpriteHandleSet::SZAK54,
                             .width = 200, .height = 160, .script = &Zak54RScript, .hitSounds = 1},
                            540.0f, Fixed(-150.0f), 540.0f);
  row.copies = Zak60Explosion;  // its first eight
  return row;
}();
// clang-format on
constexpr LoneEnemyRow Zak60{.name = "Zak60",
                             .slot = Zak60Table,
                             .sprite = &SpriteHandleSet::SZAK60,
                             .width = 300,
                             .height = 300,
                             .x = Random(100.0f, 140),
                             .y = Fixed(-300.0f),
                             .script = &Zak60Script,
                             .left = -200.0f,
                             .right = 540.0f,
                             .top = -300.0f,
                             .bottom = 480.0f,
                             .copies = Zak60Explosion,
                             .copyCount = 16,
                             .hitSounds = 1,
                             .hitsNeeded = Zak60HitsNeeded};

}  // namespace

// Gives the order of ResetLoneEnemies and of the weapons' walk over the lone kinds.
const LoneEnemyRow* const LoneEnemies[LoneEnemyCount] = {&Zak50Fall, &Zak51,  &Zak52Fall, &Zak53L, &Zak53R,
                                                         &Zak50L,    &Zak50R, &Zak54L,    &Zak54R, &Zak60};

namespace {
// Until the first ResetWorld every enemy waits idle at ParkPosition.
[[maybe_unused]] const bool ParkedAtStart = [] {
  // Runs once while this file's statics are initialised. LoneEnemies is a constant array of
  // addresses, so it is already filled when this runs.
  for (const LoneEnemyRow* e : LoneEnemies) ParkTable(e->slot, 1);
  return true;
}();
}  // namespace

// Draws no rand(), so its place in ResetEnemyTables does not shift any later random values.
void ResetLoneEnemies() {
  for (const LoneEnemyRow* e : LoneEnemies) ResetLoneEnemy(*e);
}

// Each wrapper binds one row to a shared routine, which gives every kind plain entry points with
// no arguments.
void Zak50FallSpawn() { LoneEnemySpawn(Zak50Fall); }
void Zak50FallMove() { LoneEnemyMove(Zak50Fall); }
void Zak50FallDraw() { LoneEnemyDraw(Zak50Fall); }
void Zak50FallHit() { LoneEnemyHit(Zak50Fall); }
void Zak51Spawn() { LoneEnemySpawn(Zak51); }
void Zak51Move() { LoneEnemyMove(Zak51); }
void Zak51Draw() { LoneEnemyDraw(Zak51); }
void Zak51Hit() { LoneEnemyHit(Zak51); }
void Zak52FallSpawn() { LoneEnemySpawn(Zak52Fall); }
void Zak52FallMove() { LoneEnemyMove(Zak52Fall); }
void Zak52FallDraw() { LoneEnemyDraw(Zak52Fall); }
void Zak52FallHit() { LoneEnemyHit(Zak52Fall); }
void Zak53LSpawn() { LoneEnemySpawn(Zak53L); }
void Zak53LMove() { LoneEnemyMove(Zak53L); }
void Zak53LDraw() { LoneEnemyDraw(Zak53L); }
void Zak53LHit() { LoneEnemyHit(Zak53L); }
void Zak53RSpawn() { LoneEnemySpawn(Zak53R); }
void Zak53RMove() { LoneEnemyMove(Zak53R); }
void Zak53RDraw() { LoneEnemyDraw(Zak53R); }
void Zak53RHit() { LoneEnemyHit(Zak53R); }
void Zak50LSpawn() { LoneEnemySpawn(Zak50L); }
void Zak50LMove() { LoneEnemyMove(Zak50L); }
void Zak50LDraw() { LoneEnemyDraw(Zak50L); }
void Zak50LHit() { LoneEnemyHit(Zak50L); }
void Zak50RSpawn() { LoneEnemySpawn(Zak50R); }
void Zak50RMove() { LoneEnemyMove(Zak50R); }
void Zak50RDraw() { LoneEnemyDraw(Zak50R); }
void Zak50RHit() { LoneEnemyHit(Zak50R); }
void Zak54LSpawn() { LoneEnemySpawn(Zak54L); }
void Zak54LMove() { LoneEnemyMove(Zak54L); }
void Zak54LDraw() { LoneEnemyDraw(Zak54L); }
void Zak54LHit() { LoneEnemyHit(Zak54L); }
void Zak54RSpawn() { LoneEnemySpawn(Zak54R); }
void Zak54RMove() { LoneEnemyMove(Zak54R); }
void Zak54RDraw() { LoneEnemyDraw(Zak54R); }
void Zak54RHit() { LoneEnemyHit(Zak54R); }
void Zak60Spawn() { LoneEnemySpawn(Zak60); }
void Zak60Move() { LoneEnemyMove(Zak60); }
void Zak60Draw() { LoneEnemyDraw(Zak60); }
void Zak60Hit() { LoneEnemyHit(Zak60); }
