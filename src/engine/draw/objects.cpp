// The object table and picture loading.
#include "engine/draw/objects.h"

#include <cstring>
#include <string>

#include "engine/draw/pixel_format.h"
#include "engine/draw/screen.h"
#include "engine/system/boxes.h"
#include "engine/system/utilities.h"
#include "platform/files.h"

DrawObject ObjectTable[kObjectCount];
KeySpanTable ObjectSpanTables[kObjectCount];

namespace {

constexpr size_t kMaxName = 30;
constexpr const char* kTooLong = "ファイル名またはリソース名が長すぎます";
constexpr const char* kTooMany = "オブジェクト数が多過ぎます";
constexpr const char* kNoBmp = "BMPファイルを読み込めません";

bool ValidObject(int n) { return n >= 0 && n < kObjectCount; }

int LowestFreeEntry() {
  for (int n = kFirstFreeObject; n < kObjectCount; ++n)
    if (ObjectTable[n].name[0] == '\0') return n;
  return 0;
}

void SetName(DrawObject& o, const char* name) {
  std::strncpy(o.name, name, sizeof o.name - 1);
  o.name[sizeof o.name - 1] = '\0';
}

// Sets the colour key that the settings give to an object made or reloaded now.
void ApplyCurrentKey(DrawObject& o) {
  o.colourKey = CurrentColourKey();
  SetSurfaceColourKey(o.surface, o.colourKey);
}

// Where the loaders look for a picture: the file in the program's folder,
// looked up case-insensitively. This program carries no bitmap resources, so a file
// that is not there is the end of the search.
bool LoadIntoEntry(DrawObject& o, const char* name, int memoryType) {
  // The path is built to its full length: a deep program folder loads like any other.
  const auto path = plat::ResolveNoCase(GetExeDir(), name);
  if (!path) return false;
  uint16_t w = 0, h = 0;
  plat::Surface* s = LoadBitmapSurface(path->c_str(), &w, &h, memoryType);
  if (s == nullptr) return false;
  o.surface = s;
  o.width = w;
  o.height = h;
  ApplyCurrentKey(o);
  RefreshObjectSpans(static_cast<int>(&o - ObjectTable));
  return true;
}

}  // namespace

void RefreshObjectSpans(int n) {
  const plat::Surface* s = ObjectSurface(n);
  if (s == nullptr || !s->hasColourKey || s->lost) return ForgetObjectSpans(n);
  BuildKeySpans(s, &ObjectSpanTables[n], true);
}

void ForgetObjectSpans(int n) {
  if (n < 0 || n >= kObjectCount) return;
  ObjectSpanTables[n] = KeySpanTable{};
}

const KeySpanTable* RetakeObjectSpans(int n, const plat::Surface* s) { return RetakeKeySpans(ObjectSpanTables[n], s); }

int32_t CurrentColourKey() { return ScreenState.cornerKeyMode ? -1 : ScreenState.defaultColourKey; }

namespace zaRizi {

int LoadObject(const char* name, int memoryType) {
  if (name == nullptr) name = "";
  const BoxFileScope file(GetExeDir() + name);
  if (std::strlen(name) > kMaxName) return ErrorBox("zaRizi::LoadObject", kTooLong);
  const int n = LowestFreeEntry();
  if (n == 0) return ErrorBox("zaRizi::LoadObject", kTooMany);
  DrawObject& o = ObjectTable[n];
  SetName(o, name);
  o.fromPack = 0;
  o.memoryType = 2;
  if (!LoadIntoEntry(o, name, memoryType)) return ErrorBox("zaRizi::LoadObject", kNoBmp);
  return n;
}

int CreateObject(int width, int height, int memoryType) {
  (void)memoryType;
  const int n = LowestFreeEntry();
  if (n == 0) return ErrorBox("zaRizi::CreateObject", kTooMany);
  DrawObject& o = ObjectTable[n];
  SetName(o, "*");
  o.fromPack = 0;
  o.memoryType = 2;
  o.width = static_cast<uint16_t>(width);
  o.height = static_cast<uint16_t>(height);
  o.surface = plat::CreateSurface(width, height);
  ForgetObjectSpans(n);
  // A refused surface leaves the entry taken ("*") with the size it was asked for.
  if (o.surface == nullptr) return ErrorBox("zaRizi::CreateObject", "スプライトを作成できません");
  ApplyCurrentKey(o);
  return n;
}

int SwapObject(const char* name, int n, int memoryType) {
  if (name == nullptr) name = "";
  const BoxFileScope file(GetExeDir() + name);
  if (std::strlen(name) > kMaxName) return ErrorBox("zaRizi::SwapObject", kTooLong);
  if (!ValidObject(n)) return 0;
  DrawObject& o = ObjectTable[n];
  if (o.surface != nullptr) {
    plat::ReleaseSurface(o.surface);
    o.surface = nullptr;
  }
  SetName(o, name);
  o.fromPack = 0;
  o.memoryType = 2;
  if (!LoadIntoEntry(o, name, memoryType)) {
    o.width = o.height = 0;
    return ErrorBox("zaRizi::SwapObject", kNoBmp);
  }
  return 1;
}

}  // namespace zaRizi

