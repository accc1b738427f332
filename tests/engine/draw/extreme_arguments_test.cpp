// The blits, stretches, fills and blends at the ends of their arguments'
// ranges: each returns, draws alike at every tier and keeps its
// allocations bounded (every_tier.h). Run under the sanitizers' build, a
// row is also free of undefined behaviour.
#include <climits>

#include "engine/draw/blend.h"
#include "engine/draw/blit.h"
#include "engine/draw/every_tier.h"

namespace {

// Adds the three test pictures (50x40, 13x9 and 1x1 from MakePictures) to the base fixture's
// started screen.
class ExtremeDrawsTest : public fxtest::EveryTierFixture {
 protected:
  void SetUp() override {
    EveryTierFixture::SetUp();
    // The pictures are made after the base SetUp, so they exist before any row draws them.
    MakePictures();
  }
};

// Each row starts from the same patterned back buffer and pictures at every vector tier. It must
// match the scalar tier's pixels, return value and generator state, and keep allocations under
// kMostKept.
TEST_P(ExtremeDrawsTest, BlitsFillsAndBlends) {
  // The 1x1 picture is not drawn but is still compared, so a stray write into it is caught.
  const int big = pictures[0], small = pictures[1];
  // Rows wrapped in NoResult return 1, so only their effects are compared. The blend rows return
  // their own values, which must also match. Rows using the comma operator make two draws in one
  // row.
  ExpectAlikeAtEveryTier({
      {"a blit over every int",
       fxtest::NoResult([&] { BltObject(INT_MIN, INT_MIN, big, INT_MIN, INT_MIN, INT_MAX, INT_MAX); })},
      {"a blit from INT_MAX", fxtest::NoResult([&] { BltObject(INT_MAX, INT_MAX, big, 0, 0, 50, 40); })},
      {"an opaque blit of a source past the ints",
       fxtest::NoResult([&] { BltObjectOpaque(-10, -10, big, INT_MAX, INT_MAX, INT_MIN, INT_MIN); })},
      {"a blit into a picture over every int",
       fxtest::NoResult([&] { BltObjectToObject(big, INT_MIN, INT_MAX, small, INT_MIN, INT_MIN, INT_MAX, INT_MAX); })},
      {"an opaque blit into a picture from far off",
       fxtest::NoResult([&] { BltObjectToObjectOpaque(small, INT_MAX, INT_MIN, big, 0, 0, 50, 40); })},
      {"a blit of object numbers past the table",
       fxtest::NoResult([&] { BltObject(0, 0, INT_MIN, 0, 0, 5, 5), BltObject(0, 0, INT_MAX, 0, 0, 5, 5); })},
      {"a stretch of a source over every int",
       fxtest::NoResult([&] { StretchObject(0, 0, big, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 30, 20); })},
      {"a stretch to INT_MAX", fxtest::NoResult([&] { StretchObject(-5, -5, big, 0, 0, 50, 40, INT_MAX, INT_MAX); })},
      {"an opaque stretch from INT_MIN",
       fxtest::NoResult([&] { StretchObjectOpaque(INT_MIN, INT_MIN, big, 0, 0, 50, 40, 20, 20); })},
      {"a cleared rectangle over every int",
       fxtest::NoResult([] { ClearScreenRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX); })},
      {"an outline at the least ints", fxtest::NoResult([] { ClearRectOutline(INT_MIN, INT_MIN, INT_MIN, INT_MIN); })},
      {"an outline at the most ints", fxtest::NoResult([] { ClearRectOutline(INT_MAX, INT_MAX, INT_MAX, INT_MAX); })},
      {"an outline over every int", fxtest::NoResult([] { ClearRectOutline(INT_MIN, INT_MIN, INT_MAX, INT_MAX); })},
      {"a white fill inverted", fxtest::NoResult([] { FillRectWhite(INT_MAX, INT_MAX, INT_MIN, INT_MIN); })},
      {"a colour fill of INT_MIN", fxtest::NoResult([] { FillRectColour(-1, -1, 10, 10, INT_MIN); })},
      {"an object cleared past the table", fxtest::NoResult([] { ClearObject(INT_MIN), ClearObject(INT_MAX); })},
      {"a half blend over every int",
       [&] { return BltObjectHalf(INT_MIN, INT_MIN, big, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
      {"an add blend from INT_MAX", [&] { return BltObjectAdd(INT_MAX, INT_MAX, big, 0, 0, 50, 40); }},
      {"an add blend of a source past the ints", [&] { return BltObjectAdd(-3, -3, big, INT_MAX, 0, INT_MIN, 40); }},
  });
}

// ::testing::Bool() runs the suite twice, for false and true, and fxtest::LayoutName names each
// run.
INSTANTIATE_TEST_SUITE_P(Layouts, ExtremeDrawsTest, ::testing::Bool(), fxtest::LayoutName);

}  // namespace
