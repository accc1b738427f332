// The generated sounds and tunes: the two WAV files read back as plain PCM of the promised form, and
// each MIDI file is a well-formed Standard MIDI File whose every track ends on the tune's last beat,
// 40 to 120 seconds in, with no note left hanging and no silent tail before the loop. Played as the
// game plays them (the synth and soundfont of the game's sequencer, the game's mixer), every tune
// is heard as well as the explosions in every second, leaves room for a bomb, and is centred.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assetgen_fixture.h"
#include "platform/audio.h"
#include "platform/headless/headless_audio.h"
#include "platform/mci.h"

namespace {

using assetgen_test::Le;
using assetgen_test::ReadAll;

uint32_t Be(const std::vector<uint8_t>& d, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | d[at + i];
  return v;
}

struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

// Walks the RIFF chunks the way the game's reader does: "fmt " and "data" found wherever they are.
::testing::AssertionResult ReadWav(const std::string& path, Wav& w) {
  std::vector<uint8_t> d = ReadAll(path);
  if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" ||
      std::string(d.begin() + 8, d.begin() + 12) != "WAVE")
    return ::testing::AssertionFailure() << path << ": not a RIFF/WAVE file";
  if (Le(d, 4, 4) + 8 != d.size())
    return ::testing::AssertionFailure() << path << ": RIFF size " << Le(d, 4, 4) << " for " << d.size() << " bytes";
  bool fmt = false, data = false;
  for (size_t p = 12; p + 8 <= d.size();) {
    std::string id(d.begin() + p, d.begin() + p + 4);
    uint32_t n = Le(d, p + 4, 4);
    if (p + 8 + n > d.size()) return ::testing::AssertionFailure() << path << ": chunk " << id << " runs past the end";
    if (id == "fmt " && n >= 16) {
      w.format = int(Le(d, p + 8, 2));
      w.channels = int(Le(d, p + 10, 2));
      w.rate = int(Le(d, p + 12, 4));
      w.bits = int(Le(d, p + 22, 2));
      if (Le(d, p + 16, 4) != uint32_t(w.rate * w.channels * w.bits / 8) ||
          Le(d, p + 20, 2) != uint32_t(w.channels * w.bits / 8))
        return ::testing::AssertionFailure() << path << ": byte rate or block align inconsistent";
      fmt = true;
    } else if (id == "data") {
      for (uint32_t i = 0; i + 1 < n; i += 2) w.samples.push_back(int16_t(Le(d, p + 8 + i, 2)));
      data = true;
    }
    p += 8 + n + (n & 1);
  }
  if (!fmt || !data) return ::testing::AssertionFailure() << path << ": missing fmt or data chunk";
  return ::testing::AssertionSuccess();
}

TEST(AssetgenSounds, WavFilesArePlainPcmAndShort) {
  struct Case {
    const char* file;
    double maxSeconds;
    int minPeak;
    int buffers;  // as the game loads it
  };
  for (const Case& c : {Case{"BOM.WAV", 0.5, 2500, 8}, Case{"SHOT.WAV", 0.2, 2500, 1}}) {
    SCOPED_TRACE(c.file);
    Wav w;
    ASSERT_TRUE(ReadWav(c.file, w));
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 22050);
    EXPECT_EQ(w.bits, 16);
    double seconds = double(w.samples.size()) / 22050;
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, c.maxSeconds);
    int peak = 0;
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, c.minPeak) << "too quiet";
    // Mastered with headroom: the mixer sums the buffers and clips at full scale, and several hits
    // in one frame (a bomb's) restart every buffer of the sound in step; room is left for music.
    EXPECT_LT(c.buffers * peak, 32767 - 4000);
    // It restarts constantly, so it must start and stop without a click.
    EXPECT_LT(std::abs(int(w.samples.back())), 600);
  }
  // The explosion is loud at once (punchy) and has died down in its last tenth.
  Wav bom;
  ASSERT_TRUE(ReadWav("BOM.WAV", bom));
  auto rms = [&](size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += double(bom.samples[i]) * bom.samples[i];
    return std::sqrt(s / double(to - from));
  };
  size_t n = bom.samples.size();
  EXPECT_GT(rms(0, n / 10), 4 * rms(n * 9 / 10, n));
  // Centred on zero however much of it is heard: the game restarts it while it plays (a bomb in
  // every frame of 1/60 s), so every whole number of frames from its start averages to next to
  // nothing.
  int peak = 0;
  for (int16_t v : bom.samples) peak = std::max(peak, std::abs(int(v)));
  double sum = 0;
  for (size_t i = 0, frame = 1; i < n; ++i) {
    sum += bom.samples[i];
    if (i + 1 == size_t(std::lround(frame * 22050 / 60.0)) || i + 1 == n) {
      EXPECT_LT(std::fabs(sum) / double(i + 1), 0.003 * peak) << "the first " << i + 1 << " samples";
      ++frame;
    }
  }
}

