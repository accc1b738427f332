// The generated pictures beside the binaries: every file the game loads exists as a plain 24-bit BMP
// that holds every source rectangle the game cuts from it, keeps to the colour-key rule, and has the
// properties its draws rely on (tiling backgrounds, see-through sights, HUD pieces in their cells).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "assetgen_fixture.h"

namespace {

struct Rect {
  int l, t, r, b;
};

struct Bmp {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // top-down, 3 bytes a pixel
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * w + x) * 3]; }
  bool Visible(int x, int y) const {
    const uint8_t* p = At(x, y);
    return p[0] | p[1] | p[2];
  }
};

using assetgen_test::Le;
using assetgen_test::ReadAll;

// Reads exactly the form the generator promises: BITMAPINFOHEADER, 24 bits, no compression, bottom-up.
::testing::AssertionResult ReadBmp(const std::string& path, Bmp& out) {
  std::vector<uint8_t> d = ReadAll(path);
  if (d.size() < 54) return ::testing::AssertionFailure() << path << ": missing or shorter than a BMP header";
  if (d[0] != 'B' || d[1] != 'M') return ::testing::AssertionFailure() << path << ": no BM signature";
  if (Le(d, 2, 4) != d.size())
    return ::testing::AssertionFailure() << path << ": file size field " << Le(d, 2, 4) << " vs " << d.size();
  uint32_t off = Le(d, 10, 4);
  if (Le(d, 14, 4) != 40) return ::testing::AssertionFailure() << path << ": header size " << Le(d, 14, 4);
  int32_t w = int32_t(Le(d, 18, 4)), h = int32_t(Le(d, 22, 4));
  if (w <= 0 || h <= 0)
    return ::testing::AssertionFailure() << path << ": size " << w << "x" << h << " (want positive, bottom-up)";
  if (Le(d, 26, 2) != 1 || Le(d, 28, 2) != 24 || Le(d, 30, 4) != 0)
    return ::testing::AssertionFailure() << path << ": planes/bits/compression " << Le(d, 26, 2) << "/" << Le(d, 28, 2)
                                         << "/" << Le(d, 30, 4);
  size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
  if (off < 54 || off + stride * h != d.size())
    return ::testing::AssertionFailure() << path << ": pixel data " << d.size() - off << " bytes, want " << stride * h;
  out.w = w, out.h = h;
  out.rgb.resize(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* s = &d[off + size_t(h - 1 - y) * stride + size_t(x) * 3];
      uint8_t* o = &out.rgb[(size_t(y) * w + x) * 3];
      o[0] = s[2], o[1] = s[1], o[2] = s[0];
    }
  return ::testing::AssertionSuccess();
}

std::vector<Rect> Row(int cw, int ch, int n) {
  std::vector<Rect> v;
  for (int k = 0; k < n; ++k) v.push_back({cw * k, 0, cw * k + cw, ch});
  return v;
}
std::vector<Rect> One(int w, int h) { return {{0, 0, w, h}}; }

std::vector<Rect> DeathBurstCells() {
  std::vector<Rect> v;
  for (int c = 0; c < 8; ++c) v.push_back({60 * c, 0, 60 * c + 60, 60});
  for (int c = 1; c < 8; ++c) v.push_back({60 * c, 60, 60 * c + 60, 120});
  return v;
}

std::vector<Rect> HudPieces() {
  std::vector<Rect> v;
  for (int d = 0; d < 10; ++d) v.push_back({8 + 7 * d, 70, 15 + 7 * d, 80});
  v.push_back({81, 70, 136, 80});
  for (int k = 0; k < 7; ++k) v.push_back({139 + 3 * k, 70, 142 + 3 * k, 80});
  v.push_back({170, 70, 194, 80});
  v.push_back({200, 70, 224, 80});
  return v;
}

struct PictureCase {
  const char* file;
  std::vector<Rect> rects;  // every source rectangle the game draws; empty for pictures drawn nowhere
  bool cellsVisible;        // every rectangle shows something (animation frames, sprites)
};

