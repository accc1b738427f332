// Shutdown with the whole engine started: each release comes in its place,
// and nothing presents once it has run.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/draw/screen.h"
#include "engine/draw/text.h"
#include "engine/sound/sound.h"
#include "platform/headless/headless_video.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

// A snapshot of which of fonts, sound and screen are already released, taken at the moment a given
// platform call is first logged.
struct Released {
  bool fonts, sound, screen;
};

class ShutdownOrderTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseScreenStartup();
    SceneTable[0] = [] { PresentFrame(); };
    Start();
    ASSERT_EQ(ScreenState.directDraw, 1);
    hl::SetCallHook([this](const std::string& entry) {
      // Only the first occurrence of each call name is recorded, so a repeat of the same call
      // later in shutdown cannot overwrite the state seen when it first ran.
      if (!seen_.count(entry))
        seen_[entry] = Released{TextFont == nullptr, !SoundEngineState.SoundDevice, ScreenState.directDraw == 0};
    });
  }
  void TearDown() override {
    hl::SetCallHook(nullptr);
    ReleaseScreen();
    headless::ResetVideo();
    ShellTest::TearDown();
  }
  // The order is read from the snapshots: none of the three is released when the cursor clip goes,
  // and all three are released by the time the instance lock goes.
  void ExpectOrder() {
    ASSERT_TRUE(seen_.count("ReleaseCursorClip"));
    ASSERT_TRUE(seen_.count("ReleaseInstanceLock"));
    const Released atClip = seen_["ReleaseCursorClip"];
    EXPECT_FALSE(atClip.fonts || atClip.sound || atClip.screen) << "the cursor clip goes first";
    const Released atLock = seen_["ReleaseInstanceLock"];
    EXPECT_TRUE(atLock.fonts && atLock.sound && atLock.screen) << "the lock goes after fonts, sound and screen";
    // The screen's release ends by minimising the window: fonts and sound are gone by then.
    ASSERT_TRUE(seen_.count("MinimizeMainWindow"));
    EXPECT_TRUE(seen_["MinimizeMainWindow"].fonts && seen_["MinimizeMainWindow"].sound);
  }
  std::map<std::string, Released> seen_;
};

TEST_F(ShutdownOrderTest, EscapeReleasesInOrderAndNothingPresentsAfterwards) {
  ASSERT_EQ(RunFrames(3), RunResult::kFrames);
  const int presents = headless::PresentCount();
  EXPECT_GE(presents, 3);
  hl::QueueKeyDown(plat::kKeyEscape);
  EXPECT_EQ(RunFrames(5), RunResult::kQuit);
  ExpectOrder();
  // The present count taken before the quit must not move, so no frame presents once shutdown has
  // started.
  EXPECT_EQ(headless::PresentCount(), presents);
  EXPECT_FALSE(plat::IsMainWindowAlive());
}

TEST_F(ShutdownOrderTest, CloseFromOutsideReleasesInTheSameOrder) {
  ASSERT_EQ(RunFrames(2), RunResult::kFrames);
  const int presents = headless::PresentCount();
  hl::QueueClose();
  EXPECT_EQ(RunFrames(5), RunResult::kQuit);
  ExpectOrder();
  // A close from outside must not lead shutdown to log this PostMessage entry.
  EXPECT_FALSE(seen_.count("PostMessage 0x0010"));
  EXPECT_EQ(headless::PresentCount(), presents);
}

}  // namespace
}  // namespace shelltest
