/*
 * MovePlayerShip steps the bank frame and moves the ship by this frame's velocity, clamped to x
 * 100..480 and y 100..420. It then zeroes the velocity, so the controls must set it again each
 * frame. DrawPlayerShip branches on PlayerAlive and RespawnGrace: the plain picture, the blink
 * during grace, undoing a hit during grace, or running the death burst.
 */
#include "game/player/player_ship.h"

#include "engine/draw/blit.h"
#include "engine/sound/sound.h"
#include "engine/system/numeric.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/common/resources.h"
#include "game/player/death_burst.h"

void MovePlayerShip() {
  GameStateRecord& g = GameState;
  // The frame is clamped to 0..6, and the step stops at level frame 3; frame 5 with step -1 goes
  // 4, 3 and stops there.
  g.BankFrame += g.BankStep;
  if (g.BankFrame < 0) g.BankFrame = 0;
  if (g.BankFrame > 6) g.BankFrame = 6;
  if (g.BankFrame == 3) g.BankStep = 0;

  // Velocity is in pixels per second; 175 at a FrameDelta of 0.016 moves 2.8 pixels.
  g.PlayerX += g.PlayerVX * SystemState.FrameDelta;
  if (g.PlayerX < 100.0f) g.PlayerX = 100.0f;
  if (g.PlayerX > 480.0f) g.PlayerX = 480.0f;

  g.PlayerY += g.PlayerVY * SystemState.FrameDelta;
  if (g.PlayerY < 100.0f) g.PlayerY = 100.0f;
  if (g.PlayerY > 420.0f) g.PlayerY = 420.0f;

  g.PlayerVX = 0.0f;
  g.PlayerVY = 0.0f;
}

namespace {

void DrawShipPicture() {
  const GameStateRecord& g = GameState;
  BltObject(varnosk::SaturateToInt(g.PlayerX), varnosk::SaturateToInt(g.PlayerY), PlayerSprite, 60 * g.BankFrame, 0,
            60 * g.BankFrame + 60, 70);
}

}  // namespace

void DrawPlayerShip() {
  GameStateRecord& g = GameState;
  if (g.PlayerAlive != 0 && g.RespawnGrace == 0) {
    DrawShipPicture();
  } else if (g.PlayerAlive != 0) {
    g.RespawnBlinkTimer += 1;
    g.RespawnBlinkPhase += 1;
    // The phase cycles 1..5 and the ship shows on phases 1 and 2.
    if (g.RespawnBlinkPhase == 1 || g.RespawnBlinkPhase == 2) DrawShipPicture();
    if (g.RespawnBlinkPhase >= 5) g.RespawnBlinkPhase = 0;
    // When the blink ends the burst records are reset for the next death.
    if (g.RespawnBlinkTimer >= RespawnBlinkLength) {
      g.RespawnBlinkTimer = 0;
      g.PlayerAlive = 1;
      g.RespawnGrace = 0;
      ResetDeathBurst();
    }
  } else if (g.RespawnGrace == 1) {
    // A hit during the blink is undone: the ship cannot die while it blinks.
    g.PlayerAlive = 1;
  } else {
    // Each frame of the burst stops the ship and strips the power item's side streams and spawn
    // count.
    RunDeathBurst(0);
    DrawBurstFragments(0);
    MoveBurstFragments(0);
    g.PlayerVX = g.PlayerVY = 0.0f;
    PlayObject(BomWav, -1);
    PowerItem.sideStreams4 = 0;
    PowerItem.sideStreams10 = 0;
    PowerItem.spawnCount = 0;
  }
}
