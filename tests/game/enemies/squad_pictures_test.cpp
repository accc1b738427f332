// Every rectangle that the squad kinds and their shot sets draw lies inside
// its stand-in picture in the program folder and shows something there.
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/game/enemies/squad_shot_fixture.h"

namespace {

// A 24-bit uncompressed BMP as the asset generator writes it.
struct Picture {
  // Width in pixels and the number of rows, kept positive whatever the sign of the stored height.
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // top row first
  bool Lit(int x, int y) const {
    // Three bytes per pixel, row after row: in a picture 10 wide, (2, 1) starts at byte (1 * 10 +
    // 2) * 3 = 36; there is no bounds check, so callers keep x and y inside the picture.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    // Only a pixel whose three bytes are all zero counts as blank.
    return rgb[i] != 0 || rgb[i + 1] != 0 || rgb[i + 2] != 0;
  }
};

bool ReadPicture(const std::string& path, Picture* out) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The 54 bytes are the file header and the info header together; a shorter file, or one without
  // the BM mark, is refused.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  // Reads a little-endian 32-bit field; the top byte is widened first so the shift by 24 stays
  // unsigned.
  auto u32 = [&](size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24; };
  const int32_t w = static_cast<int32_t>(u32(18)), h = static_cast<int32_t>(u32(22));
  // Accepts only a positive width, a nonzero height, 24 bits per pixel and no compression.
  if (w <= 0 || h == 0 || (b[28] | b[29] << 8) != 24 || u32(30) != 0) return false;
  // A negative height means the rows are stored top first; a positive one means bottom first.
  const int rows = h < 0 ? -h : h;
  // Each row is padded to a multiple of four bytes: a width of 5 gives 15 bytes, which round up to
  // 16.
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  const size_t data = u32(10);
  if (b.size() < data + stride * rows) return false;
  out->width = w;
  out->height = rows;
  out->rgb.assign(static_cast<size_t>(w) * rows * 3, 0);
  for (int y = 0; y < rows; ++y) {
    // In a bottom-first file, output row y reads stored row rows - 1 - y, so with 4 rows, row 0
    // comes from the last stored row; the padding is not copied.
    const size_t src = data + stride * (h < 0 ? y : rows - 1 - y);
    std::copy(b.begin() + src, b.begin() + src + static_cast<size_t>(w) * 3, out->rgb.begin() + y * w * 3);
  }
  return true;
}

using SquadPicturesTest = SquadShotTest;

TEST_F(SquadPicturesTest, EveryDrawnRectangleLiesInsideItsPictureAndIsNotBlank) {
  // Sprites, flames, markers and every explosion cell in both modes.
  for (const SquadKind* k : SquadKinds) {
    for (int mode : {0, 1}) {
      GameState.ExplosionBlendMode = mode;
      ResetSquadKinds();
      PlaceEnemy(k->table[0], 200, 100);
      if (k->lockable) LockMarkerTable(k->lock)[0].active = 1;
      // Twenty draws before the hit step through every flame cell.
      for (int i = 0; i < 20; ++i) k->draw(0);
      k->hit(0);
      // Runs the whole explosion frame by frame, so every strip cell is drawn.
      for (int i = 0; i < k->frames * k->loops; ++i) k->draw(0);
    }
  }
  // Every cell of every bullet picture.
  for (const StraightShotSet* s : StraightShotSets) {
    for (int i = 0; i < s->records; ++i) s->table[i] = {.x = 200, .y = 100, .active = 1};
    for (int i = 0; i < 16; ++i) s->draw(0);
  }
  for (const SlotAimedShotSet* s : SlotAimedShotSets) {
    for (int i = 0; i < s->records; ++i) s->table[i] = {.x = 200, .y = 100, .active = 1};
    for (int i = 0; i < 16; ++i) s->draw(0);
  }
  for (int i = 0; i < 16; ++i) {
    Zak6LFanDraw(0);
    Zak6RFanDraw(0);
  }

  std::map<int32_t, Picture> pictures;
  std::map<std::string, int> checked;
  for (const DrawCall& d : draws) {
    // The fixture numbers the handles from 4 in StartupSpriteLoads order, so d.object - 4 indexes
    // that list.
    ASSERT_GE(d.object, 4);
    ASSERT_LT(d.object, 4 + StartupLoadsBeforeSounds + StartupLoadsAfterSounds);
    const std::string file = StartupSpriteLoads[d.object - 4].file;
    // Each picture is read once and then kept by its handle.
    if (!pictures.count(d.object)) {
      const std::optional<std::string> path = plat::ResolveNoCase(plat::ProgramFolder(), file);
      ASSERT_TRUE(path.has_value()) << file << " is not in the program folder";
      ASSERT_TRUE(ReadPicture(*path, &pictures[d.object])) << file;
    }
    const Picture& p = pictures[d.object];
    SCOPED_TRACE(file + " (" + std::to_string(d.left) + ", " + std::to_string(d.top) + ")-(" + std::to_string(d.right) +
                 ", " + std::to_string(d.bottom) + ")");
    // Right and bottom are exclusive: the rectangle must be non-empty and must not reach past the
    // picture's width or height.
    ASSERT_TRUE(d.left >= 0 && d.top >= 0 && d.right <= p.width && d.bottom <= p.height && d.left < d.right &&
                d.top < d.bottom);
    bool lit = false;
    for (int y = d.top; y < d.bottom && !lit; ++y)
      for (int x = d.left; x < d.right && !lit; ++x) lit = p.Lit(x, y);
    EXPECT_TRUE(lit) << "the cell shows nothing";
    ++checked[file];
  }
  // Each of these pictures must have been checked at least once by the draws above.
  for (const char* file : {"ZBAK2.BMP", "ZBAK3.BMP", "ZBAK6.BMP", "ZFIRE1.BMP", "ROCK1.BMP", "VAL1.BMP", "VAL2.BMP",
                           "VAL11.BMP", "VAL12.BMP", "VAL13.BMP", "SZAK10.BMP", "SZAK52.BMP"})
    EXPECT_GT(checked[file], 0) << file;
}

}  // namespace
