#include "runner.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/draw/presenter.h"
#include "engine/sound/sound.h"
#include "engine/system/shell_driver.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/flow/game_reset.h"
#include "game/flow/game_state.h"
#include "game/flow/install.h"
#include "game/flow/resources.h"
#include "platform/headless/headless_system.h"
#include "platform/headless/headless_video.h"
#include "object_tables.h"
#include "platform/midi.h"
#include "trace.h"

namespace sim {
namespace {

// Follows the sequencer commands to know which song plays.
class WatchingMci : public plat::RecordingMci {
 public:
  int SendString(const char* command, char* reply, uint32_t replySize, intptr_t callbackWindow) override {
    const std::string text = command ? command : "";
    if (text.rfind("open ", 0) == 0) {
      const size_t open = text.find('"');
      const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
      file = (close == std::string::npos) ? std::string() : text.substr(open + 1, close - open - 1);
    } else if (text.rfind("play ", 0) == 0) {
      playing = true;
    } else if (text.rfind("stop ", 0) == 0 || text.rfind("close ", 0) == 0) {
      playing = false;
    }
    return plat::RecordingMci::SendString(command, reply, replySize, callbackWindow);
  }
  std::string file;
  bool playing = false;
};

std::unique_ptr<WatchingMci> g_mci;

// The object tables as the program starts, taken at the first run (before
// any game code has run in the process) and put back before each later run:
// a run after another in the same process starts from the same tables.
class StartTables {
 public:
  StartTables() {
    ForEachObjectTable([&](Family, const auto* table, int slots) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(table);
      saved_.insert(saved_.end(), bytes, bytes + sizeof(*table) * static_cast<size_t>(slots));
    });
  }
  void Restore() const {
    size_t at = 0;
    ForEachObjectTable([&](Family, auto* table, int slots) {
      const size_t bytes = sizeof(*table) * static_cast<size_t>(slots);
      std::memcpy(static_cast<void*>(table), saved_.data() + at, bytes);
      at += bytes;
    });
  }

 private:
  std::vector<unsigned char> saved_;
};


// The run's seed takes the place of the clock-based one that WinMain sets just
// before the game's start-up, so the start-up's own draws repeat too.
uint32_t g_seed = 1;
int SeededStartup() {
  varnosk::RandomSeed(g_seed);
  return LoadGameResources();
}

// Writes text as the whole of a file; false when it cannot.
bool WriteWholeFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

// The song's name without its folder, as the game names it.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string PlayingMidiFile() {
  if (!g_mci || !g_mci->playing) return "";
  return BaseName(g_mci->file);
}

RunReport RunSimulation(const Options& options, const RunHooks& hooks) {
  RunReport report;

  plat::headless::ResetSystem();
  headless::ResetVideo();
  ResetShellState();
  Transition = TransitionState{};
  ResetSoundTable();
  ResetGameRecords();
  static const StartTables startTables;
  startTables.Restore();
  g_mci = std::make_unique<WatchingMci>();
  plat::SetMciDevice(g_mci.get());

  InstallGame();
  g_seed = options.seed.value_or(1);
  GameStartupHook = SeededStartup;
  if (!StartUpShell(1, "", 1)) {
    report.quit = true;
  } else {
    std::multimap<int, KeyEvent> keys;
    for (const KeyEvent& e : options.keys) keys.emplace(e.frame, e);
    std::multimap<int, std::string> dumps;
    for (const FrameDump& d : options.frameDumps) dumps.emplace(d.frame, d.path);

    std::string trace;
    if (!options.tracePath.empty()) trace = TraceHeader() + '\n';
    bool yesHeld = false;
    const uint64_t startUs = plat::headless::ClockUs();
    // A scene is entered in the frame that first runs it: the one that starts
    // with SceneId changed.
    auto logScene = [&](int frame) {
      if (SystemState.SceneId != 0 &&
          (report.sceneLog.empty() || report.sceneLog.back().scene != SystemState.SceneId))
        report.sceneLog.push_back({SystemState.SceneId, frame});
    };
    auto before = [&](int frame) {
      logScene(frame);
      // Frame k runs at k frame times after start-up; rounding per frame keeps
      // fractional frame times from drifting.
      const uint64_t target = startUs + static_cast<uint64_t>(std::llround(frame * options.dtMs * 1000.0));
      const uint64_t now = plat::headless::ClockUs();
      if (target > now) plat::headless::AdvanceClockUs(target - now);
      auto [from, to] = keys.equal_range(frame);
      for (auto it = from; it != to; ++it) {
        if (it->second.down)
          plat::headless::QueueKeyDown(it->second.key);
        else
          plat::headless::QueueKeyUp(it->second.key);
      }
      // The prompt reads the key still held from the frame before, so Y goes
      // down once the prompt is up and up again once it is answered.
      const bool prompt = GameState.Paused != 0 && GameState.ContinuePrompt != 0;
      if (options.answerContinue && prompt != yesHeld) {
        yesHeld = prompt;
        if (prompt)
          plat::headless::QueueKeyDown('Y');
        else
          plat::headless::QueueKeyUp('Y');
      }
    };
    auto after = [&](int frame) {
      auto [from, to] = dumps.equal_range(frame);
      for (auto it = from; it != to; ++it)
        if (!headless::SaveLastFrameBmp(it->second)) report.errors.push_back(it->second);
      if (!options.tracePath.empty()) (trace += TraceLine(frame)) += '\n';
      if (hooks.afterFrame) hooks.afterFrame(frame);
    };
    const RunResult result = RunFrames(options.frames, before, after);
    if (!options.tracePath.empty() && !WriteWholeFile(options.tracePath, trace))
      report.errors.push_back(options.tracePath);
    report.quit = result == RunResult::kQuit;
    report.stalled = result == RunResult::kStalled;
  }
  report.framesRun = FramesRun();

  StateExtras extras;
  extras.frame = report.framesRun;
  for (const plat::headless::RecordedBox& box : plat::headless::Boxes())
    extras.boxes.push_back({box.title, box.text});
  extras.midiFile = PlayingMidiFile();
  extras.midiPlaying = !extras.midiFile.empty();
  extras.sceneLog = report.sceneLog;
  report.stateJson = StateJson(extras);

  if (!options.statePath.empty() && !WriteWholeFile(options.statePath, report.stateJson))
    report.errors.push_back(options.statePath);

  // Release the engine so that a later run in this process starts afresh.
  Shutdown();
  plat::SetMciDevice(nullptr);
  return report;
}

}  // namespace sim
