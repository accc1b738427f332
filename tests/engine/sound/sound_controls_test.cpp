// Plays in turn, the mixer's exact output under the controls, the controls'
// clamps and channel forms, the pause toggle, the echo and the output format.
#include <functional>

#include "engine/system/random.h"
#include "sound_fixture.h"

namespace soundtest {
namespace {

// The fixture requires InitSound to return 1 before any test runs.
class PlayTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    ASSERT_EQ(InitSound(), 1);
  }
  // Writes the WAV image into the test folder and loads it with `mix` buffers, returning the slot,
  // or whatever LoadObject returns.
  int Load(const char* name, int mix, const Bytes& wav) {
    Write(name, wav);
    return duRadid::LoadObject(name, mix);
  }
  // Returns the indices, in ascending order, of the slot's buffers whose status has the playing
  // bit set.
  std::vector<int> PlayingBuffers(int slot) {
    std::vector<int> out;
    for (int b = 0; b < SoundTable[slot].MixCount; ++b)
      if (Playing(slot, b)) out.push_back(b);
    return out;
  }
};

// PlayObject on channel -1 takes NextBuffer in rotation. Eight buffers give 0 to 7, then the ninth
// play wraps to 0 and leaves NextBuffer at 1.
TEST_F(PlayTest, NinePlaysOnEightBuffersTakeTheOldestAgain) {
  const int slot = Load("BOM.WAV", 8, PcmWav(1, 22050, 16, Ramp16(22050)));
  ASSERT_EQ(slot, 0);
  std::vector<int> order;
  for (int i = 0; i < 9; ++i) {
    order.push_back(SoundTable[slot].NextBuffer);
    PlayObject(slot, -1);
    // Each call renders 100 output frames, so the buffers end up at positions that depend on when
    // each one started. The one-second ramp never reaches its end in 900 frames.
    hl::RenderAudio(100);  // the played buffers move on
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
  EXPECT_EQ(SoundTable[slot].NextBuffer, 1);
  EXPECT_EQ(PlayingBuffers(slot).size(), 8u);
  // Buffer 0 was restarted last: it is the one nearest its start.
  EXPECT_LT(plat::AudioGetPosition(Buf(slot, 0)), plat::AudioGetPosition(Buf(slot, 7)));
  EXPECT_EQ(SoundTable[slot].Looping, 0);
}

TEST_F(PlayTest, ChannelPlaysStopsAndBadArguments) {
  const int slot = Load("A.WAV", 4, PcmWav(1, 22050, 16, Ramp16(1000)));
  // A play on an explicit channel starts only that buffer and does not move NextBuffer.
  PlayObject(slot, 3);
  EXPECT_EQ(PlayingBuffers(slot), std::vector<int>{3});
  EXPECT_EQ(SoundTable[slot].NextBuffer, 0);
  // A looping play on channel -1 takes NextBuffer, buffer 0, and sets both status bits.
  PlayObjectLoop(slot, -1);
  EXPECT_EQ(plat::AudioGetStatus(Buf(slot, 0)), plat::kBufferPlaying | plat::kBufferLooping);
  EXPECT_EQ(SoundTable[slot].Looping, 1);
  hl::RenderAudio(50);
  // 50 output frames at 44100 Hz cover 25 source frames of the 22050 Hz sound, which at 2 bytes
  // each is 50 bytes.
  EXPECT_EQ(GetPlayPosition(slot), 25u * 2);  // 22050 Hz into 44100: half a frame each
  StopObject(slot, 3);
  EXPECT_EQ(PlayingBuffers(slot), std::vector<int>{0});
  StopObject(slot, -1);
  EXPECT_TRUE(PlayingBuffers(slot).empty());
  EXPECT_EQ(GetPlayPosition(slot), 0u);
  // Out of range slots and channels do nothing.
  for (int s : {-1, 70, 5}) {
    PlayObject(s, -1);
    StopObject(s, -1);
    EXPECT_EQ(GetPlayPosition(s), 0u);
  }
  // A sound loaded with 4 buffers has channels 0 to 3, so channels 4 and 10 start nothing.
  PlayObject(slot, 4);
  PlayObject(slot, 10);
  EXPECT_TRUE(PlayingBuffers(slot).empty());
}

// A sound loaded with 0 buffers makes every call a no-op, and NextBuffer stays at 0 however many
// plays are made.
TEST_F(PlayTest, ASoundOfNoBuffersPlaysNothing) {
  const int slot = Load("A.WAV", 0, PcmWav(1, 22050, 16, Ramp16(100)));
  for (int i = 0; i < 30; ++i) {
    PlayObject(slot, -1);
    PlayObjectLoop(slot, -2);
  }
  EXPECT_EQ(SoundTable[slot].NextBuffer, 0);
  SetVolume(slot, -3, -2);
  PauseObject(slot, -1);
  EXPECT_EQ(GetPlayPosition(slot), 0u);
}

// The mixer's output, sample for sample, for one buffer under each setting.
TEST_F(PlayTest, MixerOutputIsExact) {
  std::vector<int16_t> src(64);
  // The pattern spans -10000 to 9999, so the volume and pan products below stay inside the 16-bit
  // range.
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<int16_t>((static_cast<int>(i) * 997) % 20000 - 10000);
  // Converts hundredths of a dB to a linear amplitude as 10^(h/2000). For example, -600 gives
  // about 0.501.
  auto gain = [](int hundredths) { return std::pow(10.0, hundredths / 2000.0); };
  struct Case {
    const char* what;
    Bytes wav;
    std::function<void(int)> setup;
    std::function<std::pair<double, double>(size_t)> expected;  // left, right of frame i
  };
  const std::vector<Case> cases = {
      {"16-bit mono at the output rate", PcmWav(1, 44100, 16, Samples16(src)), [](int) {},
       [&](size_t i) { return std::pair<double, double>(src[i], src[i]); }},
      {"volume -6 dB", PcmWav(1, 44100, 16, Samples16(src)), [](int s) { SetVolume(s, -6, -1); },
       [&](size_t i) { return std::pair<double, double>(src[i] * gain(-600), src[i] * gain(-600)); }},
      {"pan right silences the left", PcmWav(1, 44100, 16, Samples16(src)), [](int s) { PanRight(s, -1); },
       [&](size_t i) { return std::pair<double, double>(0, src[i]); }},
      {"pan -15 dB attenuates the right only", PcmWav(1, 44100, 16, Samples16(src)), [](int s) { SetPan(s, -15, -1); },
       [&](size_t i) { return std::pair<double, double>(src[i], src[i] * gain(-1500)); }},
      {"volume -100 dB is silence", PcmWav(1, 44100, 16, Samples16(src)), [](int s) { SetVolume(s, -100, -1); },
       [&](size_t) { return std::pair<double, double>(0, 0); }},
      {"twice the rate skips every other frame", PcmWav(1, 44100, 16, Samples16(src)),
       [](int s) { SetFrequencyOffset(s, 441, -1); },
       [&](size_t i) {  // and ends after 32 frames
         // Source frame 2i is read for output frame i. The 64 samples run out after 32 frames, and
         // the remaining 8 of the 40 rendered frames are silent.
         double v = i < 32 ? src[2 * i] : 0;
         return std::pair<double, double>(v, v);
       }},
      {"half the rate interpolates", PcmWav(1, 22050, 16, Samples16(src)), [](int) {},
       [&](size_t i) {
         // Even output frames land on source frame i/2, and odd ones fall halfway between two
         // source frames. For example, frame 3 is the mean of src[1] and src[2].
         double v = i % 2 ? (src[i / 2] + src[i / 2 + 1]) / 2.0 : src[i / 2];
         return std::pair<double, double>(v, v);
       }},
      {"8-bit unsigned", PcmWav(1, 44100, 8, Bytes{0x80, 0xFF, 0x00, 0x90}), [](int) {},
       [](size_t i) {
         // Unsigned 8-bit samples become (byte - 128) * 256: 0x80 gives 0, 0xFF gives 32512, 0x00
         // gives -32768 and 0x90 gives 4096.
         const int v[] = {0, 127 * 256, -128 * 256, 16 * 256};
         return std::pair<double, double>(v[i], v[i]);
       }},
      {"16-bit stereo keeps its sides", PcmWav(2, 44100, 16, Samples16({100, -200, 300, -400})), [](int) {},
       [](size_t i) { return i == 0 ? std::pair<double, double>(100, -200) : std::pair<double, double>(300, -400); }},
  };
  for (const Case& c : cases) {
    // The sound table is cleared so that each case's load lands in slot 0.
    ResetSoundTable();
    const int slot = Load("M.WAV", 1, c.wav);
    ASSERT_EQ(slot, 0) << c.what;
    c.setup(slot);
    PlayObject(slot, 0);
    // Long images render 40 frames. Short ones render all their data, which is the bytes past
    // PcmWav's 44-byte header divided by the block size. For example, 4 bytes of 8-bit mono give 4
    // frames, and 8 bytes of 16-bit stereo give 2.
    const size_t frames = c.wav.size() > 100 ? 40 : (c.wav.size() - 44) / plat::AudioBufferFormat(Buf(0, 0)).BlockAlign;
    const std::vector<int16_t> out = hl::RenderStereo16(static_cast<uint32_t>(frames));
    for (size_t i = 0; i < frames; ++i) {
      auto [l, r] = c.expected(i);
      // Output is interleaved, with left at index 2i and right at 2i+1. The expected values are
      // rounded with lrint before being compared.
      EXPECT_EQ(out[2 * i], static_cast<int16_t>(std::lrint(l))) << c.what << " frame " << i;
      EXPECT_EQ(out[2 * i + 1], static_cast<int16_t>(std::lrint(r))) << c.what << " frame " << i;
    }
  }
}

TEST_F(PlayTest, MixingSumsSaturatesAndEnds) {
  const int a = Load("A.WAV", 2, PcmWav(1, 44100, 16, Samples16({30000, 30000, 1000, -30000})));
  // Two plays on channel -1 take buffers 0 and 1, so both voices mix the same four samples.
  PlayObject(a, -1);
  PlayObject(a, -1);
  std::vector<int16_t> out = hl::RenderStereo16(6);
  // 30000 + 30000 saturates at 32767, 1000 + 1000 gives 2000 at frame 2, and -60000 saturates at
  // -32768 at frame 3.
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[4], 2000);
  EXPECT_EQ(out[6], -32768);
  EXPECT_EQ(out[8], 0);  // a play once ends with its data
  EXPECT_FALSE(Playing(a, 0));
  EXPECT_EQ(GetPlayPosition(a), 0u);

  // A mono output takes the mean of the sides; an 8-bit one is unsigned.
  ASSERT_EQ(duRadid::SelectFormat(1, 44, 8), 1);
  // Buffer 0 is panned fully left, so the right side is 0 and the mono mean is 30000 / 2 = 15000.
  PanLeft(a, 0);
  PlayObject(a, 0);
  Bytes mono8 = hl::RenderAudio(2);
  // The unsigned 8-bit result is (15000 >> 8) + 128 = 58 + 128 = 186.
  EXPECT_EQ(mono8[0], static_cast<uint8_t>((15000 >> 8) + 128));
}

