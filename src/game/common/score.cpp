#include "game/common/score.h"

#include <cstdint>

#include "game/common/game_state.h"

namespace {

// The sum is taken in 64 bits so a large award cannot wrap past the cap.
int32_t CappedSum(int32_t score, int32_t points) {
  int64_t sum = static_cast<int64_t>(score) + points;
  if (sum > ScoreCap) sum = ScoreCap;
  if (sum < INT32_MIN) sum = INT32_MIN;
  return static_cast<int32_t>(sum);
}

}  // namespace

void AddScore(int points) {
  GameState.Score = CappedSum(GameState.Score, points);
  if (GameState.Score > GameState.HighScore) GameState.HighScore = GameState.Score;
}
