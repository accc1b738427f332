// The keyed blit through the pictures' span tables against a plain
// pixel-by-pixel keyed copy: random pictures, keys, clip rectangles, source
// rectangles and places, widths 1 to 70; and pictures whose pixels or key
// change after their spans were taken.
#include <algorithm>
#include <vector>

#include "engine/draw/draw_fixture.h"
#include "engine/draw/key_spans.h"
#include "engine/system/random.h"

namespace {

constexpr uint16_t kBackFill = 0x5A5A;

int Rand(int n) { return varnosk::RandomNext() % n; }

// A row of runs: key pixels and drawn ones in stretches of 1 to 40, so rows
// hold short gaps (kept inside a span) and long ones (splitting spans).
std::vector<uint16_t> RunPicture(int w, int h, uint16_t key) {
  std::vector<uint16_t> p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    bool drawn = Rand(2) == 0;
    for (int x = 0; x < w;) {
      const int run = 1 + Rand(Rand(4) == 0 ? 40 : 6);
      for (int i = 0; i < run && x < w; ++i, ++x) {
        uint16_t v = key;
        if (drawn) do
            v = static_cast<uint16_t>(varnosk::RandomNext() * 2 + Rand(2));
          while (v == key);
        p[static_cast<size_t>(y) * w + x] = v;
      }
      drawn = !drawn;
    }
  }
  return p;
}

class KeyedSpansTest : public ScreenTest {
 protected:
  // Writes pixels into object n through a lock, as the engine's drawing does.
  static void WritePixels(int n, int w, int h, const std::vector<uint16_t>& pixels) {
    plat::Surface* s = ObjectSurface(n);
    uint16_t* p = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(plat::LockSurface(s, &p, &pitch), plat::kVideoOk);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p[y * (pitch / 2) + x] = pixels[static_cast<size_t>(y) * w + x];
    plat::UnlockSurface(s);
  }
  // An object of w x h with these pixels whose key is the 5-6-5 pixel
  // `key`, its spans taken by the key's setting.
  static int KeyedObject(int w, int h, const std::vector<uint16_t>& pixels, uint16_t key) {
    const int n = zaRizi::CreateObject(w, h, 1);
    WritePixels(n, w, h, pixels);
    SetObjectColourKey(n, MakeRgb((key >> 11) << 3, ((key >> 5) & 63) << 2, (key & 31) << 3));
    EXPECT_EQ(ObjectSurface(n)->colourKey, key);
    return n;
  }
  // Object n's pixels with every drawn one given another colour (0x1234 or
  // 0x4321, for a key other than those), so that its spans stay as they were.
  static std::vector<uint16_t> Recoloured(int n, int w, int h) {
    std::vector<uint16_t> p(static_cast<size_t>(w) * h);
    const plat::Surface* s = ObjectSurface(n);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint16_t v = s->pixels[y * (s->pitch / 2) + x];
        p[static_cast<size_t>(y) * w + x] =
            v == s->colourKey ? v : static_cast<uint16_t>(v == 0x1234 ? 0x4321 : 0x1234);
      }
    return p;
  }
  static void Noise() {
    plat::Surface* b = ScreenState.backBuffer;
    for (int y = 0; y < b->height; ++y)
      for (int x = 0; x < b->width; ++x) b->pixels[y * (b->pitch / 2) + x] = static_cast<uint16_t>(x * 7 + y * 131);
  }
  static std::vector<uint16_t> BackPixels() {
    const plat::Surface* b = ScreenState.backBuffer;
    std::vector<uint16_t> out;
    for (int y = 0; y < b->height; ++y)
      out.insert(out.end(), b->pixels + y * (b->pitch / 2), b->pixels + y * (b->pitch / 2) + b->width);
    return out;
  }
  // The keyed draw of object n as the rule gives it, pixel by pixel, on a
  // copy of the back buffer.
  static void Reference(std::vector<uint16_t>* back, int x, int y, int n, int l, int t, int r, int b) {
    const RectI c{std::max(ClipRect.left, 0), std::max(ClipRect.top, 0), std::min(ClipRect.right, 640),
                  std::min(ClipRect.bottom, 480)};
    if (x + (r - l) > c.right) r = c.right - x + l;
    if (y + (b - t) > c.bottom) b = c.bottom - y + t;
    if (x < c.left) l += c.left - x, x = c.left;
    if (y < c.top) t += c.top - y, y = c.top;
    const plat::Surface* s = ObjectSurface(n);
    if (r < l || b < t || l < 0 || t < 0 || r > s->width || b > s->height) return;
    for (int j = t; j < b; ++j)
      for (int i = l; i < r; ++i) {
        const uint16_t v = s->pixels[j * (s->pitch / 2) + i];
        if (v != s->colourKey) (*back)[static_cast<size_t>(y + j - t) * 640 + (x + i - l)] = v;
      }
  }
  // Draws object n (w x h) six times with random clips, source rectangles
  // and places, each checked against the rule.
  static void RandomDraws(int n, int w, int h) {
    for (int draw = 0; draw < 6; ++draw) {
      const int cl = Rand(200), ct = Rand(200);
      SetClipRect(cl, ct, cl + Rand(300), ct + Rand(300));
      const int l = Rand(w), t = Rand(h);
      const int r = l + Rand(w - l + 1), b = t + Rand(h - t + 1);
      DrawAndCompare(cl - w + Rand(2 * w + 40), ct - h + Rand(2 * h + 40), n, l, t, r, b);
    }
  }
  // Draws with BltObject and checks the whole back buffer against the rule.
  static void DrawAndCompare(int x, int y, int n, int l, int t, int r, int b) {
    std::vector<uint16_t> want = BackPixels();
    Reference(&want, x, y, n, l, t, r, b);
    BltObject(x, y, n, l, t, r, b);
    const std::vector<uint16_t> got = BackPixels();
    if (got == want) return;
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "at " << i % 640 << "," << i / 640;
  }
};