// One control test. channelBuffers selects which of the 3 buffers must hold the expected values;
// the others keep the defaults of volume 0, pan 0 and 22050 Hz. The value 9 matches no buffer.
struct ControlCase {
  const char* what;
  std::function<void(int)> call;
  int channelBuffers;  // which buffers change: -1 all, else that one
  int32_t volume, pan;
  uint32_t frequency;
};

// Volume is in hundredths of a dB, clamped to -10000..0. Pan is clamped to ±10000. Frequency moves
// in 100 Hz steps and is clamped to 100..100000, so AddFrequency(3) gives 22050 + 300 = 22350.
// Channel -3 changes every buffer here, as -1 does.
TEST_F(PlayTest, ControlsClampAndSelectBuffers) {
  const ControlCase cases[] = {
      {"AddFrequency -300 bottoms at 100 Hz", [](int s) { AddFrequency(s, -300, -1); }, -1, 0, 0, 100},
      {"AddFrequency 900 tops at 100000 Hz", [](int s) { AddFrequency(s, 900, -1); }, -1, 0, 0, 100000},
      {"AddFrequency does not overflow", [](int s) { AddFrequency(s, INT32_MAX, -1); }, -1, 0, 0, 100000},
      {"AddFrequency adds", [](int s) { AddFrequency(s, 3, -3); }, -1, 0, 0, 22350},
      {"SetFrequencyOffset 0 is the base",
       [](int s) {
         AddFrequency(s, 50, -1);
         SetFrequencyOffset(s, 0, -1);
       },
       -1, 0, 0, 22050},
      {"SetFrequencyOffset far below", [](int s) { SetFrequencyOffset(s, INT32_MIN, -1); }, -1, 0, 0, 100},
      {"ResetFrequency",
       [](int s) {
         AddFrequency(s, -50, -1);
         ResetFrequency(s, -1);
       },
       -1, 0, 0, 22050},
      {"SetVolume -120 gives -10000", [](int s) { SetVolume(s, -120, -1); }, -1, -10000, 0, 22050},
      {"SetVolume 5 gives 0", [](int s) { SetVolume(s, 5, -1); }, -1, 0, 0, 22050},
      {"AddVolume twice",
       [](int s) {
         AddVolume(s, -30, 1);
         AddVolume(s, -30, 1);
       },
       1, -6000, 0, 22050},
      {"ResetVolume",
       [](int s) {
         SetVolume(s, -10, -1);
         ResetVolume(s, -1);
       },
       -1, 0, 0, 22050},
      {"SetPan 150 gives 10000", [](int s) { SetPan(s, 150, -1); }, -1, 0, 10000, 22050},
      {"AddPan to the left edge",
       [](int s) {
         // Two steps of -60 would reach -12000, but the pan stops at the edge, -10000.
         AddPan(s, -60, 2);
         AddPan(s, -60, 2);
       },
       2, 0, -10000, 22050},
      {"PanLeft", [](int s) { PanLeft(s, -1); }, -1, 0, -10000, 22050},
      {"PanRight", [](int s) { PanRight(s, -1); }, -1, 0, 10000, 22050},
      {"ResetPan",
       [](int s) {
         PanRight(s, -1);
         ResetPan(s, -1);
       },
       -1, 0, 0, 22050},
      {"channel -2 is the next buffer only",
       [](int s) {
         // One play advances NextBuffer to 1, so channel -2 changes only buffer 1.
         PlayObject(s, -1);
         SetVolume(s, -7, -2);
       },
       1, -700, 0, 22050},
      {"channel past the mix does nothing", [](int s) { SetVolume(s, -7, 3); }, 9, 0, 0, 22050},
  };
  for (const ControlCase& c : cases) {
    ResetSoundTable();
    const int slot = Load("C.WAV", 3, PcmWav(1, 22050, 16, Ramp16(100)));
    c.call(slot);
    for (int b = 0; b < 3; ++b) {
      const bool changed = c.channelBuffers == -1 || c.channelBuffers == b;
      const int32_t volume = changed ? c.volume : 0;
      const int32_t pan = changed ? c.pan : 0;
      const uint32_t freq = changed ? c.frequency : 22050;
      // Both the table and the platform buffer are checked, so the stored values must match what
      // the mixer uses.
      EXPECT_EQ(SoundTable[slot].Volume[b], volume) << c.what << " buffer " << b;
      EXPECT_EQ(SoundTable[slot].Pan[b], pan) << c.what << " buffer " << b;
      EXPECT_EQ(SoundTable[slot].Frequency[b], freq) << c.what << " buffer " << b;
      EXPECT_EQ(plat::AudioGetVolume(Buf(slot, b)), volume) << c.what;
      EXPECT_EQ(plat::AudioGetPan(Buf(slot, b)), pan) << c.what;
      EXPECT_EQ(plat::AudioGetFrequency(Buf(slot, b)), freq) << c.what;
    }
  }
}

