// The player's shots: the fire routines the cadence calls, their draw with the
// muzzle flash, and the per-frame shot pass that moves them and hands hits to
// the targets of the shot target table.
#pragma once
#include <cstdint>
#include <span>

#include "game/common/player_records.h"

struct ShotTargetRow;

// Which column of the shot target table a shot table reads.
enum class ShotColumn : int { Wide, Centre, Side4, Side10 };
inline constexpr int ShotColumnCount = 4;

// One of the six shot tables: where a shot starts beside the ship, how it flies,
// what it looks like and which target-table column it reads.
struct PlayerShotKind {
  PlayerShot* table;
  ShotColumn column;
  int32_t startDx;                   // start x beside trunc(PlayerX); start y is always 40 above
  int32_t vx;                        // sideways magnitude written when fired (0: not written)
  int32_t sideways;                  // -1 left, +1 right, 0 straight
  int32_t extraRise;                 // pixels per frame on top of vy (the wide shot's 2)
  int32_t PowerItemRecord::*enable;  // side-stream flag, nullptr for always
  const int32_t* picture;
  int32_t width;       // source rectangle (0, 0)-(width, 60)
  int32_t countIndex;  // entry of ActiveShotCounts it is counted in
};
// In the order of the shot pass: wide, centre, side L4, R4, L10, R10.
extern const PlayerShotKind PlayerShotKinds[6];

void FireStreamShot(int slot);
void FireWideShot(int slot);
void DrawPlayerShots();
void UpdatePlayerShots();
// The shot pass against a given target table (the game's is ShotTargetRows).
void RunShotPass(std::span<const ShotTargetRow> rows);
