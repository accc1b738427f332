// The eight stage scenes: one frame routine over one row per stage. What a
// stage runs (its enemy groups, the boss's volley schedule, its emitters and
// shot sets) comes from its timeline.
#pragma once
#include <cstdint>

struct StageContent;
// What each stage runs (scenes 2 to 9): its own timeline from the start; a
// test may point a stage at a content of its own.
extern const StageContent* StageContents[8];

// The 'Y' and 'N' keys of the continue prompt, read from LastKey.
inline constexpr int32_t ContinueKeyYes = 89, ContinueKeyNo = 78;
