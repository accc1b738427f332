// The software mixer: secondary buffers resampled (linear interpolation, 32.32
// fixed-point position), scaled by volume and pan, summed in float and
// converted to the primary format. One mutex guards the buffers; the music
// source has its own lock, so a slow synth never holds up the game thread.
// Duplicated buffers share one sample store until one of them is written.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_set>
#include <vector>

#include "platform/audio.h"
#include "platform/sound/mixer.h"

namespace plat {

using SampleStore = std::vector<uint8_t>;

struct AudioVoice {
  PcmFormat Format;
  // Shared by a buffer and its duplicates; never written while shared.
  std::shared_ptr<SampleStore> Data;
  uint32_t Frames = 0;    // whole frames in Data
  uint64_t Position = 0;  // 32.32 frames
  bool Playing = false;
  bool Looping = false;
  int32_t Volume = 0;
  int32_t Pan = 0;
  uint32_t Frequency = 0;
  float GainLeft = 1.0f, GainRight = 1.0f;
  // Lock staging: the locked range, copied back by Unlock, into Own when the
  // store was shared at the lock.
  std::vector<uint8_t> Staging;
  std::shared_ptr<SampleStore> Own;
  uint32_t LockOffset = 0, LockBytes = 0;
  bool Locked = false;
  AudioVoice* Next = nullptr;  // list of live voices
};

namespace {

std::mutex& VoiceMutex() {
  static std::mutex m;
  return m;
}
std::mutex& MusicMutex() {
  static std::mutex m;
  return m;
}

AudioVoice* g_voices = nullptr;
int g_voiceCount = 0;
PcmFormat g_primary{};  // 44100 Hz, stereo, 16-bit
MusicSource* g_music = nullptr;
int g_creationLimit = -1;
int g_allocationLimit = -1;
std::vector<float> g_mixScratch;
std::vector<float> g_musicScratch;

// Every allocation of sample memory passes here, so that tests can make the
// memory run out at any one of them.
void CountAllocation() {
  if (g_allocationLimit == 0) throw std::bad_alloc();
  if (g_allocationLimit > 0) --g_allocationLimit;
}

std::shared_ptr<SampleStore> NewStore(size_t bytes, uint8_t fill) {
  CountAllocation();
  return std::make_shared<SampleStore>(bytes, fill);
}

// A new voice of the format, stopped at position 0, full volume, centred, at
// the format's own rate; null when it is refused or the memory cannot be had.
AudioVoice* NewVoice(const PcmFormat& format, std::shared_ptr<SampleStore> data) {
  auto* v = new (std::nothrow) AudioVoice;
  if (v == nullptr) return nullptr;
  v->Format = format;
  v->Data = std::move(data);
  v->Frames = static_cast<uint32_t>(v->Data->size() / format.BlockAlign);
  v->Frequency = format.SamplesPerSec;
  std::lock_guard<std::mutex> lock(VoiceMutex());
  v->Next = g_voices;
  g_voices = v;
  ++g_voiceCount;
  return v;
}

// Hundredths of a decibel to an amplitude factor; the bottom of the range is
// silence, as on the sound device.
float DbToGain(int32_t hundredths) {
  if (hundredths <= kVolumeMin) return 0.0f;
  if (hundredths >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

void UpdateGains(AudioVoice& v) {
  // Pan attenuates the far side only; the near side keeps the volume.
  int32_t left = v.Volume + (v.Pan > 0 ? -v.Pan : 0);
  int32_t right = v.Volume + (v.Pan < 0 ? v.Pan : 0);
  v.GainLeft = DbToGain(std::max(left, kVolumeMin));
  v.GainRight = DbToGain(std::max(right, kVolumeMin));
}

bool PcmShapeValid(const PcmFormat& f) {
  if (f.FormatTag != kFormatPcm) return false;
  if (f.Channels < 1 || f.Channels > 2) return false;
  if (f.BitsPerSample != 8 && f.BitsPerSample != 16) return false;
  if (f.SamplesPerSec < kFrequencyMin || f.SamplesPerSec > kFrequencyMax) return false;
  return f.BlockAlign == f.Channels * f.BitsPerSample / 8;
}

template <int Bits>
inline float SampleAt(const uint8_t* p) {
  if constexpr (Bits == 8) {
    return static_cast<float>((static_cast<int>(p[0]) - 128) * 256);
  } else {
    return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))));
  }
}

