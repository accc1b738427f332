// The straight shot sets of the squad kinds (54 sets, one bullet per enemy
// slot), and the straight-shot rules they share with the bosses' emitters:
// how a table of StraightShot flies, leaves the field, meets the ship and is
// drawn.
#pragma once
#include <cstdint>

#include "engine/draw/blit.h"
#include "engine/system/numeric.h"
#include "engine/system/random.h"
#include "game/common/enemy_records.h"
#include "game/common/resources.h"

// Draws a bullet's cell at its truncated position: the cell at (0, 0) of a
// single-cell picture, or cell frame of a strip of cells, which then steps on.
template <typename Bullet>
void DrawShotCell(Bullet& b, int32_t object, int32_t size, int32_t cells) {
  const int32_t left = cells > 1 ? size * b.frame : 0;
  BltObject(varnosk::SaturateToInt(b.x), varnosk::SaturateToInt(b.y), object, left, 0, left + size, size);
  if (cells > 1 && ++b.frame >= cells) b.frame = 0;
}

// Frees a bullet as ResetWorld does: parked, its frame a random start cell
// rand() % frameRange (0 when frameRange is 0).
template <typename Bullet>
void ParkShotWithStartCell(Bullet& b, int32_t frameRange) {
  b.frame = frameRange == 0 ? 0 : varnosk::RandomNext() % frameRange;
  ParkRecord(b);
}

// How a table of straight shots moves, frees, tests the ship and draws.
struct StraightShotRules {
  int32_t SpriteHandleSet::*picture = nullptr;
  int32_t size = 16;  // the bullet's cell, size x size pixels
  int32_t cells = 1;  // 1: the cell at (0, 0); n: a strip of n cells that Draw steps through
  int32_t drift = 0;  // x per step: -1 falls by vx * dt, +1 grows by it, 0 stays
  bool freesUnderBomb = false;
  ShipBox box = ShipBox16;
  float top = -16.0f, bottom = 480.0f;  // freed when y < top or y > bottom
};

// What Fire gives a new bullet: its muzzle from the owner's (x, y), its fall
// speed (vyBase, or vyBase + rand() % vyRange when vyRange is not 0) and its
// sideways speed.
struct StraightShotMuzzle {
  float dx = 0.0f, dy = 0.0f;
  int32_t vyBase = 0, vyRange = 0;
  float vx = 0.0f;
};

// One step for every record: the active ones fly (y by vy, x by the drift),
// every record beyond the bounds (or under the bomb where the rules say so) is
// freed, and every record then tests the ship at its position.
void MoveStraightShots(StraightShot* table, int count, const StraightShotRules& rules);
// Draws the active records, stepping a strip's cell once per call.
void DrawStraightShots(StraightShot* table, int count, const StraightShotRules& rules);
// Arms each idle record i at owner i's muzzle; frame and tick stay.
void FireStraightShots(StraightShot* table, int count, const EnemySlot* owner, const StraightShotMuzzle& muzzle);
// Frees every record as ResetWorld does: frame = rand() % frameRange (0 when
// frameRange is 0), velocity 0, parked; tick stays.
void ResetStraightShots(StraightShot* table, int count, int32_t frameRange);

// Every constant of one squad shot set.
struct StraightShotSet {
  const char* name = "";
  StraightShot* table = nullptr;
  int32_t records = 0;
  const EnemySlot* owner = nullptr;
  StraightShotMuzzle muzzle;
  StraightShotRules rules;
  int32_t resetFrames = 10;  // ResetWorld's frame = rand() % resetFrames
  void (*fire)(int) = nullptr;
  void (*move)(int) = nullptr;
  void (*draw)(int) = nullptr;
};

inline constexpr int StraightShotSetCount = 54;
// In the order ResetWorld frees them (which fixes the rand() value each frame gets).
extern const StraightShotSet* const StraightShotSets[StraightShotSetCount];

// Frees every record of every set.
void ResetStraightShotSets();

