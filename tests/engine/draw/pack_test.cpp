// The picture pack file: byte-exact conversion of a folder, loads by name in
// both layouts, reloads in place, and damaged packs.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/draw/pack.h"
#include "engine/draw/layout_fixture.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using fxtest::ScreenFixture;
using Bytes = std::vector<uint8_t>;

// One colour as 8-bit channels in red, green, blue order; MakeBmp writes them to the file blue
// first.
struct Rgb {
  uint8_t r, g, b;
};

// A 24-bit bottom-up BMP of w x h colours given top row first.
Bytes MakeBmp(int w, int h, const std::vector<Rgb>& px) {
  // BMP rows are padded to a multiple of four bytes, so a 5-pixel row of 15 bytes is stored in 16
  // and a 1-pixel row in 4.
  const int stride = (w * 3 + 3) & ~3;
  // The 54 header bytes come before the pixels, so a 2x1 picture is 54 + 8 = 62 bytes.
  const uint32_t size = 54 + static_cast<uint32_t>(stride * h);
  Bytes b(size, 0);
  // Stores v little-endian, lowest byte first, at byte offset at.
  const auto put32 = [&b](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  // Offsets 2, 10 and 14 hold the file size, where the pixels start and the 40-byte info header
  // size; width and height follow at 18 and 22, and a positive height means rows are stored
  // bottom-up.
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  // One plane at 26 and 24 bits per pixel at 28; compression and every other field keep the zero
  // from the fill.
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb& c = px[static_cast<size_t>(y * w + x)];
      // Row y from the top goes to stored row h-1-y, so for h=3 the top row is written last, at 54
      // + 2*stride.
      uint8_t* p = &b[54 + static_cast<size_t>((h - 1 - y) * stride + x * 3)];
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
    }
  return b;
}

// Missing parent folders are made first, so tests can write straight into subfolders such as gfx
// or pics.
void WriteFile(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One pack entry as the converter writes it.
Bytes Entry(uint16_t w, uint16_t h, const std::string& name, const std::vector<uint16_t>& px) {
  // Width and height are 16-bit little-endian, then the name and a NUL, then the pixels with no
  // padding; Entry(1,1,"A.BMP",{1}) is 4+6+2 = 12 bytes. px is written as given whatever w and h
  // claim, which lets tests build entries whose size does not match.
  Bytes b;
  for (uint16_t v : {w, h}) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  for (char c : name) b.push_back(static_cast<uint8_t>(c));
  b.push_back(0);
  for (uint16_t v : px) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  return b;
}

// Concatenates byte strings in order, to lay entries one after another as a pack or to repeat a
// whole pack.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts)
    for (uint8_t v : p) all.push_back(v);
  return all;
}

// Each test runs in both pixel layouts, in a program folder of its own that is removed again at
// the end.
class PackTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // The process id and the layout go into the folder name, so the two layouts' runs do not share
    // a folder.
    folder_ = fs::temp_directory_path() / ("varnosk-pack-" + std::to_string(getpid()) + (Is555() ? "-555" : "-565"));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // Relative names such as "out.pak" or "gfx" now resolve inside folder_; with the trailing
    // slash, a pack set as "all.pak" becomes folder_ + "/all.pak".
    plat::SetProgramFolderOverride(folder_.string() + "/");
    // Convert needs a full-colour desktop; ConvertRefusesA16BitDesktop lowers this to 16 and 8
    // bits to see it refuse.
    plat::headless::SetDesktopBitsPerPixel(32);
    plat::headless::ClearBoxes();
    // No pack is set at the start, which is the case behind the "not specified" box.
    ScreenState.packPath[0] = '\0';
  }
  void TearDown() override {
    plat::SetProgramFolderOverride("");
    fs::remove_all(folder_);
    ScreenFixture::TearDown();
  }
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> v;
    for (const auto& b : plat::headless::Boxes()) v.push_back(b.text);
    return v;
  }
  // Returns the first entry from kFirstFreeObject whose name is empty, or 0 if every entry is
  // taken; tests compare it with kFirstFreeObject to check that work objects were released.
  static int LowestFree() {
    for (int n = kFirstFreeObject; n < kObjectCount; ++n)
      if (ObjectTable[n].name[0] == '\0') return n;
    return 0;
  }
  // The pixel a stored 15-bit pack value loads as.
  static uint16_t Loaded(uint16_t v) { return P((v >> 10) & 31, (v >> 5) & 31, v & 31); }
  // Removed in TearDown; stored values reach this class's Loaded as 15-bit red, green, blue, so
  // 0x0443 loads as P(1, 2, 3).
  fs::path folder_;
};

