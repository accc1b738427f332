#include "game/bosses/boss_reset.h"

#include "game/bosses/boss1_emitters.h"
#include "game/bosses/boss_body.h"

// The order is fixed: each step draws its random start cells in turn.
void ResetBossTables() {
  ResetBoss1Emitters();
  ResetBossBodies();
}
