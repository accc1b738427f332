// The SoundPack file: entries of sample size, upper-case name, format size,
// format block and samples, one after another. The entry scan and reader
// used by the pack loaders (and the fuzz target).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline constexpr size_t kSoundPackNameMax = 127;

struct SoundPackEntry {
  uint32_t SampleSize = 0;  // S
  uint32_t FormatSize = 0;  // F
  uint64_t FormatOffset = 0;
};

// Scans the open pack from its start for the entry called name (compared
// in upper case). On success the file stands at the format block. An entry
// whose format block and samples do not fit in the file, or whose format
// block is under 18 bytes, is refused; a name over 127 bytes matches nothing.
bool FindSoundPackEntry(std::FILE* pack, const std::string& name, SoundPackEntry* entry);

// Finds the entry and reads its format block and samples.
bool ReadSoundPackEntry(std::FILE* pack, const std::string& name, std::vector<uint8_t>* format,
                        std::vector<uint8_t>* samples);

// The bytes of one pack entry, as the writer lays them.
std::vector<uint8_t> SoundPackEntryBytes(const std::string& entryName, const std::vector<uint8_t>& format,
                                         const std::vector<uint8_t>& samples);
