// What the boss tests share: the stage's start as the bosses see it, at a fixed
// frame time, picture handles that tell every picture apart, the draw and play
// records, and a defeat show linked to that start and to scene changes that
// are only recorded.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/presenter.h"
#include "engine/sound/midi.h"
#include "engine/system/call_record.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/bosses/boss_body.h"
#include "game/bosses/boss_reset.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "tests/game/call_recording.h"

// A scene change a defeat show asked for: type and length 0 for a direct one.
struct SceneChange {
  int scene, type, length;
};
inline std::vector<SceneChange> SceneChanges;

class BossTest : public ::testing::Test, public CallRecording {
 protected:
  void SetUp() override {
    // Distinct numbers, no engine: the draws are only recorded.
    for (int i = 0; i < StartupLoadsBeforeSounds + StartupLoadsAfterSounds; ++i)
      SpriteHandles.*StartupSpriteLoads[i].field = 200 + i;
    BomWav = 7;
    varnosk::RandomSeed(1);
    DefeatLink = {ResetFamiliesForStage,
                  [](int scene, int type, int length) {
                    SceneChanges.push_back({scene, type, length});
                  },
                  [](int scene) {
                    SceneChanges.push_back({scene, 0, 0});
                  }};
    SceneChanges.clear();
    ResetFamiliesForStage();
    SystemState.FrameDelta = 1.0f / 16;
    StartRecording();
  }
  void TearDown() override {
    StopRecording();
    SpriteHandles = SpriteHandleSet{};
    MidiState.MidiOpen = 0;
    Transition = TransitionState{};
    SystemState.SceneId = SystemState.PrevSceneId = 0;
    DefeatLink = DefeatLinkRecord{};
    ResetFamiliesForStage();
  }
};