struct Midi {
  int format = -1, ppq = 0;
  struct Track {
    uint32_t endTick = 0;  // tick of End of Track
    bool endIsLast = false;
    uint32_t lastNoteOff = 0;
    int hanging = 0;
  };
  std::vector<Track> tracks;
  std::map<uint32_t, uint32_t> tempos;  // tick -> microseconds per quarter
  std::set<int> programs;
  int notes = 0;
  double Seconds(uint32_t tick) const {
    double s = 0;
    uint32_t at = 0, us = 500000;
    for (auto [t, v] : tempos) {
      if (t >= tick) break;
      s += double(t - at) * us / ppq / 1e6;
      at = t, us = v;
    }
    return s + double(tick - at) * us / ppq / 1e6;
  }
};

::testing::AssertionResult ReadMidi(const std::string& path, Midi& m) {
  std::vector<uint8_t> d = ReadAll(path);
  auto fail = [&](const std::string& why) { return ::testing::AssertionFailure() << path << ": " << why; };
  if (d.size() < 14 || std::string(d.begin(), d.begin() + 4) != "MThd" || Be(d, 4, 4) != 6)
    return fail("no MThd header");
  m.format = int(Be(d, 8, 2));
  int ntracks = int(Be(d, 10, 2));
  m.ppq = int(Be(d, 12, 2));
  if (m.ppq <= 0 || (m.ppq & 0x8000)) return fail("division is not ticks per quarter");
  size_t p = 14;
  for (int t = 0; t < ntracks; ++t) {
    if (p + 8 > d.size() || std::string(d.begin() + p, d.begin() + p + 4) != "MTrk")
      return fail("missing MTrk " + std::to_string(t));
    size_t end = p + 8 + Be(d, p + 4, 4);
    if (end > d.size()) return fail("track runs past the end");
    p += 8;
    Midi::Track tr;
    uint32_t tick = 0;
    uint8_t status = 0;
    std::map<int, int> on;  // channel*128 + key -> open notes
    bool ended = false;
    while (p < end) {
      if (ended) return fail("events after End of Track");
      uint32_t delta = 0;
      for (int k = 0;; ++k) {
        if (p >= end || k == 4) return fail("bad delta time");
        uint8_t b = d[p++];
        delta = (delta << 7) | (b & 0x7F);
        if (!(b & 0x80)) break;
      }
      tick += delta;
      if (p >= end) return fail("event missing");
      uint8_t b = d[p];
      if (b & 0x80) status = b, ++p;
      if (!status) return fail("running status without a status");
      if (status == 0xFF) {
        if (p + 2 > end) return fail("short meta event");
        uint8_t type = d[p];
        uint32_t len = d[p + 1];
        if (p + 2 + len > end) return fail("meta event runs past the track");
        if (type == 0x51 && len == 3) m.tempos[tick] = Be(d, p + 2, 3);
        if (type == 0x2F) ended = true, tr.endTick = tick;
        p += 2 + len;
        status = 0;
      } else if (status == 0xF0 || status == 0xF7) {
        return fail("unexpected sysex");
      } else {
        int type = status & 0xF0, ch = status & 0x0F;
        int n = (type == 0xC0 || type == 0xD0) ? 1 : 2;
        if (p + n > end) return fail("short channel event");
        int a = d[p], v = n > 1 ? d[p + 1] : 0;
        if (a > 127 || v > 127) return fail("data byte above 127");
        p += n;
        if (type == 0x90 && v > 0) {
          ++on[ch * 128 + a];
          ++m.notes;
        } else if (type == 0x80 || (type == 0x90 && v == 0)) {
          if (on[ch * 128 + a]-- <= 0) return fail("note off without a note on");
          tr.lastNoteOff = std::max(tr.lastNoteOff, tick);
        } else if (type == 0xC0) {
          if (ch != 9) m.programs.insert(a);
        }
      }
    }
    tr.endIsLast = ended;
    for (auto [k, c] : on) tr.hanging += c;
    m.tracks.push_back(tr);
    p = end;
  }
  if (p != d.size()) return fail("bytes after the last track");
  return ::testing::AssertionSuccess();
}

