// The bomb: its 48-tick timeline that throws rings of blasts from the ship,
// the blasts' flight and hits, and their draw.
#pragma once
#include <span>

#include "game/player/weapon_targets.h"

// One target of the blasts: gate (lowest y tested) and box.
struct BlastTargetRow {
  WeaponTarget target;
  float gate;
  TargetBox box;
  // Zak4: a blast also sets the slot's hit guard and restarts its explosion.
  bool guardsSlot = false;
};
inline constexpr int BlastPoints = 200;
inline constexpr float BlastBossDamage = 50.0f;
// Every row in testing order.
extern const std::span<const BlastTargetRow> BlastTargetRows;

void RunBombTimeline(int unused);
void SpawnBombBlast(int i);
void UpdateBombBlasts(int unused);
void DrawBombBlasts(int unused);
// The blasts' pass against a given target table (the game's is BlastTargetRows).
void RunBlastPass(std::span<const BlastTargetRow> rows);
