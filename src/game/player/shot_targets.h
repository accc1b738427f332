// The shot target table: for every target the shot pass tests, in its order,
// the gate, the boxes and points per shot column, the removal rules and the
// boss damage. The game's balance sheet for the player's shots.
#pragma once
#include <cstdint>
#include <span>

#include "game/player/player_shots.h"
#include "game/player/weapon_targets.h"

struct ShotCell {
  bool hits = false;  // false: the column does not test the target
  int32_t xlo = 0, xhi = 0;
  int32_t points = 0;  // 0: the hit scores nothing
};
constexpr ShotCell Cell(int32_t xlo, int32_t xhi, int32_t points = 0) { return {true, xlo, xhi, points}; }

struct ShotTargetRow {
  WeaponTarget target;
  float gate;
  float rightSide4Gate = gate;  // the right vx-4 stream's own gate (Zak15)
  int32_t ylo = -60, yhi = 50;
  ShotCell cells[ShotColumnCount] = {};  // wide, centre, side vx 4, side vx 10
  // Removal: the side vx-4 streams stop at it; the wide shot stops at it.
  bool stopsSideStreams = false;
  bool stopsWideShot = false;
  // Zak60: contacts are counted and only from Zak60HitsNeeded on call the hook
  // and score.
  bool countsContacts = false;
  // Bosses: hit points per second of contact, by column.
  float damage[ShotColumnCount] = {};
};

// Every row in testing order.
extern const std::span<const ShotTargetRow> ShotTargetRows;
