/*
 * Fires, draws and moves the player's shots over the six shot tables described by PlayerShotKinds.
 * The fire routines fill one slot index of the chosen tables and set GameState.MuzzleFlash, which
 * the draw shows once and then clears. RunShotPass first checks the power item pickup, then moves
 * each active shot, counts it in ActiveShotCounts and tests it against every target row in order.
 * A contact can stop the shot, call the target's Hit, add score and take boss hit points.
 */
#include "game/player/player_shots.h"

#include "engine/draw/blit.h"
#include "engine/system/numeric.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "game/common/score.h"
#include "game/enemies/lone_enemies.h"
#include "game/player/power_item.h"
#include "game/player/shot_targets.h"

namespace {

// The vx-10 side streams have pictures of their own that start-up never loads.
int32_t Side10Picture = 0;

constexpr int Wide = 0, Centre = 1, L4 = 2, R4 = 3, L10 = 4, R10 = 5;

// A slot that is already active is left alone, so firing into it does nothing. Example: the L4
// kind with the ship at (300, 400) starts at (280, 360).
void FireInto(const PlayerShotKind& k, int slot) {
  PlayerShot& s = k.table[slot];
  if (s.active) return;
  s.active = 1;
  s.x = varnosk::SaturateToInt(GameState.PlayerX) + k.startDx;
  s.y = varnosk::SaturateToInt(GameState.PlayerY) - 40;
  // Kinds with vx 0 keep the slot's old vx, and their sideways of 0 keeps it from moving them.
  if (k.vx) s.vx = k.vx;
  s.vy = 20;
}

void DrawShot(const PlayerShotKind& k, int slot) {
  const PlayerShot& s = k.table[slot];
  if (s.active) BltObject(s.x, s.y, *k.picture, 0, 0, k.width, 60);
}

// The flash shows only on a draw after a fire routine set MuzzleFlash to 1, and it is cleared
// either way.
void DrawMuzzleFlash(int32_t picture) {
  if (GameState.MuzzleFlash == 1)
    BltObject(varnosk::SaturateToInt(GameState.PlayerX) - 5, varnosk::SaturateToInt(GameState.PlayerY) - 15, picture, 0,
              0, 70, 36);
  GameState.MuzzleFlash = 0;
}

// Decides whether a contact ends the shot. The centre stream stops only at bosses or while the
// vx-4 streams are on, and otherwise pierces; the vx-10 streams always stop.
bool ShotStops(const PlayerShotKind& k, const ShotTargetRow& row, bool boss) {
  switch (k.column) {
    case ShotColumn::Wide: return row.stopsWideShot;
    case ShotColumn::Centre: return boss || PowerItem.sideStreams4 == 1;
    case ShotColumn::Side4: return row.stopsSideStreams;
    case ShotColumn::Side10: return true;
  }
  return true;
}

// A slot counts when its guard is 0, its y is not less than the gate, and the shot lies in the
// cell's x range and the row's y range. Example: a Zak15 at y -10 passes gate -30 but not the
// right vx-4 stream's gate of -3.
void TestShot(const PlayerShotKind& k, PlayerShot& shot, const ShotTargetRow& row) {
  const int column = static_cast<int>(k.column);
  const ShotCell& cell = row.cells[column];
  if (!cell.hits) return;
  const float gate = (k.table == SideStreamTableR4) ? row.rightSide4Gate : row.gate;
  const TargetBox box{cell.xlo, cell.xhi, row.ylo, row.yhi};
  // The position stays fixed for the loop and active is not rechecked, so a shot stopped here can
  // still hit further slots of this row and later rows in the same pass.
  const int64_t sx = shot.x, sy = shot.y;
  ForEachTargetSlot(row.target, [&](auto& slot, int i) {
    using Slot = std::remove_reference_t<decltype(slot)>;
    if (SlotGuard(slot) != 0 || SlotY(slot) < gate || !InTargetBox(slot, box, sx, sy)) return;
    if (ShotStops(k, row, IsBossSlot<Slot>)) shot.active = 0;
    if (WeaponRowWatch.shot) WeaponRowWatch.shot(row, column);
    if constexpr (std::is_same_v<Slot, EnemySlot>) {
      // On Zak60's row each contact raises hitCount. Contacts below Zak60HitsNeeded return before
      // Hit and score, but only after the stop and the watch hook have run.
      if (row.countsContacts && ++slot.hitCount < Zak60HitsNeeded) return;
    }
    row.target.hit(i);
    if (cell.points) AddScore(cell.points);
    // Damage scales with frame time: the centre stream on Boss1 at FrameDelta 0.02 takes 0.8 hit
    // points per contact.
    if constexpr (IsBossSlot<Slot>) slot.HitPoints -= SystemState.FrameDelta * row.damage[column];
  });
}

// The ship flying into the falling item; the reward comes with the next draw.
void TestPowerItemPickup() {
  if (PowerItem.present == 0 || !(PowerItem.y > 50.0f)) return;
  const int64_t px = varnosk::SaturateToInt(GameState.PlayerX), py = varnosk::SaturateToInt(GameState.PlayerY);
  const int64_t ix = varnosk::SaturateToInt(PowerItem.x), iy = varnosk::SaturateToInt(PowerItem.y);
  // Example: an item at (200, 300) is taken by a ship at (150, 320) but not by one at (260, 300).
  if (ix - 60 <= px && px <= ix + 50 && iy - 60 <= py && py <= iy + 30) {
    TakePowerItem();
    AddScore(100);
  }
}

}  // namespace

