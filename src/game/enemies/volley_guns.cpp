/*
 * Drives the lone enemies' volley guns. Each gun is a constexpr row over a fixed table of aimed
 * bullets, and four shared routines work on whichever row they are handed. Volley advances the
 * ticks and calls Fire for the group whose trigger they meet. Fire arms a slot at the owner's
 * muzzle, aimed at the ship; Move flies, culls and hit-tests armed slots; Draw paints every slot.
 * ResetVolleyGuns walks VolleyGuns in order, and that order fixes which random start cells each
 * gun gets.
 */
#include "game/enemies/volley_guns.h"

#include <initializer_list>

#include "engine/system/random.h"
#include "game/enemies/lone_enemies.h"

// All ticks start at 0 and advance together, so a whole group meets its trigger on one call and
// fires at once. With period 370 the ticks run 1..369 and then wrap to 0, so Zak51Fan1's slots 0-4
// fire at tick 60 and slots 20-24 at tick 300.
void VolleyGunVolley(const VolleyGunRow& g) {
  for (int i = 0; i < g.slots; ++i)
    if (++g.table[i].tick >= g.period) g.table[i].tick = 0;
  // Group g covers slots g*groupSize up to (g+1)*groupSize - 1 and uses triggers[g]. For example,
  // 25 slots in groups of 5 give five groups, one for each of the five triggers listed.
  for (int group = 0; group < VolleyGroups(g); ++group) {
    const int first = group * g.groupSize;
    for (int i = first; i < first + g.groupSize; ++i)
      if (g.table[i].tick == g.triggers[group]) VolleyGunFire(g, i, first);
  }
}

void VolleyGunFire(const VolleyGunRow& g, int i, int first) {
  AimedShot& s = g.table[i];
  // A slot still in flight is skipped, so a group whose bullets are still on screen fires with
  // gaps.
  if (s.active != 0) return;
  s.active = 1;
  s.x = *g.originX + g.muzzleX;
  s.y = *g.originY + g.muzzleY;
  s.speed = g.speed;
  s.dx = GameState.PlayerX + 20.0f - s.x;
  s.dy = GameState.PlayerY + 20.0f - s.y;
  // A ring's offset counts over the whole table: each group starts on a whole
  // turn, so its first slot flies at the aim point.
  const double offset = g.ring ? i * 2.0 * Pi / g.groupSize : (i - first - 2) * 2.0 * Pi / 30.0;
  // In a fan, slot first + 2 gets offset 0 and its neighbours step by 2π/30 radians (12 degrees).
  // The five slots therefore spread from -24 to +24 degrees around the line to the point 20 pixels
  // right of and below the player.
  s.angle = AimAngle(s.dx, s.dy, offset);
}

void VolleyGunMove(const VolleyGunRow& g) {
  for (int i = 0; i < g.slots; ++i) {
    AimedShot& s = g.table[i];
    if (s.active != 1) continue;
    FlyAlongAngle(s.x, s.y, s.angle, s.speed);
    // A slot is parked when it passes 640 or 480, goes below -cullMin on the left or top, or on
    // any call with a bomb active, which clears every armed bullet of the gun at once.
    if (s.x > 640.0f || s.x < -g.cullMin || s.y > 480.0f || s.y < -g.cullMin || GameState.BombActive == 1)
      ParkRecord(s);
    TestShipHit(s.x, s.y, g.box);
  }
}

void VolleyGunDraw(const VolleyGunRow& g) {
  // picture is a pointer to a SpriteHandleSet member, read from SpriteHandles on each call, so a
  // row names a sprite rather than holding its handle.
  const int picture = SpriteHandles.*g.picture;
  for (int i = 0; i < g.slots; ++i)
    DrawStripBullet(g.table[i].x, g.table[i].y, picture, g.table[i].frame, g.cells, g.cellSize);
}

void ResetVolleyGun(const VolleyGunRow& g) {
  for (int i = 0; i < g.slots; ++i) {
    AimedShot& s = g.table[i];
    s = AimedShot{};
    // One random draw is taken per slot, in slot order, after the value-init that zeroes every
    // tick. Changing a gun's slot count or the order of VolleyGuns shifts the start cells of every
    // later gun.
    s.frame = varnosk::RandomNext() % g.resetFrames;
    ParkRecord(s);
    s.angle = ResetAngle;
  }
}

// Each table's length must equal its row's slots: 25 for five groups of 5, and 120 for the ring's
// ten groups of 12.
AimedShot Zak51Fan1Table[25];
AimedShot Zak51Fan2Table[25];
AimedShot Zak51Fan3Table[25];
AimedShot Zak52FallFanTable[25];
AimedShot Zak52FallRingTable[120];

