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

struct StageContent {
  std::span<const EnemyGroup> groups;
  std::span<const AttackWindow> attacks;
  std::span<const StageCall> emitters;  // the boss emitters' Move and Draw calls, in order
  std::span<const StageCall> shotSets;  // the enemy shot sets' Move and Draw calls, in order
};

// The timeline of stage scene 2 .. 9.
const StageContent& StageContentOfScene(int scene);

// The calls of a list, in order, up to its first empty entry.
template <typename Visit>
void VisitCalls(const StageCalls& calls, Visit&& visit) {
  for (StageCall call : calls) {
    if (call == nullptr) break;
    visit(call);
  }
}

// The enemy calls of the stage frame at this StageClock, in order: every
// group's every-frame calls, then those of each of its windows that holds it.
template <typename Visit>
void VisitEnemyGroupCalls(const StageContent& content, float stageClock, Visit&& visit) {
  for (const EnemyGroup& group : content.groups) {
    VisitCalls(group.everyFrame, visit);
    for (const ClockWindow& w : group.windows) {
      if (w.calls[0] == nullptr) break;
      if (w.lo < stageClock && stageClock < w.hi) VisitCalls(w.calls, visit);
    }
  }
}

// The boss's volleys for this attack counter (Boss8: hit points), in order.
template <typename Visit>
void VisitAttackCalls(const StageContent& content, float value, Visit&& visit) {
  for (const AttackWindow& w : content.attacks)
    if (w.lo <= value && value <= w.hi) VisitCalls(w.calls, visit);
}

void RunCalls(std::span<const StageCall> calls);
void RunEnemyGroups(const StageContent& content, float stageClock);
void RunAttackWindows(const StageContent& content, float value);
