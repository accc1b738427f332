// The boss parade of the ending: the seven stage bosses fall through the play
// field one after another, on a schedule of frames that repeats.
#pragma once
#include <cstdint>

struct ParadeEntry {
  int32_t Tick = 0;
  float X = 0.0f, Y = 0.0f;
  float Speed = 0.0f;
  int32_t Active = 0;
};
inline constexpr int ParadeCount = 7;
extern ParadeEntry ParadeEntries[ParadeCount];

struct ParadeRow {
  int32_t startTick;
  int32_t width, height;
  float startX, startY;
};
// Record k belongs to the boss of stage k + 1.
inline constexpr ParadeRow ParadeSchedule[ParadeCount] = {
    {10, 440, 360, 100, -360},   {400, 440, 380, 100, -380},  {800, 460, 380, 90, -380}, {1200, 380, 480, 130, -480},
    {1600, 380, 460, 130, -460}, {2000, 440, 400, 100, -460}, {2400, 500, 400, 70, -400}};
inline constexpr int32_t ParadeCycle = 3200;
inline constexpr float ParadeFallSpeed = 178.0f;

// Each takes an argument it does not read (the ending passes 0).
void AdvanceParade(int unused);
void DrawParade(int unused);
void MoveParade(int unused);

void ResetParade();
