/*
 * Runs the bomb: a tick count that StartBomb zeroes throws waves of ten blasts from the ship at
 * set ticks, and at tick 48 takes one bomb from the stock and gives shots and missiles back. Each
 * frame RunBlastPass flies every active blast 30 pixels along its angle and parks those that leave
 * the field. It tests the rest against each target row in order, calling the row's hit hook,
 * scoring 200 and wearing a boss's hit points.
 */
#include "game/player/bomb.h"

#include <cmath>
#include <numbers>

#include "engine/draw/blit.h"
#include "engine/system/numeric.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/common/resources.h"
#include "game/common/score.h"

namespace {

constexpr int BombLength = 48;
constexpr int WaveSize = 10;

// Wave w owns blast slots 10w to 10w+9; wave 3 spawns slots 30..39.
void SpawnWave(int w) {
  for (int i = WaveSize * w; i < WaveSize * (w + 1); ++i) SpawnBombBlast(i);
}

void EndBomb() {
  GameState.BombActive = 0;
  GameState.ShotEnabled = 1;
  GameState.MissileEnabled = 1;
}

// A slot is skipped while guarded, above the row's gate or outside its box around the blast.
void TestBlast(const BombBlast& b, const BlastTargetRow& row) {
  ForEachTargetSlot(row.target, [&](auto& slot, int i) {
    using Slot = std::remove_reference_t<decltype(slot)>;
    if (SlotGuard(slot) != 0 || SlotY(slot) < row.gate || !InTargetBox(slot, row.box, b.x, b.y)) return;
    if constexpr (std::is_same_v<Slot, EnemySlot>) {
      if (row.guardsSlot) {
        slot.hitGuard = 1;
        slot.explosionFrame = 0;
      }
    }
    // Zak4 too: without its Hit the guarded slot would never explode, so its
    // guard would hold it out of every weapon for the rest of the stage.
    row.target.hit(i);
    if (WeaponRowWatch.blast) WeaponRowWatch.blast(row);
    AddScore(BlastPoints);
    if constexpr (IsBossSlot<Slot>) slot.HitPoints -= SystemState.FrameDelta * BlastBossDamage;
  });
}

}  // namespace

void RunBombTimeline(int) {
  GameStateRecord& g = GameState;
  g.BombTick += 1;
  const int t = g.BombTick;
  // Wave 0 is thrown once, at tick 24.
  if (t == 24) SpawnWave(0);
  // Waves 1..7 come at ticks 3, 6 .. 21 and again at 27, 30 .. 45; the second throw fills only
  // those slots that have flown off and been parked, since SpawnBombBlast skips active ones.
  for (int w = 1; w <= 7; ++w)
    if (t == 3 * w || t == 24 + 3 * w) SpawnWave(w);
  // The tick is zeroed here, so the count restarts only after a full 48-tick bomb.
  if (t == BombLength) {
    g.BombTick = 0;
    g.BombStock -= 1;
    EndBomb();
  }
  // A bomb started with no stock ends at once, before any ring.
  if (g.BombStock <= 0) EndBomb();
}

void SpawnBombBlast(int i) {
  BombBlast& b = BombBlastTable[i];
  if (b.active) return;
  b.active = 1;
  // A blast starts 10 pixels up and left of the ship's truncated corner.
  b.x = varnosk::SaturateToInt(GameState.PlayerX) - 10;
  b.y = varnosk::SaturateToInt(GameState.PlayerY) - 10;
  b.speed = 30;
  b.dx = b.dy = 0.0f;
  constexpr double pi = std::numbers::pi;
  // The heading steps 36 degrees per slot and repeats every ten, so each wave is a full ring. Slot
  // 0 (and 10, 20 ..) points at pi/8 + pi/2, about 1.96 radians.
  b.angle = static_cast<float>(pi / 8 - pi / 2 + i * 2 * pi / 10 + pi);
}

void RunBlastPass(std::span<const BlastTargetRow> rows) {
  for (BombBlast& b : BombBlastTable) {
    if (b.active) {
      b.y += varnosk::SaturateToInt(std::sin(static_cast<double>(b.angle)) * b.speed);
      b.x += varnosk::SaturateToInt(std::cos(static_cast<double>(b.angle)) * b.speed);
      // The count rises once per active blast per pass, before the bounds test.
      GameState.BombBlastCount += 1;
      // Outside x -80..640 or y -20..480 the blast is parked and is not tested.
      if (b.x > 640 || b.x < -80 || b.y > 480 || b.y < -20) {
        b.active = 0;
        b.x = ParkX;
        b.y = ParkY;
      }
    }
    if (!b.active) continue;
    for (const BlastTargetRow& row : rows) TestBlast(b, row);
  }
}

void UpdateBombBlasts(int) { RunBlastPass(BlastTargetRows); }

void DrawBombBlasts(int) {
  for (const BombBlast& b : BombBlastTable) BltObject(b.x, b.y, SpriteHandles.FBOM1, 0, 0, 80, 80);
}