TEST_F(KeyedSpansTest, RandomPicturesClipsAndRectanglesMatchThePixelRule) {
  varnosk::RandomSeed(18);
  for (int trial = 0; trial < 280; ++trial) {
    const int w = 1 + trial % 70, h = 1 + Rand(24);
    const uint16_t key = static_cast<uint16_t>(Rand(4) == 0 ? 0 : varnosk::RandomNext() * 2);
    const int n = KeyedObject(w, h, RunPicture(w, h, key), key);
    ASSERT_NE(CurrentObjectSpans(n, ObjectSurface(n)), nullptr);
    SCOPED_TRACE(testing::Message() << "trial " << trial << " " << w << "x" << h);
    Noise();
    RandomDraws(n, w, h);
    ReleaseObject(n);
  }
  SetClipRect(0, 0, 640, 480);
}

// Narrow pictures are blended whole over the box of their drawn pixels and
// wide ones walked span by span: pictures with borders of key pixels of
// every thickness (the box smaller than the picture, or empty), at widths on
// both sides of that line; in every fourth the box is wholly drawn, so its
// rows are single runs of any length up to the width.
TEST_F(KeyedSpansTest, KeyBordersAndWidePicturesMatchThePixelRule) {
  varnosk::RandomSeed(1818);
  for (int trial = 0; trial < 160; ++trial) {
    const int w = trial % 2 == 0 ? 1 + Rand(140) : 100 + Rand(240), h = 1 + Rand(24);
    const uint16_t key = static_cast<uint16_t>(Rand(4) == 0 ? 0 : varnosk::RandomNext() * 2);
    std::vector<uint16_t> pixels = RunPicture(w, h, key);
    const int left = Rand(w + 1), top = Rand(h + 1);
    const int right = w - Rand(w - left + 1), bottom = h - Rand(h - top + 1);
    const bool whole = trial % 4 == 1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint16_t& p = pixels[static_cast<size_t>(y) * w + x];
        if (x < left || x >= right || y < top || y >= bottom)
          p = key;
        else if (whole)
          p = static_cast<uint16_t>(key ^ (1 + (x * 31 + y) % 0x7FFF));
      }
    const int n = KeyedObject(w, h, pixels, key);
    ASSERT_NE(CurrentObjectSpans(n, ObjectSurface(n)), nullptr);
    SCOPED_TRACE(testing::Message() << "trial " << trial << " " << w << "x" << h << " drawn in [" << left << ","
                                    << right << ")x[" << top << "," << bottom << ")");
    Noise();
    RandomDraws(n, w, h);
    SetClipRect(0, 0, 640, 480);
    DrawAndCompare(Rand(640 - w + 1), Rand(480 - h + 1), n, 0, 0, w, h);
    ReleaseObject(n);
  }
  SetClipRect(0, 0, 640, 480);
}

