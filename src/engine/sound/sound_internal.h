// Helpers shared by the sound engine's files (not for other modules).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "engine/sound/sound.h"

namespace sound_detail {

// The slot when the engine is available and the slot holds a sound; else null.
SoundSlot* LoadedSlot(int slot);
bool Streams(const SoundSlot& s);

// Steps shared by the file and pack loaders: the mix, the buffers with the
// samples, the stored or read settings. Returns false (after the box, with
// every buffer made so far released) when a buffer cannot be made.
bool MakeBuffers(SoundSlot& s, int mix, const std::vector<uint8_t>& format, const uint8_t* samples,
                 uint32_t size, const char* where);
void ApplyOrReadSettings(SoundSlot& s, int b);
void ReleaseBuffers(SoundSlot& s);
// The first free slot, or -1.
int FreeSlot();

// Opens a file given as program folder + name, matching the name's parts
// case-insensitively when the exact path does not exist.
std::FILE* OpenProgramFile(const std::string& path, const char* mode);
// ASCII upper case that leaves the second byte of a double-byte character.
std::string UpperName(const std::string& name);

void StartEcho(int slot, int loops);
// Loads every loaded slot again in place, by the loader that made it.
void ReloadAllSounds();

extern const char* const kMsgTooManyMix;
extern const char* const kMsgTooManyObjects;
extern const char* const kMsgNoBuffer;

}  // namespace sound_detail