TEST_F(PlayTest, PauseTogglesEachBufferOnItsOwn) {
  const int slot = Load("P.WAV", 8, PcmWav(1, 44100, 16, Ramp16(4000)));
  PlayObject(slot, 2);
  PlayObject(slot, 5);
  // 300 output frames of the 44100 Hz sound are 300 source frames, or 600 bytes at 2 bytes each.
  hl::RenderAudio(300);
  // Pause toggles each buffer on its own. The two playing buffers pause and keep 600, while the
  // six idle ones start from position 0.
  PauseObject(slot, -1);
  EXPECT_EQ(SoundTable[slot].PausePosition[2], 600u);
  EXPECT_EQ(SoundTable[slot].PausePosition[5], 600u);
  EXPECT_EQ(PlayingBuffers(slot), (std::vector<int>{0, 1, 3, 4, 6, 7}));
  for (int b : {0, 1, 3, 4, 6, 7}) EXPECT_EQ(plat::AudioGetPosition(Buf(slot, b)), 0u);
  PauseObject(slot, -2);  // like any negative channel: every buffer again
  EXPECT_EQ(PlayingBuffers(slot), (std::vector<int>{2, 5}));
  EXPECT_EQ(plat::AudioGetPosition(Buf(slot, 2)), 600u);
  EXPECT_EQ(plat::AudioGetStatus(Buf(slot, 2)), plat::kBufferPlaying);
  // After buffer 2 is paused, buffer 0 is started looping, then paused and resumed, and it keeps
  // its looping bit.
  PauseObject(slot, 2);
  PlayObjectLoop(slot, 0);
  PauseObject(slot, 0);
  PauseObject(slot, 0);
  EXPECT_EQ(plat::AudioGetStatus(Buf(slot, 0)), plat::kBufferPlaying | plat::kBufferLooping);
}