// Each channel keeps its top five bits, so (8,16,24) gives 1,2,3, that is 0x0443; a colour that is
// not black but whose five-bit channels are all zero, such as (4,4,4) or (7,0,0), is stored as
// 0x0001 and stays apart from black.
TEST(PackPixel, BlackStaysZeroAndDarkColoursBecomeOne) {
  struct Case {
    uint8_t r, g, b;
    uint16_t stored;
  } cases[] = {{0, 0, 0, 0x0000},       {4, 4, 4, 0x0001},   {7, 0, 0, 0x0001},
               {255, 255, 255, 0x7FFF}, {8, 16, 24, 0x0443}, {255, 0, 0, 0x7C00}};
  // The unary plus prints the 8-bit channels as numbers, not characters.
  for (const Case& c : cases) EXPECT_EQ(PackPixel(c.r, c.g, c.b), c.stored) << +c.r << "," << +c.g << "," << +c.b;
}

TEST_P(PackTest, ConvertRefusesA16BitDesktop) {
  WriteFile(folder_ / "A.BMP", MakeBmp(1, 1, {{1, 2, 3}}));
  for (int bits : {16, 8}) {
    plat::headless::SetDesktopBitsPerPixel(bits);
    // A 16-bit or 8-bit desktop gives 0 and one box per call.
    EXPECT_EQ(zaRizi::Convert("out.pak", "", 1), 0);
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>(2, "zaRizi::Convert : 画面をフルカラーにして下さい"));
  EXPECT_FALSE(fs::exists(folder_ / "out.pak"));
}

TEST_P(PackTest, ConvertWritesEveryBmpOfAFolderByteForByte) {
  WriteFile(folder_ / "gfx" / "b.bmp", MakeBmp(2, 1, {{255, 255, 255}, {8, 16, 24}}));
  WriteFile(folder_ / "gfx" / "A.Bmp", MakeBmp(2, 1, {{0, 0, 0}, {4, 4, 4}}));
  // Neither a .txt file nor a file named just "bmp" is a picture, so neither adds an entry.
  WriteFile(folder_ / "gfx" / "notes.txt", {1, 2, 3});
  WriteFile(folder_ / "gfx" / "bmp", {1, 2, 3});
  // The stale byte must be gone after a run with deleteFirst set.
  WriteFile(folder_ / "out.pak", {0xEE});
  // The folder is asked for as "GFX" but was made as "gfx".
  EXPECT_EQ(zaRizi::Convert("out.pak", "GFX", 1), 1);
  EXPECT_TRUE(plat::headless::Boxes().empty());
  // Names are stored upper-cased; A's black and (4,4,4) become 0 and 1, and B's white and
  // (8,16,24) become 0x7FFF and 0x0443.
  const Bytes want = Join({Entry(2, 1, "A.BMP", {0x0000, 0x0001}), Entry(2, 1, "B.BMP", {0x7FFF, 0x0443})});
  EXPECT_EQ(ReadFile(folder_ / "out.pak"), want);
  // Without deleteFirst a second run appends a second copy of every entry.
  EXPECT_EQ(zaRizi::Convert("out.pak", "gfx", 0), 1);
  EXPECT_EQ(ReadFile(folder_ / "out.pak"), Join({want, want}));
  // Every loaded picture was released again.
  EXPECT_EQ(LowestFree(), kFirstFreeObject);
  // A folder without pictures is processed too.
  EXPECT_EQ(zaRizi::Convert("none.pak", "empty", 1), 1);
  // Convert succeeds on an empty folder but creates no pack file.
  EXPECT_FALSE(fs::exists(folder_ / "none.pak"));
}

