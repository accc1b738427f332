// The state every player test starts from: the records as at process start,
// then a stage's and a new game's resets as the families see them (not the
// backgrounds'), a fixed frame time and no joystick.
#pragma once
#include <vector>

#include "engine/draw/presenter.h"
#include "engine/system/system_state.h"
#include "game/bosses/boss_reset.h"
#include "game/common/game_state.h"
#include "game/player/player_reset.h"
#include "platform/headless/headless_system.h"
#include "platform/system.h"

inline void StartPlay(int shipType = 1, float frameDelta = 1.0f / 16) {
  plat::headless::ResetSystem();
  // Key messages reach the key table only through a window.
  plat::CreateMainWindow("VARNOSK", [](plat::WindowHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; });
  plat::headless::SetJoystickFailing(0);
  Transition = TransitionState{};
  ResetSharedRecords();
  ResetPlayerRecords();
  ResetFamiliesForStage();
  ResetPlayerForNewGame();
  GameState.ShipType = shipType;
  SystemState.FrameDelta = frameDelta;
}

// The keyboard as it stands after this frame's messages: exactly these keys down.
inline void HoldOnly(const std::vector<int>& keys, const std::vector<int>& all) {
  for (int k : all) {
    bool down = false;
    for (int h : keys) down = down || h == k;
    if (down)
      plat::headless::QueueKeyDown(k);
    else
      plat::headless::QueueKeyUp(k);
  }
  plat::Message m;
  while (plat::PeekMessage(&m)) {
  }
}