namespace {

// What the five lone guns share: the 16-cell "VAL3.BMP" bullet, the cull box
// from -16 and the 16-pixel ship box.
constexpr VolleyGunRow LoneGun(VolleyGunRow row) {
  row.picture = &SpriteHandleSet::VAL3;
  row.cellSize = 16;
  row.cells = 16;
  row.resetFrames = 7;
  row.cullMin = 16.0f;
  row.box = ShipBox16;
  return row;
}

// clang-format off
constexpr VolleyGunRow Zak51Fan1{LoneGun({.name = "Zak51Fan1", .table = Zak51Fan1Table, .slots = 25,
                                          .groupSize = 5, .ring = false, .period = 370,
                                          .triggers = {60, 120, 180, 240, 300}, .speed = 150.0f,
                                          .originX = &Zak51Table[0].x, .originY = &Zak51Table[0].y,
                                          .muzzleX = 112.0f, .muzzleY = 70.0f})};
constexpr VolleyGunRow Zak51Fan2{LoneGun({.name = "Zak51Fan2", .table = Zak51Fan2Table, .slots = 25,
                                          .groupSize = 5, .ring = false, .period = 370,
                                          .triggers = {60, 120, 180, 240, 300}, .speed = 160.0f,
                                          .originX = &Zak51Table[0].x, .originY = &Zak51Table[0].y,
                                          .muzzleX = 2.0f, .muzzleY = 70.0f})};
constexpr VolleyGunRow Zak51Fan3{LoneGun({.name = "Zak51Fan3", .table = Zak51Fan3Table, .slots = 25,
                                          .groupSize = 5, .ring = false, .period = 370,
                                          .triggers = {60, 120, 180, 240, 300}, .speed = 160.0f,
                                          .originX = &Zak51Table[0].x, .originY = &Zak51Table[0].y,
                                          .muzzleX = 222.0f, .muzzleY = 70.0f})};
constexpr VolleyGunRow Zak52FallFan{LoneGun({.name = "Zak52FallFan", .table = Zak52FallFanTable, .slots = 25,
                                             .groupSize = 5, .ring = false, .period = 430,
                                             .triggers = {70, 140, 210, 280, 350}, .speed = 130.0f,
                                             .originX = &Zak52FallTable[0].x, .originY = &Zak52FallTable[0].y,
                                             .muzzleX = 92.0f, .muzzleY = 70.0f})};
// Ten groups of 12 fire one group every 60 ticks, from 60 to 600 of a 660-tick cycle; ten groups
// fill VolleyGroupsMax.
constexpr VolleyGunRow Zak52FallRing{
    LoneGun({.name = "Zak52FallRing", .table = Zak52FallRingTable, .slots = 120, .groupSize = 12, .ring = true,
             .period = 660, .triggers = {60, 120, 180, 240, 300, 360, 420, 480, 540, 600}, .speed = 150.0f,
             .originX = &Zak52FallTable[0].x, .originY = &Zak52FallTable[0].y, .muzzleX = 92.0f,
             .muzzleY = 32.0f})};
// clang-format on

// Until the first ResetWorld every slot waits idle at ParkPosition.
[[maybe_unused]] const bool ParkedAtStart = [] {
  for (const VolleyGunRow* g : {&Zak51Fan1, &Zak51Fan2, &Zak51Fan3, &Zak52FallFan, &Zak52FallRing})
    ParkTable(g->table, g->slots);
  return true;
}();

}  // namespace

const VolleyGunRow* const VolleyGuns[VolleyGunCount] = {&Zak51Fan1, &Zak51Fan2, &Zak51Fan3, &Zak52FallFan,
                                                        &Zak52FallRing};

void ResetVolleyGuns() {
  for (const VolleyGunRow* g : VolleyGuns) ResetVolleyGun(*g);
}

// The int argument of every Volley, Move and Draw wrapper is ignored; each wrapper binds one row
// to a shared routine.
void Zak51Fan1Volley(int) { VolleyGunVolley(Zak51Fan1); }
void Zak51Fan1Fire(int i, int first) { VolleyGunFire(Zak51Fan1, i, first); }
void Zak51Fan1Move(int) { VolleyGunMove(Zak51Fan1); }
void Zak51Fan1Draw(int) { VolleyGunDraw(Zak51Fan1); }
void Zak51Fan2Volley(int) { VolleyGunVolley(Zak51Fan2); }
void Zak51Fan2Fire(int i, int first) { VolleyGunFire(Zak51Fan2, i, first); }
void Zak51Fan2Move(int) { VolleyGunMove(Zak51Fan2); }
void Zak51Fan2Draw(int) { VolleyGunDraw(Zak51Fan2); }
void Zak51Fan3Volley(int) { VolleyGunVolley(Zak51Fan3); }
void Zak51Fan3Fire(int i, int first) { VolleyGunFire(Zak51Fan3, i, first); }
void Zak51Fan3Move(int) { VolleyGunMove(Zak51Fan3); }
void Zak51Fan3Draw(int) { VolleyGunDraw(Zak51Fan3); }
void Zak52FallFanVolley(int) { VolleyGunVolley(Zak52FallFan); }
void Zak52FallFanFire(int i, int first) { VolleyGunFire(Zak52FallFan, i, first); }
void Zak52FallFanMove(int) { VolleyGunMove(Zak52FallFan); }
void Zak52FallFanDraw(int) { VolleyGunDraw(Zak52FallFan); }
void Zak52FallRingVolley(int) { VolleyGunVolley(Zak52FallRing); }
// The ring's Fire takes only the slot and passes it as first as well, which a ring ignores.
void Zak52FallRingFire(int i) { VolleyGunFire(Zak52FallRing, i, i); }
void Zak52FallRingMove(int) { VolleyGunMove(Zak52FallRing); }
void Zak52FallRingDraw(int) { VolleyGunDraw(Zak52FallRing); }
