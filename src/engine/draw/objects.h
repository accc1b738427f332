// The object table: every picture the engine draws, by object number, with
// its surface, name, colour key, size and the drawn spans of its picture;
// loading pictures into it and the colour-key settings.
#pragma once
#include <cstdint>

#include "engine/draw/bmp.h"
#include "engine/draw/key_spans.h"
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
inline plat::Surface* ObjectSurface(int n) { return (n >= 0 && n < kObjectCount) ? ObjectTable[n].surface : nullptr; }

// Takes the spans of object n's picture under its surface's key now (a
// keyless or missing surface forgets them). Called when a picture has been
// loaded, or an object's key has been set.
void RefreshObjectSpans(int n);
// Frees object n's spans (the object is released or made anew).
void ForgetObjectSpans(int n);

// The tables by object number, read through CurrentObjectSpans.
extern KeySpanTable ObjectSpanTables[kObjectCount];
// CurrentObjectSpans for a table that is not current as it stands.
const KeySpanTable* RetakeObjectSpans(int n, const plat::Surface* s);

// Object n's spans when they are current for surface s, else nullptr. A
// picture that changed since is taken again in place (without allocating)
// the second time it is drawn unchanged, so a picture rewritten for every
// draw costs no scans. Inline: every keyed draw asks.
inline const KeySpanTable* CurrentObjectSpans(int n, const plat::Surface* s) {
  const KeySpanTable& t = ObjectSpanTables[n];
  if (s != nullptr && t.surface == s && t.stamp == s->stamp) return &t;
  return RetakeObjectSpans(n, s);
}

// zaRizi: the engine's screen and picture class; in it the members whose error boxes name the class.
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
