// Helpers shared by the sound engine's files (not for other modules).
#pragma once
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "engine/sound/sound.h"
#include "engine/system/boxes.h"

namespace sound_detail {

// The slot when the engine is available and the slot holds a sound; else null.
SoundSlot* LoadedSlot(int slot);
bool Streams(const SoundSlot& s);

// Steps shared by the file and pack loaders: the mix, the buffers with the
// samples, the stored or read settings. Returns false (after the box, with
// every buffer made so far released) when a buffer cannot be made.
bool MakeBuffers(SoundSlot& s, int mix, const std::vector<uint8_t>& format, const uint8_t* samples, uint32_t size,
                 const char* where);
void ApplyOrReadSettings(SoundSlot& s, int b);
void ReleaseBuffers(SoundSlot& s);
// The checks a named sound's load begins with: false after the box when mix is
// out of range; the slot to load into (the reloaded one in reload mode, else
// the first free one once the name fits), or -1 after the box, whose text for
// a name too long is tooLong.
bool MixInRange(const char* where, int mix);
int ClaimSlot(const char* where, const char* name, const char* tooLong);
// Keeps the loaded name, which a reload finds already in place.
void StoreSoundName(SoundSlot& s, const char* name);

// Opens a file given as program folder + name, matching the name's parts
// case-insensitively when the exact path does not exist.
std::FILE* OpenProgramFile(const std::string& path, const char* mode);

void StartEcho(int slot, int loops);
// Loads every loaded slot again in place, by the loader that made it.
void ReloadAllSounds();

extern const char* const kMsgNoBuffer;

// Runs a loader: memory that runs out anywhere in it is that load's box (no
// buffer could be made) and -1. The loaders allocate nothing once their
// buffers are made, so none is left behind.
template <class Load>
int LoadWithinMemory(const char* where, Load&& load) {
  try {
    return load();
  } catch (const std::bad_alloc&) {
    ErrorBox(where, kMsgNoBuffer);
    return -1;
  }
}

}  // namespace sound_detail
