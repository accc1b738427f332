#include "game/flow/hud.h"

#include <cstdint>
#include <cstdio>

#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "game/flow/engine_calls.h"

namespace {

constexpr int GameOverWait = 1;

// Draws the first `count` characters of value formatted with `format`; a
// character that is not a digit (the sign of a negative number) draws nothing,
// since its cell would lie outside the digit sheet.
template <typename DrawDigit>
void DrawDigits(const char* format, int32_t value, int count, DrawDigit draw) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  for (int i = 0; i < count && text[i] != '\0'; ++i) {
    const int d = text[i] - '0';
    if (d < 0 || d > 9) continue;
    draw(i, d);
  }
}

void SmallDigit(int x, int d) { BltObject(x, 6, SpriteHandles.MYMY, 8 + 7 * d, 70, 15 + 7 * d, 80); }

}  // namespace

void DrawHud() {
  const GameStateRecord& g = GameState;
  DrawDigits("%09d", g.Score, 9,
             [](int i, int d) { BltObject(100 + 20 * i, 0, SpriteHandles.SUJI09, 20 * d, 0, 20 * d + 20, 25); });
  DrawDigits("%09d", g.HighScore, 9, [](int i, int d) { SmallDigit(300 + 10 * i, d); });
  if (g.Lives >= 0) DrawDigits("%03d", g.Lives, 3, [](int i, int d) { SmallDigit(440 + 10 * i, d); });
  if (g.BombStock >= 0) DrawDigits("%02d", g.BombStock, 2, [](int i, int d) { SmallDigit(520 + 10 * i, d); });
  BltObject(490, 6, SpriteHandles.MYMY, 170, 70, 194, 80);
  BltObject(410, 6, SpriteHandles.MYMY, 200, 70, 224, 80);
}

void CheckGameOver() {
  if (IsWaitOver(GameOverWait)) {
    SystemState.SceneId = 1;
    SystemState.PrevSceneId = 0;
    reRazozu::InitWait(GameOverWait);
  }
  GameStateRecord& g = GameState;
  if (g.GameOver == 0 && g.ContinueDeclined == 1 && g.Lives <= 0) {
    g.GameOver = 1;
    StopMidi();
    reRazozu::SetWait(GameOverWait, 9000);
  }
}
