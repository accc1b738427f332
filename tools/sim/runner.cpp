#include "runner.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/draw/presenter.h"
#include "engine/shell/shell_driver.h"
#include "engine/sound/sound.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "game/flow/game_reset.h"
#include "game/flow/install.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_system.h"
#include "platform/headless/headless_video.h"
#include "platform/mci.h"
#include "platform/video.h"
#include "platform/visible_text.h"
#include "audio_capture.h"
#include "object_tables.h"
#include "output_file.h"
#include "trace.h"
#include "weapon_rows.h"

namespace sim {
namespace {

// Follows the sequencer commands to know which song plays; they go on to the
// real sequencer when the run's sound is captured, else to the recording fake.
class WatchingMci : public plat::RecordingMci {
 public:
  explicit WatchingMci(plat::MciDevice* sequencer) : sequencer_(sequencer) {}
  int SendString(const char* command, char* reply, uint32_t replySize, intptr_t callbackWindow) override {
    const std::string text = command ? command : "";
    if (text.rfind("open ", 0) == 0) {
      const size_t open = text.find('"');
      // The name runs to the command's last quote, as the sequencer reads it.
      const size_t close = open == std::string::npos ? open : text.rfind('"');
      file = (close == std::string::npos || close == open) ? std::string() : text.substr(open + 1, close - open - 1);
    } else if (text.rfind("play ", 0) == 0) {
      playing = true;
    } else if (text.rfind("stop ", 0) == 0 || text.rfind("close ", 0) == 0) {
      playing = false;
    }
    if (sequencer_) return sequencer_->SendString(command, reply, replySize, callbackWindow);
    return plat::RecordingMci::SendString(command, reply, replySize, callbackWindow);
  }
  std::string file;
  bool playing = false;

