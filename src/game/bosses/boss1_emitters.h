// Boss1's own emitters: the two trios (groups of three falling bullets that
// spread sideways) and the aimed family (single aimed bullets from four muzzles,
// and the five- and seven-way fans), each a row of its template.
#pragma once
#include <cstdint>

#include "game/common/enemy_records.h"
#include "game/common/resources.h"

// The bullet of Boss1's aimed emitters: the AimedShot fields, in a table of its own.
struct Boss1AimedShot : AimedShot {};

inline constexpr int TrioSlots = 30;
extern StraightShot Boss1TrioATable[TrioSlots];
extern StraightShot Boss1TrioBTable[TrioSlots];

struct TrioEmitterRow {
  StraightShot* table;
  float muzzleX;           // from Boss1's x
  float arcY[3];           // from Boss1's y, by place in the group
  float spreadSign;        // +1 to the right, -1 to the left
  float spreadPerPass[3];  // by place; three passes per Move
  float fallSpeed;
  int32_t period;
  int32_t triggerStep;  // group g fires at tick triggerStep * (g + 1)
  int32_t SpriteHandleSet::*picture;
};
extern const TrioEmitterRow TrioEmitters[2];  // Boss1TrioA, Boss1TrioB

void Boss1TrioAVolley(int);
void Boss1TrioAFire(int slot, int first);
void Boss1TrioAMove(int);
void Boss1TrioADraw(int);
void Boss1TrioBVolley(int);
void Boss1TrioBFire(int slot, int first);
void Boss1TrioBMove(int);
void Boss1TrioBDraw(int);

extern Boss1AimedShot Boss1AimedTable[20];
extern Boss1AimedShot Boss1FanATable[25];
extern Boss1AimedShot Boss1FanBTable[35];

struct MuzzleOffset {
  float x, y;
};

// Boss1Aimed fires each idle slot on its own from the muzzle of its place in the
// group, at a random speed; the fans fire a group around the aim at one speed.
enum class Boss1AimedForm : int32_t { Single, Fan };
struct Boss1AimedRow {
  Boss1AimedShot* table;
  int32_t slots;
  int32_t groupSize;
  int32_t triggers[5];
  int32_t period;
  Boss1AimedForm form;
  bool wrapAfterTests;  // the tick wraps after the trigger tests rather than before
  int32_t muzzles;      // one per place (Single) or one for the whole emitter (Fan)
  MuzzleOffset muzzle[4];
  float speed;  // Fan; Single: speedBase + rand() % speedRange
  int32_t speedBase, speedRange;
  int32_t centre;  // the place in a fan's group that flies at the aim point
  int32_t SpriteHandleSet::*picture;
  int32_t cells;    // 1: a still picture
  bool drawsIdle;   // idle slots are drawn too (parked, out of sight)
  bool freedByHit;  // a bullet that hits the ship is used up
};
extern const Boss1AimedRow Boss1AimedEmitters[3];  // Boss1Aimed, Boss1FanA, Boss1FanB

void Boss1AimedVolley(int);
void Boss1AimedMove(int);
void Boss1AimedDraw(int);
void Boss1FanAVolley(int);
void Boss1FanAFire(int i, int first);
void Boss1FanAMove(int);
void Boss1FanADraw(int);
void Boss1FanBVolley(int);
void Boss1FanBFire(int i, int first);
void Boss1FanBMove(int);
void Boss1FanBDraw(int);

// Boss1's emitters' part of the world reset, trios first.
void ResetBoss1Emitters();