// Sprite rows of one run are copied rather than blended: runs of every length
// from 1 to the width at every offset of pictures on both sides of each
// vector width and of the widest sprite, cut by clip rectangles, between rows of other kinds (none drawn,
// a key pixel inside the run, two runs) so the row kinds change often.
TEST_F(KeyedSpansTest, RowsOfOneRunAtEveryLengthAndOffsetMatchThePixelRule) {
  varnosk::RandomSeed(1881);
  for (const int w : {12, 16, 33, 70, 128}) {
    for (int len = 1; len <= w; ++len) {
      const uint16_t key = static_cast<uint16_t>(len % 3 == 0 ? 0 : varnosk::RandomNext() * 2);
      const auto drawn = [key] {
        uint16_t v;
        do v = static_cast<uint16_t>(varnosk::RandomNext() * 2 + Rand(2));
        while (v == key);
        return v;
      };
      std::vector<uint16_t> pixels;
      for (int offset = 0; offset + len <= w; ++offset) {
        std::vector<uint16_t> row(static_cast<size_t>(w), key);
        for (int x = offset; x < offset + len; ++x) row[static_cast<size_t>(x)] = drawn();
        pixels.insert(pixels.end(), row.begin(), row.end());
        if (offset % 4 != 3) continue;
        // Another kind of row: none drawn, a key pixel inside the run, or two runs.
        std::vector<uint16_t> other(static_cast<size_t>(w), key);
        if (offset % 12 != 3) {
          for (int x = offset; x < offset + len; ++x) other[static_cast<size_t>(x)] = drawn();
          if (offset % 12 == 7)
            other[static_cast<size_t>(offset + len / 2)] = key;
          else
            other[static_cast<size_t>(w - 1 - offset % w)] = drawn();
        }
        pixels.insert(pixels.end(), other.begin(), other.end());
      }
      const int h = static_cast<int>(pixels.size()) / w;
      const int n = KeyedObject(w, h, pixels, key);
      ASSERT_NE(CurrentObjectSpans(n, ObjectSurface(n)), nullptr);
      SCOPED_TRACE(testing::Message() << w << "x" << h << ", runs of " << len);
      Noise();
      // Whole, then cut by the clip rectangle's sides, by the source
      // rectangle's, and by both.
      for (int cut = 0; cut < 4; ++cut) {
        const int x = 100 + Rand(400), y = Rand(480 - h + 1);
        const int cl = cut & 1 ? x + Rand(w) : 0;
        SetClipRect(cl, 0, cut & 1 ? cl + 1 + Rand(x + w - cl) : 640, 480);
        const int l = cut & 2 ? Rand(w) : 0;
        DrawAndCompare(x, y, n, l, 0, cut & 2 ? l + 1 + Rand(w - l) : w, h);
      }
      ReleaseObject(n);
    }
  }
  SetClipRect(0, 0, 640, 480);
}

