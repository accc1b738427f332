// The two sounds (a short punchy explosion and a blip) and the eight tunes. Each tune is composed from
// its own key, mode, tempo, chord progression, instruments and drum style: a motif-based melody over
// pad, bass, arpeggio and drums, in sections that end exactly on the last beat so the loop is seamless.
#include <array>
#include <cmath>

#include "assets.h"
#include "writers.h"

namespace ag {

namespace {

const float kTau = 6.2831853f;
const int kRate = 22050;
// The explosion's peak as a share of full scale. The mixer sums the eight buffers of the sound and a
// bomb restarts them all in one frame, so eight times this, with the music on top, stays below full
// scale.
const float kExplosionPeak = 0.077f;

std::vector<int16_t> ToPcm(const std::vector<float>& s, float peak) {
  float m = 1e-6f;
  for (float v : s) m = std::max(m, std::fabs(v));
  std::vector<int16_t> out;
  out.reserve(s.size());
  for (float v : s) out.push_back(int16_t(std::lround(v / m * peak * 32767.f)));
  return out;
}

// Centres a sound on zero however much of it is heard. The game restarts a sound while it plays (a
// bomb restarts every buffer of the explosion in each frame of 1/60 s, a hit in every frame each
// buffer after eight frames), so often only its first frames are heard: each frame's worth of it
// averages to nothing on its own, or the restarts build a DC offset in the mix. A frame's mean is
// taken out under a smooth bump that is zero at the frame's ends, so the sound stays continuous
// and its silent ends stay silent.
void Centre(std::vector<float>& s) {
  const double frame = kRate / 60.0;
  for (int k = 0;; ++k) {
    const size_t from = size_t(std::lround(k * frame)), to = std::min(s.size(), size_t(std::lround((k + 1) * frame)));
    if (from >= to) break;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += s[i];
    const float mean = float(sum / double(to - from)), n = float(to - from);
    for (size_t i = from; i < to; ++i) s[i] -= mean * (1 - std::cos(kTau * (float(i - from) + 0.5f) / n));
  }
}

std::vector<int16_t> Explosion() {
  const int n = int(kRate * 0.42f);
  std::vector<float> s(n);
  Rng r(4711);
  float lp = 0, lp2 = 0, phase = 0;
  for (int i = 0; i < n; ++i) {
    float t = float(i) / kRate;
    float noise = r.F() * 2 - 1;
    // Falling low-pass on the noise: a bright crack that darkens into a rumble.
    float cut = 0.05f + 0.6f * std::exp(-t * 18);
    lp += (noise - lp) * cut;
    lp2 += (lp - lp2) * cut;
    float body = lp2 * std::exp(-t * 7.5f) * 1.6f;
    float freq = 38 + 110 * std::exp(-t * 22);
    phase += kTau * freq / kRate;
    // The thump starts at its crest, so its swings average out from the first one on (a sine
    // would start with a whole half-wave of one sign).
    float thump = std::cos(phase) * std::exp(-t * 11) * 0.9f;
    float click = i < 60 ? noise * (1 - i / 60.f) : 0;
    float attack = std::min(1.f, t / 0.002f);
    float tail = std::min(1.f, (n - 1 - i) / (kRate * 0.02f));  // no click at the cut
    float v = (body + thump + click * 0.5f) * attack * tail;
    s[i] = std::tanh(v * 1.0f);
  }
  Centre(s);
  return ToPcm(s, kExplosionPeak);
}

std::vector<int16_t> Blip() {
  const int n = int(kRate * 0.09f);
  std::vector<float> s(n);
  float phase = 0;
  for (int i = 0; i < n; ++i) {
    float t = float(i) / kRate;
    float f = 1500 * std::exp(-t * 9) + 500;
    phase += f / kRate;
    // A sine-edged square: each cycle's halves are alike, so the blip has no offset.
    float sq = std::tanh(4 * std::sin(kTau * phase));
    float env = std::min(1.f, t / 0.002f) * std::exp(-t * 30) * std::min(1.f, (n - 1 - i) / (kRate * 0.01f));
    s[i] = sq * env * 0.5f;
  }
  Centre(s);
  return ToPcm(s, 0.6f);
}

// ---- music ----
// Each tune carries its own mix (channel volumes; the synth's gain goes with the square of a
// volume), since the instruments of the synth's soundfont differ by 10 dB and more: so mixed, every
// tune, in every second, stands within a few dB of the explosions of busy play, and its peaks leave
// the mixer room for the eight buffers of BOM.WAV that a bomb starts at once (the output clips at
// full scale).
const int kPpq = 480;
const int kBar = kPpq * 4;
const int k16 = kPpq / 4;

struct Tune {
  const char* file;
  const char* title;
  int bpm;
  int root;                           // MIDI note of the tonic, around octave 4
  std::vector<int> scale;             // seven semitone offsets
  std::vector<int> chords;            // scale degree of each bar's chord, cycled
  int lead, pad, bass, arp, counter;  // GM programs (counter = second melodic voice)
  int drumStyle;                      // 0 rock, 1 four-on-the-floor, 2 half-time, 3 breakbeat, 4 gentle
  int bassStyle;                      // 0 driving eighths, 1 octave bounce, 2 syncopated, 3 long notes
  int arpStyle;                       // 0 sixteenths up, 1 eighths up-down, 2 broken chord
  int leadRhythm, leadRhythmB;
  uint32_t seed;
  int form;  // 0 intro-A-B-A'-break-B', 1 straight in (A-B-A'-B'), 2 gentle (light drums under the themes)
  std::array<int, 6> mix;  // channel volumes of lead, counter, pad, bass, arpeggio and drums
};

const std::vector<int> kMinor{0, 2, 3, 5, 7, 8, 10}, kDorian{0, 2, 3, 5, 7, 9, 10}, kPhrygian{0, 1, 3, 5, 7, 8, 10},
    kHarmonic{0, 2, 3, 5, 7, 8, 11}, kMajor{0, 2, 4, 5, 7, 9, 11};

// Rhythm cells for a two-bar phrase: (start, length) in sixteenths.
const std::vector<std::vector<std::pair<int, int>>> kRhythms = {
    {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}, {16, 6}, {22, 2}, {24, 8}},
    {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {12, 4}, {16, 3}, {19, 3}, {22, 2}, {24, 4}, {28, 4}},
    {{0, 8}, {8, 4}, {12, 4}, {16, 12}, {28, 4}},
    {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {8, 4}, {12, 2}, {14, 2}, {16, 4}, {20, 2}, {22, 2}, {24, 8}},
    {{0, 6}, {6, 2}, {8, 8}, {16, 6}, {22, 2}, {24, 4}, {28, 4}},
};

struct Composer {
  const Tune& t;
  std::vector<MidiTrack> tracks;
  Rng rng;
  explicit Composer(const Tune& tune) : t(tune), tracks(6), rng(tune.seed) {}

