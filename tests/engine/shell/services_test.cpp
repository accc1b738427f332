// The services that zaRizi::Screen starts through the hook the shell sets:
// up once the shell's start-up has opened the screen, the joysticks last; a
// screen opened with a hook that starts nothing starts none of them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/draw/text.h"
#include "engine/shell/services.h"
#include "engine/sound/sound.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

struct ServicesUp {
  bool sound, waits, fonts;
  bool operator==(const ServicesUp&) const = default;
};

ServicesUp Now() { return {SoundEngineState.SoundDevice, SystemState.CursorClipped == 1, TextFont != nullptr}; }

class ServicesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    FreeFonts();
    ReleaseSound();
    ScreenServicesHook = nullptr;
    hl::SetCallHook([this](const std::string& entry) {
      if (entry == "JoystickConfigChanged" && !atJoysticks_) atJoysticks_ = Now();
    });
  }
  void TearDown() override {
    hl::SetCallHook(nullptr);
    ReleaseScreen();
    headless::ResetVideo();
    ShellTest::TearDown();
  }
  std::optional<ServicesUp> atJoysticks_;
};

TEST_F(ServicesTest, TheShellsStartUpStartsThemWithTheJoysticksLast) {
  UseScreenStartup();
  Start();
  EXPECT_EQ(ScreenServicesHook, &StartEngineServices);
  ASSERT_TRUE(atJoysticks_.has_value()) << "the joysticks were started";
  EXPECT_EQ(*atJoysticks_, (ServicesUp{true, true, true})) << "sound, waits and fonts come before the joysticks";
}

TEST_F(ServicesTest, AScreenOpenedWithoutTheServicesStartsNone) {
  ScreenServicesHook = [] {};
  headless::ResetVideo();
  ScreenState = ScreenStateRecord{};
  SystemState.FullScreen = 1;
  ASSERT_EQ(zaRizi::Screen(640, 480, 2), 1);
  EXPECT_FALSE(atJoysticks_.has_value());
  EXPECT_EQ(Now(), (ServicesUp{false, false, false}));
}

}  // namespace
}  // namespace shelltest