 private:
  plat::MciDevice* sequencer_;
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

// The last frame shown as a 16-bit top-down BMP with the display's bit fields.
std::vector<uint8_t> LastFrameBmp() {
  const int w = headless::FrameWidth(), h = headless::FrameHeight();
  const std::vector<uint16_t>& pixels = headless::LastFrame();
  if (w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return {};
  const plat::PixelMasks masks = plat::DisplayPixelMasks();
  const uint32_t rowBytes = (static_cast<uint32_t>(w) * 2 + 3) & ~3u;
  const uint32_t offset = 14 + 40 + 12, imageBytes = rowBytes * static_cast<uint32_t>(h);
  std::vector<uint8_t> out;
  out.reserve(offset + imageBytes);
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  out.push_back('B');
  out.push_back('M');
  for (uint32_t v : {offset + imageBytes, 0u, offset, 40u, static_cast<uint32_t>(w), static_cast<uint32_t>(-h)})
    put(v, 4);
  put(1, 2);
  put(16, 2);
  for (uint32_t v :
       {3u, imageBytes, 2835u, 2835u, 0u, 0u, uint32_t{masks.red}, uint32_t{masks.green}, uint32_t{masks.blue}})
    put(v, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) put(pixels[static_cast<size_t>(y) * w + x], 2);
    out.resize(out.size() + rowBytes - static_cast<uint32_t>(w) * 2, 0);
  }
  return out;
}

// One output of the run, resolved and classified once before its first frame: every later step
// works on its folder as resolved then and writes to what it was classified as.
struct Output {
  OutputPlace place;
  Target target;
};
struct Outputs {
  Output state, trace, audio, reachedRows;
  std::vector<Output> frames;  // as options.frameDumps
};

// Resolves every output of the run; the messages of those refused before its first frame: an
// output that could not be written at its end, or two that end in one file (one would be lost, or
// both run together).
std::vector<std::string> ResolveOutputs(const Options& options, Outputs* outputs) {
  struct Named {
    std::string option;  // as the line names it
    const std::string* path;
    Output* output;
  };
  std::vector<Named> named = {{"--state", &options.statePath, &outputs->state},
                              {"--trace", &options.tracePath, &outputs->trace},
                              {"--audio", &options.audioPath, &outputs->audio},
                              {"--reached-rows", &options.reachedRowsPath, &outputs->reachedRows}};
  outputs->frames.resize(options.frameDumps.size());
  for (size_t i = 0; i < options.frameDumps.size(); ++i)
    named.push_back({"--frame " + std::to_string(options.frameDumps[i].frame) + ":", &options.frameDumps[i].path,
                     &outputs->frames[i]});
  PlaceResolver resolver;
  std::vector<std::string> refused;
  std::vector<std::pair<const Named*, OutputIdentity>> checked;
  for (const Named& n : named) {
    if (n.path->empty()) continue;
    n.output->place = resolver.Resolve(*n.path);
    OutputIdentity identity;
    if (std::string error = CheckOutputTarget(n.output->place, &n.output->target, &identity); !error.empty()) {
      refused.push_back(std::move(error));
      continue;
    }
    for (const auto& [earlier, its] : checked)
      if (SameOutput(its, identity)) {
        auto shown = [](const Named* o) {
          return o->option + (o->option.back() == ':' ? "" : " ") + plat::VisibleName(*o->path);
        };
        refused.push_back(shown(earlier) + " and " + shown(&n) +
                          " name one file: one output would be lost or run into the other");
        break;
      }
    checked.emplace_back(&n, identity);
  }
  // The sound's length is known from the arguments: one too long for a WAV file is refused now,
  // not after 4 GiB of it.
  if (!options.audioPath.empty())
    if (std::string why = AudioCapture::TooLong(
            AudioCapture::SampleFramesAt(options.frames, options.dtMs, plat::PcmFormat{}.SamplesPerSec));
        !why.empty())
      refused.push_back(OutputMessage(options.audioPath, why));
  return refused;
}

void Keep(std::vector<std::string>* errors, std::string error) {
  if (!error.empty()) errors->push_back(std::move(error));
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
  Outputs outputs;
  report.errors = ResolveOutputs(options, &outputs);
  report.refused = !report.errors.empty();
  if (report.refused) return report;

  plat::headless::ResetSystem();
  headless::ResetVideo();
  ResetShellState();
  Transition = TransitionState{};
  ResetSoundTable();
  ResetGameRecords();
  static const StartTables startTables;
  startTables.Restore();
  // The run's sound goes out as the game's backend plays it: every buffer and
  // the music of the real sequencer, from a mixer in its first state.
  const bool captureAudio = !options.audioPath.empty();
  plat::MciDevice* sequencer = nullptr;
  if (captureAudio) {
    plat::TakeMusicFaults();  // an earlier run's are not this one's
    plat::headless::ResetAudio();
    plat::headless::UseRealMidi(true);
    sequencer = &plat::CurrentMci();
  }
  g_mci = std::make_unique<WatchingMci>(sequencer);
  plat::SetMciDevice(g_mci.get());
  AudioCapture audio;

  InstallGame();
  const WeaponRowCount rowCount;
  g_seed = options.seed.value_or(1);
  GameStartupHook = SeededStartup;
  if (!StartUpShell(1, "", 1)) {
    report.quit = true;
  } else {
    std::multimap<int, KeyEvent> keys;
    for (const KeyEvent& e : options.keys) keys.emplace(e.frame, e);
    std::multimap<int, const Output*> dumps;
    for (size_t i = 0; i < options.frameDumps.size(); ++i)
      dumps.emplace(options.frameDumps[i].frame, &outputs.frames[i]);

    // The trace goes into its file line by line as the frames run, as the sound does.
    const bool tracing = !options.tracePath.empty();
    OutputFile trace;
    if (tracing && trace.Open(outputs.trace.place, outputs.trace.target)) {
      const std::string header = TraceHeader() + '\n';
      trace.Write(header.data(), header.size());
    }
    const bool audioOpen =
        captureAudio && audio.Start(outputs.audio.place, outputs.audio.target, options.frames, options.dtMs);
    if (captureAudio && !audioOpen) Keep(&report.errors, audio.Error());
    bool yesHeld = false;
    const uint64_t startUs = plat::headless::ClockUs();
    // A scene is entered in the frame that first runs it: the one that starts
    // with SceneId changed.
    auto logScene = [&](int frame) {
      if (SystemState.SceneId != 0 && (report.sceneLog.empty() || report.sceneLog.back().scene != SystemState.SceneId))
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
      for (auto it = from; it != to; ++it) {
        const std::vector<uint8_t> bmp = LastFrameBmp();
        if (bmp.empty())
          Keep(&report.errors, OutputMessage(it->second->place.path, "no frame has been shown"));
        else
          Keep(&report.errors, WriteWholeOutput(it->second->place, it->second->target, bmp.data(), bmp.size()));
      }
      // What the device plays until the next frame is what this frame has started.
      if (audioOpen) audio.RenderUntil(AudioCapture::SampleFramesAt(frame, options.dtMs, audio.Rate()));
      if (tracing && !trace.Failed()) {
        const std::string line = TraceLine(frame) + '\n';
        trace.Write(line.data(), line.size());
      }
      if (hooks.afterFrame) hooks.afterFrame(frame);
    };
    // Once an output has failed during the run and no other is left to write (a reader gone from
    // its only stream, | head), the run ends there, as a filter ends when its reader goes.
    auto nothingLeft = [&](int frame) {
      if (!(tracing && trace.Failed()) && !(captureAudio && audio.Failed())) return false;
      if (!options.statePath.empty() || !options.reachedRowsPath.empty()) return false;
      if ((tracing && !trace.Failed()) || (audioOpen && !audio.Failed())) return false;
      for (const FrameDump& d : options.frameDumps)
        if (d.frame > frame) return false;
      return true;
    };
    RunResult result = RunResult::kFrames;
    for (int k = 0; k < options.frames && result == RunResult::kFrames && !nothingLeft(FramesRun()); ++k)
      result = RunFrames(1, before, after);
    if (tracing && (trace.Failed() || !trace.Commit())) Keep(&report.errors, trace.Error());
    // The sound is the run's as the game would play it, or no output: music the sequencer could
    // not make (a soundfont or a song it could not read) fails it.
    if (audioOpen)
      if (const std::vector<std::string> faults = plat::TakeMusicFaults(); !faults.empty())
        audio.Fail("the run's music could not be made: " + faults.front());
    if (audioOpen) Keep(&report.errors, audio.Finish());
    report.quit = result == RunResult::kQuit;
    report.stalled = result == RunResult::kStalled;
  }
  report.framesRun = FramesRun();
  report.reachedRows = rowCount.Reached();
  if (!options.reachedRowsPath.empty()) {
    const std::string text = ReachedRowsText(report.reachedRows);
    Keep(&report.errors,
         WriteWholeOutput(outputs.reachedRows.place, outputs.reachedRows.target, text.data(), text.size()));
  }

  StateExtras extras;
  extras.frame = report.framesRun;
  for (const plat::headless::RecordedBox& box : plat::headless::Boxes()) extras.boxes.push_back({box.title, box.text});
  extras.midiFile = PlayingMidiFile();
  extras.midiPlaying = !extras.midiFile.empty();
  extras.sceneLog = report.sceneLog;
  report.stateJson = StateJson(extras);

  if (!options.statePath.empty())
    Keep(&report.errors,
         WriteWholeOutput(outputs.state.place, outputs.state.target, report.stateJson.data(), report.stateJson.size()));

  // Release the engine so that a later run in this process starts afresh.
  Shutdown();
  plat::SetMciDevice(nullptr);
  if (captureAudio) plat::headless::UseRealMidi(false);
  return report;
}

}  // namespace sim
