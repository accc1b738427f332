// The eight stage scenes: one frame routine over one row per stage. What a
// stage runs (its enemy groups, the boss's volley schedule, its emitters and
// shot sets) comes from its timeline; a stage without one runs empty.
#pragma once
#include <cstdint>

// The stage-specific steps of a frame, each nullptr where the stage has none.
struct StageTimeline {
  // Inside the attack gate, after the counter's increment and before its
  // wrap: the volley windows of AttackCounter (the eighth stage: of HitPoints,
  // in every frame of the boss's run).
  void (*bossVolleys)() = nullptr;
  void (*enemyGroups)() = nullptr;   // every kind's Move and Draw, then its windows
  void (*bossEmitters)() = nullptr;  // each emitter's Move then Draw
  void (*shotSets)() = nullptr;      // each enemy shot set's Move then Draw
};
// By stage, scenes 2 to 9.
extern StageTimeline StageTimelines[8];

// The 'Y' and 'N' keys of the continue prompt, read from LastKey.
inline constexpr int32_t ContinueKeyYes = 89, ContinueKeyNo = 78;
