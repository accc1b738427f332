// duRadid's state, start and release, the WAV and resource loader, the
// reload of every sound, and the plays in turn.
#include "engine/sound/sound.h"
#include "engine/system/call_record.h"

#include <cstring>

#include "engine/sound/sound_internal.h"
#include "engine/sound/sound_resources.h"
#include "engine/sound/wave_file.h"
#include "engine/system/boxes.h"
#include "engine/system/utilities.h"
#include "platform/files.h"
#include "platform/system.h"

// Device flags, availability and the reload mode that ReloadAllSounds switches on.
SoundEngineStateRecord SoundEngineState;
// Indexed by slot number, the value the loads return and the play calls take.
SoundSlot SoundTable[kSoundSlots];

namespace sound_detail {

const char* const kMsgTooManyMix = "ミックス数が多過ぎます";
const char* const kMsgTooManyObjects = "オブジェクト数が多過ぎます";
const char* const kMsgNoBuffer = "サウンドバッファが生成できません";

// Every play, stop and position call goes through this. It gives nullptr when sound is
// unavailable, the slot is out of range or the slot is not loaded.
SoundSlot* LoadedSlot(int slot) {
  if (!SoundEngineState.SoundAvailable || slot < 0 || slot >= kSoundSlots) return nullptr;
  SoundSlot& s = SoundTable[slot];
  return s.Loaded ? &s : nullptr;
}

// A slot streams when its stream holds data; non-streamed loads set DataSize to 0.
bool Streams(const SoundSlot& s) { return s.Stream.DataSize != 0; }

// A negative mix is allowed; MakeBuffers drops its sign and turns off echo.
bool MixInRange(const char* where, int mix) {
  if (mix <= kMaxMix && mix >= -kMaxMix) return true;
  ErrorBox(where, kMsgTooManyMix);
  return false;
}

// In reload mode the slot being rebuilt is reused and the name is not checked. Otherwise the first
// unloaded slot is taken. -1 follows an error box.
int ClaimSlot(const char* where, const char* name, const char* tooLong) {
  if (SoundEngineState.ReloadMode) return SoundEngineState.ReloadSlot;
  if (std::strlen(name) > kSoundNameMax) {
    ErrorBox(where, tooLong);
    return -1;
  }
  for (int i = 0; i < kSoundSlots; ++i)
    if (!SoundTable[i].Loaded) return i;
  ErrorBox(where, kMsgTooManyObjects);
  return -1;
}

void StoreSoundName(SoundSlot& s, const char* name) {
  // A reload keeps the name it was loaded by.
  if (SoundEngineState.ReloadMode) return;
  std::memset(s.SoundName, 0, sizeof s.SoundName);
  std::strncpy(s.SoundName, name, kSoundNameMax);
}

// Null entries are skipped and released ones are nulled, so a second call does nothing.
void ReleaseBuffers(SoundSlot& s) {
  for (plat::AudioBuffer& b : s.Buffers) {
    if (!b) continue;
    plat::AudioStop(b);
    plat::AudioReleaseBuffer(b);
    b = nullptr;
  }
}

// A fresh load takes the buffer's own frequency as the base and zeroes volume and pan. A reload
// pushes the kept settings back, so a restored sound plays as before.
void ApplyOrReadSettings(SoundSlot& s, int b) {
  plat::AudioBuffer buf = s.Buffers[b];
  if (!SoundEngineState.ReloadMode) {
    s.Frequency[b] = plat::AudioGetFrequency(buf);
    s.BaseFrequency = s.Frequency[b];
    s.Volume[b] = 0;
    s.Pan[b] = 0;
  } else {
    plat::AudioSetVolume(buf, s.Volume[b]);
    plat::AudioSetFrequency(buf, s.Frequency[b]);
    plat::AudioSetPan(buf, s.Pan[b]);
  }
}

bool MakeBuffers(SoundSlot& s, int mix, const std::vector<uint8_t>& format, const uint8_t* samples, uint32_t size,
                 const char* where) {
  // Mix 3 makes three buffers with echo on (counter 0); mix -3 makes three with echo off (-1); mix
  // 1 makes one with echo off.
  s.MixCount = mix < 0 ? -mix : mix;
  s.EchoCounter = mix > 1 ? 0 : -1;
  // A reload keeps the turn, so round-robin playing carries on where it was.
  if (!SoundEngineState.ReloadMode) s.NextBuffer = 0;
  const plat::PcmFormat pcm = FormatFromBlock(format);
  for (int b = 0; b < s.MixCount; ++b) {
    // The first buffer takes the samples; the others are its duplicates and
    // share them, so a sound of any mix holds one copy.
    plat::AudioBuffer buf = nullptr;
    // With no device or a format block shorter than kFormatBlockMin, no first buffer is made and
    // the load fails below.
    if (b > 0)
      buf = plat::AudioDuplicateBuffer(s.Buffers[0]);
    else if (SoundEngineState.SoundDevice && format.size() >= kFormatBlockMin)
      buf = plat::AudioCreateBuffer(pcm, size);
    s.Buffers[b] = buf;
    bool filled = buf != nullptr;
    if (buf && b == 0) {
      // A lock fails only when the memory for the copy cannot be had: the
      // buffer is then as absent as one that could not be made.
      uint8_t *p1, *p2;
      uint32_t n1, n2;
      // The lock can hand back two regions; the samples fill the first and the rest go to the
      // second.
      filled = plat::AudioLock(buf, 0, size, &p1, &n1, &p2, &n2);
      if (filled) {
        std::memcpy(p1, samples, n1);
        if (p2 && n2) std::memcpy(p2, samples + n1, n2);
        plat::AudioUnlock(buf);
      }
    }
    if (!filled) {
      // The buffers made so far go too: a sound is whole or absent.
      ReleaseBuffers(s);
      ErrorBox(where, kMsgNoBuffer);
      return false;
    }
    ApplyOrReadSettings(s, b);
  }
  return true;
}

// Tries the path as given first. A path under the program's folder is then retried with its
// remainder resolved case-insensitively, while other paths are not retried.
std::FILE* OpenProgramFile(const std::string& path, const char* mode) {
  if (std::FILE* f = plat::OpenFile(path, plat::FileKind::kPack, mode)) return f;
  const std::string folder = GetExeDir(0);
  if (path.compare(0, folder.size(), folder) != 0) return nullptr;
  auto resolved = plat::ResolveNoCase(folder, path.substr(folder.size()));
  if (!resolved) return nullptr;
  return plat::OpenFile(*resolved, plat::FileKind::kPack, mode);
}

}  // namespace sound_detail

