// Formation waves: lines of five ships launched one after another from one
// entry point along one hooked path, steered by an animation phase that picks
// the velocity leg and the heading cell. One routine per role over one
// constexpr row per kind; four kinds are lockable and keep lock markers.
#pragma once
#include <cstdint>

#include "game/common/enemy_records.h"
#include "game/common/player_records.h"
#include "game/common/resources.h"

inline constexpr int WaveSlots = 5;

// Dive and Climb fly vertically first and bend sideways (cells 0 to 4); Side
// flies sideways first and always bends downward (cells 4 to 0).
enum class WavePath : int32_t { Vertical, Side };

struct WaveKindRow {
  const char* name{};
  WaveSlot* table{};
  int32_t SpriteHandleSet::*sheet{};
  int32_t cellSize{};
  float entryX{}, entryY{};
  int32_t period{};
  int32_t triggers[WaveSlots]{};
  float rate{};  // phase per second
  WavePath path{};
  float sx{}, sy{};  // +1 right or down, -1 left or up
  // Freed when x < left, x > right, y < top or y > bottom.
  float left{}, right{}, top{}, bottom{};
  bool lockable{};
  LockTarget lock{};
  int32_t markerRight{};  // the marker box: 70..markerRight by -70..480
};

void WaveKindSpawn(const WaveKindRow& w);
// Launches the slot unless it is active.
void WaveKindSpawnSlot(const WaveKindRow& w, int slot);
void WaveKindMove(const WaveKindRow& w);
void WaveKindDraw(const WaveKindRow& w);
void WaveKindHit(const WaveKindRow& w, int slot);
// ResetWorld's share: every field 0, every slot at (-500, -500).
void ResetWaveKind(const WaveKindRow& w);

extern WaveSlot Zak30DiveTable[WaveSlots];
extern WaveSlot Zak31DiveTable[WaveSlots];
extern WaveSlot Zak32ClimbTable[WaveSlots];
extern WaveSlot Zak33ClimbTable[WaveSlots];
extern WaveSlot Zak30SideTable[WaveSlots];
extern WaveSlot Zak31SideTable[WaveSlots];
extern WaveSlot Zak40DiveTable[WaveSlots];
extern WaveSlot Zak41DiveTable[WaveSlots];
extern WaveSlot Zak40ClimbTable[WaveSlots];
extern WaveSlot Zak41ClimbTable[WaveSlots];

void Zak30DiveSpawn(int);
void Zak30DiveMove(int);
void Zak30DiveDraw(int);
void Zak30DiveHit(int slot);
void Zak31DiveSpawn(int);
void Zak31DiveMove(int);
void Zak31DiveDraw(int);
void Zak31DiveHit(int slot);
void Zak32ClimbSpawn(int);
void Zak32ClimbMove(int);
void Zak32ClimbDraw(int);
void Zak32ClimbHit(int slot);
void Zak33ClimbSpawn(int);
void Zak33ClimbMove(int);
void Zak33ClimbDraw(int);
void Zak33ClimbHit(int slot);
void Zak30SideSpawn(int);
void Zak30SideSpawnSlot(int slot);
void Zak30SideMove(int);
void Zak30SideDraw(int);
void Zak30SideHit(int slot);
void Zak31SideSpawn(int);
void Zak31SideSpawnSlot(int slot);
void Zak31SideMove(int);
void Zak31SideDraw(int);
void Zak31SideHit(int slot);
void Zak40DiveSpawn(int);
void Zak40DiveSpawnSlot(int slot);
void Zak40DiveMove(int);
void Zak40DiveDraw(int);
void Zak40DiveHit(int slot);
void Zak41DiveSpawn(int);
void Zak41DiveSpawnSlot(int slot);
void Zak41DiveMove(int);
void Zak41DiveDraw(int);
void Zak41DiveHit(int slot);
void Zak40ClimbSpawn(int);
void Zak40ClimbSpawnSlot(int slot);
void Zak40ClimbMove(int);
void Zak40ClimbDraw(int);
void Zak40ClimbHit(int slot);
void Zak41ClimbSpawn(int);
void Zak41ClimbSpawnSlot(int slot);
void Zak41ClimbMove(int);
void Zak41ClimbDraw(int);
void Zak41ClimbHit(int slot);

inline constexpr int WaveKindCount = 10;
// In ResetWorld's order. The shot pass hits all ten, the bomb blasts the six
// that are not lockable, the lock scan and the homing missiles the four that
// are (row.lock names their marker table).
extern const WaveKindRow* const WaveKinds[WaveKindCount];

void ResetWaveKinds();
