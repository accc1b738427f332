#include "game/common/game_state.h"

GameStateRecord GameState;
BossStateRecord Boss1, Boss2, Boss3, Boss4, Boss5, Boss6, Boss7, Boss8;
BossStateRecord* const BossStates[8] = {&Boss1, &Boss2, &Boss3, &Boss4, &Boss5, &Boss6, &Boss7, &Boss8};
int32_t InputLock = 0;
int32_t PlayerSprite = 0;