TEST_P(PackTest, ConvertReportsAPackItCannotWrite) {
  WriteFile(folder_ / "A.BMP", MakeBmp(1, 1, {{9, 9, 9}}));
  fs::create_directories(folder_ / "locked.pak");  // a folder cannot be appended to
  EXPECT_EQ(zaRizi::Convert("locked.pak", "", 0), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"zaRizi::Convert : パックファイルに書き込めません"});
  // The picture loaded for converting is released even when the write fails.
  EXPECT_EQ(LowestFree(), kFirstFreeObject);
}

TEST_P(PackTest, RoundTripLoadsEveryEntryPixelForPixel) {
  std::vector<Rgb> big;
  for (int i = 0; i < 5 * 3; ++i)
    big.push_back({static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i * 9), static_cast<uint8_t>(i * 5)});
  // Pixel (3,0) is black, checked below to load as 0.
  big[3] = {0, 0, 0};
  WriteFile(folder_ / "pics" / "big.bmp", MakeBmp(5, 3, big));
  WriteFile(folder_ / "pics" / "TINY.BMP", MakeBmp(1, 2, {{255, 255, 255}, {3, 0, 0}}));
  ASSERT_EQ(zaRizi::Convert("all.pak", "pics", 1), 1);
  SetDrawPack("all.pak");
  EXPECT_EQ(std::string(ScreenState.packPath), folder_.string() + "/all.pak");

  const int n = zaRizi::LoadPack("big.bmp", 1);
  ASSERT_EQ(n, kFirstFreeObject);
  const DrawObject& o = ObjectTable[n];
  // The entry is found by a lower-case name and recorded under its stored upper-case one.
  EXPECT_STREQ(o.name, "BIG.BMP");
  EXPECT_EQ(o.fromPack, 1);
  EXPECT_EQ(o.memoryType, 2);
  EXPECT_EQ(o.width, 5);
  EXPECT_EQ(o.height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const Rgb& c = big[static_cast<size_t>(y * 5 + x)];
      EXPECT_EQ(Obj(n, x, y), Loaded(PackPixel(c.r, c.g, c.b))) << x << "," << y;
    }
  EXPECT_EQ(Obj(n, 3, 0), 0);

  const int t = zaRizi::LoadPack("tiny.BMP", 2);
  ASSERT_EQ(t, kFirstFreeObject + 1);
  // On 5-6-5 the five green bits go into the top of the six, so white is 0xFFFF less 0x0020, which
  // is 0xFFDF.
  EXPECT_EQ(Obj(t, 0, 0), Is555() ? 0x7FFF : 0xFFDF);  // green's lowest bit stays 0 on 5-6-5
  // (3,0,0) has five-bit channels of zero, so it was stored as 0x0001 and loads as blue 1.
  EXPECT_EQ(Obj(t, 0, 1), P(0, 0, 1));
  // The work objects were released: the next entry is the next free one.
  EXPECT_EQ(LowestFree(), kFirstFreeObject + 2);
  EXPECT_TRUE(plat::headless::Boxes().empty());
}

TEST_P(PackTest, TheFirstOfTwoEqualNamesWins) {
  // An entry with a different name comes before the two equal ones, so the search has to skip one
  // first.
  WriteFile(folder_ / "two.pak", Join({Entry(1, 1, "LONGER.BMP", {0x0011}), Entry(1, 1, "X.BMP", {0x0001}),
                                       Entry(1, 1, "X.BMP", {0x0002})}));
  SetDrawPack("TWO.PAK");  // the pack is found whatever the case of its name
  const int n = zaRizi::LoadPack("x.bmp", 1);
  ASSERT_NE(n, 0);
  EXPECT_EQ(Obj(n, 0, 0), Loaded(0x0001));
}