using namespace sound_detail;

// Reload mode sends each load back to its own slot with its kept name and mix. A stream reopens
// from its pack path with its loop point given relative to its data start.
void sound_detail::ReloadAllSounds() {
  SoundEngineState.ReloadMode = 1;
  for (int i = 0; i < kSoundSlots; ++i) {
    SoundSlot& s = SoundTable[i];
    if (!s.Loaded) continue;
    SoundEngineState.ReloadSlot = i;
    if (Streams(s)) {
      SoundEngineState.SoundPackPath = s.Stream.PackPath;
      duRadid::LoadStream(s.SoundName, static_cast<uint32_t>(s.Stream.LoopPoint - s.Stream.DataStart));
    } else if (s.FromPack) {
      duRadid::LoadPack(s.SoundName, s.MixCount);
    } else {
      duRadid::LoadObject(s.SoundName, s.MixCount);
    }
  }
  SoundEngineState.ReloadMode = 0;
}

// Buffers are released before each entry is cleared, so none is left held.
void ResetSoundTable() {
  for (SoundSlot& s : SoundTable) {
    ReleaseBuffers(s);
    s = SoundSlot{};
  }
}

int InitSound() {
  // On failure SoundAvailable is 0 and every load, play and stop does nothing.
  if (!plat::AudioOpenDevice()) {
    SoundEngineState.SoundAvailable = 0;
    return 0;
  }
  SoundEngineState.SoundDevice = true;
  SoundEngineState.PrimaryBuffer = true;
  // A restart finds the table as ReleaseSound left it; anything still held
  // would otherwise be lost when the entries are cleared.
  for (SoundSlot& s : SoundTable) ReleaseBuffers(s);
  SoundEngineState.ReloadMode = 0;
  SoundEngineState.SoundAvailable = 1;
  return 1;
}

// Only the buffers go. Loaded, the names and the settings stay, so RestoreSounds can rebuild them,
// and SoundAvailable stays 1.
void ReleaseSound() {
  if (!SoundEngineState.SoundAvailable) return;
  for (SoundSlot& s : SoundTable)
    if (s.Loaded) ReleaseBuffers(s);
  SoundEngineState.PrimaryBuffer = false;
  SoundEngineState.SoundDevice = false;
}

namespace {

// Where a named sound is read from: the file, else a "WAVE" resource, else RCDATA.
bool ReadSoundSource(const char* name, std::vector<uint8_t>* format, std::vector<uint8_t>* samples) {
  // The file in the program's folder, found case-insensitively, comes first.
  if (auto path = plat::ResolveNoCase(GetExeDir(0), name))
    if (ReadWaveFile(path->c_str(), format, samples) == 0) return true;
  for (const char* type : {kResourceWave, kResourceRcData})
    if (const std::vector<uint8_t>* image = FindSoundResource(name, type))
      if (ParseWaveImage(image->data(), image->size(), format, samples)) return true;
  return false;
}

}  // namespace