extern StraightShot Zak9Shot1Table[3];
extern StraightShot Zak9Shot2Table[3];
extern StraightShot Zak9Shot3Table[3];
extern StraightShot Zak6LShot1Table[3];
extern StraightShot Zak6LShot2Table[3];
extern StraightShot Zak6LShot3Table[3];
extern StraightShot Zak6RShot1Table[3];
extern StraightShot Zak6RShot2Table[3];
extern StraightShot Zak6RShot3Table[3];
extern StraightShot Zak12Shot1Table[3];
extern StraightShot Zak12Shot2Table[3];
extern StraightShot Zak12Shot3Table[3];
extern StraightShot Zak12Shot4Table[3];
extern StraightShot Zak12Shot5Table[3];
extern StraightShot Zak13LShot1Table[3];
extern StraightShot Zak13LShot2Table[3];
extern StraightShot Zak13LShot3Table[3];
extern StraightShot Zak13RShot1Table[3];
extern StraightShot Zak13RShot2Table[3];
extern StraightShot Zak13RShot3Table[3];
extern StraightShot Zak15Shot1Table[3];
extern StraightShot Zak15Shot2Table[3];
extern StraightShot Zak15Shot3Table[3];
extern StraightShot Zak16Shot1Table[3];
extern StraightShot Zak16Shot2Table[3];
extern StraightShot Zak16Shot3Table[3];
extern StraightShot Zak16Shot4Table[3];
extern StraightShot Zak16Shot5Table[3];
extern StraightShot Zak52DiagLShot1Table[2];
extern StraightShot Zak52DiagLShot2Table[2];
extern StraightShot Zak52DiagLShot3Table[2];
extern StraightShot Zak52DiagLShot4Table[2];
extern StraightShot Zak52DiagLShot5Table[2];
extern StraightShot Zak52DiagRShot1Table[2];
extern StraightShot Zak52DiagRShot2Table[2];
extern StraightShot Zak52DiagRShot3Table[2];
extern StraightShot Zak52DiagRShot4Table[2];
extern StraightShot Zak52DiagRShot5Table[2];
extern StraightShot Zak21Shot1Table[3];
extern StraightShot Zak21Shot2Table[3];
extern StraightShot Zak21Shot3Table[3];
extern StraightShot Zak21Shot4Table[3];
extern StraightShot Zak21Shot5Table[3];
extern StraightShot Zak22Shot1Table[3];
extern StraightShot Zak22Shot2Table[3];
extern StraightShot Zak22Shot3Table[3];
extern StraightShot Zak22Shot4Table[3];
extern StraightShot Zak22Shot5Table[3];
extern StraightShot Zak23Shot1Table[3];
extern StraightShot Zak23Shot2Table[3];
extern StraightShot Zak23Shot3Table[3];
extern StraightShot Zak24Shot1Table[3];
extern StraightShot Zak24Shot2Table[3];
extern StraightShot Zak24Shot3Table[3];

