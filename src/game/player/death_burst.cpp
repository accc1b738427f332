/*
 * Runs the ship's death burst. Each call advances every fragment's clock; fragments leave the ship
 * in five rings of 16 as their clocks reach 1, 10, 20, 30 and 40, fly outward and cycle a 14-frame
 * animation. At clock 50 the ship revives into the respawn grace. Every fragment of the last ring
 * that spawns takes one life, so a full last ring takes 16.
 */
#include "game/player/death_burst.h"

#include <cmath>

#include "engine/draw/blit.h"
#include "engine/system/numeric.h"
#include "game/common/enemy_records.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/common/resources.h"

namespace {

constexpr int RingSize = 16;
constexpr int RingClocks[5] = {1, 10, 20, 30, 40};
constexpr int BurstLength = 50;
constexpr int LastRing = 4;

void SpawnFragment(int i, int ring) {
  BurstFragment& f = DeathBurstTable[i];
  // An active fragment is not respawned and takes no second life.
  if (f.active) return;
  f.active = 1;
  f.x = GameState.PlayerX;
  f.y = GameState.PlayerY;
  f.speed = 280.0f;
  // One of the sixteen headings points from the ship toward the screen point (20, 20).
  f.aimX = 20.0f - f.x;
  f.aimY = 20.0f - f.y;
  f.angle = AimAngle(f.aimX, f.aimY, i * 2.0 * Pi / 16.0);
  if (ring == LastRing) GameState.Lives -= 1;
}

}  // namespace

void RunDeathBurst(int) {
  for (BurstFragment& f : DeathBurstTable) f.burstClock += 1;
  // Every clock rises by one per call, so fragment 0's stands for the burst's.
  if (DeathBurstTable[0].burstClock == BurstLength) {
    GameState.PlayerAlive = 1;
    GameState.RespawnGrace = 1;
  }
  // Ring r covers fragments 16r..16r+15; ring 2 spawns 32..47 when their clocks read 20.
  for (int ring = 0; ring < 5; ++ring)
    for (int i = RingSize * ring; i < RingSize * (ring + 1); ++i)
      if (DeathBurstTable[i].burstClock == RingClocks[ring]) SpawnFragment(i, ring);
}

void DrawBurstFragments(int) {
  for (BurstFragment& f : DeathBurstTable) {
    BltObject(varnosk::SaturateToInt(f.x), varnosk::SaturateToInt(f.y), SpriteHandles.GFBAK1, 60 * f.column, 60 * f.row,
              60 * f.column + 60, 60 * f.row + 60);
    f.frameCount += 1;
    // The column runs 1..7 on row 0 and then 1..7 on row 1; at frame 15 everything returns to 0.
    // Parked fragments are drawn and animated too.
    if (f.frameCount <= 7) {
      f.column += 1;
      f.row = 0;
    }
    if (f.frameCount == 8) f.column = 0;
    if (f.frameCount >= 8 && f.frameCount <= 14) {
      f.column += 1;
      f.row = 1;
    }
    if (f.frameCount >= 15) f.column = f.row = f.frameCount = 0;
  }
}

void MoveBurstFragments(int) {
  for (BurstFragment& f : DeathBurstTable) {
    if (!f.active) continue;
    FlyAlongAngle(f.x, f.y, f.angle, f.speed);
    if (f.x > 510.0f || f.x < -60.0f || f.y > 480.0f || f.y < -60.0f) ParkRecord(f);
  }
}