  int Note(int degree, int octave) const {  // scale degree (any integer) to a MIDI key
    int o = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - o * 7;
    return t.root + (octave + o) * 12 + t.scale[size_t(d)];
  }
  int ChordAt(int bar) const { return t.chords[size_t(bar) % t.chords.size()]; }

  // A motif: scale-degree steps relative to its first note, one per rhythm slot.
  std::vector<int> Motif(size_t slots) {
    std::vector<int> m{0};
    int cur = 0;
    static const int steps[] = {-2, -1, -1, 1, 1, 2, 0, 3, -3, 1};
    int still = 0;
    while (m.size() < slots) {
      int step = steps[rng.I(10)];
      if (step == 0 && ++still > 1) step = rng.I(2) ? 1 : -1;
      if (step != 0) still = 0;
      if (cur + step > 6 || cur + step < -4) step = -step;  // turn back at the edge of the range
      cur += step;
      m.push_back(cur);
    }
    return m;
  }

  void Melody(int ch, uint32_t bar0, int bars, int rhythm, const std::vector<int>& motif, int octave, int vel,
              bool answer) {
    const auto& rh = kRhythms[size_t(rhythm)];
    for (int p = 0; p < bars; p += 2) {
      int chord = ChordAt(int(bar0) + p);
      // Start each phrase on a chord tone; the answer phrase starts higher and resolves down.
      int start = chord + (answer ? 4 : 2) * ((p / 2) % 2);
      bool last = p + 2 >= bars;
      for (size_t i = 0; i < rh.size(); ++i) {
        int deg = start + motif[i % motif.size()];
        int pos = rh[i].first;
        int barHere = int(bar0) + p + pos / 16;
        int c = ChordAt(barHere);
        if (pos % 4 == 0) {  // strong beats land on a chord tone (root, third or fifth)
          int rel = ((deg - c) % 7 + 7) % 7;
          if (rel == 1 || rel == 3 || rel == 5) deg -= 1;
          if (rel == 6) deg += 1;
        }
        if (last && i + 1 == rh.size()) deg = c + 7 * ((deg - c) / 7);  // phrase ends on the chord root
        uint32_t at = (bar0 + uint32_t(p)) * kBar + uint32_t(pos) * k16;
        uint32_t len = uint32_t(rh[i].second) * k16 - 20;
        int v = vel + (pos % 8 == 0 ? 10 : 0) - rng.I(8);
        tracks[1].Note(at, len, ch, Note(deg, octave), v);
      }
    }
  }