TEST_P(PackTest, MessagesOfTheReaders) {
  struct Case {
    const char* name;
    Bytes pack;  // empty: no pack set
    const char* entry;
    std::string box;
    int leftTaken = 0;  // entries the failed reader leaves taken
  } cases[] = {
      {"no pack set", {}, "A.BMP", "zaRizi::LoadPack : パックファイル名が指定されていません"},
      {"no such entry", Entry(1, 1, "A.BMP", {1}), "B.BMP", "zaRizi::LoadPack : BMPファイルを読み込めません"},
      {"pixels cut short", Join({Entry(2, 2, "A.BMP", {1, 2, 3, 4})}), "A.BMP",
       "zaRizi::LoadPack : BMPファイルを読み込めません"},
      // The object's creation refuses the size; as after every failed
      // creation, its entry stays taken by a "*" object without a surface.
      {"an empty picture", Entry(0, 5, "A.BMP", {}), "A.BMP", "zaRizi::CreateObject : スプライトを作成できません", 1},
      // An object named "" would count as free and be handed out again.
      {"an entry with an empty name", Entry(1, 1, "", {1}), "", "zaRizi::LoadPack : BMPファイルを読み込めません"},
      {"a name no object can record", Entry(1, 1, "A.BMP", {1}), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345.BMP",
       "zaRizi::LoadPack : ファイル名またはリソース名が長すぎます"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::headless::ClearBoxes();
    ScreenState.packPath[0] = '\0';
    if (!c.pack.empty()) {
      Bytes bytes = c.pack;
      // A 2x2 entry needs 8 pixel bytes; cutting 3 leaves 5.
      if (std::string(c.name) == "pixels cut short") bytes.resize(bytes.size() - 3);
      WriteFile(folder_ / "p.pak", bytes);
      SetDrawPack("p.pak");
    }
    EXPECT_EQ(zaRizi::LoadPack(c.entry, 1), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
    // leftTaken counts only the "*" entry the empty picture leaves; every other failure leaves the
    // table as it was.
    EXPECT_EQ(LowestFree(), kFirstFreeObject + c.leftTaken);
    // A surfaceless entry is beyond ReleaseObject: the test frees it itself.
    for (int i = 0; i < c.leftTaken; ++i) ObjectTable[kFirstFreeObject + i] = DrawObject{};
  }
  plat::headless::ClearBoxes();
  // The last case left p.pak, holding only A.BMP, as the pack, so NOPE.BMP is not found and the
  // box is named after SwapPack.
  EXPECT_EQ(zaRizi::SwapPack("NOPE.BMP", 7, 1), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"zaRizi::SwapPack : BMPファイルを読み込めません"});
}

TEST_P(PackTest, DamagedPacksEndTheSearch) {
  const Bytes good = Entry(1, 1, "GOOD.BMP", {0x0005});
  std::string longName(127, 'N');
  // The 127 name bytes run into good's first bytes 1, 0, so the name is 128 bytes before a NUL,
  // one too many for the 128 bytes kept.
  Bytes noNul = {1, 0, 1, 0};
  for (char c : longName) noNul.push_back(static_cast<uint8_t>(c));
  // 65535 x 65535 two-byte pixels would be about 8.6 gigabytes; the file holds none of them, so
  // GOOD.BMP after it is not reached.
  const Bytes hugeSkip = Join({Entry(0xFFFF, 0xFFFF, "HUGE.BMP", {}), good});
  struct Case {
    const char* name;
    Bytes pack;
  } cases[] = {
      {"empty file", {}},
      {"width cut short", {1}},
      {"height cut short", {1, 0, 1}},
      {"name without its NUL at the end", {1, 0, 1, 0, 'G', 'O'}},
      {"name of 127 bytes without NUL", Join({noNul, good})},
      {"entry claiming more pixels than the file holds", hugeSkip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(folder_ / "bad.pak", c.pack);
    SetDrawPack("bad.pak");
    // Each damaged pack ends the search without loading and leaves no object taken.
    EXPECT_EQ(zaRizi::LoadPack("GOOD.BMP", 1), 0);
    EXPECT_EQ(LowestFree(), kFirstFreeObject);
  }
  // Names of 126 and 127 bytes are still names: with its NUL the longer
  // one just fills the 128 bytes kept for it.
  for (const size_t length : {size_t{126}, size_t{127}}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'M');
    WriteFile(folder_ / "ok.pak", Join({Entry(1, 1, name, {0x0003}), good}));
    SetDrawPack("ok.pak");
    PackEntry e;
    std::FILE* f = std::fopen((folder_ / "ok.pak").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // FindPackEntry is called directly to show that the long name itself matches, not merely that
    // it is read past on the way to GOOD.BMP.
    EXPECT_TRUE(FindPackEntry(f, name, &e));
    std::fclose(f);
    const int n = zaRizi::LoadPack("GOOD.BMP", 1);
    ASSERT_NE(n, 0);
    EXPECT_EQ(Obj(n, 0, 0), Loaded(0x0005));
    ReleaseObject(n);
  }
}

TEST_P(PackTest, SwapPackKeepsTheObjectNumber) {
  WriteFile(folder_ / "s.pak", Join({Entry(1, 1, "A.BMP", {0x0001}), Entry(2, 1, "B.BMP", {0x0002, 0x0003})}));
  SetDrawPack("s.pak");
  const int a = zaRizi::LoadPack("A.BMP", 1);
  // Loading the same entry twice makes two objects.
  const int other = zaRizi::LoadPack("A.BMP", 1);
  ASSERT_EQ(a, kFirstFreeObject);
  ASSERT_EQ(other, kFirstFreeObject + 1);
  // The work object must not land in the entry being reloaded.
  EXPECT_EQ(zaRizi::SwapPack("b.bmp", a, 1), a);
  EXPECT_STREQ(ObjectTable[a].name, "B.BMP");
  EXPECT_EQ(ObjectTable[a].width, 2);
  EXPECT_EQ(Obj(a, 1, 0), Loaded(0x0003));
  EXPECT_EQ(Obj(other, 0, 0), Loaded(0x0001));
  // Only the two loaded objects are still taken after the swap.
  EXPECT_EQ(LowestFree(), kFirstFreeObject + 2);
}

TEST_P(PackTest, ALostPackObjectIsRefilledWithItsKey) {
  WriteFile(folder_ / "k.pak", Entry(2, 1, "K.BMP", {0x7FFF, 0x0001}));
  SetDrawPack("k.pak");
  SetColourKey(MakeRgb(255, 255, 255));
  const int n = zaRizi::LoadPack("K.BMP", 1);
  ASSERT_NE(n, 0);
  // The global key goes back to 0, so a refill that took the current key would not give white.
  SetColourKey(0);
  const uint16_t whiteKey = ColourToPixel(MakeRgb(255, 255, 255));
  EXPECT_EQ(ObjectSurface(n)->colourKey, whiteKey);
  headless::ForceSurfaceLoss();
  // The object is refilled from the pack by its name and gets its own recorded white key back.
  RestoreSurfaces();
  EXPECT_STREQ(ObjectTable[n].name, "K.BMP");
  EXPECT_EQ(ObjectTable[n].colourKey, MakeRgb(255, 255, 255));
  EXPECT_EQ(ObjectSurface(n)->colourKey, whiteKey);
  EXPECT_EQ(Obj(n, 0, 0), Loaded(0x7FFF));
  EXPECT_EQ(Obj(n, 1, 0), Loaded(0x0001));
  EXPECT_EQ(LowestFree(), n + 1);
  EXPECT_TRUE(plat::headless::Boxes().empty());
}

TEST_P(PackTest, ARefusedLockReleasesEverythingSilently) {
  WriteFile(folder_ / "l.pak", Entry(1, 1, "L.BMP", {0x0001}));
  SetDrawPack("l.pak");
  // With the lock refused, LoadPack returns 0 with no box and leaves every entry free.
  headless::ForceLockFailure(true);
  EXPECT_EQ(zaRizi::LoadPack("L.BMP", 1), 0);
  headless::ForceLockFailure(false);
  EXPECT_TRUE(plat::headless::Boxes().empty());
  EXPECT_EQ(LowestFree(), kFirstFreeObject);
}

// Bool gives false for 5-6-5 and true for 5-5-5; LayoutName names each instance.
INSTANTIATE_TEST_SUITE_P(Layouts, PackTest, ::testing::Bool(), fxtest::LayoutName);

}  // namespace
