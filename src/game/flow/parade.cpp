/*
 * Runs the ending's boss parade. AdvanceParade raises every record's tick and starts a boss when a
 * tick reaches its row's start tick. DrawParade draws each active boss with its stage's picture.
 * MoveParade lets the active ones fall and parks any that pass the bottom. The ending calls them
 * in that order each frame. Ticks wrap at ParadeCycle, so the seven start times repeat every 3200
 * frames.
 */
#include "game/flow/parade.h"

#include "engine/system/numeric.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "game/flow/engine_calls.h"

ParadeEntry ParadeEntries[ParadeCount];

namespace {

// The handles are read from SpriteHandles on each call; k is 0 to 6, one per stage boss.
int32_t ParadePicture(int k) {
  const int32_t pictures[ParadeCount] = {SpriteHandles.BOSS11, SpriteHandles.BOSS21, SpriteHandles.BOSS31,
                                         SpriteHandles.BOSS41, SpriteHandles.BOSS51, SpriteHandles.BOSS61,
                                         SpriteHandles.BOSS71};
  return pictures[k];
}

}  // namespace

void AdvanceParade(int) {
  for (ParadeEntry& entry : ParadeEntries) {
    entry.Tick += 1;
    // Every row is tested against this record's tick; the ticks move together,
    // so a row starts its own record once per cycle.
    for (int row = 0; row < ParadeCount; ++row) {
      ParadeEntry& starter = ParadeEntries[row];
      // A boss that is still falling when its start tick comes round again is not restarted.
      if (entry.Tick == ParadeSchedule[row].startTick && !starter.Active) {
        starter.X = ParadeSchedule[row].startX;
        starter.Y = ParadeSchedule[row].startY;
        starter.Active = 1;
      }
    }
    // With ticks equal, boss 1 starts at tick 10 and boss 7 at 2400, and the cycle returns to tick
    // 0 after 3200.
    if (entry.Tick == ParadeCycle) entry.Tick = 0;
  }
}

void DrawParade(int) {
  for (int k = 0; k < ParadeCount; ++k) {
    const ParadeEntry& entry = ParadeEntries[k];
    if (!entry.Active) continue;
    BltObject(varnosk::SaturateToInt(entry.X), varnosk::SaturateToInt(entry.Y), ParadePicture(k), 0, 0,
              ParadeSchedule[k].width, ParadeSchedule[k].height);
  }
}

void MoveParade(int) {
  for (ParadeEntry& entry : ParadeEntries) {
    if (entry.Active) {
      // Speed is applied before it is set. A record that is still at ResetParade's speed 0 does
      // not move on its first active frame; from then on it falls at 178 pixels per unit of
      // FrameDelta.
      entry.Y += entry.Speed * SystemState.FrameDelta;
      entry.Speed = ParadeFallSpeed;
    }
    // Below the field a record is made inactive and parked, ready for its next start tick.
    if (entry.Y > 480.0f) {
      entry.Active = 0;
      entry.X = ParkPosition.x;
      entry.Y = ParkPosition.y;
    }
  }
}

void ResetParade() {
  for (ParadeEntry& entry : ParadeEntries) {
    entry.Tick = 0;
    entry.X = ParkPosition.x;
    entry.Y = ParkPosition.y;
    entry.Speed = 0.0f;
    entry.Active = 0;
  }
}
