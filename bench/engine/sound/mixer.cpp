// The mixer's cost against real time: 16 voices of 22050 Hz mono into
// 44100 Hz stereo, then the same with a FluidSynth song rendered alongside.
// Each benchmark renders one second of audio per iteration and reports
// load_pct = 100 x (time to render) / (audio time). Goals: under 1% for the
// voices alone, under 10% with the song.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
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

std::vector<plat::AudioBuffer> MakeVoices(int n) {
  plat::PcmFormat f{1, 1, 22050, 44100, 2, 16};
  std::vector<plat::AudioBuffer> voices;
  for (int v = 0; v < n; ++v) {
    plat::AudioBuffer b = plat::AudioCreateBuffer(f, 22050 * 2);
    uint8_t *p1, *p2;
    uint32_t n1, n2;
    plat::AudioLock(b, 0, 22050 * 2, &p1, &n1, &p2, &n2);
    auto* s = reinterpret_cast<int16_t*>(p1);
    for (uint32_t i = 0; i < 22050; ++i) s[i] = static_cast<int16_t>(3000 * std::sin(i * (0.01 + v * 0.003)));
    plat::AudioUnlock(b);
    plat::AudioSetVolume(b, -100 * v);
    plat::AudioSetPan(b, v * 1000 - 8000);
    // Slight detuning keeps the interpolation in play for every voice.
    plat::AudioSetFrequency(b, 22050 + 37 * v);
    plat::AudioPlay(b, true);
    voices.push_back(b);
  }
  return voices;
}

void RenderSecond(std::vector<int16_t>& out) {
  for (uint32_t done = 0; done < kRate; done += kBlock) plat::AudioMixerRender(out.data(), kBlock);
}

// Renders one second per iteration and reports its share of that second.
void MeasureLoad(benchmark::State& state) {
  std::vector<int16_t> out(2 * kBlock);
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    RenderSecond(out);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(out.data());
  }
  const double audio = static_cast<double>(state.iterations());
  state.counters["load_pct"] = 100.0 * seconds / audio;
}

void BM_Mix16Voices(benchmark::State& state) {
  plat::headless::ResetAudio();
  auto voices = MakeVoices(16);
  MeasureLoad(state);
  for (auto* b : voices) plat::AudioReleaseBuffer(b);
}
BENCHMARK(BM_Mix16Voices)->Unit(benchmark::kMillisecond);

// A long song of chords and a bass line on four channels, so that there
// are always a dozen voices or more sounding.
std::vector<uint8_t> BusySong(int beats) {
  std::vector<uint8_t> t;
  auto put = [&](std::initializer_list<uint8_t> b) { t.insert(t.end(), b); };
  put({0x00, 0xC0, 0});   // piano
  put({0x00, 0xC1, 48});  // strings
  put({0x00, 0xC2, 33});  // bass
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  for (int beat = 0; beat < beats; ++beat) {
    const int* c = chords[(beat / 4) % 4];
    for (int k = 0; k < 3; ++k) put({0x00, 0x90, static_cast<uint8_t>(c[k] + 12), 90});
    for (int k = 0; k < 3; ++k) put({0x00, 0x91, static_cast<uint8_t>(c[k]), 70});
    put({0x00, 0x92, static_cast<uint8_t>(c[0] - 24), 100});
    put({0x00, 0x99, 36, 100});
    put({0x83, 0x60, 0x80, static_cast<uint8_t>(c[0] + 12), 0});  // 480 ticks later
    for (int k = 1; k < 3; ++k) put({0x00, 0x80, static_cast<uint8_t>(c[k] + 12), 0});
    for (int k = 0; k < 3; ++k) put({0x00, 0x81, static_cast<uint8_t>(c[k]), 0});
    put({0x00, 0x82, static_cast<uint8_t>(c[0] - 24), 0});
  }
  put({0x00, 0xFF, 0x2F, 0x00});
  std::vector<uint8_t> b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(t.size() >> (8 * i)));
  b.insert(b.end(), t.begin(), t.end());
  return b;
}

void BM_Mix16VoicesWithSong(benchmark::State& state) {
  if (!std::filesystem::exists("/usr/share/sounds/sf2/TimGM6mb.sf2")) {
    state.SkipWithError("no General MIDI soundfont");
    return;
  }
  plat::headless::ResetAudio();
  plat::headless::UseRealMidi(true);
  const auto folder = std::filesystem::temp_directory_path() / ("varnosk-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    const std::vector<uint8_t> song = BusySong(2 * 3600);
    std::ofstream(folder / "BUSY.MID", std::ios::binary)
        .write(reinterpret_cast<const char*>(song.data()), static_cast<std::streamsize>(song.size()));
  }
  plat::SetProgramFolderOverride(folder.string() + "/");
  InitMidi();
  PlayMidi("BUSY.MID", 1);
  auto voices = MakeVoices(16);
  MeasureLoad(state);
  StopMidi();
  for (auto* b : voices) plat::AudioReleaseBuffer(b);
  plat::headless::ResetAudio();
  plat::SetProgramFolderOverride("");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Mix16VoicesWithSong)->Unit(benchmark::kMillisecond);

}  // namespace

// A benchmark stopped with an error (no soundfont) fails the program.
int main(int argc, char** argv) { return bench::RunReportingErrors(argc, argv); }
