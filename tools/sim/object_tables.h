// Every slot table of the game's object families, as the runner's Live counts
// them: visit(family, table, slots) once per table, the player's first, then
// the enemies', then their bullets and the bosses' bullets.
#pragma once
#include "game/bosses/boss1_emitters.h"
#include "game/bosses/drop_emitters.h"
#include "game/bosses/rings_fans.h"
#include "game/bosses/sprays.h"
#include "game/enemies/aimed_shots.h"
#include "game/enemies/drop_sets.h"
#include "game/enemies/fan_shots.h"
#include "game/enemies/lone_enemies.h"
#include "game/enemies/squads.h"
#include "game/enemies/straight_shots.h"
#include "game/enemies/volley_guns.h"
#include "game/enemies/waves.h"
#include "game/player/missiles.h"
#include "game/common/player_records.h"

namespace sim {

// Tables are grouped for the visitor; several tables share one Family, so a caller counting per
// family sums over them.
enum class Family {
  PlayerShots,
  BombBlasts,
  HomingMissiles,
  SquadKinds,
  Waves,
  LoneEnemies,
  EnemyBullets,
  BossBullets
};

// Calls visit(family, table, slots) in the fixed order below. visit must accept each of the table
// pointer types passed, which a generic lambda does. Nothing is kept between calls.
template <typename Visit>
void ForEachObjectTable(Visit&& visit) {
  // Six player-shot tables, all with the same slot count, PlayerShotSlots.
  for (PlayerShot* table :
       {WideShotTable, CentreStreamTable, SideStreamTableL4, SideStreamTableR4, SideStreamTableL10, SideStreamTableR10})
    visit(Family::PlayerShots, table, PlayerShotSlots);
  visit(Family::BombBlasts, BombBlastTable, BombBlastSlots);
  // Each row's table is looked up through HomingMissileTable(row.marks) rather than held in the
  // row.
  for (const HomingMissileRow& row : HomingMissileRows)
    visit(Family::HomingMissiles, HomingMissileTable(row.marks), row.slots);
  for (const SquadKind* kind : SquadKinds) visit(Family::SquadKinds, kind->table, kind->slots);
  for (const WaveKindRow* row : WaveKinds) visit(Family::Waves, row->table, WaveSlots);
  // Each lone enemy is visited as a table of a single slot.
  for (const LoneEnemyRow* row : LoneEnemies) visit(Family::LoneEnemies, row->slot, 1);
  // Five kinds of enemy bullet table are all reported under EnemyBullets.
  for (const StraightShotSet* set : StraightShotSets) visit(Family::EnemyBullets, set->table, set->records);
  for (const SlotAimedShotSet* set : SlotAimedShotSets) visit(Family::EnemyBullets, set->table, set->records);
  for (const TimedFanSet* set : TimedFanSets) visit(Family::EnemyBullets, set->table, set->records);
  for (const VolleyGunRow* row : VolleyGuns) visit(Family::EnemyBullets, row->table, row->slots);
  for (const DropSetRow* row : DropSets) visit(Family::EnemyBullets, row->table, row->slots);
  for (const TrioEmitterRow& row : TrioEmitters) visit(Family::BossBullets, row.table, TrioSlots);
  for (const Boss1AimedRow& row : Boss1AimedEmitters) visit(Family::BossBullets, row.table, row.slots);
  for (const RingFanEmitter* row : RingFanEmitters) visit(Family::BossBullets, row->table, row->slots);
  for (const SprayEmitter* row : SprayEmitters) visit(Family::BossBullets, row->table, SpraySlots);
  // Same row type as the drop sets above, but these rows are reported as boss bullets.
  for (const DropSetRow* row : DropEmitters) visit(Family::BossBullets, row->table, row->slots);
}

}  // namespace sim
