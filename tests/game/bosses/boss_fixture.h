// What the boss tests share: a world reset at a fixed frame time, picture
// handles that tell every picture apart, and the draw and play records.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/presenter.h"
#include "engine/sound/midi.h"
#include "engine/system/call_record.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "game/flow/install.h"
#include "game/flow/world_reset.h"
#include "tests/game/call_recording.h"

class BossTest : public ::testing::Test, public CallRecording {
 protected:
  void SetUp() override {
    // Distinct numbers, no engine: the draws are only recorded.
    for (int i = 0; i < StartupLoadsBeforeSounds + StartupLoadsAfterSounds; ++i)
      SpriteHandles.*StartupSpriteLoads[i].field = 200 + i;
    BomWav = 7;
    varnosk::RandomSeed(1);
    LinkDefeatShows();
    ResetWorld();
    SystemState.FrameDelta = 1.0f / 16;
    StartRecording();
  }
  void TearDown() override {
    StopRecording();
    SpriteHandles = SpriteHandleSet{};
    MidiState.MidiOpen = 0;
    Transition = TransitionState{};
    SystemState.SceneId = SystemState.PrevSceneId = 0;
    ResetWorld();
  }
};
