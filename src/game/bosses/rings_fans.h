// The bosses' ring and fan emitters: aimed rings of Boss2, Boss3, Boss4, Boss6,
// Boss7 and Boss8 and the five-way fans of Boss5, members of the volley-gun
// template that fire from their boss's BossState X, Y.
#pragma once
#include <cstdint>

#include "game/bosses/emitter_common.h"
#include "game/enemies/enemy_records.h"
#include "game/flow/game_state.h"
#include "game/flow/resources.h"

// A ring of N sends N bullets 360/N degrees apart, the first slot of each group
// aimed; a fan of 5 spreads -24..+24 degrees around its aimed middle slot.
enum class RingFanForm : int32_t { Ring, Fan };

struct RingFanEmitter {
  const char* name;
  AimedShot* table;
  int32_t slots;
  BossStateRecord* boss;
  RingFanForm form;
  int32_t groupSize;  // N for a ring, 5 for a fan; the table holds whole groups
  float muzzleX, muzzleY;
  float speed;
  int32_t period;
  int32_t triggers[10];  // the tick that fires group g
  int32_t SpriteHandleSet::*picture;
  bool animated;        // a 7-cell strip of 20x20; else one still 20x20 picture
  int32_t resetFrames;  // the reset's start cell is rand() % resetFrames
  VolleyWindows volleyWindows;
  // Windows in which the scene calls Move once more right after the Volley.
  VolleyWindows doubleMoveWindows = {};
  // Boss8 keeps no attack counter: its windows are ranges of its hit points.
  bool windowsOnHitPoints = false;
};

inline constexpr int RingFanEmitterCount = 12;
inline constexpr int32_t RingFanCells = 7;
// In the emitters' table order, the order of the reset.
extern const RingFanEmitter* const RingFanEmitters[RingFanEmitterCount];

extern AimedShot Boss2RingATable[72];
extern AimedShot Boss2RingBTable[72];
extern AimedShot Boss3RingATable[200];
extern AimedShot Boss3RingBTable[300];
extern AimedShot Boss4RingATable[72];
extern AimedShot Boss4RingBTable[72];
extern AimedShot Boss5FanATable[25];
extern AimedShot Boss5FanBTable[25];
extern AimedShot Boss6RingTable[300];
extern AimedShot Boss7RingATable[72];
extern AimedShot Boss7RingBTable[72];
extern AimedShot Boss8RingTable[300];

void Boss2RingAVolley(int);
void Boss2RingAFire(int i);
void Boss2RingAMove(int);
void Boss2RingADraw(int);
void Boss2RingBVolley(int);
void Boss2RingBFire(int i);
void Boss2RingBMove(int);
void Boss2RingBDraw(int);
void Boss3RingAVolley(int);
void Boss3RingAFire(int i);
void Boss3RingAMove(int);
void Boss3RingADraw(int);
void Boss3RingBVolley(int);
void Boss3RingBFire(int i);
void Boss3RingBMove(int);
void Boss3RingBDraw(int);
void Boss4RingAVolley(int);
void Boss4RingAFire(int i);
void Boss4RingAMove(int);
void Boss4RingADraw(int);
void Boss4RingBVolley(int);
void Boss4RingBFire(int i);
void Boss4RingBMove(int);
void Boss4RingBDraw(int);
void Boss5FanAVolley(int);
void Boss5FanAFire(int i, int first);
void Boss5FanAMove(int);
void Boss5FanADraw(int);
void Boss5FanBVolley(int);
void Boss5FanBFire(int i, int first);
void Boss5FanBMove(int);
void Boss5FanBDraw(int);
void Boss6RingVolley(int);
void Boss6RingFire(int i);
void Boss6RingMove(int);
void Boss6RingDraw(int);
void Boss7RingAVolley(int);
void Boss7RingAFire(int i);
void Boss7RingAMove(int);
void Boss7RingADraw(int);
void Boss7RingBVolley(int);
void Boss7RingBFire(int i);
void Boss7RingBMove(int);
void Boss7RingBDraw(int);
void Boss8RingVolley(int);
void Boss8RingFire(int i);
void Boss8RingMove(int);
void Boss8RingDraw(int);

// The template every member runs on; the named operations above call these.
void RingFanVolley(const RingFanEmitter& e);
void RingFanFire(const RingFanEmitter& e, int32_t i, int32_t first);
void RingFanMove(const RingFanEmitter& e);
void RingFanDraw(const RingFanEmitter& e);

void ResetRingFanEmitters();
