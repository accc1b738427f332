// The tunnel map: a precomputed texture-coordinate table (TunnelMap) that
// DrawTunnel reads every frame to wrap a texture object around a tunnel,
// shaft, walls or floor seen along its axis.
#pragma once
#include <cstdint>

struct TunnelCell {
  int16_t u;
  int16_t v;
};

constexpr int kTunnelMapCells = 640 * 480;

// One full screen's worth of cells; a map W cells wide keeps cell (col, row)
// at row * W + col.
extern TunnelCell TunnelMap[kTunnelMapCells];

// What the last build recorded for DrawTunnel: texture A x B, map W x H.
struct TunnelShape {
  int32_t texWidth = 0;
  int32_t texHeight = 0;
  int32_t mapWidth = 0;
  int32_t mapHeight = 0;
};
extern TunnelShape TunnelSize;

// centreX/centreY -1: the map's middle; fov -1: 8, below 2: 2. A build whose
// map does not fit TunnelMap, or whose texture coordinates would not fit its
// 16-bit cells, is refused and leaves the previous map in place.
void BuildTunnelMap(int texWidth, int texHeight, int mapWidth, int mapHeight, int centreX, int centreY, int fov,
                    int motion, int distanceRule, int depthRule);

// Draws the last built map from texture object `object` at (x, y), shifted by
// (du, dv) texels. 1 when drawn (also before any build), 0 when a lock failed.
int DrawTunnel(int x, int y, int du, int dv, int object);