// Mixes one voice into out (interleaved stereo float). Returns false when a
// non-looping voice ran off its end.
template <int Bits, int Channels>
bool MixVoice(AudioVoice& v, float* out, uint32_t frames, uint32_t outRate) {
  const uint32_t n = v.Frames;
  if (n == 0) return false;
  constexpr uint32_t bytesPerFrame = Bits / 8 * Channels;
  const uint8_t* data = v.Data->data();
  const uint64_t step = (static_cast<uint64_t>(v.Frequency) << 32) / outRate;
  const uint64_t end = static_cast<uint64_t>(n) << 32;
  uint64_t pos = v.Position;
  const float gl = v.GainLeft, gr = v.GainRight;
  const bool loop = v.Looping;
  for (uint32_t i = 0; i < frames; ++i) {
    if (pos >= end) {
      if (!loop) {
        v.Position = 0;
        return false;
      }
      pos %= end;
    }
    const uint32_t idx = static_cast<uint32_t>(pos >> 32);
    const float frac = static_cast<float>(static_cast<uint32_t>(pos)) * (1.0f / 4294967296.0f);
    uint32_t nextIdx = idx + 1;
    if (nextIdx >= n) nextIdx = loop ? 0 : idx;
    const uint8_t* a = data + static_cast<size_t>(idx) * bytesPerFrame;
    const uint8_t* b = data + static_cast<size_t>(nextIdx) * bytesPerFrame;
    if constexpr (Channels == 1) {
      float s0 = SampleAt<Bits>(a), s1 = SampleAt<Bits>(b);
      float s = frac == 0.0f ? s0 : s0 + (s1 - s0) * frac;
      out[2 * i] += s * gl;
      out[2 * i + 1] += s * gr;
    } else {
      float l0 = SampleAt<Bits>(a), l1 = SampleAt<Bits>(b);
      float r0 = SampleAt<Bits>(a + Bits / 8), r1 = SampleAt<Bits>(b + Bits / 8);
      float l = frac == 0.0f ? l0 : l0 + (l1 - l0) * frac;
      float r = frac == 0.0f ? r0 : r0 + (r1 - r0) * frac;
      out[2 * i] += l * gl;
      out[2 * i + 1] += r * gr;
    }
    pos += step;
  }
  if (pos >= end) {
    if (loop) {
      pos %= end;
    } else {
      v.Position = 0;
      return false;
    }
  }
  v.Position = pos;
  return true;
}

bool MixOne(AudioVoice& v, float* out, uint32_t frames, uint32_t outRate) {
  const bool eight = v.Format.BitsPerSample == 8;
  const bool mono = v.Format.Channels == 1;
  if (eight) return mono ? MixVoice<8, 1>(v, out, frames, outRate) : MixVoice<8, 2>(v, out, frames, outRate);
  return mono ? MixVoice<16, 1>(v, out, frames, outRate) : MixVoice<16, 2>(v, out, frames, outRate);
}

}  // namespace

// ---- buffers ----

