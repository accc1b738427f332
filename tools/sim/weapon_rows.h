// The rows of the player's weapons' tables by name, and which of them a run
// reaches. A shot row counts once per shot column that tests its target
// ("shot Zak10 wide", "shot Boss1 side10"), the other tables once per row
// ("blast Zak10", "lock Zak3", "boss lock Boss1", "missile Boss1L"). A row is
// reached by a hit of its shots, blasts or missiles, or by a lock it makes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Every row of the game's tables, in their order: shots, blasts, enemy locks,
// boss locks, missiles.
const std::vector<std::string>& WeaponRowNames();

struct ReachedRow {
  std::string name;
  int64_t count = 0;  // hits or locks by the row
};

// Counts the rows the weapons reach from its making to its end (one at a time).
class WeaponRowCount {
 public:
  WeaponRowCount();
  ~WeaponRowCount();
  WeaponRowCount(const WeaponRowCount&) = delete;
  WeaponRowCount& operator=(const WeaponRowCount&) = delete;
  // The rows reached so far, in table order.
  std::vector<ReachedRow> Reached() const;
};

// The record of a run's rows: a comment line, then "NAME COUNT" per row.
std::string ReachedRowsText(const std::vector<ReachedRow>& rows);
// The names in such a record (comment and empty lines skipped).
std::vector<std::string> ReachedRowNames(std::string_view text);

}  // namespace sim