  void Pad(uint32_t bar0, int bars, int vel) {
    for (int b = 0; b < bars; ++b) {
      int c = ChordAt(int(bar0) + b);
      for (int tone : {c, c + 2, c + 4, c + 7}) tracks[2].Note((bar0 + b) * kBar, kBar, 1, Note(tone, -1), vel);
    }
  }

  void Bass(uint32_t bar0, int bars, int vel) {
    for (int b = 0; b < bars; ++b) {
      int c = ChordAt(int(bar0) + b);
      uint32_t at = (bar0 + b) * kBar;
      int root = Note(c, -2), fifth = Note(c + 4, -2), oct = root + 12;
      if (root > t.root - 14) root -= 12, fifth -= 12, oct -= 12;
      switch (t.bassStyle) {
        case 0:
          for (int i = 0; i < 8; ++i)
            tracks[3].Note(at + i * 2 * k16, 2 * k16 - 30, 2, (i == 7 && b % 2) ? fifth : root,
                           vel + (i % 2 ? -12 : 0));
          break;
        case 1:
          for (int i = 0; i < 8; ++i)
            tracks[3].Note(at + i * 2 * k16, 2 * k16 - 40, 2, i % 2 ? oct : root, vel - (i % 2) * 8);
          break;
        case 2: {
          const int pat[][2] = {{0, 3}, {3, 3}, {6, 2}, {8, 2}, {10, 4}, {14, 2}};
          for (int i = 0; i < 6; ++i)
            tracks[3].Note(at + pat[i][0] * k16, pat[i][1] * k16 - 30, 2, i == 4 ? fifth : (i == 5 ? oct : root),
                           vel - (i % 2) * 6);
          break;
        }
        default:
          tracks[3].Note(at, 8 * k16 - 20, 2, root, vel);
          tracks[3].Note(at + 8 * k16, 6 * k16 - 20, 2, fifth, vel - 8);
          tracks[3].Note(at + 14 * k16, 2 * k16 - 20, 2, oct, vel - 10);
      }
    }
  }

  void Arp(uint32_t bar0, int bars, int vel) {
    for (int b = 0; b < bars; ++b) {
      int c = ChordAt(int(bar0) + b);
      std::vector<int> tones{c, c + 2, c + 4, c + 7, c + 9, c + 11};
      uint32_t at = (bar0 + b) * kBar;
      if (t.arpStyle == 0) {
        for (int i = 0; i < 16; ++i)
          tracks[4].Note(at + i * k16, k16 - 10, 3, Note(tones[size_t(i % 4 + (i / 8) % 2)], 0),
                         vel - (i % 4 ? 10 : 0));
      } else if (t.arpStyle == 1) {
        static const int ud[8] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int i = 0; i < 8; ++i)
          tracks[4].Note(at + i * 2 * k16, 2 * k16 - 20, 3, Note(tones[size_t(ud[i])], 0), vel - (i % 2) * 8);
      } else {
        static const int br[8] = {0, 2, 1, 3, 0, 2, 4, 3};
        for (int i = 0; i < 8; ++i)
          tracks[4].Note(at + i * 2 * k16, 3 * k16, 3, Note(tones[size_t(br[i])], -1), vel - (i % 2) * 10);
      }
    }
  }