// Each way a picture's pixels or key change after its spans were taken; the
// draws after the change, the first and the later ones (when the spans are
// taken again), follow the new pixels: for a sprite, and for a picture wide
// enough to be walked span by span from the copy of its spans' pixels.
TEST_F(KeyedSpansTest, ChangedPicturesDrawTheirNewPixels) {
  struct Case {
    const char* what;
    void (*change)(int n, int other, int w, int h);
  } cases[] = {
      {"written through a lock", [](int n, int, int w, int h) { WritePixels(n, w, h, RunPicture(w, h, 0x0000)); }},
      {"drawn into",
       [](int n, int other, int w, int h) { BltObjectToObjectOpaque(n, 5, 3, other, 0, 0, w - 10, h - 10); }},
      {"keyed draw into", [](int n, int other, int w, int h) { BltObjectToObject(n, 0, 0, other, 0, 0, w, h); }},
      {"cleared", [](int n, int, int, int) { ClearObject(n); }},
      {"new key", [](int n, int, int, int) { SetObjectColourKey(n, MakeRgb(255, 255, 255)); }},
      {"key copied", [](int n, int other, int, int) { CopyColourKey(n, other); }},
  };
  varnosk::RandomSeed(7);
  for (const int w : {40, kWholeRowsMost + 72}) {
    const int h = 20;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << w << " wide");
      const int n = KeyedObject(w, h, RunPicture(w, h, 0x0000), 0x0000);
      const int other = KeyedObject(w, h, RunPicture(w, h, 0xFFFF), 0xFFFF);
      Noise();
      DrawAndCompare(100, 100, n, 0, 0, w, h);
      c.change(n, other, w, h);
      for (int i = 0; i < 3; ++i) DrawAndCompare(100 + 50 * i, 200 + 30 * i, n, 0, 0, w, h);
      // Only the colours of its drawn pixels changed: the same spans.
      WritePixels(n, w, h, Recoloured(n, w, h));
      for (int i = 0; i < 3; ++i) DrawAndCompare(90 + 50 * i, 300 + 30 * i, n, 0, 0, w, h);
      ReleaseObject(other);
      ReleaseObject(n);
    }
  }
}

// A wide picture keeps a copy of its spans' pixels only once it has been
// drawn wider than a sprite: pictures drawn in cells do not pay for one.
TEST_F(KeyedSpansTest, OnlyPicturesDrawnWideKeepTheirSpansPixels) {
  varnosk::RandomSeed(99);
  const int w = kWholeRowsMost + 72, h = 12;
  const int n = KeyedObject(w, h, RunPicture(w, h, 0x0000), 0x0000);
  const KeySpanTable& t = ObjectSpanTables[n];
  Noise();
  DrawAndCompare(10, 10, n, 0, 0, kWholeRowsMost, h);
  EXPECT_TRUE(t.packed.empty());
  DrawAndCompare(10, 40, n, 0, 0, w, h);
  size_t drawn = 0;
  for (const KeySpan& sp : t.spans) drawn += static_cast<size_t>(sp.end - sp.begin);
  EXPECT_EQ(t.packed.size(), drawn);
  ReleaseObject(n);
}

TEST_F(KeyedSpansTest, LoadedPicturesHaveSpansMadeOnesNot) {
  std::vector<uint32_t> rgb(8 * 3, 0x000000);
  rgb[9] = 0xFF0000;
  WriteBmp("P.BMP", bmptest::Rgb24(8, 3, rgb));
  const int loaded = zaRizi::LoadObject("P.BMP", 1);
  const int made = MakeSolid(8, 3, 0x1234);
  EXPECT_NE(CurrentObjectSpans(loaded, ObjectSurface(loaded)), nullptr);
  // A made object is written directly by its maker; it is drawn pixel by pixel.
  EXPECT_EQ(CurrentObjectSpans(made, ObjectSurface(made)), nullptr);
  EXPECT_EQ(CurrentObjectSpans(made, ObjectSurface(made)), nullptr);
  FillBack(kBackFill);
  BltObject(0, 0, loaded, 0, 0, 8, 3);
  EXPECT_EQ(Back(1, 1), 0xF800);
  EXPECT_EQ(Back(0, 1), kBackFill);
  ReleaseObject(loaded);
  EXPECT_EQ(CurrentObjectSpans(loaded, ObjectSurface(loaded)), nullptr);
}

}  // namespace
