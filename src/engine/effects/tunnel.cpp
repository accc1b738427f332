// The tunnel map and its draw.
#include "engine/effects/tunnel.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/effects/effect_frame.h"
#include "engine/draw/objects.h"
#include "engine/draw/screen.h"

TunnelCell TunnelMap[kTunnelMapCells];
TunnelShape TunnelSize;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Floored remainder: the tunnel wraps both ways around its texture.
inline int WrapIndex(int64_t value, int size) {
  int64_t r = value % size;
  return static_cast<int>(r < 0 ? r + size : r);
}

// dx and dy in 64 bits: a centre anywhere in int's range is a distance
// of up to 2^32, which neither the differences nor their sums overflow.
float Distance(int rule, int64_t dx, int64_t dy, int cx) {
  const int64_t ax = std::abs(dx), ay = std::abs(dy);
  switch (rule) {
    case 0: return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    case 1: return static_cast<float>(ax > ay ? ax : ay);
    case 2: return static_cast<float>(ax + ay) / 2.0f;
    case 3: return static_cast<float>(ax < ay ? ax : ay);
    case 4: return static_cast<float>(ax);
    case 5: return static_cast<float>(ay);
    case 6: return static_cast<float>(cx);
    default: return 0.0f;  // no cross-section: the cell gets v = 0
  }
}

float Depth(int rule, double k, int64_t dx, int64_t dy) {
  const int64_t ax = std::abs(dx), ay = std::abs(dy);
  double z;
  switch (rule) {
    case 0: z = k / 32.0; break;
    case 1: z = k / ((static_cast<float>(ay) + 1.0f) / 10.0f); break;
    case 2: z = k / ((static_cast<float>(ax) + 1.0f) / 10.0f); break;
    case 3: z = k / static_cast<float>(ax > ay ? ax : ay); break;
    case 4: z = k / (static_cast<float>(ax + ay) / 2.0f); break;
    case 5: z = k / static_cast<float>(ax < ay ? ax : ay); break;
    default: z = 0.0; break;
  }
  float zf = static_cast<float>(z);
  return zf < 0.0f ? -zf : zf;
}

}  // namespace

void BuildTunnelMap(int texWidth, int texHeight, int mapWidth, int mapHeight, int centreX, int centreY, int fov,
                    int motion, int distanceRule, int depthRule) {
  // Texture coordinates are kept in signed 16-bit cells; the map in one
  // fixed table.
  if (texWidth <= 0 || texHeight <= 0 || texWidth > 32768 || texHeight > 32768) return;
  if (mapWidth <= 0 || mapHeight <= 0) return;
  if (static_cast<int64_t>(mapWidth) * mapHeight > kTunnelMapCells) return;

  const int A = texWidth, B = texHeight, W = mapWidth, H = mapHeight;
  TunnelSize = {A, B, W, H};
  int cx = centreX == -1 ? W / 2 : centreX;
  int cy = centreY == -1 ? H / 2 : centreY;
  if (fov == -1) fov = 8;
  if (fov < 2) fov = 2;
  if (motion == 1) cy = H;
  if (motion == 3) cx = W;
  if (motion == 4) cx = 0;

  const double k = B / (2.0 * std::tan(kPi / fov / 2.0));

  for (int row = 0; row < H; ++row) {
    switch (motion) {
      case 1: cy -= 1; break;
      case 2: cx = W; break;
      case 3:
        if (cx > 0) cx -= 1;
        break;
      case 4:
        if (cx < W) cx += 1;
        break;
      default: break;
    }
    TunnelCell* cells = TunnelMap + static_cast<int64_t>(row) * W;
    for (int col = 0; col < W; ++col) {
      if (motion == 2) cx -= 1;
      const int64_t dx = int64_t{col} - cx, dy = int64_t{row} - cy;
      const float d = Distance(distanceRule, dx, dy, cx);
      const float z = Depth(depthRule, k, dx, dy);

      int64_t u = static_cast<int64_t>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * A / (2.0 * kPi));
      const double corner = std::sqrt(static_cast<double>(cx) * cx + static_cast<double>(cy) * cy);
      const double vf = (corner - d) * z / d;
      // The centre (or a depth rule dividing by nothing) has no depth: 0.
      int64_t v = std::isfinite(vf) ? static_cast<int64_t>(std::fmax(std::fmin(vf, 9.0e18), -9.0e18)) : 0;
      cells[col].u = static_cast<int16_t>(WrapIndex(u, A));
      cells[col].v = static_cast<int16_t>(WrapIndex(v, B));
    }
  }
}

int DrawTunnel(int x, int y, int du, int dv, int object) {
  const TunnelShape t = TunnelSize;
  // Both locks come first, as in every locked draw: a map of no cells
  // (before any build) draws nothing and returns 1, but 0 when a lock fails.
  fx::Locks locks;
  fx::PixelView tex, bb;
  if (!locks.Lock(ObjectSurface(object), &tex)) return 0;
  if (!locks.Lock(BackBuffer(), &bb)) return 0;
  if (t.mapWidth <= 0 || t.mapHeight <= 0) return 1;
  // A texture smaller than the map was built for has no texel for some cells.
  if (tex.width < t.texWidth || tex.height < t.texHeight) return 1;
  // The map is drawn unclipped by ClipRect, but only where the back buffer is.
  const int64_t c0 = std::max<int64_t>(0, -int64_t{x}), r0 = std::max<int64_t>(0, -int64_t{y});
  const int64_t c1 = std::min<int64_t>(t.mapWidth, int64_t{bb.width} - x);
  const int64_t r1 = std::min<int64_t>(t.mapHeight, int64_t{bb.height} - y);
  const int su = WrapIndex(du, t.texWidth), sv = WrapIndex(dv, t.texHeight);
  for (int64_t row = r0; row < r1; ++row) {
    const TunnelCell* cells = TunnelMap + row * t.mapWidth;
    uint16_t* dst = bb.Row(static_cast<int>(y + row));
    for (int64_t col = c0; col < c1; ++col) {
      const int u = (cells[col].u + su) % t.texWidth;
      const int v = (cells[col].v + sv) % t.texHeight;
      dst[x + col] = tex.At(u, v);
    }
  }
  return 1;
}
