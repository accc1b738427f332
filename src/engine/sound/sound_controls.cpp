// Frequency, pan and volume controls, the pause toggle, the echo and the
// output format. Settings live in the SoundTable so a reload re-applies them.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/sound/sound.h"
#include "engine/sound/sound_internal.h"
#include "engine/system/boxes.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"

using namespace sound_detail;

namespace {

// Calls f(buffer index) for each buffer the channel selects: one buffer, the
// next in turn (-2), or every buffer (other negatives).
template <typename F>
void ForChannel(int slot, int channel, bool nextForm, F f) {
  // LoadedSlot gives null when the engine is unavailable or the slot holds no sound, so every
  // control on such a slot does nothing.
  SoundSlot* s = LoadedSlot(slot);
  if (!s) return;
  // A fixed channel index past MixCount, or one whose buffer was never made, is skipped silently
  // rather than reported.
  if (channel >= 0) {
    if (channel < s->MixCount && s->Buffers[channel]) f(*s, channel);
    return;
  }
  // With nextForm false (the pause toggle), -2 falls through to the loop below and selects every
  // buffer.
  if (channel == -2 && nextForm) {
    if (s->MixCount > 0 && s->NextBuffer < s->MixCount && s->Buffers[s->NextBuffer]) f(*s, s->NextBuffer);
    return;
  }
  for (int b = 0; b < s->MixCount; ++b)
    if (s->Buffers[b]) f(*s, b);
}

// Amounts are scaled in 64 bits: no int overflow reaches the clamp.
int64_t Hundred(int n) { return static_cast<int64_t>(n) * 100; }

// Each Store clamps to the platform's range, keeps the value in the slot so a reload can re-apply
// it, then pushes that same value to the buffer. For example Frequency 22050 with AddFrequency n =
// 5 stores 22550 unless that passes kFrequencyMax.
void StoreFrequency(SoundSlot& s, int b, int64_t hz) {
  s.Frequency[b] = static_cast<uint32_t>(std::clamp<int64_t>(hz, plat::kFrequencyMin, plat::kFrequencyMax));
  plat::AudioSetFrequency(s.Buffers[b], s.Frequency[b]);
}
void StorePan(SoundSlot& s, int b, int64_t pan) {
  s.Pan[b] = static_cast<int32_t>(std::clamp<int64_t>(pan, plat::kPanLeft, plat::kPanRight));
  plat::AudioSetPan(s.Buffers[b], s.Pan[b]);
}
void StoreVolume(SoundSlot& s, int b, int64_t vol) {
  s.Volume[b] = static_cast<int32_t>(std::clamp<int64_t>(vol, plat::kVolumeMin, plat::kVolumeMax));
  plat::AudioSetVolume(s.Buffers[b], s.Volume[b]);
}

}  // namespace

void AddFrequency(int slot, int n, int channel) {
  ForChannel(slot, channel, true,
             [&](SoundSlot& s, int b) { StoreFrequency(s, b, static_cast<int64_t>(s.Frequency[b]) + Hundred(n)); });
}
void ResetFrequency(int slot, int channel) {
  ForChannel(slot, channel, true, [&](SoundSlot& s, int b) {
    s.Frequency[b] = s.BaseFrequency;
    plat::AudioSetFrequency(s.Buffers[b], s.Frequency[b]);
  });
}
// Offsets from BaseFrequency, not from the current rate: base 44100 and n = -10 give 43100 however
// often it is called.
void SetFrequencyOffset(int slot, int n, int channel) {
  ForChannel(slot, channel, true,
             [&](SoundSlot& s, int b) { StoreFrequency(s, b, static_cast<int64_t>(s.BaseFrequency) + Hundred(n)); });
}
void AddPan(int slot, int n, int channel) {
  ForChannel(slot, channel, true, [&](SoundSlot& s, int b) { StorePan(s, b, s.Pan[b] + Hundred(n)); });
}
void ResetPan(int slot, int channel) {
  ForChannel(slot, channel, true, [&](SoundSlot& s, int b) { StorePan(s, b, 0); });
}
void SetPan(int slot, int n, int channel) {
  ForChannel(slot, channel, true, [&](SoundSlot& s, int b) { StorePan(s, b, Hundred(n)); });
}
void PanLeft(int slot, int channel) {
  ForChannel(slot, channel, true, [&](SoundSlot& s, int b) { StorePan(s, b, plat::kPanLeft); });
}
void PanRight(int slot, int channel) {
  ForChannel(slot, channel, true, [&](SoundSlot& s, int b) { StorePan(s, b, plat::kPanRight); });
}
void AddVolume(int slot, int n, int channel) {
  ForChannel(slot, channel, true, [&](SoundSlot& s, int b) { StoreVolume(s, b, s.Volume[b] + Hundred(n)); });
}
void ResetVolume(int slot, int channel) {
  ForChannel(slot, channel, true, [&](SoundSlot& s, int b) { StoreVolume(s, b, 0); });
}
void SetVolume(int slot, int n, int channel) {
  ForChannel(slot, channel, true, [&](SoundSlot& s, int b) { StoreVolume(s, b, Hundred(n)); });
}

// Toggles each selected buffer: a playing one records its position and stops, any other resumes
// from the last stored position, which is 0 for a buffer never paused.
void PauseObject(int slot, int channel) {
  ForChannel(slot, channel, false, [&](SoundSlot& s, int b) {
    plat::AudioBuffer buf = s.Buffers[b];
    if (plat::AudioGetStatus(buf) & plat::kBufferPlaying) {
      s.PausePosition[b] = plat::AudioGetPosition(buf);
      plat::AudioStop(buf);
    } else {
      plat::AudioSetPosition(buf, s.PausePosition[b]);
      plat::AudioPlay(buf, s.Looping == 1 || Streams(s));
    }
  });
}

