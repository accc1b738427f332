// The generated sounds and tunes: the two WAV files read back as plain PCM of the promised form, and
// each MIDI file is a well-formed Standard MIDI File whose every track ends on the tune's last beat,
// 40 to 120 seconds in, with no note left hanging and no silent tail before the loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assetgen_fixture.h"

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
  if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" || std::string(d.begin() + 8, d.begin() + 12) != "WAVE")
    return ::testing::AssertionFailure() << path << ": not a RIFF/WAVE file";
  if (Le(d, 4, 4) + 8 != d.size()) return ::testing::AssertionFailure() << path << ": RIFF size " << Le(d, 4, 4) << " for " << d.size() << " bytes";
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
      if (Le(d, p + 16, 4) != uint32_t(w.rate * w.channels * w.bits / 8) || Le(d, p + 20, 2) != uint32_t(w.channels * w.bits / 8))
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
  if (d.size() < 14 || std::string(d.begin(), d.begin() + 4) != "MThd" || Be(d, 4, 4) != 6) return fail("no MThd header");
  m.format = int(Be(d, 8, 2));
  int ntracks = int(Be(d, 10, 2));
  m.ppq = int(Be(d, 12, 2));
  if (m.ppq <= 0 || (m.ppq & 0x8000)) return fail("division is not ticks per quarter");
  size_t p = 14;
  for (int t = 0; t < ntracks; ++t) {
    if (p + 8 > d.size() || std::string(d.begin() + p, d.begin() + p + 4) != "MTrk") return fail("missing MTrk " + std::to_string(t));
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
  const char* files[] = {"VRK5.MID", "VRK1.MID", "DRAV1.MID", "VRK3.MID", "VRK4.MID", "DRAV2.MID", "VRK6.MID", "FLYEND1.MID"};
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

}  // namespace
