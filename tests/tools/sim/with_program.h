// Runs the headless program for one frame and calls body while the engine is
// up, with every picture of the start-up loaded.
#pragma once
#include <functional>

#include "tools/sim/runner.h"

inline void WithProgram(const std::function<void()>& body) {
  sim::Options o;
  o.frames = 1;
  sim::RunHooks hooks;
  hooks.afterFrame = [&](int) { body(); };
  sim::RunSimulation(o, hooks);
}
