// The 22 squad enemy kinds: one table of EnemySlot per kind, one constant row
// per kind driving the shared Spawn / Move / Draw / Hit routines, and the
// roster that the reset, the weapons and the tests walk.
#pragma once
#include <cstdint>

#include "game/enemies/enemy_records.h"
#include "game/flow/resources.h"
#include "game/player/player_records.h"

// What Spawn writes into one field of a new enemy: nothing when not set, base
// when range is 0, else base + rand() % range, negated when the kind says so.
struct SpawnValue {
  bool set = false;
  float base = 0.0f;
  int32_t range = 0;
  bool negate = false;
};
constexpr SpawnValue SpawnFixed(float base) { return {true, base, 0, false}; }
constexpr SpawnValue SpawnRandom(float base, int32_t range) { return {true, base, range, false}; }
constexpr SpawnValue SpawnRandomNegated(float base, int32_t range) { return {true, base, range, true}; }

// A box tested with strict comparisons: a point lies beyond it when
// x < left, x > right, y < top or y > bottom.
struct SlotBounds {
  float left, right, top, bottom;
};
inline constexpr float NoBound = 1.0e30f;

enum class ExplosionBlit : int32_t { Keyed, Add, Half };

// One copy of a kind's explosion: cell f of strip drawn at the enemy's
// truncated position + (dx + fx * f, dy + fy * f); mode1 is its blit while
// ExplosionBlendMode is 1 (every copy is keyed in mode 0).
struct ExplosionCopy {
  int32_t SpriteHandleSet::*strip;
  int32_t cell;  // cell width and height in the strip
  int32_t dx, dy, fx, fy;
  ExplosionBlit mode1;
};

// Every constant of one squad kind.
struct SquadKind {
  const char* name = "";
  EnemySlot* table = nullptr;
  int32_t slots = 0;
  int32_t SpriteHandleSet::*sprite = nullptr;
  int32_t width = 0, height = 0;
  // Entry rule, drawn in the order x, y, vx, vy.
  SpawnValue x{}, y{}, vx{}, vy{};
  // Move rule: each axis gets position += direction * speed * dt (or -= for
  // direction -1); a diagonal kind moves x by vy.
  int32_t xDirection = 0, yDirection = 0;
  bool diagonal = false;
  float steer = 0.0f;  // S of the steering kinds (vx = -S / +S toward PlayerX), 0 for none
  SlotBounds leave{-NoBound, NoBound, -NoBound, NoBound};
  float resetY = 500.0f;  // where ResetWorld leaves the slots
  // The frame counters ResetWorld leaves as they are (it clears the others).
  bool resetKeepsExplosionFrame = false, resetKeepsAnimFrame = false;
  // Explosion: frames x loops pictures, copies in drawing order.
  int32_t frames = 8, loops = 0;
  const ExplosionCopy* copies = nullptr;
  int32_t copyCount = 0;
  bool stopsWhenHit = false;
  bool flame = false;  // Zak10's exhaust flame
  // Lock markers of the lockable kinds.
  bool lockable = false;
  LockTarget lock = LockTarget::Count;
  int32_t markerDx = 0, markerDy = 0;
  SlotBounds markerBounds{-NoBound, NoBound, -NoBound, NoBound};
  bool spawnResetsMarker = false;
  void (*spawn)(int) = nullptr;
  void (*move)(int) = nullptr;
  void (*draw)(int) = nullptr;
  void (*hit)(int) = nullptr;
};

inline constexpr int SquadKindCount = 22;
// In the order ResetWorld parks them.
extern const SquadKind* const SquadKinds[SquadKindCount];

// Parks every slot of every kind (no random draws).
void ResetSquadKinds();

extern EnemySlot Zak10Table[3];
extern EnemySlot Zak3Table[3];
extern EnemySlot Zak4Table[3];
extern EnemySlot Zak1LTable[3];
extern EnemySlot Zak1RTable[3];
extern EnemySlot Zak2Table[3];
extern EnemySlot Zak7FastTable[3];
extern EnemySlot Zak7SlowTable[3];
extern EnemySlot Zak9Table[3];
extern EnemySlot Zak6LTable[3];
extern EnemySlot Zak6RTable[3];
extern EnemySlot Zak12Table[3];
extern EnemySlot Zak13LTable[3];
extern EnemySlot Zak13RTable[3];
extern EnemySlot Zak15Table[3];
extern EnemySlot Zak16Table[3];
extern EnemySlot Zak52DiagLTable[2];
extern EnemySlot Zak52DiagRTable[2];
extern EnemySlot Zak21Table[3];
extern EnemySlot Zak22Table[3];
extern EnemySlot Zak23Table[3];
extern EnemySlot Zak24Table[3];

void Zak10Spawn(int);
void Zak10Move(int);
void Zak10Draw(int);
void Zak10Hit(int slot);
void Zak3Spawn(int);
void Zak3Move(int);
void Zak3Draw(int);
void Zak3Hit(int slot);
void Zak4Spawn(int);
void Zak4Move(int);
void Zak4Draw(int);
void Zak4Hit(int slot);
void Zak1LSpawn(int);
void Zak1LMove(int);
void Zak1LDraw(int);
void Zak1LHit(int slot);
void Zak1RSpawn(int);
void Zak1RMove(int);
void Zak1RDraw(int);
void Zak1RHit(int slot);
void Zak2Spawn(int);
void Zak2Move(int);
void Zak2Draw(int);
void Zak2Hit(int slot);
void Zak7FastSpawn(int);
void Zak7FastMove(int);
void Zak7FastDraw(int);
void Zak7FastHit(int slot);
void Zak7SlowSpawn(int);
void Zak7SlowMove(int);
void Zak7SlowDraw(int);
void Zak7SlowHit(int slot);
void Zak9Spawn(int);
void Zak9Move(int);
void Zak9Draw(int);
void Zak9Hit(int slot);
void Zak6LSpawn(int);
void Zak6LMove(int);
void Zak6LDraw(int);
void Zak6LHit(int slot);
void Zak6RSpawn(int);
void Zak6RMove(int);
void Zak6RDraw(int);
void Zak6RHit(int slot);
void Zak12Spawn(int);
void Zak12Move(int);
void Zak12Draw(int);
void Zak12Hit(int slot);
void Zak13LSpawn(int);
void Zak13LMove(int);
void Zak13LDraw(int);
void Zak13LHit(int slot);
void Zak13RSpawn(int);
void Zak13RMove(int);
void Zak13RDraw(int);
void Zak13RHit(int slot);
void Zak15Spawn(int);
void Zak15Move(int);
void Zak15Draw(int);
void Zak15Hit(int slot);
void Zak16Spawn(int);
void Zak16Move(int);
void Zak16Draw(int);
void Zak16Hit(int slot);
void Zak52DiagLSpawn(int);
void Zak52DiagLMove(int);
void Zak52DiagLDraw(int);
void Zak52DiagLHit(int slot);
void Zak52DiagRSpawn(int);
void Zak52DiagRMove(int);
void Zak52DiagRDraw(int);
void Zak52DiagRHit(int slot);
void Zak21Spawn(int);
void Zak21Move(int);
void Zak21Draw(int);
void Zak21Hit(int slot);
void Zak22Spawn(int);
void Zak22Move(int);
void Zak22Draw(int);
void Zak22Hit(int slot);
void Zak23Spawn(int);
void Zak23Move(int);
void Zak23Draw(int);
void Zak23Hit(int slot);
void Zak24Spawn(int);
void Zak24Move(int);
void Zak24Draw(int);
void Zak24Hit(int slot);