const std::vector<PictureCase>& Pictures() {
  static const std::vector<PictureCase> cases = {
      {"ZBAK1.BMP", Row(60, 60, 10), true},
      {"ZBAK2.BMP", Row(80, 80, 8), true},
      {"ZBAK3.BMP", Row(80, 80, 10), true},
      {"ZBAK4.BMP", Row(80, 80, 10), true},
      {"ZBAK5.BMP", {}, false},
      {"ZBAK6.BMP", Row(40, 40, 8), true},
      {"BBAK1.BMP", Row(160, 160, 4), true},
      {"GFBAK1.BMP", DeathBurstCells(), true},
      {"OPMY1.BMP", {}, false},
      {"FBOM1.BMP", One(80, 80), true},
      {"MYMY.BMP", HudPieces(), true},
      {"MYEND.BMP", {}, false},
      {"MYENDF.BMP", {}, false},
      {"MYGOODN.BMP", One(300, 100), true},
      {"SUJI09.BMP", Row(20, 25, 10), true},
      {"SFLH1.BMP", One(60, 60), true},
      {"SFLH2.BMP", One(60, 60), true},
      {"SFLH3.BMP", One(60, 60), true},
      {"FLHST.BMP", One(70, 36), true},
      {"FLHST2.BMP", One(70, 36), true},
      {"FLW1.BMP", One(120, 60), true},
      {"SPOWER1.BMP", One(60, 60), true},
      {"FBAK1.BMP", {}, false},
      {"SZAK1.BMP", One(60, 60), true},
      {"SZAK3.BMP", One(80, 100), true},
      {"SZAK4.BMP", One(100, 120), true},
      {"SZAK2.BMP", One(80, 80), true},
      {"SZAK5.BMP", {}, false},
      {"SZAK6.BMP", One(80, 80), true},
      {"SZAK7.BMP", One(80, 80), true},
      {"SZAK8.BMP", {}, false},
      {"SZAK9.BMP", One(80, 80), true},
      {"SZAK10.BMP", One(70, 80), true},
      {"SZAK12.BMP", One(80, 100), true},
      {"SZAK13.BMP", One(80, 60), true},
      {"SZAK14.BMP", {}, false},
      {"SZAK15.BMP", One(60, 80), true},
      {"SZAK16.BMP", One(100, 60), true},
      {"SZAK21.BMP", One(90, 90), true},
      {"SZAK22.BMP", One(90, 90), true},
      {"SZAK23.BMP", One(90, 90), true},
      {"SZAK24.BMP", One(90, 90), true},
      {"SZAK30.BMP", Row(100, 100, 5), true},
      {"SZAK31.BMP", Row(100, 100, 5), true},
      {"SZAK32.BMP", Row(100, 100, 5), true},
      {"SZAK33.BMP", Row(100, 100, 5), true},
      {"SZAK40.BMP", Row(120, 120, 5), true},
      {"SZAK41.BMP", Row(120, 120, 5), true},
      {"SZAK50.BMP", {{0, 0, 200, 160}, {0, 0, 140, 120}}, true},
      {"SZAK51.BMP", One(240, 220), true},
      {"SZAK52.BMP", One(200, 160), true},
      {"SZAK53.BMP", One(200, 160), true},
      {"SZAK54.BMP", One(200, 160), true},
      {"SZAK55.BMP", {}, false},
      {"SZAK60.BMP", One(300, 300), true},
      {"VAL11.BMP", One(16, 16), true},
      {"VAL12.BMP", One(16, 16), true},
      {"VAL13.BMP", One(16, 16), true},
      {"VAL1.BMP", Row(16, 16, 16), true},
      {"VAL2.BMP", Row(16, 16, 16), true},
      {"VAL3.BMP", Row(16, 16, 16), true},
      {"TPANEL3.BMP", One(120, 95), true},
      {"TPANEL2.BMP", One(300, 240), true},
      {"FLZ01.BMP", One(20, 60), true},
      {"ROCK1.BMP", One(60, 60), true},
      {"BOSS11.BMP", One(440, 360), true},
      {"BOSS21.BMP", One(440, 380), true},
      {"BOSS31.BMP", One(460, 380), true},
      {"BOSS41.BMP", One(380, 480), true},
      {"BOSS51.BMP", One(380, 460), true},
      {"BOSS61.BMP", One(440, 400), true},
      {"BOSS71.BMP", One(500, 400), true},
      {"BOS111.BMP", One(480, 480), true},
      {"BOS511.BMP", One(480, 480), true},
      {"VALL20.BMP", One(20, 20), true},
      {"VAL201.BMP", Row(20, 20, 7), true},
      {"VAL401.BMP", Row(40, 40, 5), true},
      {"VAL402.BMP", Row(40, 40, 5), true},
      {"ZAL20.BMP", One(20, 20), true},
      {"ZFIRE1.BMP", Row(20, 70, 20), true},
      {"BBACK1.BMP", One(440, 480), true},
      {"BBACK2.BMP", One(440, 480), true},
      {"BBACK3.BMP", One(440, 480), true},
      {"BBACK4.BMP", One(440, 480), true},
      {"BBACK5.BMP", One(440, 480), true},
      {"BBACK6.BMP", One(440, 480), true},
      {"BBACK7.BMP", One(440, 480), true},
      {"BACKSD.BMP", One(50, 120), true},
      {"TITLE.BMP", One(380, 300), true},
      {"VRKG1.BMP", One(440, 480), true},
      {"VRKG2.BMP", One(440, 480), true},
      {"VRKG3.BMP", One(440, 480), true},
      {"LEVEL1.BMP", One(360, 480), true},
      {"LEVEL0.BMP", One(440, 480), true},
      {"CONTINU1.BMP", One(200, 100), true},
      {"MY.BMP", Row(60, 70, 7), true},
      {"MY2.BMP", Row(60, 70, 7), true},
  };
  return cases;
}