// Each frame of an echo: which buffer played, at what volume and pan.
struct EchoStep {
  int buffer;
  int32_t volume;
};

TEST_F(PlayTest, EchoRepeatsOnTheNextBuffersAtFallingVolume) {
  const int slot = Load("E.WAV", 2, PcmWav(1, 22050, 16, Ramp16(22050)));
  PlayObject(slot, -1);  // buffer 0 taken: the echo starts on buffer 1
  // Volume -20 is set before the echo starts, and the echo start then puts every buffer back to 0.
  SetVolume(slot, -20, -1);
  SystemState.FrameDelta = 0.05f;  // 50 ms a frame, interval 100 ms
  PlayObject(slot, -2);
  EXPECT_EQ(SoundTable[slot].EchoCounter, 1);
  EXPECT_EQ(SoundTable[slot].Volume[0], 0);  // the echo start resets every buffer
  std::vector<EchoStep> seen;
  // A repeat is counted when the next buffer was playing past its start and is back at position 0
  // after UpdateEcho. The 3 repeats alternate between buffers 0, 1 and 0 and fall 600 hundredths
  // of a dB each time.
  for (int frame = 0; frame < 10; ++frame) {
    const int next = SoundTable[slot].NextBuffer;
    const uint32_t before = plat::AudioGetPosition(Buf(slot, next));
    hl::RenderAudio(10);
    UpdateEcho(slot, 100, 3, 6);
    if (plat::AudioGetPosition(Buf(slot, next)) == 0 && Playing(slot, next) && before != 0)
      seen.push_back({next, SoundTable[slot].Volume[next]});
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].buffer, 0);
  EXPECT_EQ(seen[0].volume, -600);
  EXPECT_EQ(seen[1].buffer, 1);
  EXPECT_EQ(seen[1].volume, -1200);
  EXPECT_EQ(seen[2].buffer, 0);
  EXPECT_EQ(seen[2].volume, -1800);
  EXPECT_EQ(SoundTable[slot].EchoCounter, 0);
  EXPECT_EQ(SoundTable[slot].Looping, 0);
  // A stop with a negative channel ends a running echo.
  PlayObjectLoop(slot, -2);
  EXPECT_EQ(SoundTable[slot].EchoLoops, 1);
  StopObject(slot, -1);
  EXPECT_EQ(SoundTable[slot].EchoCounter, 0);
}