void Zak9Shot1Fire(int);
void Zak9Shot1Move(int);
void Zak9Shot1Draw(int);
void Zak9Shot2Fire(int);
void Zak9Shot2Move(int);
void Zak9Shot2Draw(int);
void Zak9Shot3Fire(int);
void Zak9Shot3Move(int);
void Zak9Shot3Draw(int);
void Zak6LShot1Fire(int);
void Zak6LShot1Move(int);
void Zak6LShot1Draw(int);
void Zak6LShot2Fire(int);
void Zak6LShot2Move(int);
void Zak6LShot2Draw(int);
void Zak6LShot3Fire(int);
void Zak6LShot3Move(int);
void Zak6LShot3Draw(int);
void Zak6RShot1Fire(int);
void Zak6RShot1Move(int);
void Zak6RShot1Draw(int);
void Zak6RShot2Fire(int);
void Zak6RShot2Move(int);
void Zak6RShot2Draw(int);
void Zak6RShot3Fire(int);
void Zak6RShot3Move(int);
void Zak6RShot3Draw(int);
void Zak12Shot1Fire(int);
void Zak12Shot1Move(int);
void Zak12Shot1Draw(int);
void Zak12Shot2Fire(int);
void Zak12Shot2Move(int);
void Zak12Shot2Draw(int);
void Zak12Shot3Fire(int);
void Zak12Shot3Move(int);
void Zak12Shot3Draw(int);
void Zak12Shot4Fire(int);
void Zak12Shot4Move(int);
void Zak12Shot4Draw(int);
void Zak12Shot5Fire(int);
void Zak12Shot5Move(int);
void Zak12Shot5Draw(int);
void Zak13LShot1Fire(int);
void Zak13LShot1Move(int);
void Zak13LShot1Draw(int);
void Zak13LShot2Fire(int);
void Zak13LShot2Move(int);
void Zak13LShot2Draw(int);
void Zak13LShot3Fire(int);
void Zak13LShot3Move(int);
void Zak13LShot3Draw(int);
void Zak13RShot1Fire(int);
void Zak13RShot1Move(int);
void Zak13RShot1Draw(int);
void Zak13RShot2Fire(int);
void Zak13RShot2Move(int);
void Zak13RShot2Draw(int);
void Zak13RShot3Fire(int);
void Zak13RShot3Move(int);
void Zak13RShot3Draw(int);
void Zak15Shot1Fire(int);
void Zak15Shot1Move(int);
void Zak15Shot1Draw(int);
void Zak15Shot2Fire(int);
void Zak15Shot2Move(int);
void Zak15Shot2Draw(int);
void Zak15Shot3Fire(int);
void Zak15Shot3Move(int);
void Zak15Shot3Draw(int);
void Zak16Shot1Fire(int);
void Zak16Shot1Move(int);
void Zak16Shot1Draw(int);
void Zak16Shot2Fire(int);
void Zak16Shot2Move(int);
void Zak16Shot2Draw(int);
void Zak16Shot3Fire(int);
void Zak16Shot3Move(int);
void Zak16Shot3Draw(int);
void Zak16Shot4Fire(int);
void Zak16Shot4Move(int);
void Zak16Shot4Draw(int);
void Zak16Shot5Fire(int);
void Zak16Shot5Move(int);
void Zak16Shot5Draw(int);
void Zak52DiagLShot1Fire(int);
void Zak52DiagLShot1Move(int);
void Zak52DiagLShot1Draw(int);
void Zak52DiagLShot2Fire(int);
void Zak52DiagLShot2Move(int);
void Zak52DiagLShot2Draw(int);
void Zak52DiagLShot3Fire(int);
void Zak52DiagLShot3Move(int);
void Zak52DiagLShot3Draw(int);
void Zak52DiagLShot4Fire(int);
void Zak52DiagLShot4Move(int);
void Zak52DiagLShot4Draw(int);
void Zak52DiagLShot5Fire(int);
void Zak52DiagLShot5Move(int);
void Zak52DiagLShot5Draw(int);
void Zak52DiagRShot1Fire(int);
void Zak52DiagRShot1Move(int);
void Zak52DiagRShot1Draw(int);
void Zak52DiagRShot2Fire(int);
void Zak52DiagRShot2Move(int);
void Zak52DiagRShot2Draw(int);
void Zak52DiagRShot3Fire(int);
void Zak52DiagRShot3Move(int);
void Zak52DiagRShot3Draw(int);
void Zak52DiagRShot4Fire(int);
void Zak52DiagRShot4Move(int);
void Zak52DiagRShot4Draw(int);
void Zak52DiagRShot5Fire(int);
void Zak52DiagRShot5Move(int);
void Zak52DiagRShot5Draw(int);
void Zak21Shot1Fire(int);
void Zak21Shot1Move(int);
void Zak21Shot1Draw(int);
void Zak21Shot2Fire(int);
void Zak21Shot2Move(int);
void Zak21Shot2Draw(int);
void Zak21Shot3Fire(int);
void Zak21Shot3Move(int);
void Zak21Shot3Draw(int);
void Zak21Shot4Fire(int);
void Zak21Shot4Move(int);
void Zak21Shot4Draw(int);
void Zak21Shot5Fire(int);
void Zak21Shot5Move(int);
void Zak21Shot5Draw(int);
void Zak22Shot1Fire(int);
void Zak22Shot1Move(int);
void Zak22Shot1Draw(int);
void Zak22Shot2Fire(int);
void Zak22Shot2Move(int);
void Zak22Shot2Draw(int);
void Zak22Shot3Fire(int);
void Zak22Shot3Move(int);
void Zak22Shot3Draw(int);
void Zak22Shot4Fire(int);
void Zak22Shot4Move(int);
void Zak22Shot4Draw(int);
void Zak22Shot5Fire(int);
void Zak22Shot5Move(int);
void Zak22Shot5Draw(int);
void Zak23Shot1Fire(int);
void Zak23Shot1Move(int);
void Zak23Shot1Draw(int);
void Zak23Shot2Fire(int);
void Zak23Shot2Move(int);
void Zak23Shot2Draw(int);
void Zak23Shot3Fire(int);
void Zak23Shot3Move(int);
void Zak23Shot3Draw(int);
void Zak24Shot1Fire(int);
void Zak24Shot1Move(int);
void Zak24Shot1Draw(int);
void Zak24Shot2Fire(int);
void Zak24Shot2Move(int);
void Zak24Shot2Draw(int);
void Zak24Shot3Fire(int);
void Zak24Shot3Move(int);
void Zak24Shot3Draw(int);
