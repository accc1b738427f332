// What the title and the HUD put on the screen, checked pixel by pixel against
// the pictures they draw from.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/draw/blit.h"
#include "engine/draw/objects.h"
#include "engine/draw/screen.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "game/flow/hud.h"
#include "game/flow/scenes.h"
#include "platform/headless/headless_video.h"
#include "tests/tools/sim/with_program.h"
#include "tools/sim/runner.h"

namespace {

// Reads the back buffer. The pitch is in bytes and pixels are 16-bit, so a pitch of 1280 bytes
// gives 640 pixels per row.
uint16_t ScreenPixel(int x, int y) {
  const plat::Surface* s = BackBuffer();
  return s->pixels[y * (s->pitch / 2) + x];
}

// Indexes a presented frame whose rows are exactly FrameWidth() pixels long, with nothing between
// rows.
uint16_t FramePixel(const std::vector<uint16_t>& frame, int x, int y) {
  return frame[static_cast<size_t>(y) * headless::FrameWidth() + x];
}

// The pixel a keyed draw of object n's (sx, sy) leaves over black.
uint16_t KeyedOverBlack(int n, int sx, int sy) {
  const plat::Surface* s = ObjectSurface(n);
  const uint16_t p = s->pixels[sy * (s->pitch / 2) + sx];
  // A keyed blit does not draw a pixel equal to the surface's colour key, so that pixel stays 0
  // over a cleared screen.
  return (s->hasColourKey && p == s->colourKey) ? 0 : p;
}

// Counts the pixels of the screen rectangle at (x, y) that differ from object
// n's cell (sx, sy, w, h) drawn keyed over black.
int CellMismatches(int x, int y, int n, int sx, int sy, int w, int h) {
  // Zero means the screen rectangle is exactly the keyed cell; a drawing offset or a wrong source
  // cell shows up as mismatches.
  int bad = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (ScreenPixel(x + i, y + j) != KeyedOverBlack(n, sx + i, sy + j)) ++bad;
  return bad;
}

int NonBlack(int x, int y, int w, int h) {
  int n = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (ScreenPixel(x + i, y + j) != 0) ++n;
  return n;
}

// Each counter value picks what the title shows. The table samples both ends of each picture's
// span and the black gaps between spans (501–509, 1005, 2505, and past 3600).
TEST(TitlePixels, PictureByCounterValue) {
  struct Case {
    int counter;                        // the value the frame counts up to
    int32_t SpriteHandleSet::*picture;  // nullptr: black field
  };
  const Case cases[] = {
      {1, &SpriteHandleSet::VRKG3},
      {500, &SpriteHandleSet::VRKG3},
      {501, nullptr},
      {509, nullptr},
      {510, &SpriteHandleSet::VRKG1},
      {1000, &SpriteHandleSet::VRKG1},
      {1005, nullptr},
      {1010, &SpriteHandleSet::VRKG2},
      {1510, &SpriteHandleSet::VRKG3},
      {2000, &SpriteHandleSet::VRKG3},
      {2010, &SpriteHandleSet::VRKG2},
      {2500, &SpriteHandleSet::VRKG2},
      {2505, nullptr},
      {2510, &SpriteHandleSet::TITLE},
      {3600, &SpriteHandleSet::TITLE},
      {3601, nullptr},
  };
  WithProgram([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE("counter " + std::to_string(c.counter));
      // TitleScene counts the frame up before it draws, so starting at counter - 1 makes this call
      // draw for counter.
      TitleFrameCounter = c.counter - 1;
      TitleScene();
      const std::vector<uint16_t> frame = headless::LastFrame();
      ASSERT_FALSE(frame.empty());
      // The expected field, drawn from the picture itself; the help line's rows
      // (460 on) are left out.
      ClearScreen();
      if (c.picture) {
        const bool logo = c.picture == &SpriteHandleSet::TITLE;
        BltObject(logo ? 130 : 100, logo ? 90 : 0, SpriteHandles.*c.picture, 0, 0, logo ? 380 : 440, logo ? 300 : 480);
      }
      int bad = 0, lit = 0;
      // Every case draws the help line on rows 460 and below, so only rows 0–459 are compared.
      for (int y = 0; y < 460; ++y)
        for (int x = 0; x < 640; ++x) {
          if (FramePixel(frame, x, y) != ScreenPixel(x, y)) ++bad;
          if (FramePixel(frame, x, y) != 0) ++lit;
        }
      EXPECT_EQ(bad, 0);
      // Guards against both sides being black, as when the picture's handle draws nothing; the
      // exact match alone would pass that.
      EXPECT_EQ(lit > 0, c.picture != nullptr);
    }
    // The last case, 3601, passes 3600: the scene draws black and resets the counter to 0.
    EXPECT_EQ(TitleFrameCounter, 0) << "above 3600 the counter starts again";
  });
}

