// The headless runner: the program from start-up for a number of frames with a
// fixed frame time, a seed and key events at given frames; it collects the
// state and the chosen frames. Used by varnosk-sim and by the tests.
#pragma once
#include <functional>
#include <string>

#include "sim_options.h"
#include "sim_state_json.h"
#include "weapon_rows.h"

namespace sim {

struct RunReport {
  int framesRun = 0;
  bool quit = false;                    // the program ended (ESC, close) before the last frame
  bool stalled = false;                 // the loop could not run a frame (inactive)
  bool refused = false;                 // an output could not be written: no frame was run (errors say which)
  std::string stateJson;                // the state after the last frame
  std::vector<SceneEntry> sceneLog;     // every scene entered, with its first frame
  std::vector<std::string> errors;      // "cannot write FILE: reason", one per output that failed
  std::vector<ReachedRow> reachedRows;  // the weapon rows the run reached (weapon_rows.h)
};

// Optional per-frame observers (tests look at state or pixels frame by frame).
struct RunHooks {
  std::function<void(int frame)> afterFrame;
};

// Runs the whole program once. Every run starts from a fresh engine and game
// state, so several runs in one process repeat each other.
RunReport RunSimulation(const Options& options, const RunHooks& hooks = {});

// The MIDI file the program is playing, as the sequencer sees it ("" none).
std::string PlayingMidiFile();

}  // namespace sim