int VisibleIn(const Bmp& b, Rect r) {
  int n = 0;
  for (int y = r.t; y < r.b; ++y)
    for (int x = r.l; x < r.r; ++x) n += b.Visible(x, y);
  return n;
}

TEST(AssetgenPictures, EveryPictureHoldsItsRectanglesAndKeepsTheKeyRule) {
  ASSERT_EQ(Pictures().size(), 97u);  // 95 start-up files and the two ship pictures
  for (const PictureCase& pc : Pictures()) {
    SCOPED_TRACE(pc.file);
    Bmp b;
    ASSERT_TRUE(ReadBmp(pc.file, b));
    for (const Rect& r : pc.rects) {
      EXPECT_LE(r.r, b.w) << "rectangle (" << r.l << "," << r.t << ")-(" << r.r << "," << r.b << ")";
      EXPECT_LE(r.b, b.h) << "rectangle (" << r.l << "," << r.t << ")-(" << r.r << "," << r.b << ")";
      if (pc.cellsVisible && r.r <= b.w && r.b <= b.h) {
        EXPECT_GT(VisibleIn(b, r), 0) << "empty cell at x " << r.l << " y " << r.t;
      }
    }
    // See-through is exact black; anything else keeps a channel >= 8, so that neither a 5-6-5 nor a
    // 5-5-5 conversion turns it into the key.
    int dim = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        const uint8_t* p = b.At(x, y);
        if ((p[0] | p[1] | p[2]) && p[0] < 8 && p[1] < 8 && p[2] < 8 && dim++ == 0) firstX = x, firstY = y;
      }
    EXPECT_EQ(dim, 0) << "near-black visible pixels, first at (" << firstX << "," << firstY << ")";
  }
}

