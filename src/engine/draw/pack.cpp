// The picture pack file: writer and readers.
#include "engine/draw/pack.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/draw/bmp.h"
#include "engine/draw/key_spans.h"
#include "engine/draw/objects.h"
#include "engine/draw/pixel_format.h"
#include "engine/draw/screen.h"
#include "engine/system/boxes.h"
#include "engine/system/utilities.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace {

constexpr const char* kNoPack = "パックファイル名が指定されていません";
constexpr const char* kNoEntry = "BMPファイルを読み込めません";
constexpr const char* kNoCopy = "サーフェース間で展開できません";
constexpr const char* kNotTrueColour = "画面をフルカラーにして下さい";
constexpr const char* kNameTooLong = "ファイル名またはリソース名が長すぎます";
constexpr const char* kNoSprite = "スプライトを作成できません";
constexpr const char* kCannotWrite = "パックファイルに書き込めません";
constexpr int kCopyTries = 10;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A name under the program's folder, found case-insensitively when it is
// there, else the plain path (for a file still to be written).
std::string ProgramPath(const std::string& name) {
  const std::string folder = GetExeDir();
  if (auto found = plat::ResolveNoCase(folder, name)) return *found;
  return plat::JoinPath(folder, name);
}

// packPath holds the program's folder and the name; the name part is looked
// up case-insensitively like every file of the program.
File OpenPack() {
  const std::string path = ScreenState.packPath;
  if (path.empty()) return nullptr;
  const std::string folder = GetExeDir();
  std::string real = path;
  if (path.compare(0, folder.size(), folder) == 0) {
    if (auto found = plat::ResolveNoCase(folder, path.substr(folder.size()))) real = *found;
  }
  return File(plat::OpenFile(real, plat::FileKind::kPack, "rb"));
}