TEST_F(PlayTest, EchoRepeatsSumInTheMixAtTheirVolumes) {
  // A steady level of 8000: the output is the sum of the voices' gains.
  const int slot = Load("D.WAV", 3, PcmWav(1, 44100, 16, Samples16(std::vector<int16_t>(44100, 8000))));
  // 100 ms frames against a 100 ms interval give one repeat per frame. After 2 repeats the counter
  // reaches 0, so the third frame adds no new voice.
  SystemState.FrameDelta = 0.1f;
  PlayObject(slot, -2);
  std::vector<int16_t> levels;
  for (int frame = 0; frame < 3; ++frame) {
    UpdateEcho(slot, 100, 2, 6);
    levels.push_back(hl::RenderStereo16(10)[0]);
  }
  // 8000 * 0.501 adds about 4009.5, and 8000 * 0.251 adds about 2009.5, giving levels of about
  // 12009 and then about 14019.
  const double g6 = std::pow(10.0, -600 / 2000.0), g12 = std::pow(10.0, -1200 / 2000.0);
  const std::vector<int16_t> expected = {
      static_cast<int16_t>(std::lrint(8000 + 8000 * static_cast<float>(g6))),
      static_cast<int16_t>(std::lrint(8000 + 8000 * static_cast<float>(g6) + 8000 * static_cast<float>(g12))),
      static_cast<int16_t>(std::lrint(8000 + 8000 * static_cast<float>(g6) + 8000 * static_cast<float>(g12)))};
  EXPECT_EQ(levels, expected);
  EXPECT_EQ(SoundTable[slot].EchoCounter, 0);
}