TEST(AssetgenPictures, BackgroundsTileVerticallyAndDifferFromEachOther) {
  std::array<Bmp, 7> bg;
  std::array<double, 7> mean{};
  for (int i = 0; i < 7; ++i) {
    std::string name = "BBACK" + std::to_string(i + 1) + ".BMP";
    SCOPED_TRACE(name);
    ASSERT_TRUE(ReadBmp(name, bg[size_t(i)]));
    const Bmp& b = bg[size_t(i)];
    ASSERT_EQ(b.w, 440);
    ASSERT_EQ(b.h, 480);
    auto rowDiff = [&](int y0, int y1) {
      double s = 0;
      for (int x = 0; x < b.w; ++x)
        for (int k = 0; k < 3; ++k) s += std::abs(int(b.At(x, y0)[k]) - int(b.At(x, y1)[k]));
      return s / (b.w * 3);
    };
    double interior = 0;
    for (int y = 0; y + 1 < b.h; ++y) interior += rowDiff(y, y + 1);
    interior /= b.h - 1;
    // The bottom row continues into the next tile's top row as smoothly as rows inside the tile do.
    double seam = rowDiff(b.h - 1, 0);
    EXPECT_LE(seam, interior * 2 + 2) << "seam " << seam << " vs interior " << interior;
    double m = 0;
    for (uint8_t v : b.rgb) m += v;
    mean[size_t(i)] = m / b.rgb.size();
    // Dark enough that bright bullets stand out, not so dark that it reads as an empty screen.
    EXPECT_GT(mean[size_t(i)], 10.0);
    EXPECT_LT(mean[size_t(i)], 130.0);
  }
  for (int i = 0; i < 7; ++i)
    for (int j = i + 1; j < 7; ++j) {
      double d = 0;
      for (size_t k = 0; k < bg[size_t(i)].rgb.size(); ++k)
        d += std::abs(int(bg[size_t(i)].rgb[k]) - int(bg[size_t(j)].rgb[k]));
      EXPECT_GT(d / bg[size_t(i)].rgb.size(), 12.0) << "BBACK" << i + 1 << " and BBACK" << j + 1 << " look alike";
    }
}

TEST(AssetgenPictures, HudPiecesStayInsideTheirCells) {
  Bmp b;
  ASSERT_TRUE(ReadBmp("MYMY.BMP", b));
  // Digits sit at a 7-pixel pitch with no gap between cells: each glyph leaves its cell's outer
  // columns empty, so a cut one pixel off never shows a piece of the neighbour.
  for (int d = 0; d < 10; ++d) {
    SCOPED_TRACE("digit " + std::to_string(d));
    int x0 = 8 + 7 * d;
    EXPECT_EQ(VisibleIn(b, {x0, 70, x0 + 1, 80}), 0);
    EXPECT_EQ(VisibleIn(b, {x0 + 6, 70, x0 + 7, 80}), 0);
    EXPECT_GT(VisibleIn(b, {x0 + 1, 70, x0 + 6, 80}), 8);
  }
  // Digits differ from each other.
  for (int d = 0; d < 10; ++d)
    for (int e = d + 1; e < 10; ++e) {
      int diff = 0;
      for (int y = 70; y < 80; ++y)
        for (int x = 0; x < 7; ++x) diff += b.Visible(8 + 7 * d + x, y) != b.Visible(8 + 7 * e + x, y);
      EXPECT_GT(diff, 2) << d << " vs " << e;
    }
  // The banner is a solid plate (it is stretched 5x and more), the streaks each fill their own 3 columns.
  EXPECT_EQ(VisibleIn(b, {81, 70, 136, 80}), 55 * 10);
  for (int k = 0; k < 7; ++k) EXPECT_GT(VisibleIn(b, {140 + 3 * k, 70, 141 + 3 * k, 80}), 3) << "streak " << k;
  // Nothing between the pieces that a neighbouring cut could pick up.
  EXPECT_EQ(VisibleIn(b, {0, 70, 8, 80}), 0);
  EXPECT_EQ(VisibleIn(b, {78, 70, 81, 80}), 0);
  EXPECT_EQ(VisibleIn(b, {160, 70, 170, 80}), 0);
  EXPECT_EQ(VisibleIn(b, {194, 70, 200, 80}), 0);

  Bmp s;
  ASSERT_TRUE(ReadBmp("SUJI09.BMP", s));
  for (int d = 0; d < 10; ++d) {
    EXPECT_EQ(VisibleIn(s, {20 * d, 0, 20 * d + 1, 25}), 0) << "large digit " << d << " touches its left edge";
    EXPECT_EQ(VisibleIn(s, {20 * d + 19, 0, 20 * d + 20, 25}), 0) << "large digit " << d << " touches its right edge";
  }
}