  void Drums(uint32_t bar0, int bars, int level, bool fill, bool crash) {
    MidiTrack& d = tracks[5];
    const int ch = 9;
    for (int b = 0; b < bars; ++b) {
      uint32_t at = (bar0 + b) * kBar;
      bool fillBar = fill && b == bars - 1;
      if (crash && b == 0) d.Note(at, kPpq, ch, 49, 100);
      for (int s = 0; s < 16; ++s) {
        uint32_t ts = at + s * k16;
        if (fillBar && s >= 8) {
          static const int toms[8] = {38, 38, 50, 50, 47, 47, 45, 38};
          d.Note(ts, k16 - 10, ch, toms[s - 8], 70 + s * 3);
          continue;
        }
        if (level >= 1) {
          bool hat = t.drumStyle == 4 ? s % 4 == 2 : s % 2 == 0;
          if (t.drumStyle == 1 && s % 4 == 2)
            d.Note(ts, k16, ch, 46, 70);
          else if (hat)
            d.Note(ts, k16 - 10, ch, t.drumStyle == 4 ? 51 : 42, s % 4 == 0 ? 78 : 58);
        }
        if (level >= 2) {
          bool kick = false, snare = false;
          switch (t.drumStyle) {
            case 0:
              kick = s == 0 || s == 8 || s == 10;
              snare = s == 4 || s == 12;
              break;
            case 1:
              kick = s % 4 == 0;
              snare = s == 4 || s == 12;
              break;
            case 2:
              kick = s == 0 || s == 6 || s == 10;
              snare = s == 8;
              break;
            case 3:
              kick = s == 0 || s == 7 || s == 10;
              snare = s == 4 || s == 12 || s == 15;
              break;
            default:
              kick = s == 0 || s == 10;
              snare = s == 8;
              break;
          }
          if (kick) d.Note(ts, k16, ch, 36, 108);
          if (snare) d.Note(ts, k16, ch, t.drumStyle == 4 ? 37 : 38, s == 15 ? 70 : 100);
        }
      }
    }
  }

  std::vector<uint8_t> Build() {
    struct Sec {
      int bars;
      int melody;  // 0 none, 1 theme A, 2 theme B
      bool pad, bass, arp;
      int drums;
    };
    // The sections without the melody keep the groove going, so that the tune is heard as well there
    // as under the themes.
    std::vector<Sec> plan = {{4, 0, true, true, true, 2},  {8, 1, true, true, true, 2}, {8, 2, true, true, true, 2},
                             {8, 1, true, true, false, 2}, {4, 0, true, true, true, 2}, {8, 2, true, true, true, 2}};
    if (t.form == 1)
      plan = {{8, 1, true, true, true, 2},
              {8, 2, true, true, true, 2},
              {8, 1, true, true, false, 2},
              {8, 2, true, true, true, 2}};
    if (t.form == 2)
      plan = {{4, 0, true, true, true, 1},  {8, 1, true, true, true, 1}, {8, 2, true, true, true, 2},
              {8, 1, true, true, false, 1}, {4, 0, true, true, true, 1}, {8, 2, true, true, true, 2}};
    const auto& ra = kRhythms[size_t(t.leadRhythm)];
    const auto& rb = kRhythms[size_t(t.leadRhythmB)];
    std::vector<int> themeA = Motif(ra.size()), themeB = Motif(rb.size());
    uint32_t bar = 0;
    int section = 0;
    for (const Sec& s : plan) {
      if (s.pad) Pad(bar, s.bars, s.melody ? 52 : 64);
      if (s.bass) Bass(bar, s.bars, 96);
      if (s.arp) Arp(bar, s.bars, s.melody ? 58 : 72);
      Drums(bar, s.bars, s.drums, s.drums > 0, section > 0);
      if (s.melody == 1) {
        Melody(0, bar, s.bars, t.leadRhythm, themeA, 0, 100, false);
        if (section == int(plan.size()) - 3)
          Melody(4, bar, s.bars, t.leadRhythm, themeA, -1, 70, false);  // counter voice doubles an octave down
      } else if (s.melody == 2) {
        Melody(0, bar, s.bars, t.leadRhythmB, themeB, 0, 104, true);
        if (section == int(plan.size()) - 1) Melody(4, bar, s.bars, 2, themeA, -1, 72, false);
      }
      bar += uint32_t(s.bars);
      ++section;
    }
    const uint32_t end = bar * kBar;
    MidiTrack& conductor = tracks[0];
    conductor.Name(0, t.title);
    conductor.Raw(0, 1, {0xFF, 0x58, 0x04, 4, 2, 24, 8});
    conductor.Tempo(0, uint32_t(60000000 / t.bpm));
    struct Setup {
      int track, ch, prog, vol, pan, rev;
    };
    const Setup setups[] = {{1, 0, t.lead, t.mix[0], 64, 50}, {1, 4, t.counter, t.mix[1], 44, 60},
                            {2, 1, t.pad, t.mix[2], 64, 80},  {3, 2, t.bass, t.mix[3], 64, 20},
                            {4, 3, t.arp, t.mix[4], 88, 50},  {5, 9, 0, t.mix[5], 64, 40}};
    for (const Setup& s : setups) {
      MidiTrack& tr = tracks[size_t(s.track)];
      if (s.ch != 9) tr.Program(0, s.ch, s.prog);
      tr.Control(0, s.ch, 7, s.vol);
      tr.Control(0, s.ch, 10, s.pan);
      tr.Control(0, s.ch, 91, s.rev);
    }
    return EncodeMidi(tracks, kPpq, end);
  }
};

