// The picture pack file (DrawPack): entries of a width, a height, an upper-
// case base name and 15-bit pixels, one after another with no header.
// zaRizi::Convert writes a pack from a folder's BMP files; zaRizi::LoadPack
// and zaRizi::SwapPack read an entry by name into an object.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// packPath = the program's folder followed by name.
void SetDrawPack(const char* name);

// zaRizi: the engine's screen and picture class; in it the members whose error boxes name the class.
namespace zaRizi {
int LoadPack(const char* name, int memoryType);
int SwapPack(const char* name, int n, int memoryType);
int Convert(const char* packName, const char* folder, int deleteFirst);
}  // namespace zaRizi

// Appends the entry of one BMP (named relative to the program's folder) to
// the pack. 1 when it was written or the picture could not be loaded (the
// loader has said so), 0 when the pack could not be written.
int WriteDrawPackEntry(const char* packName, const char* fileName);

// The 15-bit pack pixel of an 8-bit RGB colour: 0 only for pure black.
constexpr uint16_t PackPixel(uint32_t r, uint32_t g, uint32_t b) {
  if (r != 0 || g != 0 || b != 0) {
    r >>= 3;
    g >>= 3;
    b >>= 3;
    if (r == 0 && g == 0 && b == 0) b = 1;
  }
  return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// The pack's names are compared in upper case (ASCII letters; the second
// byte of a double-byte character is left alone).
std::string UpperName(const char* name);

// One entry found by FindPackEntry: the file is left at its first pixel.
struct PackEntry {
  uint16_t width = 0;
  uint16_t height = 0;
};
// Walks the entries from the file's current position until one is called
// key. Stops at the end of the file, at a name that does not end within
// 128 bytes, or at an entry whose pixels the file does not hold.
bool FindPackEntry(std::FILE* file, const std::string& key, PackEntry* entry);

inline constexpr size_t kPackNameBuffer = 128;