TEST(AssetgenPictures, SightsAndMarkerAreFramesWithSeeThroughMiddles) {
  struct Case {
    const char* file;
    Rect middle;
  };
  const Case cases[] = {
      {"TPANEL3.BMP", {30, 25, 90, 70}}, {"TPANEL2.BMP", {60, 50, 240, 190}}, {"ROCK1.BMP", {22, 22, 38, 38}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Bmp b;
    ASSERT_TRUE(ReadBmp(c.file, b));
    int area = (c.middle.r - c.middle.l) * (c.middle.b - c.middle.t);
    // Only a small centre mark may sit in the middle.
    EXPECT_LT(VisibleIn(b, c.middle), area / 20);
    EXPECT_GT(VisibleIn(b, {0, 0, b.w, b.h}), b.w + b.h);
  }
}

TEST(AssetgenPictures, ShipFramesBankAwayFromLevelFlight) {
  for (const char* file : {"MY.BMP", "MY2.BMP"}) {
    SCOPED_TRACE(file);
    Bmp b;
    ASSERT_TRUE(ReadBmp(file, b));
    auto width = [&](int frame) {
      int lo = 60, hi = -1;
      for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 60; ++x)
          if (b.Visible(60 * frame + x, y)) lo = std::min(lo, x), hi = std::max(hi, x);
      return hi - lo + 1;
    };
    // Level flight is the widest; the bank narrows steadily toward frames 0 and 6.
    EXPECT_GT(width(3), width(2));
    EXPECT_GT(width(2), width(0));
    EXPECT_GT(width(4), width(6));
  }
  Bmp a, b;
  ASSERT_TRUE(ReadBmp("MY.BMP", a));
  ASSERT_TRUE(ReadBmp("MY2.BMP", b));
  int differ = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) differ += std::abs(int(a.rgb[i]) - int(b.rgb[i])) > 40;
  EXPECT_GT(differ, int(a.rgb.size() / 10)) << "the two ships look alike";
}

TEST(AssetgenPictures, BulletsAndShotsHaveHotCoresInEveryCell) {
  // Bullets must stay unmistakable over every background: each cell carries a near-white core.
  for (const PictureCase& pc : Pictures()) {
    std::string f = pc.file;
    bool bullet = f.rfind("VAL", 0) == 0 || f == "ZAL20.BMP" || f.rfind("SFLH", 0) == 0 || f.rfind("FLHST", 0) == 0 ||
                  f == "FLW1.BMP" || f == "FBOM1.BMP";
    if (!bullet) continue;
    SCOPED_TRACE(f);
    Bmp b;
    ASSERT_TRUE(ReadBmp(f, b));
    for (const Rect& r : pc.rects) {
      int hot = 0;
      for (int y = r.t; y < r.b; ++y)
        for (int x = r.l; x < r.r; ++x) {
          const uint8_t* p = b.At(x, y);
          hot += p[0] >= 220 && p[1] >= 220 && p[2] >= 220;
        }
      EXPECT_GT(hot, 0) << "no hot core in the cell at x " << r.l;
    }
  }
}