TEST(AssetgenMusic, EveryTuneIsAWellFormedLoopOfTheRightLength) {
  const char* files[] = {"VRK5.MID", "VRK1.MID",  "DRAV1.MID", "VRK3.MID",
                         "VRK4.MID", "DRAV2.MID", "VRK6.MID",  "FLYEND1.MID"};
  std::set<std::pair<uint32_t, std::set<int>>> looks;
  for (const char* f : files) {
    SCOPED_TRACE(f);
    Midi m;
    ASSERT_TRUE(ReadMidi(f, m));
    EXPECT_TRUE(m.format == 0 || m.format == 1);
    ASSERT_FALSE(m.tracks.empty());
    uint32_t end = m.tracks[0].endTick, lastOff = 0;
    for (const Midi::Track& t : m.tracks) {
      EXPECT_TRUE(t.endIsLast) << "a track without End of Track";
      EXPECT_EQ(t.endTick, end) << "tracks end at different ticks";
      EXPECT_EQ(t.hanging, 0) << "notes left sounding";
      lastOff = std::max(lastOff, t.lastNoteOff);
    }
    // The loop point is the end of the file: on a beat, and right where the music stops.
    EXPECT_EQ(end % uint32_t(m.ppq), 0u);
    EXPECT_EQ(lastOff, end) << "silence before the loop";
    double seconds = m.Seconds(end);
    EXPECT_GE(seconds, 40.0);
    EXPECT_LE(seconds, 120.0);
    EXPECT_GT(m.notes, 200);
    ASSERT_FALSE(m.tempos.empty());
    looks.insert({m.tempos.begin()->second, m.programs});
  }
  EXPECT_EQ(looks.size(), 8u) << "two tunes share tempo and instruments";
}

// ---- the tunes in play ----

namespace hl = plat::headless;

constexpr uint32_t kOutputRate = 44100;  // the game's output: 44100 Hz, stereo, 16-bit

struct Level {
  double rms = 0, dc = 0;
  int peak = 0;
};
Level Measure(const std::vector<int16_t>& stereo, size_t from, size_t to) {
  Level l;
  double squares = 0, sum = 0;
  for (size_t i = from; i < to; ++i) {
    squares += double(stereo[i]) * stereo[i];
    sum += stereo[i];
    l.peak = std::max(l.peak, std::abs(int(stereo[i])));
  }
  l.rms = std::sqrt(squares / double(to - from));
  l.dc = sum / double(to - from);
  return l;
}

double Db(double a, double b) { return 20 * std::log10(a / b); }

// The explosions of busy firing as the mixer plays them: a hit in every frame of 1/60 s starts
// BOM.WAV on the next of its eight buffers (the game's way; a boss's defeat show and a death do so
// for seconds). One second of it.
Level BusyFiring(const Wav& bom) {
  plat::PcmFormat f;
  f.Channels = 1;
  f.SamplesPerSec = 22050;
  f.BlockAlign = 2;
  f.AvgBytesPerSec = 44100;
  const uint32_t bytes = uint32_t(bom.samples.size() * 2);
  plat::AudioBuffer buffers[8];
  for (plat::AudioBuffer& b : buffers) {
    b = plat::AudioCreateBuffer(f, bytes);
    if (!b) return {};
    uint8_t *p1, *p2;
    uint32_t n1, n2;
    if (!plat::AudioLock(b, 0, bytes, &p1, &n1, &p2, &n2)) return {};
    std::memcpy(p1, bom.samples.data(), n1);
    plat::AudioUnlock(b);
  }
  std::vector<int16_t> out;
  // A second to fill all eight buffers, then the second that is measured.
  for (int frame = 0; frame < 120; ++frame) {
    plat::AudioBuffer b = buffers[frame % 8];
    plat::AudioStop(b);
    plat::AudioSetPosition(b, 0);
    plat::AudioPlay(b, false);
    const std::vector<int16_t> block = hl::RenderStereo16(kOutputRate / 60);
    if (frame >= 60) out.insert(out.end(), block.begin(), block.end());
  }
  for (plat::AudioBuffer b : buffers) plat::AudioReleaseBuffer(b);
  return Measure(out, 0, out.size());
}

