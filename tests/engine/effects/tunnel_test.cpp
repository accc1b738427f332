// The tunnel map's build and draw.
#include <cmath>
#include <functional>
#include <limits>

#include "engine/effects/tunnel.h"
#include "engine/draw/layout_fixture.h"

namespace {

using fxtest::ScreenFixture;

const TunnelCell& Cell(int col, int row) { return TunnelMap[row * TunnelSize.mapWidth + col]; }

TEST(TunnelBuild, DefaultsCentreTheTunnelWithFov8) {
  BuildTunnelMap(256, 256, 640, 480, -1, -1, -1, 0, 0, 0);
  EXPECT_EQ(TunnelSize.texWidth, 256);
  EXPECT_EQ(TunnelSize.mapWidth, 640);
  EXPECT_EQ(TunnelSize.mapHeight, 480);
  for (int col = 321; col < 640; ++col) EXPECT_EQ(Cell(col, 240).u, 0) << col;
  // Straight below the centre lies a quarter turn clockwise.
  EXPECT_EQ(Cell(320, 300).u, 64);
  // On the circle through the map's corner the depth is 0; the centre has none.
  EXPECT_EQ(Cell(0, 0).v, 0);
  EXPECT_EQ(Cell(320, 240).v, 0);
  // K = 256 / (2 tan(pi / 16)): 40 pixels right of the centre, depth rule 0.
  const double k = 256.0 / (2.0 * std::tan(3.14159265358979323846 / 16.0));
  const float d = 40.0f, z = static_cast<float>(k / 32.0);
  const int v = static_cast<int>((std::sqrt(320.0 * 320 + 240.0 * 240) - d) * z / d);
  EXPECT_EQ(Cell(360, 240).v, v % 256);
}

TEST(TunnelBuild, EveryCellLiesInsideTheTexture) {
  for (int motion = 0; motion <= 5; ++motion)
    for (int dist = 0; dist <= 7; ++dist)
      for (int depth = 0; depth <= 6; ++depth) {
        BuildTunnelMap(50, 30, 40, 30, motion == 5 ? 7 : -1, -1, 3, motion, dist, depth);
        for (int i = 0; i < 40 * 30; ++i) {
          ASSERT_GE(TunnelMap[i].u, 0);
          ASSERT_LT(TunnelMap[i].u, 50);
          ASSERT_GE(TunnelMap[i].v, 0);
          ASSERT_LT(TunnelMap[i].v, 30) << motion << " " << dist << " " << depth;
        }
      }
}

TEST(TunnelBuild, CentresAtTheEndsOfIntStillMapInsideTheTexture) {
  // The differences from such a centre, their sums and their magnitudes
  // lie beyond int: none may overflow (the sanitizers' build stops on it).
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  const struct Case {
    int cx, cy, motion;
  } cases[] = {{kMin, kMin, 0}, {kMax, kMax, 0}, {kMin, kMax, 0}, {kMax, kMin, 0},
               {kMin, 5, 0},    {3, kMax, 0},    {kMax, kMin, 1}, {kMin, kMax, 3}};
  for (const Case& c : cases)
    for (int dist = 0; dist <= 6; ++dist)
      for (int depth = 0; depth <= 5; ++depth) {
        SCOPED_TRACE(::testing::Message()
                     << c.cx << ", " << c.cy << " motion " << c.motion << " rules " << dist << ", " << depth);
        TunnelMap[0] = {-1, -1};
        BuildTunnelMap(50, 30, 16, 12, c.cx, c.cy, kMax, c.motion, dist, depth);
        ASSERT_EQ(TunnelSize.mapWidth, 16);
        for (int i = 0; i < 16 * 12; ++i) {
          ASSERT_GE(TunnelMap[i].u, 0);
          ASSERT_LT(TunnelMap[i].u, 50);
          ASSERT_GE(TunnelMap[i].v, 0);
          ASSERT_LT(TunnelMap[i].v, 30);
        }
      }
}

TEST(TunnelBuild, CellsWithoutADepthStoreZero) {
  // Depth rule 5 divides by min(|dx|, |dy|): nothing on the centre's row and column.
  BuildTunnelMap(64, 64, 20, 10, -1, -1, -1, 0, 0, 5);
  for (int col = 0; col < 20; ++col) EXPECT_EQ(Cell(col, 5).v, 0) << col;
  for (int row = 0; row < 10; ++row) EXPECT_EQ(Cell(10, row).v, 0) << row;
  EXPECT_NE(Cell(3, 2).v, 0);
  // Distance rule 6 with the centre on column 0: every distance is 0.
  BuildTunnelMap(64, 64, 20, 10, 0, -1, -1, 0, 6, 0);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(TunnelMap[i].v, 0) << i;
}

TEST(TunnelBuild, FovBelowTwoIsTwo) {
  std::vector<TunnelCell> two;
  BuildTunnelMap(64, 64, 32, 24, -1, -1, 2, 0, 0, 0);
  two.assign(TunnelMap, TunnelMap + 32 * 24);
  for (int fov : {1, 0, -5}) {
    BuildTunnelMap(64, 64, 32, 24, -1, -1, fov, 0, 0, 0);
    for (int i = 0; i < 32 * 24; ++i) {
      ASSERT_EQ(TunnelMap[i].u, two[i].u) << fov;
      ASSERT_EQ(TunnelMap[i].v, two[i].v) << fov;
    }
  }
}

TEST(TunnelBuild, RefusedBuildsKeepTheLastMap) {
  BuildTunnelMap(64, 32, 20, 10, -1, -1, -1, 0, 0, 0);
  const TunnelShape kept = TunnelSize;
  const TunnelCell first = TunnelMap[0];
  struct Bad {
    int a, b, w, h;
  } bad[] = {{64, 32, 641, 480}, {64, 32, 0, 10},     {64, 32, 20, -1},    {0, 32, 20, 10},
             {64, -2, 20, 10},   {40000, 32, 20, 10}, {64, 70000, 20, 10}, {64, 32, 1 << 20, 1 << 20}};
  for (const Bad& c : bad) {
    BuildTunnelMap(c.a, c.b, c.w, c.h, -1, -1, -1, 0, 0, 0);
    EXPECT_EQ(TunnelSize.texWidth, kept.texWidth);
    EXPECT_EQ(TunnelSize.mapWidth, kept.mapWidth);
    EXPECT_EQ(TunnelSize.mapHeight, kept.mapHeight);
  }
  EXPECT_EQ(TunnelMap[0].u, first.u);
}

TEST(TunnelBuild, MotionsMoveTheCentre) {
  // Motion 2: every column uses cx = W - 1 - col, so dx = 2 col - W + 1, and
  // with dy = 0 on the centre row the u is 0 right of it and A/2 left of it.
  BuildTunnelMap(64, 64, 20, 10, -1, -1, -1, 2, 0, 0);
  EXPECT_EQ(Cell(15, 5).u, 0);
  EXPECT_EQ(Cell(2, 5).u, 32);
  // Motion 1: row r uses cy = H - 1 - r, so row 0 lies above the centre and
  // the last row below it.
  BuildTunnelMap(64, 64, 20, 10, 10, -1, -1, 1, 0, 0);
  EXPECT_EQ(Cell(10, 0).u, 48);
  EXPECT_EQ(Cell(10, 9).u, 16);
}

class TunnelDrawTest : public ScreenFixture {
 protected:
  static constexpr int kA = 16, kB = 8;
  int Texture() {
    std::vector<uint16_t> px;
    for (int v = 0; v < kB; ++v)
      for (int u = 0; u < kA; ++u) px.push_back(static_cast<uint16_t>(v * kA + u + 1));
    return MakeObject(kA, kB, px);
  }
  static uint16_t Texel(int u, int v) { return static_cast<uint16_t>(v * kA + u + 1); }
};

TEST_P(TunnelDrawTest, DrawsTheStoredTexels) {
  const int tex = Texture();
  TunnelSize = {};
  BB(0, 0) = 99;
  EXPECT_EQ(DrawTunnel(0, 0, 0, 0, tex), 1);  // before any build: nothing
  EXPECT_EQ(BB(0, 0), 99);
  // The map of no cells still takes its locks first, as every draw does.
  headless::ForceLockFailure(true);
  EXPECT_EQ(DrawTunnel(0, 0, 0, 0, tex), 0);
  headless::ForceLockFailure(false);
  EXPECT_EQ(BB(0, 0), 99);

  BuildTunnelMap(kA, kB, 20, 10, -1, -1, -1, 0, 0, 0);
  struct Case {
    const char* name;
    int du, dv;
    int shiftU, shiftV;
  } cases[] = {
      {"no shift", 0, 0, 0, 0},
      {"dv of B shows the same picture", 0, kB, 0, 0},
      {"du turns it", 3, 0, 3, 0},
      {"negative shifts wrap the other way", -1, -9, kA - 1, kB - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillScreen(0);
    SetClipRect(30, 30, 31, 31);  // the tunnel is not clipped by ClipRect
    EXPECT_EQ(DrawTunnel(3, 4, c.du, c.dv, tex), 1);
    SetClipRect(0, 0, kW, kH);
    for (int row = 0; row < 10; ++row)
      for (int col = 0; col < 20; ++col) {
        const TunnelCell& t = Cell(col, row);
        ASSERT_EQ(BB(3 + col, 4 + row), Texel((t.u + c.shiftU) % kA, (t.v + c.shiftV) % kB)) << col << "," << row;
      }
    EXPECT_EQ(BB(2, 4), 0);
    EXPECT_EQ(BB(23, 4), 0);
  }
}

TEST_P(TunnelDrawTest, StaysOnTheBackBufferAndNeedsTheWholeTexture) {
  const int tex = Texture();
  BuildTunnelMap(kA, kB, 40, 30, -1, -1, -1, 0, 0, 0);
  EXPECT_EQ(DrawTunnel(kW - 10, kH - 5, 0, 0, tex), 1);
  EXPECT_EQ(BB(kW - 1, kH - 1), Texel(Cell(9, 4).u, Cell(9, 4).v));
  EXPECT_EQ(DrawTunnel(-35, -25, 0, 0, tex), 1);
  EXPECT_EQ(BB(0, 0), Texel(Cell(35, 25).u, Cell(35, 25).v));
  // A texture smaller than the build asked for is not read past its edge.
  BuildTunnelMap(kA * 2, kB, 10, 10, -1, -1, -1, 0, 0, 0);
  FillScreen(0);
  EXPECT_EQ(DrawTunnel(0, 0, 0, 0, tex), 1);
  EXPECT_EQ(Whole(), std::vector<uint16_t>(static_cast<size_t>(kW * kH), 0));
  headless::ForceLockFailure(true);
  EXPECT_EQ(DrawTunnel(0, 0, 0, 0, tex), 0);
  headless::ForceLockFailure(false);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TunnelDrawTest, ::testing::Bool(), fxtest::LayoutName);

}  // namespace