TEST(TitlePixels, HelpLineOnTheBottomRows) {
  WithProgram([] {
    // Counter 505 falls in the black gap from 501 to 509.
    TitleFrameCounter = 505;  // a black field: only the help line is lit
    TitleScene();
    const std::vector<uint16_t> frame = headless::LastFrame();
    int lit = 0, litOutside = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (FramePixel(frame, x, y) != 0) (y >= 460 && y < 472 ? lit : litOutside)++;
    EXPECT_GT(lit, 1000) << "navy background and white text";
    EXPECT_EQ(litOutside, 0);
  });
}

// Expected HUD for one set of values, one character per cell; each digit names the source cell
// that cell must match.
struct HudCase {
  const char* what;
  int32_t score, high, lives, bombs;
  const char* scoreDigits;  // '.' = nothing drawn
  const char* highDigits;
  const char* livesDigits;  // "" = hidden
  const char* bombDigits;
};
// The edges covered here: nine-digit values at their maximum, and 1000 lives showing only their
// first three digits (100). Also 100 bombs showing 10, negative lives or bombs hiding their
// digits, and a negative score (-5 → .00000005) whose first cell stays blank while the other eight
// show its magnitude.
const HudCase kHud[] = {
    {"start of a game", 0, 500, 111, 5, "000000000", "000000500", "111", "05"},
    {"cap", 999999999, 999999999, 95, 0, "999999999", "999999999", "095", "00"},
    {"negative lives hide the digits", 1234, 1234, -1, 3, "000001234", "000001234", "", "03"},
    {"100 bombs show their first two digits", 7, 500, 1000, 100, "000000007", "000000500", "100", "10"},
    {"negative score draws no sign cell", -5, 500, 0, -2, ".00000005", "000000500", "000", ""},
};

TEST(HudPixels, DigitsAndLabelsInTheirPlaces) {
  WithProgram([] {
    // The handles are read inside the body, while the start-up objects are loaded.
    const int32_t mymy = SpriteHandles.MYMY, suji = SpriteHandles.SUJI09;
    for (const HudCase& c : kHud) {
      SCOPED_TRACE(c.what);
      GameState.Score = c.score;
      GameState.HighScore = c.high;
      GameState.Lives = c.lives;
      GameState.BombStock = c.bombs;
      ClearScreen();
      DrawHud();
      // Score cells are 20×25 at x = 100 + 20i, each taken from SUJI09 at x = 20d (digit 7 → 140).
      // High-score cells are 7×10 at x = 300 + 10i on row 6, taken from MYMY's strip at y 70, x =
      // 8 + 7d (digit 5 → 43).
      for (int i = 0; i < 9; ++i) {
        const char ch = c.scoreDigits[i];
        if (ch == '.') {
          EXPECT_EQ(NonBlack(100 + 20 * i, 0, 20, 25), 0) << "score cell " << i;
        } else {
          const int d = ch - '0';
          EXPECT_EQ(CellMismatches(100 + 20 * i, 0, suji, 20 * d, 0, 20, 25), 0) << "score cell " << i;
        }
        const int h = c.highDigits[i] - '0';
        EXPECT_EQ(CellMismatches(300 + 10 * i, 6, mymy, 8 + 7 * h, 70, 7, 10), 0) << "high cell " << i;
      }
      const std::string lives = c.livesDigits, bombs = c.bombDigits;
      if (lives.empty()) {
        // Hidden lives leave the whole 30-pixel span of three cells from x 440 blank.
        EXPECT_EQ(NonBlack(440, 6, 30, 10), 0);
      }
      for (size_t i = 0; i < lives.size(); ++i)
        EXPECT_EQ(CellMismatches(440 + 10 * i, 6, mymy, 8 + 7 * (lives[i] - '0'), 70, 7, 10), 0);
      if (bombs.empty()) {
        // Hidden bombs leave both 10-pixel cells from x 520 blank.
        EXPECT_EQ(NonBlack(520, 6, 20, 10), 0);
      }
      for (size_t i = 0; i < bombs.size(); ++i)
        EXPECT_EQ(CellMismatches(520 + 10 * i, 6, mymy, 8 + 7 * (bombs[i] - '0'), 70, 7, 10), 0);
      // Each label sits just left of its count and is 24×10: the lives label comes from MYMY x
      // 200, the bombs label from x 170.
      EXPECT_EQ(CellMismatches(410, 6, mymy, 200, 70, 24, 10), 0) << "lives label";
      EXPECT_EQ(CellMismatches(490, 6, mymy, 170, 70, 24, 10), 0) << "bombs label";
      // The HUD must keep to the play field, x 100 to 540, which is where the start-up clip sets
      // it.
      EXPECT_EQ(NonBlack(0, 0, 100, 480) + NonBlack(540, 0, 100, 480), 0) << "clipped to the play field";
      // Everything from row 25 down, below the 25-row score digits, must stay black.
      EXPECT_EQ(NonBlack(100, 25, 440, 455), 0) << "nothing below the HUD line";
    }
  });
}

}  // namespace
