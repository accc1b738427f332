// The bosses' ring and fan emitters: aimed rings of Boss2, Boss3, Boss4, Boss6,
// Boss7 and Boss8 and the five-way fans of Boss5. Each is a row of the volley
// guns' routines with its boss's BossState X, Y as origin. When the stage scene
// calls a Volley is the stage timeline's business, not the row's.
#pragma once
#include <cstdint>

#include "game/common/enemy_records.h"
#include "game/enemies/volley_guns.h"

using RingFanEmitter = VolleyGunRow;

inline constexpr int RingFanEmitterCount = 12;
// In ResetWorld's order.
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

void ResetRingFanEmitters();
