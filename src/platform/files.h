// The program folder and case-insensitive file lookup in it (the game names
// its files in upper case; the files on disk may be in any case).
#pragma once
#include <optional>
#include <string>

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

}  // namespace plat
