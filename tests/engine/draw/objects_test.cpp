// Object numbering, names, the full table, colour keys and reloading.
#include <sys/resource.h>

#include <cstring>
#include <functional>

#include "engine/draw/pack.h"
#include "engine/system/boxes.h"

#include "engine/draw/draw_fixture.h"
#include "odd_files.h"

namespace {

class ObjectsTest : public ScreenTest {
 protected:
  void WritePicture(const std::string& name, int w = 2, int h = 2) {
    WriteBmp(name, bmptest::Rgb24(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0x808080)));
  }
};

TEST_F(ObjectsTest, LoadsFillFromFourUpwardFailedLoadsKeepTheirEntry) {
  WritePicture("A.BMP");
  WritePicture("b.bmp");
  EXPECT_EQ(zaRizi::LoadObject("A.BMP", 1), 4);
  EXPECT_EQ(zaRizi::LoadObject("B.BMP", 1), 5);  // found whatever its case
  EXPECT_EQ(zaRizi::LoadObject("MISSING.BMP", 1), 0);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "zaRizi::LoadObject : BMPファイルを読み込めません");
  EXPECT_STREQ(ObjectTable[6].name, "MISSING.BMP");
  EXPECT_EQ(ObjectTable[6].surface, nullptr);
  EXPECT_EQ(zaRizi::LoadObject("A.BMP", 1), 7);  // the same file again: a new object
  EXPECT_EQ(ObjectTable[4].width, 2);
  EXPECT_EQ(ObjectTable[4].height, 2);
  EXPECT_EQ(ObjectTable[4].memoryType, 2);
  EXPECT_EQ(ObjectTable[4].fromPack, 0);
}

