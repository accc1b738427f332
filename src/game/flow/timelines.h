// What each stage runs: its enemy groups with their StageClock windows, its
// boss's attack schedule, its boss emitters and its enemy shot sets. One table
// of rows per stage, read by the stage frame through the Run helpers below.
#pragma once
#include <array>
#include <cstdint>
#include <span>

// Every routine a timeline calls takes one integer that it ignores; the lone
// enemies' routines, which take none, are called through NoArg.
using StageCall = void (*)(int);
template <void (*Routine)()>
void NoArg(int) {
  Routine();
}

// Calls in order; the list ends at the first empty entry.
inline constexpr int StageCallsMax = 10;
using StageCalls = std::array<StageCall, StageCallsMax>;

// An open window (lo, hi) of StageClock: its calls run in every frame with
// lo < StageClock < hi. An unused entry (0, 0) never runs.
struct ClockWindow {
  float lo = 0.0f, hi = 0.0f;
  StageCalls calls{};
};

// One row of a stage's enemy table: the calls of every frame, then each
// window in order.
inline constexpr int GroupWindowsMax = 4;
struct EnemyGroup {
  StageCalls everyFrame{};
  std::array<ClockWindow, GroupWindowsMax> windows{};
};

// A closed window [lo, hi] of the boss's attack counter (Boss8: of its hit
// points); every window that holds the value runs, so overlapping windows
// fire together.
struct AttackWindow {
  float lo = 0.0f, hi = 0.0f;
  StageCalls calls{};
};

struct StageTimeline {
  std::span<const EnemyGroup> groups;
  std::span<const AttackWindow> attacks;
  std::span<const StageCall> emitters;  // the boss emitters' Move and Draw calls, in order
  std::span<const StageCall> shotSets;  // the enemy shot sets' Move and Draw calls, in order
};

// The timeline of stage scene 2 .. 9.
const StageTimeline& StageTimelineOfScene(int scene);

void RunCalls(std::span<const StageCall> calls);
void RunCalls(const StageCalls& calls);
// Step 7 of the stage frame: every group's every-frame calls, then its windows.
void RunEnemyGroups(const StageTimeline& timeline, float stageClock);
// The boss's volleys for this frame's counter (or hit points).
void RunAttackWindows(const StageTimeline& timeline, float value);
