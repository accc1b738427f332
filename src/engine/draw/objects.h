// The object table: every picture the engine draws, by object number, with
// its surface, name, colour key and size; loading pictures into it and the
// colour-key settings.
#pragma once
#include <cstdint>

#include "engine/draw/bmp.h"
#include "platform/video.h"

struct DrawObject {
  plat::Surface* surface = nullptr;  // none when free or when making it failed
  char name[32] = {};                // empty = free; "*" = made by CreateObject
  int32_t fromPack = 0;
  int32_t memoryType = 2;
  int32_t colourKey = 0;  // RGB colour; -1 = the top-left pixel
  uint16_t width = 0;
  uint16_t height = 0;
};

inline constexpr int kObjectCount = 1024;
inline constexpr int kFirstFreeObject = 4;  // 0..3 are the internal objects
extern DrawObject ObjectTable[kObjectCount];

// The surface of object n, or nullptr for a number outside the table or an
// entry without a surface.
inline plat::Surface* ObjectSurface(int n) {
  return (n >= 0 && n < kObjectCount) ? ObjectTable[n].surface : nullptr;
}

namespace zaRizi {
int LoadObject(const char* name, int memoryType);
int CreateObject(int width, int height, int memoryType);
int SwapObject(const char* name, int n, int memoryType);
}  // namespace zaRizi

void ReleaseObject(int n);
void SetColourKey(int32_t rgb);
void UseCornerColourKey();
void CopyColourKey(int dst, int src);
void SetObjectColourKey(int n, int32_t rgb);
void SetObjectCornerKey(int n);

// The key that objects made now take: -1 in corner-key mode, else the default.
int32_t CurrentColourKey();

// Reads the BMP at path into a new surface; *width and *height get its size.
plat::Surface* LoadBitmapSurface(const char* path, uint16_t* width, uint16_t* height, int memoryType);
// Copies (stretching) the bitmap's rectangle over the whole surface; 0 on success.
int32_t CopyBitmapToSurface(plat::Surface* surface, const Bitmap* bitmap, int xSrc, int ySrc, int srcWidth,
                            int srcHeight);
// The raw pixel value of rgb on this surface (rgb -1: the top-left pixel's
// value); 0xFFFFFFFF when the surface cannot be locked.
uint32_t MatchSurfaceColour(plat::Surface* surface, int32_t rgb);
// Sets the surface's source colour key from rgb; 0 on success.
int32_t SetSurfaceColourKey(plat::Surface* surface, int32_t rgb);
