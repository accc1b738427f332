// Songs built to flood the synthesizer, each a file just under the 16 MiB
// cap of a MIDI file with all its events due at once: note-ons, program
// changes, GM resets and long system-exclusive messages. Each benchmark opens
// the song (open_ms: the parse, on the game thread) and renders 5 seconds of
// audio in blocks of 1024 frames, as the audio device asks for them.
// realtime_pct = 100 x (audio seconds rendered) / (wall seconds taken): the
// sound keeps up while it is at least 100; the goal is 95 or more for every
// flood. slowest_block_pct is the slowest block's time as a share of the
// block's own audio time (over 100: that block came late).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/best_of_reporter.h"
#include "engine/sound/midi.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/headless/headless_audio.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kBlock = 1024;
constexpr double kSeconds = 5;
constexpr size_t kFileBytes = (size_t{16} << 20) - 64;  // within the cap with the headers

using Bytes = std::vector<uint8_t>;

// A format-0 song whose track is events repeated (each with delta 0) until
// the file is full, then the end of the track.
Bytes FloodSong(const std::function<void(Bytes&, size_t)>& event) {
  Bytes t;
  t.reserve(kFileBytes);
  for (size_t i = 0; t.size() + 8192 < kFileBytes; ++i) event(t, i);
  t.insert(t.end(), {0x00, 0xFF, 0x2F, 0x00});
  Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(t.size() >> (8 * i)));
  b.insert(b.end(), t.begin(), t.end());
  return b;
}

void NoteOns(Bytes& t, size_t i) {
  t.insert(t.end(), {0x00, static_cast<uint8_t>(0x90 | (i % 16)), static_cast<uint8_t>(24 + i % 80), 100});
}
void ProgramChanges(Bytes& t, size_t i) {
  t.insert(t.end(), {0x00, static_cast<uint8_t>(0xC0 | (i % 16)), static_cast<uint8_t>(i % 128)});
}
void GmResets(Bytes& t, size_t) { t.insert(t.end(), {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}); }
// A bulk tuning dump: 16 name bytes, 128 notes of 3 bytes, a checksum.
void TuningDumps(Bytes& t, size_t i) {
  Bytes m = {0x7E, 0x7F, 0x08, 0x01, static_cast<uint8_t>(i % 128)};
  m.resize(m.size() + 16, 'T');
  for (int n = 0; n < 128; ++n) m.insert(m.end(), {static_cast<uint8_t>(n), 0, 0});
  m.push_back(0);
  m.push_back(0xF7);
  t.insert(t.end(), {0x00, 0xF0, static_cast<uint8_t>(0x80 | (m.size() >> 7)), static_cast<uint8_t>(m.size() & 0x7F)});
  t.insert(t.end(), m.begin(), m.end());
}
// 4 KiB of a maker's own data: read, then left alone by the synthesizer.
void LongSysex(Bytes& t, size_t) {
  t.insert(t.end(), {0x00, 0xF0, 0xA0, 0x00, 0x41});
  t.insert(t.end(), 4094, 0x11);
  t.push_back(0xF7);
}

void Flood(benchmark::State& state, void (*event)(Bytes&, size_t)) {
  if (!std::filesystem::exists("/usr/share/sounds/sf2/TimGM6mb.sf2")) {
    state.SkipWithError("no General MIDI soundfont");
    return;
  }
  const auto folder = std::filesystem::temp_directory_path() / ("varnosk-flood-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    const Bytes song = FloodSong(event);
    std::ofstream(folder / "FLOOD.MID", std::ios::binary)
        .write(reinterpret_cast<const char*>(song.data()), static_cast<std::streamsize>(song.size()));
  }
  plat::SetProgramFolderOverride(folder.string() + "/");
  std::vector<int16_t> out(2 * kBlock);
  double wall = 0, audio = 0, slowest = 0, open = 0;
  for (auto _ : state) {
    plat::headless::ResetAudio();
    plat::headless::UseRealMidi(true);
    InitMidi();
    const auto t0 = std::chrono::steady_clock::now();
    PlayMidi("FLOOD.MID", 1);
    open += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (uint32_t done = 0; done < kSeconds * kRate; done += kBlock) {
      const auto b0 = std::chrono::steady_clock::now();
      plat::AudioMixerRender(out.data(), kBlock);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - b0).count();
      benchmark::DoNotOptimize(out.data());
      wall += took;
      audio += static_cast<double>(kBlock) / kRate;
      slowest = std::max(slowest, took);
    }
    StopMidi();
  }
  state.counters["open_ms"] = 1000 * open / static_cast<double>(state.iterations());
  state.counters["realtime_pct"] = 100 * audio / wall;
  state.counters["slowest_block_pct"] = 100 * slowest / (static_cast<double>(kBlock) / kRate);
  plat::headless::ResetAudio();
  plat::SetProgramFolderOverride("");
  std::filesystem::remove_all(folder);
}

void BM_FloodNoteOns(benchmark::State& state) { Flood(state, NoteOns); }
void BM_FloodProgramChanges(benchmark::State& state) { Flood(state, ProgramChanges); }
void BM_FloodGmResets(benchmark::State& state) { Flood(state, GmResets); }
void BM_FloodTuningDumps(benchmark::State& state) { Flood(state, TuningDumps); }
void BM_FloodLongSysex(benchmark::State& state) { Flood(state, LongSysex); }
BENCHMARK(BM_FloodNoteOns)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_FloodProgramChanges)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_FloodGmResets)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_FloodTuningDumps)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_FloodLongSysex)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

}  // namespace

// A benchmark stopped with an error (no soundfont) fails the program.
int main(int argc, char** argv) { return bench::RunReportingErrors(argc, argv); }