namespace sound_detail {

void StartEcho(int slot, int loops) {
  // Channel -1 resets every buffer, so each repeat starts from the loaded rate, centre pan and
  // volume 0.
  ResetFrequency(slot, -1);
  ResetPan(slot, -1);
  ResetVolume(slot, -1);
  SoundSlot& s = SoundTable[slot];
  // EchoCounter 1 arms EchoDue; -1 (never started) and 0 (finished) keep it idle.
  s.EchoCounter = 1;
  s.EchoTimer = 0;
  s.EchoLoops = loops;
  s.EchoPan = 0;
  s.EchoPanDirection = 2 * (varnosk::RandomNext() % 2) - 1;
}

}  // namespace sound_detail

namespace {

// The echo's clock: true when a repeat falls on this frame.
bool EchoDue(SoundSlot& s, int interval, int repeats) {
  if (s.EchoCounter < 1 || repeats < 1) return false;
  // The timer grows by FrameDelta × 1000 per call, so interval is in thousandths of FrameDelta's
  // unit; it advances only on frames where UpdateEcho or UpdateEchoPan is called.
  s.EchoTimer += SystemState.FrameDelta * 1000.0f;
  if (s.EchoTimer < static_cast<float>(interval)) return false;
  s.EchoTimer = 0;
  return true;
}

// One repeat of the echo: the next buffer at -counter x step decibels, played in turn.
void EchoRepeat(int slot, SoundSlot& s, int repeats, int step) {
  // Example: counter 3 and step 5 give -15, which SetVolume scales to -1500.
  const int64_t db = -(static_cast<int64_t>(s.EchoCounter) * step);
  // The clamp to a hundredth of the int32 range keeps the cast to int in range.
  SetVolume(slot, static_cast<int>(std::clamp<int64_t>(db, INT32_MIN / 100, INT32_MAX / 100)), -2);
  if (s.EchoLoops == 1)
    PlayObjectLoop(slot, -3);
  else
    PlayObject(slot, -3);
  s.EchoCounter += 1;
  // With repeats 3 the repeats play at counters 1, 2 and 3; then 0 stops the echo until StartEcho
  // arms it again.
  if (s.EchoCounter > repeats) s.EchoCounter = 0;
}

}  // namespace

void UpdateEcho(int slot, int interval, int repeats, int step) {
  SoundSlot* s = LoadedSlot(slot);
  if (!s || !EchoDue(*s, interval, repeats)) return;
  EchoRepeat(slot, *s, repeats, step);
}

void UpdateEchoPan(int slot, int interval, int repeats, int step, int panSpeed) {
  SoundSlot* s = LoadedSlot(slot);
  if (!s || !EchoDue(*s, interval, repeats)) return;
  s->EchoPan += static_cast<float>(s->EchoPanDirection * panSpeed) * SystemState.FrameDelta * 100.0f;
  // The pan bounces between -30 and 30, which SetPan turns into -3000 to 3000; e.g. 29 plus a step
  // of 2 is held at 30 and the direction flips.
  if (s->EchoPan < -30.0f) {
    s->EchoPan = -30.0f;
    s->EchoPanDirection = -s->EchoPanDirection;
  }
  if (s->EchoPan > 30.0f) {
    s->EchoPan = 30.0f;
    s->EchoPanDirection = -s->EchoPanDirection;
  }
  SetPan(slot, static_cast<int>(std::trunc(s->EchoPan)), -2);
  EchoRepeat(slot, *s, repeats, step);
}

namespace duRadid {

int SelectFormat(int channels, int rate, int bits) {
  if (!SoundEngineState.SoundAvailable) return 0;
  // Shorthand 8, 11, 22 and 44 stand for the common rates in kHz; any other value is taken as Hz
  // as given.
  switch (rate) {
    case 8: rate = 8000; break;
    case 11: rate = 11025; break;
    case 22: rate = 22050; break;
    case 44: rate = 44100; break;
    default: break;
  }
  // The format is tried before any sound is let go: a refused one leaves
  // every sound as it was.
  bool ok = channels >= 1 && channels <= 2 && (bits == 8 || bits == 16) && rate >= 1 && rate <= 100000;
  if (ok) {
    plat::PcmFormat f;
    f.FormatTag = plat::kFormatPcm;
    f.Channels = static_cast<uint16_t>(channels);
    f.SamplesPerSec = static_cast<uint32_t>(rate);
    f.BitsPerSample = static_cast<uint16_t>(bits);
    // Example: 2 channels at 16 bits give BlockAlign 4, and 44100 Hz then gives 176400 bytes per
    // second.
    f.BlockAlign = static_cast<uint16_t>(bits / 8 * channels);
    f.AvgBytesPerSec = f.BlockAlign * f.SamplesPerSec;
    ok = plat::AudioSetPrimaryFormat(f);
  }
  if (!ok) {
    ErrorBox("duRadid::SelectFormat", "再生フォーマットを変更できません");
    return 0;
  }
  // Only after the new format is accepted are the buffers let go, and the reload rebuilds each
  // sound in place.
  for (SoundSlot& s : SoundTable)
    if (s.Loaded) ReleaseBuffers(s);
  ReloadAllSounds();
  return 1;
}

}  // namespace duRadid
