// The software mixer in place of the sound device: secondary buffers holding
// PCM in their own format, mixed into one primary output format, plus the
// music source (MIDI) rendered into the same output. Every call is safe from
// the game thread while the backend's audio thread renders.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

// A PCM format as a WAV file's "fmt " chunk describes it.
struct PcmFormat {
  uint16_t FormatTag = 1;
  uint16_t Channels = 2;
  uint32_t SamplesPerSec = 44100;
  uint32_t AvgBytesPerSec = 176400;
  uint16_t BlockAlign = 4;
  uint16_t BitsPerSample = 16;
};

inline constexpr uint16_t kFormatPcm = 1;
// Buffer status bits, as the sound device reports them.
inline constexpr uint32_t kBufferPlaying = 0x1;
inline constexpr uint32_t kBufferLooping = 0x4;
// Ranges of the controls: volume and pan in hundredths of a decibel.
inline constexpr int32_t kVolumeMin = -10000, kVolumeMax = 0;
inline constexpr int32_t kPanLeft = -10000, kPanRight = 10000;
inline constexpr uint32_t kFrequencyMin = 100, kFrequencyMax = 100000;
inline constexpr uint32_t kBufferBytesMin = 4, kBufferBytesMax = 0x0FFFFFFF;

struct AudioVoice;  // one secondary buffer
using AudioBuffer = AudioVoice*;

// ---- The device (backend) ----
// Opens the output device if it is not open yet; false when there is none
// (no driver, or only a dummy one). Later calls return the same answer.
bool AudioOpenDevice();
// True while an output device is open.
bool AudioDeviceOpen();

// ---- Secondary buffers (common mixer) ----
// Null when the format or size is refused (not 8/16-bit PCM of 1 or 2
// channels at 100..100000 Hz with a matching block align, or a size outside
// 4..0x0FFFFFFF bytes). The buffer starts silent, stopped, at position 0,
// full volume, centred, at the format's own rate.
AudioBuffer AudioCreateBuffer(const PcmFormat& format, uint32_t bytes);
// A second buffer playing the same samples: the two share one copy of them
// until either is written (locked), when the writer takes a copy of its own.
// Its state is that of a new buffer. Null when refused.
AudioBuffer AudioDuplicateBuffer(AudioBuffer buffer);
void AudioReleaseBuffer(AudioBuffer buffer);
uint32_t AudioBufferSize(AudioBuffer buffer);
PcmFormat AudioBufferFormat(AudioBuffer buffer);

// Write access to offset..offset+bytes of the buffer, wrapping at its end:
// part 1 runs to the end of the buffer at most, part 2 (may be empty) from 0.
// The parts hold the current contents; Unlock stores them into the buffer.
// False when offset or bytes exceed the buffer, or when the memory for the
// write cannot be had (nothing is locked).
bool AudioLock(AudioBuffer buffer, uint32_t offset, uint32_t bytes, uint8_t** part1, uint32_t* size1, uint8_t** part2,
               uint32_t* size2);
void AudioUnlock(AudioBuffer buffer);

void AudioPlay(AudioBuffer buffer, bool loop);
void AudioStop(AudioBuffer buffer);
// The play cursor in bytes (whole frames).
uint32_t AudioGetPosition(AudioBuffer buffer);
void AudioSetPosition(AudioBuffer buffer, uint32_t bytes);
uint32_t AudioGetStatus(AudioBuffer buffer);
void AudioSetVolume(AudioBuffer buffer, int32_t hundredthsDb);
void AudioSetPan(AudioBuffer buffer, int32_t hundredthsDb);
void AudioSetFrequency(AudioBuffer buffer, uint32_t hertz);
int32_t AudioGetVolume(AudioBuffer buffer);
int32_t AudioGetPan(AudioBuffer buffer);
uint32_t AudioGetFrequency(AudioBuffer buffer);

// ---- The primary output ----
// False (and nothing changes) when the format is refused: PCM of 1 or 2
// channels, 8 or 16 bits, 100..100000 Hz, block align = channels * bits / 8,
// bytes per second = block align * rate. The backend may refuse more (a rate
// its device cannot open).
bool AudioSetPrimaryFormat(const PcmFormat& format);
PcmFormat AudioGetPrimaryFormat();
// The common part of AudioSetPrimaryFormat: the format checks only.
bool AudioPrimaryFormatValid(const PcmFormat& format);

// ---- Music ----
// A source mixed into the output after the buffers, e.g. the MIDI synth.
// RenderMusic writes frames of interleaved stereo float at the given rate into
// out, which comes zeroed (full scale 1.0). It runs on the audio thread,
// outside the buffers' lock.
class MusicSource {
 public:
  virtual ~MusicSource() = default;
  virtual void RenderMusic(float* out, uint32_t frames, uint32_t rate) = 0;
};
void AudioSetMusicSource(MusicSource* source);

// ---- Rendering (used by the backends) ----
// Renders frames of the primary format into out (frames * block align bytes).
void AudioMixerRender(void* out, uint32_t frames);
// Number of buffers that exist (tests check releases with it).
int AudioBufferCount();
// Bytes of samples the buffers hold, each shared store counted once.
uint64_t AudioSampleBytesHeld();

// Plays a whole WAV image once, blocking until it has played (the system's
// own wave player). False when it cannot be played.
bool AudioPlaySync(const PcmFormat& format, const uint8_t* samples, uint32_t bytes);

}  // namespace plat
