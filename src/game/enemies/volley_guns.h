// Volley guns: tables of aimed bullets fired on a fixed beat, a group at a
// time, as a five-way fan or a full ring aimed at the ship. The gun routines
// run over one constexpr row per gun; the lone enemies' five guns are here, and
// the bosses' ring and fan emitters are further rows of the same routines with
// a boss's x and y as their origin.
#pragma once
#include <cstdint>

#include "game/common/enemy_records.h"
#include "game/common/resources.h"

inline constexpr int VolleyGroupsMax = 10;

struct VolleyGunRow {
  const char* name{};
  AimedShot* table{};
  int32_t slots{};
  int32_t groupSize{};  // 5 for a fan, N for a ring of N
  bool ring{};
  // Every trigger lies between 1 and period - 1; groups = slots / groupSize.
  int32_t period{};
  int32_t triggers[VolleyGroupsMax]{};
  float speed{};
  // The muzzle: the owner's position plus the offset, read at every Fire.
  const float* originX{};
  const float* originY{};
  float muzzleX{}, muzzleY{};
  int32_t SpriteHandleSet::*picture{};
  int32_t cellSize{};     // square cells side by side from (0, 0)
  int32_t cells{};        // 1: a still picture, its frame never stepped
  int32_t resetFrames{};  // ResetWorld's start cell is rand() % resetFrames
  float cullMin{};        // freed beyond x -cullMin..640, y -cullMin..480
  ShipBox box{};
};

inline constexpr int32_t VolleyGroups(const VolleyGunRow& g) { return g.slots / g.groupSize; }

// Advances every slot's tick (wrapping at the period) and fires the group
// whose trigger the tick now equals.
void VolleyGunVolley(const VolleyGunRow& g);
// Arms slot i unless it flies already; first is the first slot of i's group
// (a ring ignores it: its offset runs over the whole table).
void VolleyGunFire(const VolleyGunRow& g, int i, int first);
// Flies every active slot, frees those beyond the cull box or under the bomb,
// then tests the ship.
void VolleyGunMove(const VolleyGunRow& g);
// Draws every slot, idle ones too (parked, clipped away), stepping its cell.
void VolleyGunDraw(const VolleyGunRow& g);
// The gun's share of ResetWorld: idle at ParkPosition, ticks 0, a random
// start cell per slot drawn in slot order.
void ResetVolleyGun(const VolleyGunRow& g);

// The lone enemies' guns.
extern AimedShot Zak51Fan1Table[25];
extern AimedShot Zak51Fan2Table[25];
extern AimedShot Zak51Fan3Table[25];
extern AimedShot Zak52FallFanTable[25];
extern AimedShot Zak52FallRingTable[120];

void Zak51Fan1Volley(int);
void Zak51Fan1Fire(int i, int first);
void Zak51Fan1Move(int);
void Zak51Fan1Draw(int);
void Zak51Fan2Volley(int);
void Zak51Fan2Fire(int i, int first);
void Zak51Fan2Move(int);
void Zak51Fan2Draw(int);
void Zak51Fan3Volley(int);
void Zak51Fan3Fire(int i, int first);
void Zak51Fan3Move(int);
void Zak51Fan3Draw(int);
void Zak52FallFanVolley(int);
void Zak52FallFanFire(int i, int first);
void Zak52FallFanMove(int);
void Zak52FallFanDraw(int);
void Zak52FallRingVolley(int);
void Zak52FallRingFire(int i);
void Zak52FallRingMove(int);
void Zak52FallRingDraw(int);

inline constexpr int VolleyGunCount = 5;
// In ResetWorld's order.
extern const VolleyGunRow* const VolleyGuns[VolleyGunCount];

void ResetVolleyGuns();
