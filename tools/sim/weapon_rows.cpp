/*
 * Names every row of the player's weapon target tables and counts which rows a run reaches.
 * RowLayout lays out the names once, in table order, and records where each table's names begin.
 * WeaponRowCount zeroes the counters and installs WeaponRowWatch callbacks; each callback finds
 * its row's index from the row's address inside the game's table and bumps that name's counter.
 * Reached lists the names with nonzero counts, and ReachedRowsText and ReachedRowNames write and
 * read that list as text.
 */
#include "weapon_rows.h"

#include <functional>
#include <span>
#include <utility>

#include "game/player/bomb.h"
#include "game/player/lock_on.h"
#include "game/player/missiles.h"
#include "game/player/shot_targets.h"
#include "game/player/target_roster.h"

namespace sim {
namespace {

// The roster's targets (target_roster.h) and the lock targets, by name.
// clang-format off
#define VARNOSK_TARGET_NAMES(X)                                                                                   \
  X(Zak10) X(Zak3) X(Zak4) X(Zak1L) X(Zak1R) X(Zak2) X(Zak7Fast) X(Zak7Slow) X(Zak9) X(Zak6L) X(Zak6R) X(Zak12)      \
  X(Zak13L) X(Zak13R) X(Zak15) X(Zak16) X(Zak52DiagL) X(Zak52DiagR) X(Zak21) X(Zak22) X(Zak23) X(Zak24)             \
  X(Zak30Dive) X(Zak31Dive) X(Zak32Climb) X(Zak33Climb) X(Zak30Side) X(Zak31Side) X(Zak40Dive) X(Zak41Dive)         \
  X(Zak40Climb) X(Zak41Climb) X(Zak50Fall) X(Zak51) X(Zak52Fall) X(Zak53L) X(Zak53R) X(Zak50L) X(Zak50R) X(Zak54L) \
  X(Zak54R) X(Zak60) X(Boss1) X(Boss2) X(Boss3) X(Boss4) X(Boss5) X(Boss6) X(Boss7) X(Boss8)
// clang-format on

struct NamedTarget {
  const char* name;
  const WeaponTarget* target;
};
// Each name T becomes the pair {"T", &Targets::T}, so the name is exactly the identifier in the
// list.
#define VARNOSK_NAMED_TARGET(T) {#T, &Targets::T},
constexpr NamedTarget TargetNames[] = {VARNOSK_TARGET_NAMES(VARNOSK_NAMED_TARGET)};
#undef VARNOSK_NAMED_TARGET

#define VARNOSK_LOCK_NAME(T) {LockTarget::T, #T},
constexpr std::pair<LockTarget, const char*> LockNames[] = {VARNOSK_MISSILE_TARGETS(VARNOSK_LOCK_NAME)};
#undef VARNOSK_LOCK_NAME

// A target that the lists above lack is named by its row's place in its table:
// it still shows among the rows, and the runner's tests reject the name.
std::string RowPlace(size_t index) { return "row " + std::to_string(index); }

// Targets are matched on their table field rather than on their own address, so two targets that
// share a table both get the name listed first.
std::string TargetName(const WeaponTarget& t, size_t index) {
  for (const NamedTarget& n : TargetNames)
    if (n.target->table == t.table) return n.name;
  return RowPlace(index);
}

// std::get_if returns null unless the target's table holds a BossStateRecord*, so only boss
// targets can match, and they match by pointer equality.
std::string BossName(const BossStateRecord* boss, size_t index) {
  for (const NamedTarget& n : TargetNames)
    if (const auto* b = std::get_if<BossStateRecord*>(&n.target->table); b && *b == boss) return n.name;
  return RowPlace(index);
}

std::string LockName(LockTarget t, size_t index) {
  for (const auto& [target, name] : LockNames)
    if (target == t) return name;
  return RowPlace(index);
}

// Index c here matches cells[c] of a shot row and shotColumn[c].
constexpr const char* ColumnNames[ShotColumnCount] = {"wide", "centre", "side4", "side10"};

// Every row's name in count order; for each shot row and column its place
// among them (-1: the column tests nothing); where the other tables start.
struct Layout {
  std::vector<std::string> names;
  // shotColumn[c][i] is the index in names for shot row i in column c, or -1.
  std::vector<int> shotColumn[ShotColumnCount];
  size_t blast = 0, enemyLock = 0, bossLock = 0, missile = 0;
};

const Layout& RowLayout() {
  static const Layout layout = [] {
    Layout l;
    for (size_t i = 0; i < ShotTargetRows.size(); ++i) {
      const ShotTargetRow& row = ShotTargetRows[i];
      for (int c = 0; c < ShotColumnCount; ++c) {
        // A row that hits only in wide and side4 adds -1 to centre and side10, and adds the two
        // names "shot NAME wide" and "shot NAME side4".
        l.shotColumn[c].push_back(row.cells[c].hits ? static_cast<int>(l.names.size()) : -1);
        if (row.cells[c].hits) l.names.push_back("shot " + TargetName(row.target, i) + " " + ColumnNames[c]);
      }
    }
    // Each offset is recorded before its table's names are added, and every non-shot row adds
    // exactly one name, so offset plus row index gives the name's index.
    l.blast = l.names.size();
    for (size_t i = 0; i < BlastTargetRows.size(); ++i)
      l.names.push_back("blast " + TargetName(BlastTargetRows[i].target, i));
    l.enemyLock = l.names.size();
    for (size_t i = 0; i < EnemyLockRows.size(); ++i) l.names.push_back("lock " + LockName(EnemyLockRows[i].marks, i));
    l.bossLock = l.names.size();
    for (size_t i = 0; i < BossLockRows.size(); ++i)
      l.names.push_back("boss lock " + BossName(BossLockRows[i].boss, i));
    l.missile = l.names.size();
    for (size_t i = 0; i < HomingMissileRows.size(); ++i)
      l.names.push_back("missile " + LockName(HomingMissileRows[i].marks, i));
    return l;
  }();
  return layout;
}

// The place of row in the game's table, or -1 for a row of another table.
template <typename Row>
int PlaceIn(std::span<const Row> rows, const Row& row) {
  // std::less gives a total order even for pointers into different arrays, where the built-in <
  // would be unspecified; any address outside [data, data+size) returns -1.
  const std::less<const Row*> before;
  if (before(&row, rows.data()) || !before(&row, rows.data() + rows.size())) return -1;
  return static_cast<int>(&row - rows.data());
}

// One counter per name. The callbacks capture nothing, so the counters live here, and only one
// WeaponRowCount can count at a time.
std::vector<int64_t> g_counts;

// A negative slot, which marks a shot column that tests nothing, is ignored.
void Bump(int slot) {
  if (slot >= 0) g_counts[static_cast<size_t>(slot)] += 1;
}
template <typename Row>
void BumpRow(std::span<const Row> rows, const Row& row, size_t first) {
  const int place = PlaceIn(rows, row);
  if (place >= 0) Bump(static_cast<int>(first) + place);
}

}  // namespace

const std::vector<std::string>& WeaponRowNames() { return RowLayout().names; }

WeaponRowCount::WeaponRowCount() {
  // Each new counter starts every row from zero.
  g_counts.assign(WeaponRowNames().size(), 0);
  // A column outside 0 to ShotColumnCount-1 is ignored rather than used as an index.
  WeaponRowWatch.shot = [](const ShotTargetRow& row, int column) {
    const int place = PlaceIn(ShotTargetRows, row);
    if (place >= 0 && column >= 0 && column < ShotColumnCount)
      Bump(RowLayout().shotColumn[column][static_cast<size_t>(place)]);
  };
  WeaponRowWatch.blast = [](const BlastTargetRow& row) { BumpRow(BlastTargetRows, row, RowLayout().blast); };
  WeaponRowWatch.enemyLock = [](const EnemyLockRow& row) { BumpRow(EnemyLockRows, row, RowLayout().enemyLock); };
  WeaponRowWatch.bossLock = [](const BossLockRow& row) { BumpRow(BossLockRows, row, RowLayout().bossLock); };
  WeaponRowWatch.missile = [](const HomingMissileRow& row) { BumpRow(HomingMissileRows, row, RowLayout().missile); };
}

// Clearing the watch leaves the game with no callbacks to call; g_counts keeps its last values.
WeaponRowCount::~WeaponRowCount() { WeaponRowWatch = {}; }

// Rows come out in name order, which is table order, each with its total count.
std::vector<ReachedRow> WeaponRowCount::Reached() const {
  std::vector<ReachedRow> reached;
  const std::vector<std::string>& names = WeaponRowNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (g_counts[i] > 0) reached.push_back({names[i], g_counts[i]});
  return reached;
}

// The header starts with '#', so ReachedRowNames skips it when reading the text back.
std::string ReachedRowsText(const std::vector<ReachedRow>& rows) {
  std::string text = "# the weapon rows this run reaches: row, hits or locks\n";
  for (const ReachedRow& row : rows) text += row.name + " " + std::to_string(row.count) + "\n";
  return text;
}

// Names contain spaces, so the count is split off at the last space: "shot Zak10 wide 3" gives
// "shot Zak10 wide", and a line with no space is kept whole.
std::vector<std::string> ReachedRowNames(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.rfind(' ');
    names.emplace_back(line.substr(0, space == std::string_view::npos ? line.size() : space));
  }
  return names;
}

}  // namespace sim