TEST_F(PlayTest, EchoPanSweepsAndTurnsAtThirty) {
  const int slot = Load("E.WAV", 2, PcmWav(1, 22050, 16, Ramp16(100)));
  varnosk::RandomSeed(1);  // rand() = 41: odd, direction +1
  PlayObject(slot, -2);
  EXPECT_EQ(SoundTable[slot].EchoPanDirection, 1);
  SystemState.FrameDelta = 0.125f;
  std::vector<int32_t> pans;
  for (int i = 0; i < 4; ++i) {
    const int next = SoundTable[slot].NextBuffer;
    // Each step moves far past the ±3000 bound, so the pan is held at the bound and the direction
    // flips, which alternates the sides.
    UpdateEchoPan(slot, 100, 10, 1, 16);  // 16 x 0.125 x 100 = 200 dB a repeat
    pans.push_back(SoundTable[slot].Pan[next]);
  }
  EXPECT_EQ(pans, (std::vector<int32_t>{3000, -3000, 3000, -3000}));
}

TEST_F(PlayTest, EchoNeedsAMixOfTwo) {
  // A mix of 1 or a negative mix cannot echo. EchoCounter is set to -1, and the single-buffer
  // sound still plays normally on buffer 0.
  const int one = Load("O.WAV", 1, PcmWav(1, 22050, 16, Ramp16(100)));
  const int neg = Load("N.WAV", -4, PcmWav(1, 22050, 16, Ramp16(100)));
  PlayObject(one, -2);
  PlayObject(neg, -2);
  EXPECT_EQ(SoundTable[one].EchoCounter, -1);
  EXPECT_EQ(SoundTable[neg].EchoCounter, -1);
  EXPECT_TRUE(Playing(one, 0));
}

TEST_F(PlayTest, SelectFormatRebuildsEverySound) {
  const int a = Load("A.WAV", 3, PcmWav(1, 22050, 16, Ramp16(100)));
  const int b = Load("B.WAV", 1, PcmWav(2, 11025, 8, Bytes(40, 0x80)));
  SetVolume(a, -5, 2);
  SetPan(b, 20, -1);
  // Stereo 16-bit gives a block of 2 * 16 / 8 = 4 bytes, and 22050 frames per second at 4 bytes
  // each gives 88200 bytes per second.
  ASSERT_EQ(duRadid::SelectFormat(2, 22, 16), 1);
  const plat::PcmFormat f = plat::AudioGetPrimaryFormat();
  EXPECT_EQ(f.SamplesPerSec, 22050u);
  EXPECT_EQ(f.Channels, 2);
  EXPECT_EQ(f.BitsPerSample, 16);
  EXPECT_EQ(f.BlockAlign, 4);
  EXPECT_EQ(f.AvgBytesPerSec, 88200u);
  // The sounds are rebuilt for the new format: 3 buffers plus 1 makes 4, and the volume and pan
  // set earlier carry over.
  EXPECT_EQ(plat::AudioBufferCount(), 4);
  EXPECT_EQ(plat::AudioGetVolume(Buf(a, 2)), -500);
  EXPECT_EQ(plat::AudioGetPan(Buf(b, 0)), 2000);
  EXPECT_EQ(duRadid::SelectFormat(1, 8000, 8), 1);
  // Mono 8-bit at 8000 Hz comes to 8000 bytes per second.
  EXPECT_EQ(plat::AudioGetPrimaryFormat().AvgBytesPerSec, 8000u);
}

TEST_F(PlayTest, RefusedFormatLeavesEverySoundWorking) {
  const int a = Load("A.WAV", 2, PcmWav(1, 22050, 16, Ramp16(100)));
  const plat::AudioBuffer before = Buf(a, 0);
  struct Case {
    int channels, rate, bits;
    bool refuse;
  };
  // Each of the first six cases has one argument the call rejects, and the last one has the
  // platform refuse a valid format.
  const Case cases[] = {{3, 22, 16, false},  {2, 22, 12, false},     {2, 0, 16, false}, {2, 200000, 16, false},
                        {-1, 44, 16, false}, {65537, 44, 16, false}, {2, 44, 16, true}};
  for (const Case& c : cases) {
    // Shown boxes are cleared for each case, so exactly one box is expected.
    hl::ClearBoxes();
    hl::SetPrimaryFormatRefused(c.refuse);
    EXPECT_EQ(duRadid::SelectFormat(c.channels, c.rate, c.bits), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"duRadid::SelectFormat : 再生フォーマットを変更できません"});
    // A failed change keeps the sound's buffer handle, and the primary format stays at 44100 Hz.
    EXPECT_EQ(Buf(a, 0), before);
  }
  EXPECT_EQ(plat::AudioGetPrimaryFormat().SamplesPerSec, 44100u);
  PlayObject(a, -1);
  EXPECT_TRUE(Playing(a, 0));
}

}  // namespace
}  // namespace soundtest
