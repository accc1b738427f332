// The ship's movement that the stage and the ending use: its bank, its step
// and the field's bounds.
#include <gtest/gtest.h>

#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/player/player_ship.h"

namespace {

// Each row gives the bank, step, position and speed before MovePlayerShip, then the bank, step and
// position expected after it.
struct ShipCase {
  const char* what;
  int32_t bank, step;
  float x, y, vx, vy;
  int32_t wantBank, wantStep;
  float wantX, wantY;
};
// FrameDelta is 0.5 s.
const ShipCase kShips[] = {
    {"bank right stops at 6, step kept", 6, 1, 200, 200, 0, 0, 6, 1, 200, 200},
    {"bank left stops at 0, step kept", 0, -1, 200, 200, 0, 0, 0, -1, 200, 200},
    {"2 to 3 stops the bank", 2, 1, 200, 200, 0, 0, 3, 0, 200, 200},
    {"4 to 3 stops the bank", 4, -1, 200, 200, 0, 0, 3, 0, 200, 200},
    {"moves by speed times delta", 3, 0, 200, 200, 100, -60, 3, 0, 250, 170},
    {"left bound", 3, 0, 120, 200, -100, 0, 3, 0, 100, 200},
    {"right bound", 3, 0, 470, 200, 100, 0, 3, 0, 480, 200},
    {"top bound", 3, 0, 200, 110, 0, -100, 3, 0, 200, 100},
    {"bottom bound", 3, 0, 200, 410, 0, 100, 3, 0, 200, 420},
    {"on the bounds stays", 3, 0, 480, 420, 0, 0, 3, 0, 480, 420},
};

TEST(MovePlayerShip, BanksMovesAndKeepsInsideTheField) {
  // With a delta of 0.5, a speed of 100 moves 50 units, so x 200 becomes 250 and vy -60 takes y
  // from 200 to 170.
  SystemState.FrameDelta = 0.5f;
  for (const ShipCase& c : kShips) {
    GameStateRecord& g = GameState;
    g.BankFrame = c.bank;
    g.BankStep = c.step;
    g.PlayerX = c.x;
    g.PlayerY = c.y;
    g.PlayerVX = c.vx;
    g.PlayerVY = c.vy;
    // The cases show the ship kept within x 100 to 480 and y 100 to 420, bounds included.
    MovePlayerShip();
    EXPECT_EQ(g.BankFrame, c.wantBank) << c.what;
    EXPECT_EQ(g.BankStep, c.wantStep) << c.what;
    EXPECT_EQ(g.PlayerX, c.wantX) << c.what;
    EXPECT_EQ(g.PlayerY, c.wantY) << c.what;
    // After every case, MovePlayerShip has set both speeds back to zero.
    EXPECT_EQ(g.PlayerVX, 0.0f) << c.what;
    EXPECT_EQ(g.PlayerVY, 0.0f) << c.what;
  }
}

}  // namespace