// Whether a pixel of a cell shows, and whether it and its eight neighbours all do (a solid pixel).
struct CellView {
  const Bmp& b;
  int cx, cy, cw, ch;
  bool Shown(int x, int y) const { return x >= cx && y >= cy && x < cx + cw && y < cy + ch && b.Visible(x, y); }
  bool Around(int x, int y, int r) const {
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i)
        if (!Shown(x + i, y + j)) return false;
    return true;
  }
};

int Value(const uint8_t* p) { return int(std::max({p[0], p[1], p[2]})); }

TEST(AssetgenPictures, KeyedLightsAndSmokeEndInTheKeyWithoutADarkRim) {
  // Blasts, smoke, flames and shot glows are drawn with the colour key, which shows a pixel whole:
  // a soft edge fading toward black would stay a dark ring over whatever bright lies under it
  // (overlapping bomb blasts, an explosion over a boss). Their edges step from the body straight
  // into the key instead: lights down to about half their colour at most, the explosions' fire and
  // smoke (whose soft edges thin out in a pattern of whole pixels) keeping nearly their own.
  struct Case {
    const char* file;
    int cw, ch;       // cell size; the cells are drawn one at a time
    int keepPercent;  // the least an edge pixel keeps of the darkest body pixel near it
  };
  const Case cases[] = {{"ZBAK1.BMP", 60, 60, 72},  {"ZBAK2.BMP", 80, 80, 72},  {"ZBAK3.BMP", 80, 80, 72},
                        {"ZBAK4.BMP", 80, 80, 72},  {"ZBAK6.BMP", 40, 40, 50},  {"BBAK1.BMP", 160, 160, 72},
                        {"GFBAK1.BMP", 60, 60, 72}, {"FBOM1.BMP", 80, 80, 50},  {"ZFIRE1.BMP", 20, 70, 50},
                        {"SFLH1.BMP", 60, 60, 50},  {"SFLH2.BMP", 60, 60, 50},  {"SFLH3.BMP", 60, 60, 50},
                        {"FLHST.BMP", 70, 36, 50},  {"FLHST2.BMP", 70, 36, 50}, {"FLW1.BMP", 120, 60, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Bmp b;
    ASSERT_TRUE(ReadBmp(c.file, b));
    int edges = 0, dim = 0, rims = 0;
    std::string first;
    for (int cy = 0; cy + c.ch <= b.h; cy += c.ch)
      for (int cx = 0; cx + c.cw <= b.w; cx += c.cw) {
        const CellView cell{b, cx, cy, c.cw, c.ch};
        for (int y = cy; y < cy + c.ch; ++y)
          for (int x = cx; x < cx + c.cw; ++x) {
            if (!cell.Shown(x, y)) continue;
            const int v = Value(b.At(x, y));
            if (v < 48 && dim++ == 0) first = "dim pixel at (" + std::to_string(x) + "," + std::to_string(y) + ")";
            if (cell.Around(x, y, 1)) continue;
            // An edge pixel against the darkest body pixel near it (body: two pixels from any key).
            int body = 256;
            for (int j = -4; j <= 4; ++j)
              for (int i = -4; i <= 4; ++i)
                if (cell.Around(x + i, y + j, 2)) body = std::min(body, Value(b.At(x + i, y + j)));
            if (body == 256) continue;  // a lone spark: no body to compare with
            ++edges;
            if (100 * v < c.keepPercent * (body - 4) && rims++ == 0)
              first += " rim pixel at (" + std::to_string(x) + "," + std::to_string(y) + ") value " +
                       std::to_string(v) + " beside body " + std::to_string(body);
          }
      }
    EXPECT_GT(edges, 50);
    EXPECT_EQ(dim, 0) << first;
    EXPECT_EQ(rims, 0) << first;
  }
}

TEST(AssetgenPictures, ExplosionsBurnAwayAndTheirSmokeThinsIntoTheKey) {
  // An explosion's last cells are left on screen where it ended (and the player's last burst under
  // the continue prompt, where the stage stands still): they hold no opaque layer of smoke or
  // fire, only a thin pattern with the key showing through it. Solid: a pixel shown with all its
  // neighbours.
  struct Case {
    const char* file;
    std::vector<Rect> cells;  // in the order they are shown
  };
  const Case cases[] = {{"ZBAK1.BMP", Row(60, 60, 10)},  {"ZBAK2.BMP", Row(80, 80, 8)},
                        {"ZBAK3.BMP", Row(80, 80, 10)},  {"ZBAK4.BMP", Row(80, 80, 10)},
                        {"BBAK1.BMP", Row(160, 160, 4)}, {"GFBAK1.BMP", DeathBurstCells()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Bmp b;
    ASSERT_TRUE(ReadBmp(c.file, b));
    const size_t n = c.cells.size();
    int most = 0;
    for (size_t k = 0; k < n; ++k) {
      const Rect& r = c.cells[k];
      const CellView cell{b, r.l, r.t, r.r - r.l, r.b - r.t};
      int shown = 0, solid = 0;
      for (int y = r.t; y < r.b; ++y)
        for (int x = r.l; x < r.r; ++x) {
          shown += cell.Shown(x, y);
          solid += cell.Shown(x, y) && cell.Around(x, y, 1);
        }
      most = std::max(most, shown);
      if (k >= n - n / 3) {
        EXPECT_LE(solid * 50, cell.cw * cell.ch) << "cell " << k << ": " << solid << " solid pixels";
        EXPECT_GT(shown, 0) << "cell " << k << " is empty";
      }
      if (k + 1 == n) {
        EXPECT_LT(shown * 3, most) << "the last cell shows " << shown << " pixels";
      }
    }
  }
}

TEST(AssetgenPictures, KeyedPicturesOverThePlayFieldHaveNoDarkFringe) {
  // The power item and the explosions are drawn over every background: nothing dark touches the
  // key around them (a glow fading toward black would sit as a dark disc around the item).
  for (const char* file :
       {"SPOWER1.BMP", "ZBAK1.BMP", "ZBAK2.BMP", "ZBAK3.BMP", "ZBAK4.BMP", "BBAK1.BMP", "GFBAK1.BMP", "FBOM1.BMP"}) {
    SCOPED_TRACE(file);
    Bmp b;
    ASSERT_TRUE(ReadBmp(file, b));
    const CellView whole{b, 0, 0, b.w, b.h};
    int fringe = 0, dark = 0, shown = 0;
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        if (!whole.Shown(x, y)) continue;
        ++shown;
        if (Value(b.At(x, y)) >= 64) continue;
        ++dark;
        fringe += !whole.Around(x, y, 1);
      }
    EXPECT_EQ(fringe, 0);
    EXPECT_LE(dark * 20, shown) << dark << " dark pixels of " << shown;
  }
}

TEST(AssetgenPictures, GeneratorWritesTheSameBytesAgain) {
  // A folder of its own: other builds may run this test at the same time.
  char tmpl[] = "/tmp/varnosk_assetgen_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  std::string cmd = "./varnosk-assetgen '" + dir + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  for (const PictureCase& pc : Pictures()) {
    EXPECT_TRUE(ReadAll(pc.file) == ReadAll(dir + "/" + pc.file)) << pc.file << " differs between runs";
  }
  for (const char* f : {"BOM.WAV", "SHOT.WAV", "VRK5.MID", "VRK1.MID", "DRAV1.MID", "VRK3.MID", "VRK4.MID", "DRAV2.MID",
                        "VRK6.MID", "FLYEND1.MID"})
    EXPECT_TRUE(ReadAll(f) == ReadAll(dir + "/" + f)) << f << " differs between runs";
  std::string clean = "rm -rf '" + dir + "'";
  EXPECT_EQ(std::system(clean.c_str()), 0);
}

}  // namespace