// One play of the tune through the game's sequencer (FluidSynth with the system's soundfont)
// into the mixer, as the sound device would pull it; empty when it cannot be played.
std::vector<int16_t> PlayOnce(const std::string& file) {
  char reply[64] = {};
  if (plat::MciSendString(("open \"" + file + "\" type sequencer alias midi").c_str(), reply, sizeof reply, 0) != 0 ||
      plat::MciSendString("play midi", reply, sizeof reply, 0) != 0)
    return {};
  std::vector<int16_t> out;
  const uint32_t block = 1024;
  while (out.size() < size_t(130) * kOutputRate * 2) {
    const std::vector<int16_t> b = hl::RenderStereo16(block);
    out.insert(out.end(), b.begin(), b.end());
    if (plat::MciSendString("status midi mode", reply, sizeof reply, 0) != 0 || std::string(reply) != "playing") break;
  }
  plat::MciSendString("close midi", reply, sizeof reply, 0);
  return out;
}

class TuneInPlay : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    hl::ResetAudio();
    hl::UseRealMidi(true);
    ASSERT_TRUE(plat::AudioOpenDevice());
  }
  void TearDown() override {
    hl::UseRealMidi(false);
    hl::ResetAudio();
  }
};

TEST_P(TuneInPlay, IsHeardOverTheExplosionsWithRoomForABombAndCentred) {
  Wav bom;
  ASSERT_TRUE(ReadWav("BOM.WAV", bom));
  int bomPeak = 0;
  for (int16_t v : bom.samples) bomPeak = std::max(bomPeak, std::abs(int(v)));
  const Level busy = BusyFiring(bom);
  ASSERT_GT(busy.rms, 500) << "the explosions of busy firing are not heard";
  EXPECT_LT(std::fabs(busy.dc), 2.0) << "busy firing is off centre";

  const std::vector<int16_t> tune = PlayOnce(GetParam());
  const size_t second = kOutputRate * 2;
  ASSERT_GE(tune.size(), 40 * second) << "the tune did not play";
  // Second by second after the first three, as long as the tune plays: clearly heard (a peak
  // above 1500), and as loud as the explosions within 10 dB either way.
  for (size_t from = 3 * second; from + second <= tune.size(); from += second) {
    const Level l = Measure(tune, from, from + second);
    EXPECT_GT(l.peak, 1500) << "second " << from / second;
    EXPECT_LE(std::fabs(Db(l.rms, busy.rms)), 10.0)
        << "second " << from / second << ": the tune at " << l.rms << " against explosions at " << busy.rms;
  }
  const Level whole = Measure(tune, 0, tune.size());
  // A bomb starts all eight buffers of the explosion in one frame: over the loudest of the tune,
  // that still stays below full scale.
  EXPECT_LT(whole.peak + 8 * bomPeak, 32767) << "the tune peaks at " << whole.peak;
  // Centred: the soundfont's instruments whose samples carry an offset are not used.
  EXPECT_LT(std::fabs(whole.dc), 10.0);
}

INSTANTIATE_TEST_SUITE_P(EveryTune, TuneInPlay,
                         ::testing::Values("VRK5.MID", "VRK1.MID", "DRAV1.MID", "VRK3.MID", "VRK4.MID", "DRAV2.MID",
                                           "VRK6.MID", "FLYEND1.MID"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