AudioBuffer AudioCreateBuffer(const PcmFormat& format, uint32_t bytes) {
  if (!PcmShapeValid(format)) return nullptr;
  if (bytes < kBufferBytesMin || bytes > kBufferBytesMax) return nullptr;
  if (g_creationLimit == 0) return nullptr;
  if (g_creationLimit > 0) --g_creationLimit;
  // Silence of the format: 8-bit samples are unsigned around 0x80. A buffer
  // the memory cannot hold is a buffer refused, as the loaders expect.
  std::shared_ptr<SampleStore> data;
  try {
    data = NewStore(bytes, format.BitsPerSample == 8 ? 0x80 : 0x00);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return NewVoice(format, std::move(data));
}

AudioBuffer AudioDuplicateBuffer(AudioBuffer buffer) {
  if (!buffer || buffer->Locked) return nullptr;
  if (g_creationLimit == 0) return nullptr;
  if (g_creationLimit > 0) --g_creationLimit;
  return NewVoice(buffer->Format, buffer->Data);
}

void AudioReleaseBuffer(AudioBuffer buffer) {
  if (!buffer) return;
  {
    std::lock_guard<std::mutex> lock(VoiceMutex());
    for (AudioVoice** p = &g_voices; *p; p = &(*p)->Next) {
      if (*p == buffer) {
        *p = buffer->Next;
        --g_voiceCount;
        break;
      }
    }
  }
  delete buffer;
}

uint32_t AudioBufferSize(AudioBuffer buffer) { return buffer ? static_cast<uint32_t>(buffer->Data->size()) : 0; }

PcmFormat AudioBufferFormat(AudioBuffer buffer) { return buffer ? buffer->Format : PcmFormat{}; }

bool AudioLock(AudioBuffer buffer, uint32_t offset, uint32_t bytes, uint8_t** part1, uint32_t* size1, uint8_t** part2,
               uint32_t* size2) {
  if (!buffer || buffer->Locked) return false;
  const uint32_t size = static_cast<uint32_t>(buffer->Data->size());
  if (offset >= size || bytes > size || bytes == 0) return false;
  const uint32_t first = std::min(bytes, size - offset);
  // The memory a write needs is had here or the lock fails: the staging and,
  // for a store the duplicates share, the buffer's own copy of it.
  try {
    if (buffer->Staging.size() != bytes) {
      CountAllocation();
      buffer->Staging.resize(bytes);
    }
    if (buffer->Data.use_count() > 1) {
      CountAllocation();
      buffer->Own = std::make_shared<SampleStore>(*buffer->Data);
    }
  } catch (const std::bad_alloc&) {
    std::vector<uint8_t>().swap(buffer->Staging);
    buffer->Own.reset();
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(VoiceMutex());
    std::memcpy(buffer->Staging.data(), buffer->Data->data() + offset, first);
    if (bytes > first) std::memcpy(buffer->Staging.data() + first, buffer->Data->data(), bytes - first);
  }
  buffer->LockOffset = offset;
  buffer->LockBytes = bytes;
  buffer->Locked = true;
  *part1 = buffer->Staging.data();
  *size1 = first;
  if (part2) *part2 = bytes > first ? buffer->Staging.data() + first : nullptr;
  if (size2) *size2 = bytes - first;
  return true;
}

void AudioUnlock(AudioBuffer buffer) {
  if (!buffer || !buffer->Locked) return;
  const uint32_t size = static_cast<uint32_t>(buffer->Data->size());
  const uint32_t first = std::min(buffer->LockBytes, size - buffer->LockOffset);
  std::shared_ptr<SampleStore> shared;  // let go of outside the lock
  {
    std::lock_guard<std::mutex> lock(VoiceMutex());
    if (buffer->Own) {
      shared = std::move(buffer->Data);
      buffer->Data = std::move(buffer->Own);
    }
    uint8_t* data = buffer->Data->data();
    std::memcpy(data + buffer->LockOffset, buffer->Staging.data(), first);
    if (buffer->LockBytes > first) std::memcpy(data, buffer->Staging.data() + first, buffer->LockBytes - first);
  }
  buffer->Locked = false;
  // A whole-buffer lock is a one-off fill; a partial one is a ring refill that
  // comes back, so its staging is kept to spare the allocation.
  if (buffer->LockBytes == size) std::vector<uint8_t>().swap(buffer->Staging);
}

void AudioPlay(AudioBuffer buffer, bool loop) {
  if (!buffer) return;
  std::lock_guard<std::mutex> lock(VoiceMutex());
  buffer->Playing = true;
  buffer->Looping = loop;
}

void AudioStop(AudioBuffer buffer) {
  if (!buffer) return;
  std::lock_guard<std::mutex> lock(VoiceMutex());
  buffer->Playing = false;
}

uint32_t AudioGetPosition(AudioBuffer buffer) {
  if (!buffer) return 0;
  std::lock_guard<std::mutex> lock(VoiceMutex());
  return static_cast<uint32_t>(buffer->Position >> 32) * buffer->Format.BlockAlign;
}

void AudioSetPosition(AudioBuffer buffer, uint32_t bytes) {
  if (!buffer) return;
  std::lock_guard<std::mutex> lock(VoiceMutex());
  uint32_t frame = bytes / buffer->Format.BlockAlign;
  if (frame >= buffer->Frames) frame = 0;
  buffer->Position = static_cast<uint64_t>(frame) << 32;
}

uint32_t AudioGetStatus(AudioBuffer buffer) {
  if (!buffer) return 0;
  std::lock_guard<std::mutex> lock(VoiceMutex());
  if (!buffer->Playing) return 0;
  return kBufferPlaying | (buffer->Looping ? kBufferLooping : 0);
}

void AudioSetVolume(AudioBuffer buffer, int32_t hundredthsDb) {
  if (!buffer) return;
  std::lock_guard<std::mutex> lock(VoiceMutex());
  buffer->Volume = std::clamp(hundredthsDb, kVolumeMin, kVolumeMax);
  UpdateGains(*buffer);
}

void AudioSetPan(AudioBuffer buffer, int32_t hundredthsDb) {
  if (!buffer) return;
  std::lock_guard<std::mutex> lock(VoiceMutex());
  buffer->Pan = std::clamp(hundredthsDb, kPanLeft, kPanRight);
  UpdateGains(*buffer);
}

void AudioSetFrequency(AudioBuffer buffer, uint32_t hertz) {
  if (!buffer) return;
  std::lock_guard<std::mutex> lock(VoiceMutex());
  // 0 restores the buffer's own rate, as on the sound device.
  buffer->Frequency = hertz == 0 ? buffer->Format.SamplesPerSec : std::clamp(hertz, kFrequencyMin, kFrequencyMax);
}

int32_t AudioGetVolume(AudioBuffer buffer) {
  if (!buffer) return 0;
  std::lock_guard<std::mutex> lock(VoiceMutex());
  return buffer->Volume;
}

int32_t AudioGetPan(AudioBuffer buffer) {
  if (!buffer) return 0;
  std::lock_guard<std::mutex> lock(VoiceMutex());
  return buffer->Pan;
}

uint32_t AudioGetFrequency(AudioBuffer buffer) {
  if (!buffer) return 0;
  std::lock_guard<std::mutex> lock(VoiceMutex());
  return buffer->Frequency;
}

int AudioBufferCount() {
  std::lock_guard<std::mutex> lock(VoiceMutex());
  return g_voiceCount;
}

uint64_t AudioSampleBytesHeld() {
  std::lock_guard<std::mutex> lock(VoiceMutex());
  std::unordered_set<const SampleStore*> seen;
  uint64_t bytes = 0;
  for (AudioVoice* v = g_voices; v; v = v->Next)
    if (seen.insert(v->Data.get()).second) bytes += v->Data->size();
  return bytes;
}

void MixerSetCreationLimit(int n) { g_creationLimit = n; }
void MixerFailAllocationsAfter(int n) { g_allocationLimit = n; }

AudioBuffer MixerCreateFilledBuffer(const PcmFormat& format, const uint8_t* samples, uint32_t bytes) {
  AudioBuffer b = AudioCreateBuffer(format, bytes);
  if (!b) return nullptr;
  std::lock_guard<std::mutex> lock(VoiceMutex());
  std::memcpy(b->Data->data(), samples, bytes);
  return b;
}

// ---- primary ----

bool AudioPrimaryFormatValid(const PcmFormat& f) {
  return PcmShapeValid(f) && f.AvgBytesPerSec == static_cast<uint32_t>(f.BlockAlign) * f.SamplesPerSec;
}

void MixerApplyPrimaryFormat(const PcmFormat& format) {
  std::lock_guard<std::mutex> music(MusicMutex());
  std::lock_guard<std::mutex> lock(VoiceMutex());
  g_primary = format;
}

PcmFormat AudioGetPrimaryFormat() {
  std::lock_guard<std::mutex> lock(VoiceMutex());
  return g_primary;
}

void AudioSetMusicSource(MusicSource* source) {
  std::lock_guard<std::mutex> music(MusicMutex());
  g_music = source;
}

// ---- render ----

namespace {

// Renders frames into out as interleaved stereo float (no conversion).
void MixerRenderFloat(float* out, uint32_t frames) {
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  uint32_t rate;
  {
    std::lock_guard<std::mutex> lock(VoiceMutex());
    rate = g_primary.SamplesPerSec;
    for (AudioVoice* v = g_voices; v; v = v->Next) {
      if (!v->Playing) continue;
      if (!MixOne(*v, out, frames, rate)) v->Playing = false;
    }
  }
  std::lock_guard<std::mutex> music(MusicMutex());
  if (g_music) {
    g_musicScratch.assign(2 * static_cast<size_t>(frames), 0.0f);
    g_music->RenderMusic(g_musicScratch.data(), frames, rate);
    for (size_t i = 0; i < g_musicScratch.size(); ++i) out[i] += g_musicScratch[i] * 32767.0f;
  }
}

}  // namespace

void AudioMixerRender(void* out, uint32_t frames) {
  PcmFormat f = AudioGetPrimaryFormat();
  g_mixScratch.resize(2 * static_cast<size_t>(frames));
  MixerRenderFloat(g_mixScratch.data(), frames);
  const float* mix = g_mixScratch.data();
  auto clamp16 = [](float s) -> int32_t {
    if (s >= 32767.0f) return 32767;
    if (s <= -32768.0f) return -32768;
    return static_cast<int32_t>(std::lrintf(s));
  };
  if (f.BitsPerSample == 16) {
    auto* o = static_cast<int16_t*>(out);
    if (f.Channels == 2) {
      for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) o[i] = static_cast<int16_t>(clamp16(mix[i]));
    } else {
      for (uint32_t i = 0; i < frames; ++i) o[i] = static_cast<int16_t>(clamp16((mix[2 * i] + mix[2 * i + 1]) * 0.5f));
    }
  } else {
    auto* o = static_cast<uint8_t*>(out);
    auto to8 = [&](float s) { return static_cast<uint8_t>((clamp16(s) >> 8) + 128); };
    if (f.Channels == 2) {
      for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) o[i] = to8(mix[i]);
    } else {
      for (uint32_t i = 0; i < frames; ++i) o[i] = to8((mix[2 * i] + mix[2 * i + 1]) * 0.5f);
    }
  }
}

}  // namespace plat