// The line that goes with a failing load's box names the file it was given;
// the box text is the same as ever, and a box outside any load names none.
TEST_F(ObjectsTest, AFailedLoadNamesItsFileBesideTheBox) {
  const std::string dir = folder_.string() + "/";
  SetDrawPack("NOPACK.PAK");
  struct Case {
    const char* name;
    std::function<void()> run;
    std::string text, file;
  } cases[] = {
      {"missing picture", [] { zaRizi::LoadObject("MISSING.BMP", 1); },
       "zaRizi::LoadObject : BMPファイルを読み込めません", dir + "MISSING.BMP"},
      {"reload of a missing picture", [] { zaRizi::SwapObject("GONE.BMP", 4, 1); },
       "zaRizi::SwapObject : BMPファイルを読み込めません", dir + "GONE.BMP"},
      {"missing pack", [] { zaRizi::LoadPack("A.BMP", 1); }, "zaRizi::LoadPack : パックファイル名が指定されていません",
       dir + "NOPACK.PAK"},
      {"no load running", [] { ErrorBox("here", "there"); }, "here : there", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::headless::ClearBoxes();
    c.run();
    ASSERT_EQ(plat::headless::Boxes().size(), 1u);
    EXPECT_EQ(plat::headless::Boxes()[0].text, c.text);
    EXPECT_EQ(plat::headless::Boxes()[0].file, c.file);
  }
  ScreenState.packPath[0] = '\0';
}

TEST_F(ObjectsTest, NameLengthLimit) {
  const std::string name30 = std::string(26, 'N') + ".BMP";
  const std::string name31 = std::string(27, 'N') + ".BMP";
  WritePicture(name30);
  EXPECT_EQ(zaRizi::LoadObject(name30.c_str(), 1), 4);
  EXPECT_EQ(zaRizi::LoadObject(name31.c_str(), 1), 0);
  EXPECT_EQ(BoxTexts().back(), "zaRizi::LoadObject : ファイル名またはリソース名が長すぎます");
  EXPECT_EQ(ObjectTable[5].name[0], '\0');  // no entry taken
  EXPECT_EQ(zaRizi::SwapObject(name31.c_str(), 4, 1), 0);
  EXPECT_STREQ(ObjectTable[4].name, name30.c_str());  // unchanged
}

TEST_F(ObjectsTest, FullTableAndReleasedEntryIsNext) {
  for (int n = 4; n < kObjectCount; ++n) ASSERT_EQ(zaRizi::CreateObject(1, 1, 1), n);
  EXPECT_EQ(zaRizi::CreateObject(1, 1, 1), 0);
  EXPECT_EQ(BoxTexts().back(), "zaRizi::CreateObject : オブジェクト数が多過ぎます");
  WritePicture("A.BMP");
  EXPECT_EQ(zaRizi::LoadObject("A.BMP", 1), 0);
  EXPECT_EQ(BoxTexts().back(), "zaRizi::LoadObject : オブジェクト数が多過ぎます");
  ReleaseObject(500);
  EXPECT_EQ(zaRizi::LoadObject("A.BMP", 1), 500);
}

TEST_F(ObjectsTest, ReleaseObjectAndFailedCreate) {
  const int n = zaRizi::CreateObject(3, 3, 1);
  ObjectTable[n].fromPack = 1;
  ReleaseObject(n);
  EXPECT_EQ(ObjectTable[n].surface, nullptr);
  EXPECT_EQ(ObjectTable[n].name[0], '\0');
  EXPECT_EQ(ObjectTable[n].fromPack, 1);  // kept
  ReleaseObject(n);                       // nothing left to release
  ReleaseObject(-1);
  ReleaseObject(5000);

  EXPECT_EQ(zaRizi::CreateObject(0, 10, 1), 0);
  EXPECT_EQ(BoxTexts().back(), "zaRizi::CreateObject : スプライトを作成できません");
  EXPECT_STREQ(ObjectTable[n].name, "*");  // the entry stays taken without a surface
  EXPECT_EQ(ObjectTable[n].surface, nullptr);
  EXPECT_EQ(ObjectTable[n].width, 0);  // the size asked for is kept
  EXPECT_EQ(ObjectTable[n].height, 10);
}

TEST_F(ObjectsTest, SwapObjectKeepsTheNumber) {
  WritePicture("A.BMP", 2, 2);
  WritePicture("B.BMP", 5, 3);
  const int n = zaRizi::LoadObject("A.BMP", 1);
  EXPECT_EQ(zaRizi::SwapObject("B.BMP", n, 1), 1);
  EXPECT_EQ(ObjectTable[n].width, 5);
  EXPECT_STREQ(ObjectTable[n].name, "B.BMP");
  EXPECT_EQ(zaRizi::SwapObject("NONE.BMP", n, 1), 0);
  EXPECT_EQ(BoxTexts().back(), "zaRizi::SwapObject : BMPファイルを読み込めません");
  EXPECT_STREQ(ObjectTable[n].name, "NONE.BMP");
  EXPECT_EQ(ObjectTable[n].surface, nullptr);
  EXPECT_EQ(zaRizi::SwapObject("A.BMP", 4000, 1), 0);
}

TEST_F(ObjectsTest, ColourKeys) {
  // Default black; corner mode takes each picture's top-left pixel and records -1.
  std::vector<uint32_t> rgb = {0x00FF00, 0x000000, 0xFF0000, 0xFFFFFF};
  WriteBmp("K.BMP", bmptest::Rgb24(2, 2, rgb));
  const int a = zaRizi::LoadObject("K.BMP", 1);
  EXPECT_EQ(ObjectTable[a].colourKey, 0);
  EXPECT_EQ(ObjectSurface(a)->colourKey, 0u);
  UseCornerColourKey();
  const int b = zaRizi::LoadObject("K.BMP", 1);
  EXPECT_EQ(ObjectTable[b].colourKey, -1);
  EXPECT_EQ(ObjectSurface(b)->colourKey, 0x07E0u);
  SetColourKey(MakeRgb(255, 0, 0));
  const int c = zaRizi::LoadObject("K.BMP", 1);
  EXPECT_EQ(ObjectSurface(c)->colourKey, 0xF800u);
  EXPECT_EQ(Pixel(ObjectSurface(c), 0, 0), 0x07E0);  // the probe pixel is put back

  SetObjectColourKey(a, MakeRgb(255, 255, 255));
  EXPECT_EQ(ObjectTable[a].colourKey, MakeRgb(255, 255, 255));
  EXPECT_EQ(ObjectSurface(a)->colourKey, 0xFFFFu);
  SetObjectCornerKey(c);
  EXPECT_EQ(ObjectTable[c].colourKey, -1);
  EXPECT_EQ(ObjectSurface(c)->colourKey, 0x07E0u);
  CopyColourKey(b, a);
  EXPECT_EQ(ObjectSurface(b)->colourKey, 0xFFFFu);
  EXPECT_EQ(ObjectTable[b].colourKey, -1);  // the record is not changed
}

TEST_F(ObjectsTest, FailedLockDoesNotTurnTheKeyWhite) {
  std::vector<uint32_t> rgb = {0x00FF00, 0x000000, 0xFF0000, 0xFFFFFF};
  WriteBmp("K.BMP", bmptest::Rgb24(2, 2, rgb));
  headless::ForceLockFailure(true);
  EXPECT_EQ(MatchSurfaceColour(ObjectSurface(0), 0), 0xFFFFFFFFu);
  const int n = zaRizi::LoadObject("K.BMP", 1);
  headless::ForceLockFailure(false);
  ASSERT_NE(n, 0);
  EXPECT_EQ(ObjectSurface(n)->colourKey, 0u);  // black from the colour, not 0xFFFF
  FillBack(0x1111);
  BltObject(0, 0, n, 0, 0, 2, 2);
  EXPECT_EQ(Back(1, 0), 0x1111);  // black stays transparent
  EXPECT_EQ(Back(1, 1), 0xFFFF);  // white is drawn
}

// The path is never cut: a program folder thousands of characters deep, and
// one with a quote in its name, load their pictures.
TEST_F(ObjectsTest, DeepOrQuotedFolderLoads) {
  std::filesystem::path deep = folder_;
  while (deep.string().size() < 3500) deep /= std::string(200, 'd');
  for (const std::filesystem::path& dir : {deep, folder_ / "a \"quoted\" folder"}) {
    std::filesystem::create_directories(dir);
    bmptest::WriteFile((dir / "a.bmp").string(), bmptest::Rgb24(1, 1, {0}));
    plat::SetProgramFolderOverride(dir.string() + "/");
    const int n = zaRizi::LoadObject("A.BMP", 1);
    EXPECT_GT(n, 0) << dir.string().size();
    EXPECT_EQ(ObjectTable[n].width, 1);
    ReleaseObject(n);
  }
  EXPECT_TRUE(BoxTexts().empty());
}

// A folder, a FIFO or /dev/zero named like a picture is a picture that
// cannot be read: one box each, and the load returns at once.
TEST_F(ObjectsTest, WhatIsNoRegularFileIsNoPicture) {
  for (const oddfiles::Row& odd : oddfiles::kAll) {
    plat::headless::ClearBoxes();
    ASSERT_TRUE(oddfiles::Make(folder_ / "TITLE.BMP", odd.kind)) << odd.what;
    EXPECT_EQ(zaRizi::LoadObject("TITLE.BMP", 1), 0) << odd.what;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"zaRizi::LoadObject : BMPファイルを読み込めません"}) << odd.what;
  }
}

long PeakKilobytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// A 1,080-byte RLE8 file claiming 16384 x 16384 would take a gigabyte for
// its pixels and half that for its surface; eight of them several.
TEST_F(ObjectsTest, SizeBombIsOneBoxAndNoMemory) {
  bmptest::Layout l;
  l.width = 16384, l.height = 16384, l.bpp = 8, l.compression = 1, l.palette = {0, 0xFFFFFF}, l.coloursUsed = 2;
  std::vector<uint8_t> stream(1080 - 62 - 2, 0);
  for (size_t i = 0; i + 1 < stream.size(); i += 2) stream[i] = 255, stream[i + 1] = 1;
  stream.push_back(0), stream.push_back(1);
  const std::vector<uint8_t> bomb = bmptest::Assemble(l, stream);
  ASSERT_EQ(bomb.size(), 1080u);
  WriteBmp("BOMB.BMP", bomb);
  const long before = PeakKilobytes();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(zaRizi::LoadObject("BOMB.BMP", 1), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>(8, "zaRizi::LoadObject : BMPファイルを読み込めません"));
  EXPECT_LT(PeakKilobytes() - before, 100 * 1024);
}

}  // namespace