std::vector<Tune> Tunes() {
  // The instruments are among those of the soundfont whose samples are centred on zero: a sample
  // with an offset adds it to the mix for as long as its notes sound.
  // file, title, bpm, root, scale, chords, lead, pad, bass, arp, counter, drums, bass style, arp style, rhythms, seed,
  // form, mix
  return {
      {"VRK5.MID",
       "Varnosk Title",
       128,
       62,
       kMinor,
       {0, 5, 2, 6, 0, 5, 3, 4},
       63,
       50,
       39,
       84,
       61,
       0,
       1,
       1,
       2,
       0,
       5,
       0,
       {61, 110, 87, 85, 84, 77}},
      {"VRK1.MID",
       "Stage 1 Deep Space",
       150,
       64,
       kMinor,
       {0, 0, 5, 6, 0, 3, 5, 6},
       84,
       89,
       39,
       83,
       30,
       0,
       0,
       0,
       0,
       3,
       11,
       0,
       {85, 70, 96, 89, 82, 77}},
      {"DRAV1.MID",
       "Stage 2 Cloud Sea",
       140,
       57,
       kDorian,
       {0, 3, 0, 3, 5, 6, 0, 6},
       29,
       88,
       35,
       11,
       82,
       3,
       2,
       1,
       1,
       4,
       23,
       0,
       {100, 67, 83, 84, 70, 80}},
      {"VRK3.MID",
       "Stage 3 Ocean",
       136,
       60,
       kMinor,
       {0, 5, 3, 4, 0, 5, 6, 4},
       73,
       52,
       63,
       12,
       68,
       2,
       3,
       2,
       4,
       1,
       37,
       0,
       {80, 79, 98, 63, 117, 81}},
      {"VRK4.MID",
       "Stage 4 Desert Base",
       146,
       66,
       kPhrygian,
       {0, 1, 0, 6, 0, 1, 5, 1},
       111,
       91,
       63,
       46,
       85,
       3,
       2,
       0,
       3,
       1,
       41,
       0,
       {88, 54, 103, 60, 63, 80}},
      {"DRAV2.MID",
       "Stage 6 Machine Core",
       156,
       59,
       kMinor,
       {0, 0, 6, 6, 5, 5, 4, 4},
       30,
       95,
       63,
       98,
       85,
       1,
       0,
       0,
       0,
       3,
       53,
       1,
       {89, 58, 127, 59, 79, 71}},
      {"VRK6.MID",
       "Final Stage Nebula",
       164,
       67,
       kHarmonic,
       {0, 5, 3, 4, 0, 5, 1, 4},
       86,
       44,
       39,
       82,
       52,
       0,
       1,
       0,
       3,
       0,
       67,
       1,
       {87, 76, 106, 89, 94, 76}},
      {"FLYEND1.MID",
       "Ending Flight Home",
       96,
       63,
       kMajor,
       {0, 4, 5, 3, 0, 4, 3, 4},
       60,
       51,
       35,
       0,
       73,
       4,
       3,
       1,
       2,
       4,
       71,
       2,
       {62, 77, 115, 91, 115, 86}},
  };
}

}  // namespace

std::vector<DataFile> AllSounds() {
  return {{"BOM.WAV", EncodeWav(Explosion(), kRate)}, {"SHOT.WAV", EncodeWav(Blip(), kRate)}};
}

std::vector<DataFile> AllMusic() {
  std::vector<DataFile> out;
  for (const Tune& t : Tunes()) {
    Composer c(t);
    out.push_back({t.file, c.Build()});
  }
  return out;
}

}  // namespace ag