void ReleaseObject(int n) {
  if (!ValidObject(n)) return;
  DrawObject& o = ObjectTable[n];
  if (o.surface == nullptr) return;
  plat::ReleaseSurface(o.surface);
  ForgetObjectSpans(n);
  o.surface = nullptr;
  o.name[0] = '\0';
  o.colourKey = 0;
  o.width = o.height = 0;
}

void SetColourKey(int32_t rgb) {
  ScreenState.defaultColourKey = rgb;
  ScreenState.cornerKeyMode = 0;
}

void UseCornerColourKey() { ScreenState.cornerKeyMode = 1; }

void CopyColourKey(int dst, int src) {
  plat::Surface* d = ObjectSurface(dst);
  const plat::Surface* s = ObjectSurface(src);
  if (d == nullptr || s == nullptr) return;
  plat::SetSurfaceKey(d, s->hasColourKey, s->colourKey);
  RefreshObjectSpans(dst);
}

void SetObjectColourKey(int n, int32_t rgb) {
  if (!ValidObject(n)) return;
  ObjectTable[n].colourKey = rgb;
  SetSurfaceColourKey(ObjectTable[n].surface, rgb);
  RefreshObjectSpans(n);
}

void SetObjectCornerKey(int n) { SetObjectColourKey(n, -1); }

plat::Surface* LoadBitmapSurface(const char* path, uint16_t* width, uint16_t* height, int memoryType) {
  (void)memoryType;  // every surface lives in memory here
  if (path == nullptr) return nullptr;
  static thread_local Bitmap bitmap;  // reused, like the file buffer
  if (!ReadBmpFile(path, &bitmap)) return nullptr;
  if (width != nullptr) *width = static_cast<uint16_t>(bitmap.width);
  if (height != nullptr) *height = static_cast<uint16_t>(bitmap.height);
  plat::Surface* s = plat::CreateSurface(bitmap.width, bitmap.height);
  if (s == nullptr) return nullptr;
  CopyBitmapToSurface(s, &bitmap, 0, 0, 0, 0);
  return s;
}

int32_t CopyBitmapToSurface(plat::Surface* surface, const Bitmap* bitmap, int xSrc, int ySrc, int srcWidth,
                            int srcHeight) {
  if (surface == nullptr || bitmap == nullptr || bitmap->width <= 0 || bitmap->height <= 0) return plat::kVideoFailed;
  plat::RestoreSurface(surface);
  plat::MarkSurfaceChanged(surface);  // written below without a lock
  if (srcWidth == 0) srcWidth = bitmap->width;
  if (srcHeight == 0) srcHeight = bitmap->height;
  if (xSrc < 0 || ySrc < 0 || srcWidth <= 0 || srcHeight <= 0 || xSrc > bitmap->width - srcWidth ||
      ySrc > bitmap->height - srcHeight)
    return plat::kVideoFailed;
  const PixelFormatInfoRecord& f = PixelFormatInfo;
  const int w = surface->width, h = surface->height;
  const int stride = surface->pitch / 2;
  const bool same = srcWidth == w && srcHeight == h;
  for (int y = 0; y < h; ++y) {
    const int sy = ySrc + (same ? y : static_cast<int>(static_cast<int64_t>(y) * srcHeight / h));
    const uint32_t* src = bitmap->rgb.data() + static_cast<size_t>(sy) * bitmap->width + xSrc;
    uint16_t* dst = surface->pixels + static_cast<size_t>(y) * stride;
    for (int x = 0; x < w; ++x) {
      const uint32_t c = src[same ? x : static_cast<int>(static_cast<int64_t>(x) * srcWidth / w)];
      dst[x] = RgbToPixel(f, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    }
  }
  return plat::kVideoOk;
}

uint32_t MatchSurfaceColour(plat::Surface* surface, int32_t rgb) {
  constexpr uint32_t kNone = 0xFFFFFFFFu;
  if (surface == nullptr) return kNone;
  // The colour is written into the top-left pixel the way a drawn pixel
  // would be, then read back raw, then the pixel is put back.
  const bool writeColour = rgb != -1 && !surface->lost;
  uint16_t remembered = 0;
  if (writeColour) {
    remembered = surface->pixels[0];
    surface->pixels[0] = ColourToPixel(rgb);
  }
  uint32_t result = kNone;
  uint16_t* pixels = nullptr;
  int32_t pitch = 0;
  if (plat::LockSurface(surface, &pixels, &pitch) == plat::kVideoOk) {
    result = pixels[0];
    plat::UnlockSurface(surface);
  }
  if (writeColour) surface->pixels[0] = remembered;
  return result;
}

int32_t SetSurfaceColourKey(plat::Surface* surface, int32_t rgb) {
  if (surface == nullptr) return plat::kVideoFailed;
  uint32_t key = MatchSurfaceColour(surface, rgb);
  if (key == 0xFFFFFFFFu) {
    // The surface could not be read: a colour still has its pixel value; the
    // top-left pixel cannot be known, so the key stays as it was.
    if (rgb == -1) return plat::kVideoLockFailed;
    key = ColourToPixel(rgb);
  }
  plat::SetSurfaceKey(surface, true, key);
  return plat::kVideoOk;
}
