// duRadid: the sound engine. Owns SoundEngineState and the SoundTable of 70
// sounds of up to 10 mixer buffers each: start and release, loading from WAV
// files, resources and sound packs, plays in turn, streaming, the controls,
// the echo and the output format.
#pragma once
#include <cstdint>
#include <string>

#include "platform/audio.h"

inline constexpr int kSoundSlots = 70;
inline constexpr int kMaxMix = 10;
inline constexpr int kSoundNameMax = 30;

// The state of a sound that plays from a pack through a ring buffer. File
// offsets are 64-bit: a pack may pass 4 GiB.
struct StreamRecord {
  uint64_t DataStart = 0;
  uint64_t LoopPoint = 0;
  uint64_t FilePosition = 0;
  uint32_t DataSize = 0;  // non-zero exactly while the slot streams
  uint32_t Consumed = 0;
  uint32_t WriteStart = 0;
  uint32_t WriteNext = 0;
  uint32_t HalfSize = 0;
  uint32_t BufferSize = 0;
  uint32_t WrapMark = 0xFFFFFFFFu;
  uint32_t LastPlay = 0;
  uint8_t EndCountdown = 0;
  std::string PackPath;
};
inline constexpr uint32_t kWrapMarkUnset = 0xFFFFFFFFu;

struct SoundSlot {
  int Loaded = 0;
  int FromPack = 0;
  int MixCount = 1;
  plat::AudioBuffer Buffers[kMaxMix] = {};
  uint32_t BaseFrequency = 0;
  char SoundName[kSoundNameMax + 1] = {};
  int NextBuffer = 0;
  int EchoCounter = -1;
  int Looping = 0;
  int32_t Volume[kMaxMix] = {};
  uint32_t Frequency[kMaxMix] = {};
  int32_t Pan[kMaxMix] = {};
  uint32_t PausePosition[kMaxMix] = {};
  float EchoTimer = 0;
  float EchoPan = 0;
  int EchoPanDirection = 1;
  int EchoLoops = 0;
  StreamRecord Stream;
};

struct SoundEngineStateRecord {
  bool SoundDevice = false;    // the output device is held
  bool PrimaryBuffer = false;  // the primary output is set up
  std::string SoundPackPath;   // empty until SetSoundPack
  int SoundAvailable = 0;
  int ReloadMode = 0;
  int ReloadSlot = 0;
};

extern SoundEngineStateRecord SoundEngineState;
extern SoundSlot SoundTable[kSoundSlots];

// Every slot back to free (Loaded 0, MixCount 1, EchoCounter -1, ...), as at
// start-up; buffers still held are released.
void ResetSoundTable();

int InitSound();
void ReleaseSound();
void ReleaseSoundObject(int slot);
void RestoreSounds();
void PlaySystemWave(const char* path);
void PlayObject(int slot, int channel);
void PlayObjectLoop(int slot, int channel);
void StopObject(int slot, int channel);
unsigned GetPlayPosition(int slot);
void ErrorBeep();

// Pack and streaming.
void SetSoundPack(const char* name);
int BuildSoundPack(const char* pack, const char* folder, int deleteFirst);
void AppendSoundPackEntry(const char* pack, const char* relativeName);

// Controls (amounts in decibels, frequency steps of 100 Hz), pause, echo.
void AddFrequency(int slot, int n, int channel);
void ResetFrequency(int slot, int channel);
void SetFrequencyOffset(int slot, int n, int channel);
void AddPan(int slot, int n, int channel);
void ResetPan(int slot, int channel);
void SetPan(int slot, int n, int channel);
void PanLeft(int slot, int channel);
void PanRight(int slot, int channel);
void AddVolume(int slot, int n, int channel);
void ResetVolume(int slot, int channel);
void SetVolume(int slot, int n, int channel);
void PauseObject(int slot, int channel);
void UpdateEcho(int slot, int interval, int repeats, int step);
void UpdateEchoPan(int slot, int interval, int repeats, int step, int panSpeed);

// duRadid: the engine's sound class (sounds, packs, streaming); in it the members whose error boxes name it.
namespace duRadid {
int LoadObject(const char* name, int mix);
int LoadPack(const char* name, int mix);
int LoadStream(const char* name, uint32_t loopOffset);
int Streaming();
int ResetStream(int slot);
int SelectFormat(int channels, int rate, int bits);
}  // namespace duRadid
