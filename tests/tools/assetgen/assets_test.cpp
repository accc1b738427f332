// The generated files read back through the engine's own readers, byte for byte the way the game
// will load them beside the binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assetgen_fixture.h"
#include "engine/draw/bmp.h"
#include "engine/sound/wave_file.h"

namespace {

using assetgen_test::ReadAll;

// The 95 start-up files and the two ship pictures.
const char* const kPictures[] = {
    "ZBAK1.BMP",  "ZBAK2.BMP",  "ZBAK3.BMP",  "ZBAK4.BMP",  "ZBAK5.BMP",  "ZBAK6.BMP",   "BBAK1.BMP",    "GFBAK1.BMP",
    "OPMY1.BMP",  "FBOM1.BMP",  "MYMY.BMP",   "MYEND.BMP",  "MYENDF.BMP", "MYGOODN.BMP", "SUJI09.BMP",   "SFLH1.BMP",
    "SFLH2.BMP",  "SFLH3.BMP",  "FLHST.BMP",  "FLHST2.BMP", "FLW1.BMP",   "SPOWER1.BMP", "FBAK1.BMP",    "SZAK1.BMP",
    "SZAK3.BMP",  "SZAK4.BMP",  "SZAK2.BMP",  "SZAK5.BMP",  "SZAK6.BMP",  "SZAK7.BMP",   "SZAK8.BMP",    "SZAK9.BMP",
    "SZAK10.BMP", "SZAK12.BMP", "SZAK13.BMP", "SZAK14.BMP", "SZAK15.BMP", "SZAK16.BMP",  "SZAK21.BMP",   "SZAK22.BMP",
    "SZAK23.BMP", "SZAK24.BMP", "SZAK30.BMP", "SZAK31.BMP", "SZAK32.BMP", "SZAK33.BMP",  "SZAK40.BMP",   "SZAK41.BMP",
    "SZAK50.BMP", "SZAK51.BMP", "SZAK52.BMP", "SZAK53.BMP", "SZAK54.BMP", "SZAK55.BMP",  "SZAK60.BMP",   "VAL11.BMP",
    "VAL12.BMP",  "VAL13.BMP",  "VAL1.BMP",   "VAL2.BMP",   "VAL3.BMP",   "TPANEL3.BMP", "TPANEL2.BMP",  "FLZ01.BMP",
    "ROCK1.BMP",  "BOSS11.BMP", "BOSS21.BMP", "BOSS31.BMP", "BOSS41.BMP", "BOSS51.BMP",  "BOSS61.BMP",   "BOSS71.BMP",
    "BOS111.BMP", "BOS511.BMP", "VALL20.BMP", "VAL201.BMP", "VAL401.BMP", "VAL402.BMP",  "ZAL20.BMP",    "ZFIRE1.BMP",
    "BBACK1.BMP", "BBACK2.BMP", "BBACK3.BMP", "BBACK4.BMP", "BBACK5.BMP", "BBACK6.BMP",  "BBACK7.BMP",   "BACKSD.BMP",
    "TITLE.BMP",  "VRKG1.BMP",  "VRKG2.BMP",  "VRKG3.BMP",  "LEVEL1.BMP", "LEVEL0.BMP",  "CONTINU1.BMP", "MY.BMP",
    "MY2.BMP",
};

// Each picture goes through the engine's own decoder, and the result is checked against width,
// height and one pixel read straight from the file's bytes.
TEST(AssetgenEngine, EveryPictureDecodesThroughTheEngineReader) {
  for (const char* name : kPictures) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> d = ReadAll(name);
    ASSERT_GE(d.size(), 54u);
    Bitmap b;
    ASSERT_TRUE(DecodeBmp(d.data(), d.size(), &b));
    // The width is a little-endian 32-bit value at bytes 18 to 21. The top byte is widened to
    // uint32_t before shifting by 24, so that bit 31 does not land in a signed int.
    int32_t w = int32_t(d[18] | d[19] << 8 | d[20] << 16 | uint32_t(d[21]) << 24);
    int32_t h = int32_t(d[22] | d[23] << 8 | d[24] << 16 | uint32_t(d[25]) << 24);
    EXPECT_EQ(b.width, w);
    EXPECT_EQ(b.height, h);
    // The decoder keeps one packed element per pixel rather than three bytes, so the size is
    // exactly w times h.
    ASSERT_EQ(b.rgb.size(), size_t(w) * size_t(h));
    // Top-left pixel of the decoded picture is the first pixel of the last stored row (bottom-up file).
    size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    // The pixel data is taken to start right after the 54-byte header. The last stored row is the
    // top of the picture; rows are padded to 4 bytes, so for w = 70 the stride is 212 and that row
    // starts at 54 + 212 * 69.
    size_t at = 54 + stride * size_t(h - 1);
    // The file stores blue, green, red in that order; this packs them as 0xRRGGBB.
    uint32_t want = uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 1]) << 8 | d[at];
    // Only the low 24 bits are compared, so whatever the decoder keeps in the top byte is ignored.
    EXPECT_EQ(b.rgb[0] & 0xFFFFFF, want);
  }
}

TEST(AssetgenEngine, BothSoundsParseThroughTheEngineReader) {
  for (const char* f : {"BOM.WAV", "SHOT.WAV"}) {
    SCOPED_TRACE(f);
    std::vector<uint8_t> d = ReadAll(f);
    std::vector<uint8_t> format, samples;
    ASSERT_TRUE(ParseWaveImage(d.data(), d.size(), &format, &samples));
    ASSERT_GE(format.size(), 16u);
    plat::PcmFormat pcm = FormatFromBlock(format);
    // The format tag 1 means uncompressed PCM.
    EXPECT_EQ(pcm.FormatTag, 1);
    EXPECT_EQ(pcm.Channels, 1);
    EXPECT_EQ(pcm.SamplesPerSec, 22050u);
    EXPECT_EQ(pcm.BitsPerSample, 16);
    // 44 is the 12-byte RIFF header plus a 24-byte fmt chunk plus the 8-byte data chunk header.
    // The file therefore has a 16-byte format block and no other chunks.
    EXPECT_EQ(samples.size() + 44, d.size());
  }
}

}  // namespace
