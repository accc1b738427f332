// The BMP reader: every variant as a tiny fixture, and the malformed files.
#include "engine/draw/bmp.h"

#include "engine/draw/draw_fixture.h"

namespace {

using bmptest::Layout;

// A 3x2 picture (odd width, so every row carries padding), top row first.
const std::vector<uint32_t> kPicture = {0xFF0000, 0x00FF00, 0x0000FF,  //
                                        0xFFFFFF, 0x000000, 0x808080};
// Its entries are kPicture's colours in order, so the indexes 0..5 read back as kPicture.
const std::vector<uint32_t> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
const std::vector<uint32_t> kIndexes = {0, 1, 2, 3, 4, 5};

// Keeps each channel's top 5 bits: 0x808080 gives (16 << 10) | (16 << 5) | 16 = 0x4210.
uint32_t To555(uint32_t rgb) { return (((rgb >> 19) & 31) << 10) | (((rgb >> 11) & 31) << 5) | ((rgb >> 3) & 31); }
// Green keeps 6 bits: 0x808080 gives (16 << 11) | (32 << 5) | 16 = 0x8410.
uint32_t To565(uint32_t rgb) { return (((rgb >> 19) & 31) << 11) | (((rgb >> 10) & 63) << 5) | ((rgb >> 3) & 31); }
// What a 5-bit (or 6-bit) channel reads back as: its bits repeated.
uint32_t Widen(uint32_t rgb, int rbits, int gbits, int bbits) {
  const auto w = [](uint32_t v8, int bits) {
    const uint32_t v = v8 >> (8 - bits);
    uint32_t top = v << (8 - bits), out = top;
    for (int s = bits; s < 8; s += bits) out |= top >> s;
    return out & 0xFF;
  };
  return (w((rgb >> 16) & 0xFF, rbits) << 16) | (w((rgb >> 8) & 0xFF, gbits) << 8) | w(rgb & 0xFF, bbits);
}

// The 3x2 picture as indexes into the given palette; coloursUsed is set to the palette's size
// except for the 12-byte core header, which writes no such field.
std::vector<uint8_t> Palettised(uint16_t bpp, uint32_t headerSize, int32_t height, std::vector<uint32_t> palette) {
  Layout l;
  l.headerSize = headerSize;
  l.width = 3;
  l.height = height;
  l.bpp = bpp;
  l.palette = std::move(palette);
  l.coloursUsed = headerSize == 12 ? 0 : static_cast<uint32_t>(l.palette.size());
  return bmptest::Assemble(l, bmptest::PackRows(l, kIndexes));
}

// The 3x2 picture from raw pixel values; with bit fields and a 40-byte header the three masks
// follow the header, while Assemble puts them inside v4 and v5 headers.
std::vector<uint8_t> Direct(uint16_t bpp, uint32_t headerSize, int32_t height, uint32_t compression,
                            std::vector<uint32_t> pixels, uint32_t r = 0, uint32_t g = 0, uint32_t b = 0) {
  Layout l;
  l.headerSize = headerSize;
  l.width = 3;
  l.height = height;
  l.bpp = bpp;
  l.compression = compression;
  l.masks[0] = r, l.masks[1] = g, l.masks[2] = b;
  l.writeMasks = compression == 3 && headerSize == 40;
  return bmptest::Assemble(l, bmptest::PackRows(l, pixels));
}

// Applies f to each colour of kPicture in order, giving the raw values to encode or the colours
// expected back.
template <typename F>
std::vector<uint32_t> Map(F f) {
  std::vector<uint32_t> out;
  for (uint32_t c : kPicture) out.push_back(f(c));
  return out;
}

// RLE8 stream of the picture: bottom row first.
std::vector<uint8_t> Rle8Picture() {
  Layout l;
  l.width = 3;
  l.height = 2;
  l.bpp = 8;
  l.compression = 1;
  l.palette = kPalette;
  l.coloursUsed = 6;
  // Bottom row (3, 4, 5) as an absolute run, then end of line; top row as
  // three runs of one pixel; then end of bitmap.
  return bmptest::Assemble(l, {0, 3, 3, 4, 5, 0, 0, 0, 1, 0, 1, 1, 1, 2, 0, 1});
}

std::vector<uint8_t> Rle4Picture() {
  Layout l;
  l.width = 3;
  l.height = 2;
  l.bpp = 4;
  l.compression = 2;
  l.palette = kPalette;
  l.coloursUsed = 6;
  // Bottom row: absolute run of 3 nibbles 3,4,5 (2 bytes, padded to 2);
  // end of line; top row: run of 2 alternating 0,1 then run of 1 x 2; end.
  return bmptest::Assemble(l, {0, 3, 0x34, 0x50, 0, 0, 2, 0x01, 1, 0x22, 0, 1});
}

// Every case must decode to a 3x2 bitmap whose rgb equals expect, top row first as 0x00RRGGBB.
TEST(BmpTest, EveryVariantDecodes) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<uint32_t> expect;
  };
  std::vector<Case> cases;
  // Built in place because its two-colour palette differs from kPalette; indexes 0,1,1 / 1,0,0.
  cases.push_back({"1 bit", {}, {}});
  {
    Layout l;
    l.width = 3, l.height = 2, l.bpp = 1, l.palette = {0x102030, 0xA0B0C0}, l.coloursUsed = 2;
    cases.back().file = bmptest::Assemble(l, bmptest::PackRows(l, {0, 1, 1, 1, 0, 0}));
    cases.back().expect = {0x102030, 0xA0B0C0, 0xA0B0C0, 0xA0B0C0, 0x102030, 0x102030};
  }
  cases.push_back({"4 bit", Palettised(4, 40, 2, kPalette), kPicture});
  cases.push_back({"8 bit", Palettised(8, 40, 2, kPalette), kPicture});
  cases.push_back({"8 bit top-down", Palettised(8, 40, -2, kPalette), kPicture});
  cases.push_back({"8 bit core header", Palettised(8, 12, 2, kPalette), kPicture});
  cases.push_back({"4 bit v4 header", Palettised(4, 108, 2, kPalette), kPicture});
  // 16 bits without bit fields are read as 5-5-5, each channel widened back by bit repetition.
  cases.push_back(
      {"16 bit 5-5-5", Direct(16, 40, 2, 0, Map(To555)), Map([](uint32_t c) { return Widen(c, 5, 5, 5); })});
  cases.push_back({"16 bit bit fields 5-6-5", Direct(16, 40, 2, 3, Map(To565), 0xF800, 0x07E0, 0x001F),
                   Map([](uint32_t c) { return Widen(c, 5, 6, 5); })});
  cases.push_back({"16 bit v5 bit fields, top-down", Direct(16, 124, -2, 3, Map(To565), 0xF800, 0x07E0, 0x001F),
                   Map([](uint32_t c) { return Widen(c, 5, 6, 5); })});
  cases.push_back({"24 bit", Direct(24, 40, 2, 0, kPicture), kPicture});
  cases.push_back({"24 bit top-down", Direct(24, 40, -2, 0, kPicture), kPicture});
  cases.push_back({"24 bit core header", Direct(24, 12, 2, 0, kPicture), kPicture});
  cases.push_back({"32 bit", Direct(32, 40, 2, 0, kPicture), kPicture});
  // The masks put red in the low byte, and the stored values swap red and blue, so only a decoder
  // that follows the masks gets kPicture back.
  cases.push_back(
      {"32 bit v4 bit fields (BGRX in RGBX order)",
       Direct(32, 108, 2, 3, Map([](uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }),
              0x0000FF, 0x00FF00, 0xFF0000),
       kPicture});
  cases.push_back({"RLE8", Rle8Picture(), kPicture});
  cases.push_back({"RLE4", Rle4Picture(), kPicture});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bitmap b;
    ASSERT_TRUE(DecodeBmp(c.file.data(), c.file.size(), &b));
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(b.height, 2);
    EXPECT_EQ(b.rgb, c.expect);
  }
}