bool ReadU16(std::FILE* f, uint16_t* v) {
  uint8_t b[2];
  if (std::fread(b, 1, 2, f) != 2) return false;
  *v = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

// Bytes left in the file from the current position.
int64_t Remaining(std::FILE* f) {
  const off_t here = ftello(f);
  struct stat st {};
  if (here < 0 || fstat(fileno(f), &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size) - here;
}

struct Search {
  File file;
  PackEntry entry;
};

// The entry search shared by the readers; false after its message.
bool SearchPack(const char* where, const std::string& key, Search* s) {
  s->file = OpenPack();
  if (!s->file) {
    ErrorBox(where, kNoPack);
    return false;
  }
  // An object named "" counts as free, so an entry with an empty name would be
  // handed out again at the next creation and its picture lost: it is no entry.
  if (key.empty() || !FindPackEntry(s->file.get(), key, &s->entry)) {
    ErrorBox(where, kNoEntry);
    return false;
  }
  // An entry must not be larger than any surface, and the file must hold all
  // of its pixels. An empty one (width or height 0) goes on to the object's
  // creation, which refuses it with its own message.
  const PackEntry& e = s->entry;
  const int64_t bytes = int64_t{e.width} * e.height * 2;
  if (e.width > kMaxBitmapSide || e.height > kMaxBitmapSide || int64_t{e.width} * e.height > kMaxBitmapPixels ||
      Remaining(s->file.get()) < bytes) {
    ErrorBox(where, kNoEntry);
    return false;
  }
  return true;
}

// Reads the entry's pixels into the locked work surface in the back
// buffer's layout.
bool FillFromPack(std::FILE* f, const PackEntry& e, plat::Surface* work) {
  uint16_t* pixels = nullptr;
  int32_t pitch = 0;
  if (plat::LockSurface(work, &pixels, &pitch) != plat::kVideoOk) return false;
  const PixelFormatInfoRecord& pf = PixelFormatInfo;
  std::vector<uint8_t> row(static_cast<size_t>(e.width) * 2);
  bool ok = true;
  for (int y = 0; y < e.height && ok; ++y) {
    if (std::fread(row.data(), 1, row.size(), f) != row.size()) {
      ok = false;
      break;
    }
    uint16_t* dst = pixels + static_cast<int64_t>(y) * (pitch / 2);
    for (int x = 0; x < e.width; ++x) {
      const uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
      const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      dst[x] = static_cast<uint16_t>((r << pf.redShift5) | (g << pf.greenShift5) | (b << pf.blueShift5));
    }
  }
  plat::UnlockSurface(work);
  return ok;
}

// The copy from the work surface onto the target, as the blitter would do
// it: a lost surface is restored and the copy tried again.
bool CopySurface(int workObject, int targetObject) {
  for (int attempt = 0; attempt < kCopyTries; ++attempt) {
    plat::Surface* src = ObjectSurface(workObject);
    plat::Surface* dst = ObjectSurface(targetObject);
    if (src == nullptr || dst == nullptr) return false;
    uint16_t *sp = nullptr, *dp = nullptr;
    int32_t spitch = 0, dpitch = 0;
    int32_t r = plat::LockSurface(src, &sp, &spitch);
    if (r == plat::kVideoOk) {
      r = plat::LockSurface(dst, &dp, &dpitch);
      if (r == plat::kVideoOk) {
        const int w = std::min(src->width, dst->width), h = std::min(src->height, dst->height);
        for (int y = 0; y < h; ++y)
          std::memcpy(dp + static_cast<int64_t>(y) * (dpitch / 2), sp + static_cast<int64_t>(y) * (spitch / 2),
                      static_cast<size_t>(w) * 2);
        plat::UnlockSurface(dst);
        plat::UnlockSurface(src);
        return true;
      }
      plat::UnlockSurface(src);
    }
    if (r == plat::kVideoSurfaceLost) RestoreSurfaces();
  }
  return false;
}

void SetName(DrawObject& o, const std::string& name) {
  std::memset(o.name, 0, sizeof o.name);
  std::memcpy(o.name, name.data(), std::min(name.size(), sizeof o.name - 1));
}

// What the readers do once the target object exists: fill the work object,
// copy it over, key and name the target. Releases the work object;
// false after its message (or silently for a refused lock).
bool FillTarget(const char* where, Search& s, int target, const std::string& key) {
  const PackEntry& e = s.entry;
  const int work = zaRizi::CreateObject(e.width, e.height, 2);
  if (work == 0) return false;
  if (!FillFromPack(s.file.get(), e, ObjectSurface(work))) {
    const bool cut = std::feof(s.file.get()) != 0;  // a refused lock says nothing
    ReleaseObject(work);
    if (cut) ErrorBox(where, kNoEntry);
    return false;
  }
  s.file.reset();
  const bool copied = CopySurface(work, target);
  ReleaseObject(work);
  if (!copied) {
    ErrorBox(where, kNoCopy);
    return false;
  }
  DrawObject& o = ObjectTable[target];
  o.colourKey = CurrentColourKey();
  SetSurfaceColourKey(o.surface, o.colourKey);
  SetName(o, key);
  o.fromPack = 1;
  o.memoryType = 2;
  o.width = e.width;
  o.height = e.height;
  RefreshObjectSpans(target);
  return true;
}

}  // namespace

std::string UpperName(const char* name) { return plat::SjisUpperAscii(name != nullptr ? name : ""); }

bool FindPackEntry(std::FILE* file, const std::string& key, PackEntry* entry) {
  char name[kPackNameBuffer];
  for (;;) {
    PackEntry e;
    if (!ReadU16(file, &e.width) || !ReadU16(file, &e.height)) return false;
    size_t len = 0;
    for (;;) {
      const int c = std::fgetc(file);
      if (c == EOF) return false;
      if (c == 0) break;
      // A 128th byte that is not the NUL: the name does not fit its buffer
      // with its end, the pack is damaged.
      if (len == kPackNameBuffer - 1) return false;
      name[len++] = static_cast<char>(c);
    }
    if (len == key.size() && std::memcmp(name, key.data(), len) == 0) {
      *entry = e;
      return true;
    }
    const int64_t skip = int64_t{e.width} * e.height * 2;
    if (fseeko(file, static_cast<off_t>(skip), SEEK_CUR) != 0) return false;
  }
}

void SetDrawPack(const char* name) {
  const std::string path = GetExeDir() + (name != nullptr ? name : "");
  // A path that does not fit is not cut to some other file's name.
  if (path.size() >= sizeof ScreenState.packPath) {
    ScreenState.packPath[0] = '\0';
    return;
  }
  std::memcpy(ScreenState.packPath, path.c_str(), path.size() + 1);
}

namespace zaRizi {

int LoadPack(const char* name, int memoryType) {
  constexpr const char* kWhere = "zaRizi::LoadPack";
  const BoxFileScope file(ScreenState.packPath);
  const std::string key = UpperName(name);
  if (key.size() >= sizeof(DrawObject{}.name)) return ErrorBox(kWhere, kNameTooLong);
  Search s;
  if (!SearchPack(kWhere, key, &s)) return 0;
  const int target = CreateObject(s.entry.width, s.entry.height, memoryType);
  if (target == 0) return 0;
  if (!FillTarget(kWhere, s, target, key)) {
    ReleaseObject(target);
    return 0;
  }
  return target;
}

int SwapPack(const char* name, int n, int memoryType) {
  constexpr const char* kWhere = "zaRizi::SwapPack";
  const BoxFileScope file(ScreenState.packPath);
  (void)memoryType;  // every surface lives in memory here
  if (n < 0 || n >= kObjectCount) return 0;
  const std::string key = UpperName(name);
  if (key.size() >= sizeof(DrawObject{}.name)) return ErrorBox(kWhere, kNameTooLong);
  Search s;
  if (!SearchPack(kWhere, key, &s)) return 0;
  DrawObject& o = ObjectTable[n];
  if (o.surface != nullptr) plat::ReleaseSurface(o.surface);
  o.surface = nullptr;
  // Entry n stays taken while the work object is made, so that one cannot
  // land in it; a reload started meanwhile passes over a "*" entry.
  SetName(o, "*");
  o.width = o.height = 0;
  o.surface = plat::CreateSurface(s.entry.width, s.entry.height);
  bool ok = o.surface != nullptr;
  if (!ok) {
    ErrorBox(kWhere, kNoSprite);
  } else {
    o.width = s.entry.width;
    o.height = s.entry.height;
    ok = FillTarget(kWhere, s, n, key);
  }
  if (!ok) {
    // As after a failed reload of a picture file: the entry keeps the name
    // it was asked for, without a surface.
    if (o.surface != nullptr) plat::ReleaseSurface(o.surface);
    o.surface = nullptr;
    o.width = o.height = 0;
    SetName(o, key);
    o.fromPack = 1;
    o.memoryType = 2;
    return 0;
  }
  return n;
}

int Convert(const char* packName, const char* folder, int deleteFirst) {
  constexpr const char* kWhere = "zaRizi::Convert";
  // The pictures are read back as true colour; a 16-bit desktop would have
  // reduced them already.
  if (GetDesktopBitsPerPixel() <= 16) return ErrorBox(kWhere, kNotTrueColour);
  const std::string pack = packName != nullptr ? packName : "";
  const std::string dir = folder != nullptr ? folder : "";
  if (deleteFirst != 0) std::remove(ProgramPath(pack).c_str());

  std::vector<std::string> files;
  const std::string exeDir = GetExeDir();
  std::optional<std::string> where =
      dir.empty() ? std::optional<std::string>(exeDir) : plat::ResolveNoCase(exeDir, dir);
  std::error_code ec;
  if (where && std::filesystem::is_directory(*where, ec)) {
    for (const auto& e : std::filesystem::directory_iterator(*where, ec)) {
      const std::string file = e.path().filename().string();
      if (file.size() < 4 || UpperName(file.c_str()).compare(file.size() - 4, 4, ".BMP") != 0) continue;
      if (!e.is_regular_file(ec)) continue;
      files.push_back(file);
    }
  }
  // The system lists a folder in name order, letters compared in upper case.
  std::sort(files.begin(), files.end(),
            [](const std::string& a, const std::string& b) { return UpperName(a.c_str()) < UpperName(b.c_str()); });
  for (const std::string& file : files) {
    const std::string rel = UpperName((dir.empty() ? file : dir + "\\" + file).c_str());
    if (WriteDrawPackEntry(pack.c_str(), rel.c_str()) == 0) return ErrorBox(kWhere, kCannotWrite);
  }
  return 1;
}

}  // namespace zaRizi

int WriteDrawPackEntry(const char* packName, const char* fileName) {
  const char* file = fileName != nullptr ? fileName : "";
  const int n = zaRizi::LoadObject(file, 1);
  if (n == 0) return 1;
  // The colours come from the picture itself, not from the 16-bit object.
  Bitmap bitmap;
  const auto path = plat::ResolveNoCase(GetExeDir(), file);
  const DrawObject& o = ObjectTable[n];
  if (!path || !ReadBmpFile(*path, &bitmap) || bitmap.width != o.width || bitmap.height != o.height) {
    ReleaseObject(n);
    return 1;
  }
  const std::string_view whole(file);
  const size_t cut = plat::SjisLastSeparator(whole);
  const std::string baseName(cut == std::string_view::npos ? whole : whole.substr(cut + 1));
  const char* base = baseName.c_str();

  std::vector<uint8_t> bytes;
  bytes.reserve(4 + std::strlen(base) + 1 + bitmap.rgb.size() * 2);
  const auto put16 = [&bytes](uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  put16(o.width);
  put16(o.height);
  bytes.insert(bytes.end(), base, base + std::strlen(base) + 1);
  for (const uint32_t c : bitmap.rgb) put16(PackPixel((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
  ReleaseObject(n);

  std::FILE* f = plat::OpenFile(ProgramPath(packName != nullptr ? packName : ""), plat::FileKind::kPack, "ab");
  if (f == nullptr) return 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  return written && closed ? 1 : 0;
}
