// AddScore's cap and the high score.
#include <gtest/gtest.h>

#include <climits>

#include "game/common/game_state.h"
#include "game/common/score.h"

namespace {

struct ScoreCase {
  int32_t score, high, points;
  int32_t wantScore, wantHigh;
};
const ScoreCase kScores[] = {
    {0, 500, 100, 100, 500},
    {450, 500, 100, 550, 550},
    {999999900, 999999900, 100, 999999999, 999999999},
    {999999999, 999999999, 1, 999999999, 999999999},
    // Summed in 64 bits, so an award past the int range still caps.
    {999999999, 500, INT_MAX, 999999999, 999999999},
    {2000000000, 500, 2000000000, 999999999, 999999999},
    {0, 500, -100, -100, 500},
    {INT_MIN + 10, 500, -100, INT_MIN, 500},
};

TEST(AddScore, CapsAndTheHighScoreFollows) {
  for (const ScoreCase& c : kScores) {
    GameState.Score = c.score;
    GameState.HighScore = c.high;
    AddScore(c.points);
    EXPECT_EQ(GameState.Score, c.wantScore) << c.score << " + " << c.points;
    EXPECT_EQ(GameState.HighScore, c.wantHigh) << c.score << " + " << c.points;
  }
}

}  // namespace