TEST(BmpTest, RleDeltaAndEndOfLineLeaveColourZero) {
  Layout l;
  l.width = 4, l.height = 3, l.bpp = 8, l.compression = 1, l.palette = {0x111111, 0x222222}, l.coloursUsed = 2;
  // Bottom row: one pixel of 1, end of line; delta (2, 1) to x 2 of the top
  // row; one pixel of 1; end of bitmap.
  const auto f = bmptest::Assemble(l, {1, 1, 0, 0, 0, 2, 2, 1, 1, 1, 0, 1});
  Bitmap b;
  ASSERT_TRUE(DecodeBmp(f.data(), f.size(), &b));
  // o is palette index 0, which every skipped pixel takes; i is index 1.
  const uint32_t o = 0x111111, i = 0x222222;
  // Top row first: the pixel after the delta lands at index 2, the first one of the bottom row at
  // index 8.
  EXPECT_EQ(b.rgb, (std::vector<uint32_t>{o, o, i, o, o, o, o, o, i, o, o, o}));
}

TEST(BmpTest, MalformedFilesAreRefused) {
  const std::vector<uint8_t> good8 = Palettised(8, 40, 2, kPalette);
  const std::vector<uint8_t> good24 = Direct(24, 40, 2, 0, kPicture);
  // A copy of the file with bytes overwritten at a given offset; offsets are 10 data offset, 14
  // header size, 18 width, 22 height, 28 bits per pixel, 30 compression, 46 colours used.
  const auto with = [](std::vector<uint8_t> f, size_t at, std::vector<uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) f[at + i] = bytes[i];
    return f;
  };
  // The four little-endian bytes of v.
  const auto u32 = [](uint32_t v) {
    return std::vector<uint8_t>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                                static_cast<uint8_t>(v >> 24)};
  };
  // An RLE8 file of any size around the given stream, with a black and white palette; the stream
  // is not padded or checked.
  const auto rle8 = [](int w, int h, std::vector<uint8_t> stream) {
    Layout l;
    l.width = w, l.height = h, l.bpp = 8, l.compression = 1, l.palette = {0, 0xFFFFFF}, l.coloursUsed = 2;
    return bmptest::Assemble(l, stream);
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"empty", {}},
      {"bad magic", with(good24, 0, {'M', 'B'})},
      {"truncated header", std::vector<uint8_t>(good24.begin(), good24.begin() + 30)},
      {"truncated pixels", std::vector<uint8_t>(good24.begin(), good24.end() - 1)},
      {"data offset past the file", with(good24, 10, u32(100000))},
      {"data offset at the end", with(good24, 10, u32(static_cast<uint32_t>(good24.size())))},
      {"width 0", with(good24, 18, u32(0))},
      {"height 0", with(good24, 22, u32(0))},
      {"negative width", with(good24, 18, u32(static_cast<uint32_t>(-3)))},
      {"width above 16384", with(good24, 18, u32(16385))},
      {"height below -16384", with(good24, 22, u32(static_cast<uint32_t>(-16385)))},
      {"huge picture, small file", with(with(good24, 18, u32(16384)), 22, u32(16384))},
      {"unknown header size", with(good24, 14, u32(200))},
      {"header size past the file", with(good24, 14, u32(124))},
      {"2 bits per pixel", with(good24, 28, {2, 0})},
      {"JPEG compression", with(good24, 30, u32(4))},
      {"bit fields at 24 bits", with(good24, 30, u32(3))},
      {"RLE8 at 24 bits", with(good24, 30, u32(1))},
      {"palette overflow", with(good8, 46, u32(257))},
      {"palette past the file", std::vector<uint8_t>(good8.begin(), good8.begin() + 60)},
      {"RLE run past the row", rle8(3, 2, {4, 1, 0, 1})},
      {"RLE absolute run past the row", rle8(3, 2, {0, 4, 1, 1, 1, 1, 0, 1})},
      {"RLE rows past the top", rle8(3, 1, {1, 1, 0, 0, 1, 1, 0, 1})},
      {"RLE delta past the bitmap", rle8(3, 2, {0, 2, 4, 0, 0, 1})},
      {"RLE delta above the top", rle8(3, 2, {0, 2, 0, 3, 0, 1})},
      {"RLE absolute run past the data", rle8(8, 2, {0, 8, 1, 1, 1})},
      {"RLE without end of bitmap", rle8(3, 2, {3, 1, 0, 0})},
      {"RLE cut inside a delta", rle8(3, 2, {0, 2, 1})},
      {"RLE top-down", with(rle8(3, 2, {0, 1}), 22, u32(static_cast<uint32_t>(-2)))},
      // A few bytes that would take a gigabyte: refused before anything is had.
      {"RLE claiming 16384 x 16384", rle8(16384, 16384, {0, 1})},
      {"one row past 16 M pixels", rle8(16384, 1025, {0, 1})},
  };
  // Each malformed file must be refused, e.g. good8 cut to 60 bytes ends inside its 24-byte
  // palette that starts at byte 54.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bitmap b;
    EXPECT_FALSE(DecodeBmp(c.file.data(), c.file.size(), &b));
  }
  // 16 M pixels exactly is still a picture.
  const std::vector<uint8_t> largest = rle8(16384, 1024, {0, 1});
  Bitmap b;
  ASSERT_TRUE(DecodeBmp(largest.data(), largest.size(), &b));
  // 16384 x 1024 is exactly 2^24 pixels, the largest accepted; one more row of 16384 is refused
  // above.
  EXPECT_EQ(b.rgb.size(), size_t{1} << 24);
}

