// Every target of the player's weapons, once: its table, the slots the
// weapons test and its Hit. The weapons' rows name these.
#pragma once

#include "game/bosses/boss_body.h"
#include "game/enemies/lone_enemies.h"
#include "game/enemies/squads.h"
#include "game/enemies/waves.h"
#include "game/player/weapon_targets.h"

namespace Targets {
inline constexpr WeaponTarget Zak10{Zak10Table, 3, Zak10Hit};
inline constexpr WeaponTarget Zak3{Zak3Table, 3, Zak3Hit};
inline constexpr WeaponTarget Zak4{Zak4Table, 3, Zak4Hit};
inline constexpr WeaponTarget Zak1L{Zak1LTable, 3, Zak1LHit};
inline constexpr WeaponTarget Zak1R{Zak1RTable, 3, Zak1RHit};
inline constexpr WeaponTarget Zak2{Zak2Table, 3, Zak2Hit};
inline constexpr WeaponTarget Zak7Fast{Zak7FastTable, 3, Zak7FastHit};
inline constexpr WeaponTarget Zak7Slow{Zak7SlowTable, 3, Zak7SlowHit};
inline constexpr WeaponTarget Zak9{Zak9Table, 3, Zak9Hit};
inline constexpr WeaponTarget Zak6L{Zak6LTable, 3, Zak6LHit};
inline constexpr WeaponTarget Zak6R{Zak6RTable, 3, Zak6RHit};
inline constexpr WeaponTarget Zak12{Zak12Table, 3, Zak12Hit};
inline constexpr WeaponTarget Zak13L{Zak13LTable, 3, Zak13LHit};
inline constexpr WeaponTarget Zak13R{Zak13RTable, 3, Zak13RHit};
inline constexpr WeaponTarget Zak15{Zak15Table, 3, Zak15Hit};
inline constexpr WeaponTarget Zak16{Zak16Table, 3, Zak16Hit};
inline constexpr WeaponTarget Zak52DiagL{Zak52DiagLTable, 2, Zak52DiagLHit};
inline constexpr WeaponTarget Zak52DiagR{Zak52DiagRTable, 2, Zak52DiagRHit};
inline constexpr WeaponTarget Zak21{Zak21Table, 3, Zak21Hit};
inline constexpr WeaponTarget Zak22{Zak22Table, 3, Zak22Hit};
inline constexpr WeaponTarget Zak23{Zak23Table, 3, Zak23Hit};
inline constexpr WeaponTarget Zak24{Zak24Table, 3, Zak24Hit};
inline constexpr WeaponTarget Zak30Dive{Zak30DiveTable, 5, Zak30DiveHit};
inline constexpr WeaponTarget Zak31Dive{Zak31DiveTable, 5, Zak31DiveHit};
inline constexpr WeaponTarget Zak32Climb{Zak32ClimbTable, 5, Zak32ClimbHit};
inline constexpr WeaponTarget Zak33Climb{Zak33ClimbTable, 5, Zak33ClimbHit};
inline constexpr WeaponTarget Zak30Side{Zak30SideTable, 5, Zak30SideHit};
inline constexpr WeaponTarget Zak31Side{Zak31SideTable, 5, Zak31SideHit};
inline constexpr WeaponTarget Zak40Dive{Zak40DiveTable, 5, Zak40DiveHit};
inline constexpr WeaponTarget Zak41Dive{Zak41DiveTable, 5, Zak41DiveHit};
inline constexpr WeaponTarget Zak40Climb{Zak40ClimbTable, 5, Zak40ClimbHit};
inline constexpr WeaponTarget Zak41Climb{Zak41ClimbTable, 5, Zak41ClimbHit};
inline constexpr WeaponTarget Zak50Fall{Zak50FallTable, 1, [](int) { Zak50FallHit(); }};
inline constexpr WeaponTarget Zak51{Zak51Table, 1, [](int) { Zak51Hit(); }};
inline constexpr WeaponTarget Zak52Fall{Zak52FallTable, 1, [](int) { Zak52FallHit(); }};
inline constexpr WeaponTarget Zak53L{Zak53LTable, 1, [](int) { Zak53LHit(); }};
inline constexpr WeaponTarget Zak53R{Zak53RTable, 1, [](int) { Zak53RHit(); }};
inline constexpr WeaponTarget Zak50L{Zak50LTable, 1, [](int) { Zak50LHit(); }};
inline constexpr WeaponTarget Zak50R{Zak50RTable, 1, [](int) { Zak50RHit(); }};
inline constexpr WeaponTarget Zak54L{Zak54LTable, 1, [](int) { Zak54LHit(); }};
inline constexpr WeaponTarget Zak54R{Zak54RTable, 1, [](int) { Zak54RHit(); }};
inline constexpr WeaponTarget Zak60{Zak60Table, 1, [](int) { Zak60Hit(); }};
inline constexpr WeaponTarget Boss1{&::Boss1, 1, [](int) { Boss1Hit(); }};
inline constexpr WeaponTarget Boss2{&::Boss2, 1, [](int) { Boss2Hit(); }};
inline constexpr WeaponTarget Boss3{&::Boss3, 1, [](int) { Boss3Hit(); }};
inline constexpr WeaponTarget Boss4{&::Boss4, 1, [](int) { Boss4Hit(); }};
inline constexpr WeaponTarget Boss5{&::Boss5, 1, [](int) { Boss5Hit(); }};
inline constexpr WeaponTarget Boss6{&::Boss6, 1, [](int) { Boss6Hit(); }};
inline constexpr WeaponTarget Boss7{&::Boss7, 1, [](int) { Boss7Hit(); }};
inline constexpr WeaponTarget Boss8{&::Boss8, 1, [](int) { Boss8Hit(); }};
}  // namespace Targets
