// A fresh headless backend and engine shell per test, with the window up.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/blit.h"
#include "engine/draw/clip_wipe.h"
#include "engine/draw/presenter.h"
#include "engine/draw/screen.h"
#include "engine/shell/shell_driver.h"
#include "engine/shell/window_proc.h"
#include "engine/system/system_state.h"
#include "platform/headless/headless_system.h"
#include "platform/headless/headless_video.h"
#include "platform/keys.h"

namespace shelltest {

namespace hl = plat::headless;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::ResetSystem();
    ResetShellState();
    for (SceneFunction& s : SceneTable) s = nullptr;
    // A start-up that loads nothing, said so: an unset hook stops the shell.
    GameStartupHook = [] { return 1; };
    Transition = TransitionState{};
    ScrollViewer = ScrollViewerState{};
    WipeState = 0;
    PauseLink = PauseLinkRecord{};
  }
  void TearDown() override {
    for (SceneFunction& s : SceneTable) s = nullptr;
    GameStartupHook = nullptr;
    PauseLink = PauseLinkRecord{};
  }

  // A start-up that opens the headless screen and enters scene 1, for tests
  // whose scenes present.
  static void UseScreenStartup() {
    headless::ResetVideo();
    ScreenState = ScreenStateRecord{};
    GameStartupHook = [] {
      zaRizi::Screen(640, 480, 2);
      SystemState.SceneId = 1;
      SystemState.PrevSceneId = 0;
      return 1;
    };
  }

  // WinMain's start-up with the window shown (and so active).
  void Start() { ASSERT_EQ(StartUpShell(1, "", 1), 1); }

  // Dispatches everything queued without running a frame.
  void Pump() {
    while (hl::PendingMessageCount() > 0 && !QuitReceived()) RunLoopPass();
  }

  // Key events straight to the window procedure, through the queue.
  void Down(int vk) {
    hl::QueueKeyDown(vk);
    Pump();
  }
  void Up(int vk) {
    hl::QueueKeyUp(vk);
    Pump();
  }

  // The call log from the first entry that matches `from` on.
  static std::vector<std::string> LogFrom(const std::string& from) {
    std::vector<std::string> out;
    bool on = false;
    for (const std::string& e : hl::CallLog()) {
      if (e == from) on = true;
      if (on) out.push_back(e);
    }
    return out;
  }

  // Keeps only the entries named in `keep`, in the order they were logged.
  static std::vector<std::string> Only(const std::vector<std::string>& log, const std::vector<std::string>& keep) {
    std::vector<std::string> out;
    for (const std::string& e : log)
      for (const std::string& k : keep)
        if (e == k) out.push_back(e);
    return out;
  }
};

}  // namespace shelltest
