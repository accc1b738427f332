// Draws and blurs of no size: each still locks its surfaces, draws nothing
// and answers by the lock, 1 or 0. Only a draw clipped to less than nothing
// (a width or height below 0) returns 1 without a lock.
#include <functional>
#include <string>

#include "engine/draw/layout_fixture.h"
#include "engine/effects/distort_glow.h"
#include "engine/effects/effects_screen.h"
#include "engine/effects/recolour.h"

namespace {

using fxtest::ScreenFixture;

class ZeroSizeDrawsTest : public ScreenFixture {
 protected:
  // The game's width, so that the right edge is the clip's 640; few rows,
  // so that the whole screen is quickly compared after every draw.
  static constexpr int kScreenW = 640, kScreenH = 64;
  int ScreenWidth() const override { return kScreenW; }
  int ScreenHeight() const override { return kScreenH; }
};

// A draw of the rectangle (x, y, w, h): an object draw of source (0, 0)-(w, h)
// to (x, y), or a screen effect on that area.
using Draw = std::function<int(int x, int y, int w, int h, int object)>;

struct DrawCase {
  const char* name;
  Draw draw;
  bool screenEffect;
};

// How a draw of a shape ends: it locks (0 under a failed lock), it stops
// before any lock (1 always), or the shape is a real draw held by the
// member's own tests.
enum class Ends { kLocks, kNoLock, kDraws };

struct Shape {
  const char* name;
  int x, y, w, h;
  Ends objectDraw, screenEffect;
};

TEST_P(ZeroSizeDrawsTest, LockDrawNothingAndAnswerByTheLock) {
  const DrawCase draws[] = {
      {"Grey", [](int x, int y, int w, int h, int n) { return BltObjectGrey(x, y, n, 0, 0, w, h); }, false},
      {"Channels", [](int x, int y, int w, int h, int n) { return BltObjectChannels(x, y, 1, 0, 1, n, 0, 0, w, h); },
       false},
      {"Bright", [](int x, int y, int w, int h, int n) { return BltObjectBright(x, y, 0.5f, n, 0, 0, w, h); }, false},
      {"BrightRgb",
       [](int x, int y, int w, int h, int n) { return BltObjectBrightRgb(x, y, 0.5f, 0.2f, 1.0f, n, 0, 0, w, h); },
       false},
      {"Darken", [](int x, int y, int w, int h, int n) { return BltObjectDarken(x, y, 10, n, 0, 0, w, h); }, false},
      {"DarkenRgb",
       [](int x, int y, int w, int h, int n) { return BltObjectDarkenRgb(x, y, 10, 20, 0, n, 0, 0, w, h); }, false},
      {"Smooth", [](int x, int y, int w, int h, int n) { return BltObjectSmooth(x, y, n, 0, 0, w, h); }, false},
      {"Blur", [](int x, int y, int w, int h, int n) { return BltObjectBlur(x, y, 2, n, 0, 0, w, h); }, false},
      {"Mirror", [](int x, int y, int w, int h, int n) { return BltObjectMirror(x, y, 1, n, 0, 0, w, h); }, false},
      {"Ripple",
       [](int x, int y, int w, int h, int n) { return BltObjectRipple(x, y, 3, 2, 1, 1.0f, 0.5f, n, 0, 0, w, h); },
       false},
      // Modes 1 and 3 also fill toward the screen's left or top edge: a
      // draw of no size fills nothing.
      {"Extend mode 1", [](int x, int y, int w, int h, int n) { return BltObjectExtend(x, y, 1, 0, n, 0, 0, w, h); },
       false},
      {"Extend mode 3", [](int x, int y, int w, int h, int n) { return BltObjectExtend(x, y, 3, 0, n, 0, 0, w, h); },
       false},
      {"Displace", [](int x, int y, int w, int h, int n) { return DisplaceByObject(x, y, 1.0f, n, 0, 0, w, h); },
       false},
      {"Glow", [](int x, int y, int w, int h, int n) { return BltObjectGlow(x, y, 0, 0, 0, 0xFF, 1, n, 0, 0, w, h); },
       false},
      {"Blur4", [](int x, int y, int w, int h, int) { return Blur4(x, y, w, h); }, true},
      {"Blur4Fade", [](int x, int y, int w, int h, int) { return Blur4Fade(1, 1, 1, x, y, w, h); }, true},
      {"RisingBlur", [](int x, int y, int w, int h, int) { return RisingBlur(x, y, w, h); }, true},
      {"RisingBlurFade", [](int x, int y, int w, int h, int) { return RisingBlurFade(1, 0, 1, x, y, w, h); }, true},
  };
  const Shape shapes[] = {
      {"zero width", 20, 30, 0, 6, Ends::kLocks, Ends::kLocks},
      {"zero height", 20, 30, 6, 0, Ends::kLocks, Ends::kLocks},
      {"at the clip's right edge", kScreenW, 30, 6, 6, Ends::kLocks, Ends::kLocks},
      {"at the clip's bottom edge", 20, kScreenH, 6, 6, Ends::kLocks, Ends::kLocks},
      {"under 3 x 3", 20, 30, 2, 2, Ends::kDraws, Ends::kLocks},
      {"two rows", 20, 30, 8, 2, Ends::kDraws, Ends::kLocks},
      // Clipped to a width or height below 0: an object draw stops before
      // its locks, a screen effect (which does not clip) still locks.
      {"a column past the right edge", kScreenW + 1, 30, 6, 6, Ends::kNoLock, Ends::kLocks},
      {"a row past the bottom edge", 20, kScreenH + 1, 6, 6, Ends::kNoLock, Ends::kLocks},
  };
  // Every source pixel lit, none 0, over a screen of pixels unlike their
  // neighbours, and a random table of 2s: any pixel a draw touched would
  // change.
  const uint16_t lit = P(31, 17, 9);
  const int n = MakeObject(8, 8, std::vector<uint16_t>(64, lit));
  for (auto& v : RandomTable) v = 2;
  for (const DrawCase& d : draws)
    for (const Shape& s : shapes) {
      const Ends ends = d.screenEffect ? s.screenEffect : s.objectDraw;
      if (ends == Ends::kDraws) continue;
      for (const bool lockFails : {false, true}) {
        SCOPED_TRACE(std::string(d.name) + ", " + s.name + (lockFails ? ", lock fails" : ", lock holds"));
        for (int j = 0; j < kScreenH; ++j)
          for (int i = 0; i < kScreenW; ++i) BB(i, j) = P(i % 29 + 1, j % 23 + 1, (i + j) % 19 + 1);
        const auto before = Whole();
        const int cursor = GlowNoiseCursor;
        const ScreenEffectCursors cursors = ScreenEffects16;
        headless::ForceLockFailure(lockFails);
        EXPECT_EQ(d.draw(s.x, s.y, s.w, s.h, n), lockFails && ends == Ends::kLocks ? 0 : 1);
        headless::ForceLockFailure(false);
        EXPECT_TRUE(Whole() == before) << "the draw changed the back buffer";
        EXPECT_EQ(GlowNoiseCursor, cursor);
        EXPECT_EQ(ScreenEffects16.risingCursor, cursors.risingCursor);
        EXPECT_EQ(ScreenEffects16.risingRun, cursors.risingRun);
        EXPECT_EQ(ScreenEffects16.risingFadeRun, cursors.risingFadeRun);
        EXPECT_EQ(ObjectSurface(n)->lockCount, 0);
        EXPECT_EQ(BackBuffer()->lockCount, 0);
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ZeroSizeDrawsTest, ::testing::Bool(), fxtest::LayoutName);

}  // namespace