namespace duRadid {

int LoadObject(const char* name, int mix) {
  static const char* const kWhere = "duRadid::LoadObject";
  // Each failure returns -1.
  if (!SoundEngineState.SoundAvailable) return -1;
  if (!MixInRange(kWhere, mix)) return -1;
  if (!name) name = "";
  const BoxFileScope file(GetExeDir(0) + name);
  return LoadWithinMemory(kWhere, [&] {
    const int slot = ClaimSlot(kWhere, name, "ファイル名またはリソース名が長すぎます");
    if (slot < 0) return -1;
    std::vector<uint8_t> format, samples;
    if (!ReadSoundSource(name, &format, &samples)) {
      ErrorBox(kWhere, "WAVEリソースが見つかりません");
      return -1;
    }
    SoundSlot& s = SoundTable[slot];
    if (!MakeBuffers(s, mix, format, samples.data(), static_cast<uint32_t>(samples.size()), kWhere)) return -1;
    // The flags are set only after the buffers are made, so a failed load leaves the slot free.
    s.Loaded = 1;
    s.FromPack = 0;
    s.Stream.DataSize = 0;
    StoreSoundName(s, name);
    return slot;
  });
}

}  // namespace duRadid

// Clears the settings of every buffer, releases them, and sets MixCount back to 1.
void ReleaseSoundObject(int slot) {
  SoundSlot* s = LoadedSlot(slot);
  if (!s) return;
  s->Loaded = 0;
  s->BaseFrequency = 0;
  std::memset(s->SoundName, 0, sizeof s->SoundName);
  s->FromPack = 0;
  s->Stream.DataSize = 0;
  for (int b = 0; b < s->MixCount; ++b) {
    s->Volume[b] = 0;
    s->Frequency[b] = 0;
    s->Pan[b] = 0;
  }
  ReleaseBuffers(*s);
  s->MixCount = 1;
}

void RestoreSounds() {
  if (!SoundEngineState.SoundAvailable) return;
  InitSound();
  ReloadAllSounds();
}

// The engine is released around the synchronous play and rebuilt after it, even when no wave could
// be read.
void PlaySystemWave(const char* path) {
  ReleaseSound();
  std::vector<uint8_t> format, samples;
  if (path && ReadWaveFile(path, &format, &samples) == 0)
    plat::AudioPlaySync(FormatFromBlock(format), samples.data(), static_cast<uint32_t>(samples.size()));
  RestoreSounds();
}

namespace {

void StartBuffer(int slot, SoundSlot& s, int b, bool loop) {
  plat::AudioBuffer buf = s.Buffers[b];
  if (!buf) return;
  plat::AudioStop(buf);
  // A stream's stream reset comes before the rewind when looping and after it when not.
  if (Streams(s)) {
    // A stream's buffer is a ring: it always loops, fed by the poll.
    if (loop) duRadid::ResetStream(slot);
    plat::AudioSetPosition(buf, 0);
    if (!loop) duRadid::ResetStream(slot);
    plat::AudioPlay(buf, true);
    return;
  }
  plat::AudioSetPosition(buf, 0);
  plat::AudioPlay(buf, loop);
}

void Play(int slot, int channel, bool loop) {
  SoundSlot* s = LoadedSlot(slot);
  if (!s) return;
  // A channel of 0 or more plays only that buffer, and one past MixCount is ignored.
  if (channel >= 0) {
    if (channel >= s->MixCount) return;
    StartBuffer(slot, *s, channel, loop);
  } else {
    // A sound of no buffers has no turn to take.
    if (s->MixCount <= 0) return;
    if (channel == -2 && s->EchoCounter >= 0) StartEcho(slot, loop ? 1 : 0);
    // A negative channel takes the next buffer in turn, wrapping round: with mix 3 the plays go 0,
    // 1, 2, 0. Channel -2 also starts the echo when echo is on.
    StartBuffer(slot, *s, s->NextBuffer, loop);
    s->NextBuffer += 1;
    if (s->NextBuffer >= s->MixCount) s->NextBuffer = 0;
  }
  // The looping flag is kept for the whole slot, not for each buffer.
  s->Looping = loop ? 1 : 0;
}

void StopAndRewind(plat::AudioBuffer buf) {
  if (!buf) return;
  plat::AudioStop(buf);
  plat::AudioSetPosition(buf, 0);
}

}  // namespace

void PlayObject(int slot, int channel) {
  // Only one-shot plays are recorded; looping plays are not.
  RecordPlay(slot, channel);
  Play(slot, channel, false);
}
void PlayObjectLoop(int slot, int channel) { Play(slot, channel, true); }

void StopObject(int slot, int channel) {
  SoundSlot* s = LoadedSlot(slot);
  if (!s) return;
  if (channel >= 0) {
    if (channel < s->MixCount) StopAndRewind(s->Buffers[channel]);
    return;
  }
  // Stopping all channels also resets the echo counter when echo is on.
  if (s->EchoCounter >= 0) s->EchoCounter = 0;
  for (int b = 0; b < s->MixCount; ++b) StopAndRewind(s->Buffers[b]);
}

// Reports the first buffer's position only, and 0 for an unloaded or bufferless slot.
unsigned GetPlayPosition(int slot) {
  SoundSlot* s = LoadedSlot(slot);
  if (!s || s->MixCount <= 0 || !s->Buffers[0]) return 0;
  return plat::AudioGetPosition(s->Buffers[0]);
}

void ErrorBeep() { plat::Beep(); }