class BmpLoadTest : public ScreenTest {};

// Loading cuts each 8-bit channel by dropping its low bits: in 5-6-5 0x070307 becomes 0x0000 and
// 0x080408 becomes 0x0800 | 0x0020 | 0x0001 = 0x0821.
TEST_F(BmpLoadTest, LoadedPixelsFollowTheTruncationRule) {
  const uint16_t expect565[6] = {0xFFFF, 0x0000, 0x0821, 0xF800, 0x07E0, 0x001F};
  const uint16_t expect555[6] = {0x7FFF, 0x0000, 0x0421, 0x7C00, 0x03E0, 0x001F};
  for (bool layout555 : {false, true}) {
    if (layout555) Restart555();
    // Just below and at the first step of each channel (green has 6 bits in 5-6-5).
    const uint32_t below = layout555 ? 0x070707 : 0x070307, at = layout555 ? 0x080808 : 0x080408;
    WriteBmp("P.BMP", Direct(24, 40, 2, 0, {0xFFFFFF, below, at, 0xFF0000, 0x00FF00, 0x0000FF}));
    const int n = zaRizi::LoadObject("P.BMP", 1);
    // The test expects object number 4 for this load, the same entry that
    // MalformedFileGivesTheBoxAndZero checks stays empty.
    ASSERT_EQ(n, 4);
    const plat::Surface* s = ObjectSurface(n);
    // Pixel i of the expected table sits at column i % 3, row i / 3.
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(Pixel(s, i % 3, i / 3), (layout555 ? expect555 : expect565)[i]) << i << " 555=" << layout555;
  }
}

TEST_F(BmpLoadTest, MalformedFileGivesTheBoxAndZero) {
  std::vector<uint8_t> bad = Direct(24, 40, 2, 0, kPicture);
  // Cutting 4 bytes leaves the pixel data short, so the decode fails.
  bad.resize(bad.size() - 4);
  WriteBmp("BAD.BMP", bad);
  // A failed load returns 0, shows exactly one box with this text and leaves object entry 4
  // without a surface.
  EXPECT_EQ(zaRizi::LoadObject("BAD.BMP", 1), 0);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "zaRizi::LoadObject : BMPファイルを読み込めません");
  EXPECT_EQ(ObjectTable[4].surface, nullptr);
}

}  // namespace
