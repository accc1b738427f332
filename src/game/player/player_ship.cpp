#include "game/player/player_ship.h"

#include "engine/system/system_state.h"
#include "game/flow/game_state.h"

void MovePlayerShip() {
  GameStateRecord& g = GameState;
  g.BankFrame += g.BankStep;
  if (g.BankFrame < 0) g.BankFrame = 0;
  if (g.BankFrame > 6) g.BankFrame = 6;
  if (g.BankFrame == 3) g.BankStep = 0;

  g.PlayerX += g.PlayerVX * SystemState.FrameDelta;
  if (g.PlayerX < 100.0f) g.PlayerX = 100.0f;
  if (g.PlayerX > 480.0f) g.PlayerX = 480.0f;

  g.PlayerY += g.PlayerVY * SystemState.FrameDelta;
  if (g.PlayerY < 100.0f) g.PlayerY = 100.0f;
  if (g.PlayerY > 420.0f) g.PlayerY = 420.0f;

  g.PlayerVX = 0.0f;
  g.PlayerVY = 0.0f;
}
