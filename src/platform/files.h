// The program folder, case-insensitive file lookup in it (the game names
// its files in upper case; the files on disk may be in any case), and the one
// way every reader and writer of the program opens a file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The folder of the running binary, with a trailing '/'.
const std::string& ProgramFolder();
// Tests and tools may point the program folder elsewhere ("" restores it).
void SetProgramFolderOverride(const std::string& folder);

// Resolves a relative name (either '/' or '\\' separating parts) under
// folder, matching each part case-insensitively (ASCII). Returns the real
// path, or nothing when some part has no match.
std::optional<std::string> ResolveNoCase(const std::string& folder, const std::string& name);

// folder + name with the name's separators made '/', for a file that does
// not exist yet (one still to be written).
std::string JoinPath(const std::string& folder, const std::string& name);

// The kinds of file the program opens; each has the most bytes read of it.
enum class FileKind : uint8_t { kPicture, kSound, kPack, kMidi, kFont, kSoundFont, kScore, kValue };

// The size beyond which a file of the kind is refused.
uint64_t FileCap(FileKind kind);

// Opens a regular file with an fopen mode ("r"/"rb" read, "w"/"wb" create or
// truncate, "a"/"ab" create and append). The open never blocks (a FIFO or a
// device is refused, not waited on); anything but a regular file, or a file
// to be read that is larger than the kind's cap, gives nullptr.
std::FILE* OpenFile(const std::string& path, FileKind kind, const char* mode);

// Reads a whole regular file of at most the kind's cap; false (bytes empty)
// when it is refused, cannot be read or the memory cannot be had.
bool ReadFile(const std::string& path, FileKind kind, std::vector<uint8_t>* bytes);

// Runs a reader (a callable giving true on success); memory that cannot be
// had is the reader's failure like a malformed file, never an exception.
template <class Read>
bool ReadWithinMemory(Read&& read) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace plat
