#include "game/bosses/boss_reset.h"

#include "game/bosses/drop_emitters.h"
#include "game/bosses/rings_fans.h"
#include "game/bosses/sprays.h"

// One straight run over the emitter families, in this order: the order fixes
// which random start cell lands in which slot.
void ResetBossTables() {
  ResetRingFanEmitters();
  ResetSprayEmitters();
  ResetDropEmitters();
}
