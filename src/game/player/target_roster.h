// Every target of the player's weapons, once: its table, the slots the
// weapons test (the table's size as its own module declares it; a boss is one
// record) and its Hit. The weapons' rows name these.
#pragma once

#include "game/bosses/boss_body.h"
#include "game/enemies/lone_enemies.h"
#include "game/enemies/squads.h"
#include "game/enemies/waves.h"
#include "game/player/weapon_targets.h"

namespace Targets {
// Each target is an inline constexpr variable, so every file including this header shares one
// object. The shot rows hold copies of these values, and the order here is not the testing order;
// the row lists set that.
inline constexpr WeaponTarget Zak10 = TableTarget(Zak10Table, Zak10Hit);
inline constexpr WeaponTarget Zak3 = TableTarget(Zak3Table, Zak3Hit);
inline constexpr WeaponTarget Zak4 = TableTarget(Zak4Table, Zak4Hit);
inline constexpr WeaponTarget Zak1L = TableTarget(Zak1LTable, Zak1LHit);
inline constexpr WeaponTarget Zak1R = TableTarget(Zak1RTable, Zak1RHit);
inline constexpr WeaponTarget Zak2 = TableTarget(Zak2Table, Zak2Hit);
inline constexpr WeaponTarget Zak7Fast = TableTarget(Zak7FastTable, Zak7FastHit);
inline constexpr WeaponTarget Zak7Slow = TableTarget(Zak7SlowTable, Zak7SlowHit);
inline constexpr WeaponTarget Zak9 = TableTarget(Zak9Table, Zak9Hit);
inline constexpr WeaponTarget Zak6L = TableTarget(Zak6LTable, Zak6LHit);
inline constexpr WeaponTarget Zak6R = TableTarget(Zak6RTable, Zak6RHit);
inline constexpr WeaponTarget Zak12 = TableTarget(Zak12Table, Zak12Hit);
inline constexpr WeaponTarget Zak13L = TableTarget(Zak13LTable, Zak13LHit);
inline constexpr WeaponTarget Zak13R = TableTarget(Zak13RTable, Zak13RHit);
// Zak15's shot row gives the right vx-4 stream its own gate of -3.
inline constexpr WeaponTarget Zak15 = TableTarget(Zak15Table, Zak15Hit);
inline constexpr WeaponTarget Zak16 = TableTarget(Zak16Table, Zak16Hit);
inline constexpr WeaponTarget Zak52DiagL = TableTarget(Zak52DiagLTable, Zak52DiagLHit);
inline constexpr WeaponTarget Zak52DiagR = TableTarget(Zak52DiagRTable, Zak52DiagRHit);
inline constexpr WeaponTarget Zak21 = TableTarget(Zak21Table, Zak21Hit);
inline constexpr WeaponTarget Zak22 = TableTarget(Zak22Table, Zak22Hit);
inline constexpr WeaponTarget Zak23 = TableTarget(Zak23Table, Zak23Hit);
inline constexpr WeaponTarget Zak24 = TableTarget(Zak24Table, Zak24Hit);
inline constexpr WeaponTarget Zak30Dive = TableTarget(Zak30DiveTable, Zak30DiveHit);
inline constexpr WeaponTarget Zak31Dive = TableTarget(Zak31DiveTable, Zak31DiveHit);
inline constexpr WeaponTarget Zak32Climb = TableTarget(Zak32ClimbTable, Zak32ClimbHit);
inline constexpr WeaponTarget Zak33Climb = TableTarget(Zak33ClimbTable, Zak33ClimbHit);
inline constexpr WeaponTarget Zak30Side = TableTarget(Zak30SideTable, Zak30SideHit);
inline constexpr WeaponTarget Zak31Side = TableTarget(Zak31SideTable, Zak31SideHit);
inline constexpr WeaponTarget Zak40Dive = TableTarget(Zak40DiveTable, Zak40DiveHit);
inline constexpr WeaponTarget Zak41Dive = TableTarget(Zak41DiveTable, Zak41DiveHit);
inline constexpr WeaponTarget Zak40Climb = TableTarget(Zak40ClimbTable, Zak40ClimbHit);
inline constexpr WeaponTarget Zak41Climb = TableTarget(Zak41ClimbTable, Zak41ClimbHit);
// From here on the Hit functions take no slot index. Each lambda drops the index the weapons pass,
// so a hit on any slot of these tables calls the same Hit.
inline constexpr WeaponTarget Zak50Fall = TableTarget(Zak50FallTable, [](int) { Zak50FallHit(); });
inline constexpr WeaponTarget Zak51 = TableTarget(Zak51Table, [](int) { Zak51Hit(); });
inline constexpr WeaponTarget Zak52Fall = TableTarget(Zak52FallTable, [](int) { Zak52FallHit(); });
inline constexpr WeaponTarget Zak53L = TableTarget(Zak53LTable, [](int) { Zak53LHit(); });
inline constexpr WeaponTarget Zak53R = TableTarget(Zak53RTable, [](int) { Zak53RHit(); });
inline constexpr WeaponTarget Zak50L = TableTarget(Zak50LTable, [](int) { Zak50LHit(); });
inline constexpr WeaponTarget Zak50R = TableTarget(Zak50RTable, [](int) { Zak50RHit(); });
inline constexpr WeaponTarget Zak54L = TableTarget(Zak54LTable, [](int) { Zak54LHit(); });
inline constexpr WeaponTarget Zak54R = TableTarget(Zak54RTable, [](int) { Zak54RHit(); });
inline constexpr WeaponTarget Zak60 = TableTarget(Zak60Table, [](int) { Zak60Hit(); });
// A boss is a single record with a slot count of 1. It is named with :: because inside Targets an
// unqualified Boss1 would name this new variable in its own initializer.
inline constexpr WeaponTarget Boss1{&::Boss1, 1, [](int) { Boss1Hit(); }};
inline constexpr WeaponTarget Boss2{&::Boss2, 1, [](int) { Boss2Hit(); }};
inline constexpr WeaponTarget Boss3{&::Boss3, 1, [](int) { Boss3Hit(); }};
inline constexpr WeaponTarget Boss4{&::Boss4, 1, [](int) { Boss4Hit(); }};
inline constexpr WeaponTarget Boss5{&::Boss5, 1, [](int) { Boss5Hit(); }};
inline constexpr WeaponTarget Boss6{&::Boss6, 1, [](int) { Boss6Hit(); }};
inline constexpr WeaponTarget Boss7{&::Boss7, 1, [](int) { Boss7Hit(); }};
// Boss8 has shot and blast rows but no lock or missile rows.
inline constexpr WeaponTarget Boss8{&::Boss8, 1, [](int) { Boss8Hit(); }};
}  // namespace Targets