// clang-format off
const PlayerShotKind PlayerShotKinds[6] = {
    {.table = WideShotTable, .column = ShotColumn::Wide, .startDx = -30, .vx = 0, .sideways = 0, .extraRise = 2,
     .enable = nullptr, .picture = &SpriteHandles.FLW1, .width = 120, .countIndex = 1},
    {.table = CentreStreamTable, .column = ShotColumn::Centre, .startDx = 0, .vx = 0, .sideways = 0,
     .extraRise = 0, .enable = nullptr, .picture = &SpriteHandles.SFLH1, .width = 60, .countIndex = 2},
    {.table = SideStreamTableL4, .column = ShotColumn::Side4, .startDx = -20, .vx = 4, .sideways = -1,
     .extraRise = 0, .enable = &PowerItemRecord::sideStreams4, .picture = &SpriteHandles.SFLH2, .width = 60,
     .countIndex = 2},
    {.table = SideStreamTableR4, .column = ShotColumn::Side4, .startDx = 20, .vx = 4, .sideways = 1,
     .extraRise = 0, .enable = &PowerItemRecord::sideStreams4, .picture = &SpriteHandles.SFLH3, .width = 60,
     .countIndex = 2},
    {.table = SideStreamTableL10, .column = ShotColumn::Side10, .startDx = -20, .vx = 10, .sideways = -1,
     .extraRise = 0, .enable = &PowerItemRecord::sideStreams10, .picture = &Side10Picture, .width = 60,
     .countIndex = 2},
    {.table = SideStreamTableR10, .column = ShotColumn::Side10, .startDx = 20, .vx = 10, .sideways = 1,
     .extraRise = 0, .enable = &PowerItemRecord::sideStreams10, .picture = &Side10Picture, .width = 60,
     .countIndex = 2},
};
// clang-format on

void FireStreamShot(int slot) {
  FireInto(PlayerShotKinds[Centre], slot);
  for (int k : {L4, R4, L10, R10})
    if (PowerItem.*PlayerShotKinds[k].enable == 1) FireInto(PlayerShotKinds[k], slot);
  GameState.MuzzleFlash = 1;
}

void FireWideShot(int slot) {
  FireInto(PlayerShotKinds[Wide], slot);
  GameState.MuzzleFlash = 1;
}

// Ship type 1 draws its streams slot by slot in the order L10, R10, L4, R4, centre, with the flash
// after slot 0. Ship types other than 1 and 2 draw nothing and leave MuzzleFlash set.
void DrawPlayerShots() {
  if (GameState.ShipType == 1) {
    for (int slot = 0; slot < PlayerShotSlots; ++slot) {
      for (int k : {L10, R10, L4, R4, Centre}) DrawShot(PlayerShotKinds[k], slot);
      if (slot == 0) DrawMuzzleFlash(SpriteHandles.FLHST);
    }
  } else if (GameState.ShipType == 2) {
    for (int slot = 0; slot < PlayerShotSlots; ++slot) {
      DrawShot(PlayerShotKinds[Wide], slot);
      if (slot == 0) DrawMuzzleFlash(SpriteHandles.FLHST2);
    }
  }
}

void RunShotPass(std::span<const ShotTargetRow> rows) {
  TestPowerItemPickup();
  for (const PlayerShotKind& k : PlayerShotKinds) {
    for (int i = 0; i < PlayerShotSlots; ++i) {
      PlayerShot& shot = k.table[i];
      if (shot.active == 0) continue;
      // Shots move a fixed step per pass, not scaled by FrameDelta: L4 moves 4 left and 20 up, and
      // the wide shot moves 22 up.
      shot.y -= shot.vy + k.extraRise;
      shot.x += k.sideways * shot.vx;
      if (shot.y < -60) shot.active = 0;
      GameState.ActiveShotCounts[k.countIndex] += 1;
      for (const ShotTargetRow& row : rows) TestShot(k, shot, row);
    }
  }
}

void UpdatePlayerShots() { RunShotPass(ShotTargetRows); }
