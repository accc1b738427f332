// The display the benchmarks draw on: the headless backend's 640x480
// full-screen 16-bit screen, opened once per program.
#pragma once

#include "engine/draw/screen.h"
#include "engine/shell/services.h"
#include "engine/system/system_state.h"
#include "platform/headless/headless_system.h"
#include "platform/headless/headless_video.h"

namespace bench {

// True on the call that opened the screen (for a benchmark's own setup on
// top), false once it is open.
inline bool StartHeadlessScreen() {
  static bool started = false;
  if (started) return false;
  started = true;
  plat::headless::ResetSystem();
  headless::ResetVideo();
  SystemState.FullScreen = 1;
  InstallEngineServices();
  zaRizi::Screen(640, 480, 2);
  return true;
}

}  // namespace bench
