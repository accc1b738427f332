// What the player's weapons see of a target: a table of one slot record type
// (squad or lone enemy, formation wave, boss), how many of its slots they test
// and its hit hook. The shot pass, the bomb blasts, the lock scan and the
// homing missiles each hold rows over these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <variant>

#include "engine/system/numeric.h"
#include "game/common/enemy_records.h"
#include "game/common/game_state.h"

struct WeaponTarget {
  std::variant<EnemySlot*, WaveSlot*, BossStateRecord*> table;
  int slots = 0;
  // The target's Hit: the slot for a kind of several slots; lone enemies and
  // bosses ignore it.
  void (*hit)(int slot) = nullptr;
};

// A target over an owning module's table: the slots are the table's own size,
// as that module declares it.
template <typename Slot, std::size_t N>
constexpr WeaponTarget TableTarget(Slot (&table)[N], void (*hit)(int slot)) {
  return {table, static_cast<int>(N), hit};
}

inline float SlotX(const EnemySlot& s) { return s.x; }
inline float SlotX(const WaveSlot& s) { return s.x; }
inline float SlotX(const BossStateRecord& b) { return b.X; }
inline float SlotY(const EnemySlot& s) { return s.y; }
inline float SlotY(const WaveSlot& s) { return s.y; }
inline float SlotY(const BossStateRecord& b) { return b.Y; }
// The word that holds a slot out of every weapon test while it is not 0.
inline int32_t& SlotGuard(EnemySlot& s) { return s.hitGuard; }
inline int32_t& SlotGuard(WaveSlot& s) { return s.hitGuard; }
inline int32_t& SlotGuard(BossStateRecord& b) { return b.HitGate; }

// fn(slot record, slot index) for slots 0 up of the target.
template <typename Fn>
void ForEachTargetSlot(const WeaponTarget& t, Fn&& fn) {
  std::visit(
      [&](auto* table) {
        for (int i = 0; i < t.slots; ++i) fn(table[i], i);
      },
      t.table);
}

// A box of offsets from a target's truncated corner, all four bounds included.
struct TargetBox {
  int32_t xlo, xhi, ylo, yhi;
};

// Whether the point (px, py) lies in box around the slot's truncated corner.
// Taken in 64 bits: a saturated far-off position cannot wrap into the box.
template <typename Slot>
bool InTargetBox(const Slot& s, const TargetBox& box, int64_t px, int64_t py) {
  const int64_t ex = varnosk::SaturateToInt(SlotX(s)), ey = varnosk::SaturateToInt(SlotY(s));
  return ex + box.xlo <= px && px <= ex + box.xhi && ey + box.ylo <= py && py <= ey + box.yhi;
}

template <typename Slot>
inline constexpr bool IsBossSlot = std::is_same_v<Slot, BossStateRecord>;

struct ShotTargetRow;
struct BlastTargetRow;
struct EnemyLockRow;
struct BossLockRow;
struct HomingMissileRow;

// Watchers of the weapons' rows: told of every hit of a shot (with its shot
// column) or of a blast, every lock of an enemy slot or of a boss, every hit of
// a missile, with the row that made it. The game sets none and a watcher never
// changes what the weapons do; the runner counts with them which rows a run
// reaches.
struct WeaponRowWatchers {
  void (*shot)(const ShotTargetRow& row, int column) = nullptr;
  void (*blast)(const BlastTargetRow& row) = nullptr;
  void (*enemyLock)(const EnemyLockRow& row) = nullptr;
  void (*bossLock)(const BossLockRow& row) = nullptr;
  void (*missile)(const HomingMissileRow& row) = nullptr;
};
inline WeaponRowWatchers WeaponRowWatch;
