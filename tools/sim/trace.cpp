/*
 * Produces and compares a per-frame trace. Each TraceLine call gives four plain numbers, then a
 * 16-bit digest for each entry of Groups in table order, then either a 32-bit hash of the last
 * headless frame or "-". Every group function feeds its fields into a fresh Digest, and the order
 * of those feeds is part of the result. TraceColumns takes its names from the same Groups table,
 * so names and values stay aligned. CompareTraceLine walks two lines word by word and reports the
 * column of the first mismatch.
 */
#include "trace.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "engine/draw/presenter.h"
#include "engine/sound/sound.h"
#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/flow/backgrounds.h"
#include "game/common/game_state.h"
#include "game/flow/parade.h"
#include "game/flow/scenes.h"
#include "game/player/controls.h"
#include "game/player/end_banner.h"
#include "object_tables.h"
#include "platform/audio.h"
#include "platform/headless/headless_video.h"
#include "runner.h"

namespace sim {
namespace {

// A group's digest: every table is hashed in place, four 64-bit lanes at a
// time, and folded into the group's value with the plain fields. The records
// are made of 4-byte fields only, so their bytes hold no padding and hash the
// same in every build.
class Digest {
 public:
  // Folds one 64-bit word into the running value with xor and then Mix, so the same words in a
  // different order give a different digest.
  void Word(uint64_t w) { h_ = Mix(h_ ^ w); }
  template <typename Record>
  void Records(const Record* records, int count) {
    // Records hashes raw bytes, so this check rejects, at build time, any record whose alignment
    // or size could leave padding bytes in the hash.
    static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) == 4 && sizeof(Record) % 4 == 0,
                  "a traced record holds 4-byte fields only");
    // A count of 0 hashes zero bytes but still folds in one word, so an empty table still moves
    // the digest.
    Word(Hash(records, sizeof(Record) * static_cast<size_t>(count)));
  }
  template <typename Record>
  void Record1(const Record& r) {
    Records(&r, 1);
  }
  // An int32_t argument widens to int64_t first, so -1 is folded in as all ones.
  void Value(int64_t v) { Word(static_cast<uint64_t>(v)); }
  // Hashes the float's bit pattern, so 0.0f and -0.0f give different words and so do different NaN
  // payloads.
  void Float(float f) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    Word(w);
  }
  void Text(std::string_view s) { Word(Hash(s.data(), s.size())); }
  // Folded to 16 bits: a real difference stays in the state for many frames,
  // so a short digest still finds it within a frame or two.
  uint16_t Short() const { return static_cast<uint16_t>(h_ ^ (h_ >> 16) ^ (h_ >> 32) ^ (h_ >> 48)); }

  // Any bytes, four 64-bit lanes at a time.
  static uint64_t Hash(const void* data, size_t bytes) {
    constexpr uint64_t K = 0x9e3779b97f4a7c15ull;
    uint64_t lane[4] = {K, K ^ 1, K ^ 2, K ^ 3};
    const auto* p = static_cast<const unsigned char*>(data);
    auto word64 = [&](size_t at) {
      uint64_t w;
      std::memcpy(&w, p + at, 8);
      return w;
    };
    size_t i = 0;
    // Blocks of 32 bytes go to the four lanes, the 8-byte words left over go to lane 0, and the
    // last bytes go one at a time to lane 1. For 45 bytes that means one block, the word at bytes
    // 32 to 39, and bytes 40 to 44 singly.
    for (; i + 32 <= bytes; i += 32)
      for (int l = 0; l < 4; ++l) lane[l] = Mix(lane[l] ^ word64(i + 8 * l));
    for (; i + 8 <= bytes; i += 8) lane[0] = Mix(lane[0] ^ word64(i));
    for (; i < bytes; ++i) lane[1] = Mix(lane[1] ^ p[i]);
    // Starting from the byte count keeps apart inputs of different lengths whose lanes happen to
    // end up equal.
    uint64_t h = bytes;
    for (uint64_t l : lane) h = Mix(h ^ l);
    return h;
  }

 private:
  // The multiply carries low bits upward and the shift brings high bits back down, so every input
  // bit reaches the low 16 bits that Short keeps.
  static uint64_t Mix(uint64_t x) {
    x *= 0xff51afd7ed558ccdull;
    return x ^ (x >> 29);
  }
  uint64_t h_ = 0x9e3779b97f4a7c15ull;
};

// The engine's state, without what names this machine (window handle, mutex
// handle, program folder).
void SystemGroup(Digest& d) {
  // Each field is listed by hand so that the window handle, the mutex handle and the folder stay
  // out of the digest; the braced list requires each field to convert to int32_t without
  // narrowing. The Transition record and the random generator's state follow the fields.
  const SystemStateRecord& s = SystemState;
  for (int32_t v : {s.MouseX,      s.MouseY,      s.PrevMouseX,      s.PrevMouseY,       s.MouseDX,
                    s.MouseDY,     s.LeftButton,  s.RightButton,     s.LeftPressLatch,   s.RightPressLatch,
                    s.LeftClick,   s.RightClick,  s.LeftDoubleClick, s.RightDoubleClick, s.TextClick,
                    s.ButtonHeld,  s.LastButton,  s.LastKey,         s.KeyLatch,         s.ViewerKey,
                    s.TextKey,     s.ShiftToggle, s.Blink,           s.Active,           s.SceneId,
                    s.NextSceneId, s.PrevSceneId, s.SceneEntered,    s.WatchedKey,       s.WatchedKeyReleases,
                    s.FullScreen,  s.CloseState,  s.CursorShown,     s.MessageBoxUp,     s.CursorClipped})
    d.Value(v);
  d.Float(s.FrameDelta);
  d.Record1(Transition);
  d.Value(varnosk::RandomState());
}

// Hashes the whole GameState record as bytes, then the globals that lie outside it.
void GameGroup(Digest& d) {
  d.Record1(GameState);
  d.Value(InputLock);
  d.Value(TitleFrameCounter);
  d.Records(ControlKeyStates, 8);
  d.Float(BannerHeight);
}

void BossGroup(Digest& d) {
  for (const BossStateRecord* boss : BossStates) d.Record1(*boss);
}

// The player's weapons: shots, blasts, the death burst, the power item, the
// lock sight, markers and missiles.
void PlayerGroup(Digest& d) {
  // Only the player-shot and bomb-blast tables are taken from the family tables; the homing
  // missiles are hashed below through HomingMissileTables.
  ForEachObjectTable([&](Family family, const auto* table, int slots) {
    if (family == Family::PlayerShots || family == Family::BombBlasts) d.Records(table, slots);
  });
  d.Records(DeathBurstTable, BurstFragmentSlots);
  d.Record1(PowerItem);
  d.Record1(LockSight);
  // Each two-dimensional table is hashed as one contiguous run of records, starting at its first
  // element.
  d.Records(&LockMarkerTables[0][0], LockTargetCount * LockSlotsMax);
  d.Records(&HomingMissileTables[0][0], LockTargetCount * LockSlotsMax);
}

// Tables are hashed in ForEachObjectTable's order, not in the order the families are listed, and a
// family listed twice would be hashed twice.
void FamilyGroup(Digest& d, std::initializer_list<Family> families) {
  ForEachObjectTable([&](Family family, const auto* table, int slots) {
    for (Family f : families)
      if (f == family) d.Records(table, slots);
  });
}

void SceneryGroup(Digest& d) {
  d.Records(BackgroundTileTables, BackgroundCount);
  d.Records(Streaks, StreakCount);
  d.Records(ParadeEntries, ParadeCount);
}

// Which buffers of which sounds play, and where.
void SoundGroup(Digest& d) {
  // Unloaded slots add nothing. The buffer loop stops at kMaxMix even when MixCount is larger, and
  // each status and position is read from the audio platform at call time.
  for (const SoundSlot& slot : SoundTable) {
    if (!slot.Loaded) continue;
    d.Value(slot.NextBuffer);
    for (int i = 0; i < slot.MixCount && i < kMaxMix; ++i) {
      d.Value(plat::AudioGetStatus(slot.Buffers[i]));
      d.Value(plat::AudioGetPosition(slot.Buffers[i]));
    }
  }
  d.Text(PlayingMidiFile());
}

struct Group {
  const char* name;
  void (*digest)(Digest&);
};
// This order is both the order of the trace's columns and the order in which the digests are
// computed, so adding a group adds a column and changes every line.
constexpr Group Groups[] = {
    {"system", SystemGroup},
    {"game", GameGroup},
    {"bosses", BossGroup},
    {"player", PlayerGroup},
    {"enemies",
     [](Digest& d) {
       FamilyGroup(d, {Family::SquadKinds, Family::Waves, Family::LoneEnemies});
     }},
    {"bullets",
     [](Digest& d) {
       FamilyGroup(d, {Family::EnemyBullets, Family::BossBullets});
     }},
    {"scenery", SceneryGroup},
    {"sound", SoundGroup},
};

}  // namespace

const std::vector<std::string_view>& TraceColumns() {
  static const std::vector<std::string_view> columns = [] {
    // These four names match the four numbers at the start of each TraceLine, and "screen" matches
    // the last field.
    std::vector<std::string_view> c = {"frame", "scene", "score", "lives"};
    for (const Group& g : Groups) c.push_back(g.name);
    c.push_back("screen");
    return c;
  }();
  return columns;
}

std::string TraceHeader() {
  std::string line = "#";
  for (std::string_view c : TraceColumns()) (line += ' ') += c;
  return line;
}

std::string TraceLine(int frame) {
  char text[32];
  std::snprintf(text, sizeof text, "%d %d %d %d", frame, static_cast<int>(SystemState.SceneId),
                static_cast<int>(GameState.Score), static_cast<int>(GameState.Lives));
  std::string line = text;
  for (const Group& g : Groups) {
    Digest d;
    g.digest(d);
    // Each group adds five characters, a space and four hex digits, whatever the digest's value.
    std::snprintf(text, sizeof text, " %04x", d.Short());
    line += text;
  }
  // Frames 0, 4, 8 and so on hash the 16-bit pixels, taking two bytes per pixel, and fold the
  // 64-bit hash to 32 bits by xoring its halves; the other frames print "-" so that every line
  // keeps the same number of columns.
  if (frame % TraceScreenEvery == 0) {
    const std::vector<uint16_t>& pixels = headless::LastFrame();
    const uint64_t h = Digest::Hash(pixels.data(), pixels.size() * 2);
    std::snprintf(text, sizeof text, " %08x", static_cast<unsigned>(h ^ (h >> 32)));
    line += text;
  } else {
    line += " -";
  }
  return line;
}

TraceDifference CompareTraceLine(int frame, std::string_view expected, std::string_view actual) {
  TraceDifference diff;
  // Equal lines leave frame at 0, which the header defines as agreement.
  if (expected == actual) return diff;
  diff.frame = frame;
  // When one side has no line, the whole line is reported and the missing side shows as "(none)".
  if (expected.empty() || actual.empty()) {
    diff.column = "line";
    diff.expected = expected.empty() ? "(none)" : expected;
    diff.actual = actual.empty() ? "(none)" : actual;
    return diff;
  }
  // Returns the text up to the first space and moves s past that space, so "1 2" yields "1" and
  // then "2", and s ends up empty.
  auto next = [](std::string_view& s) {
    const size_t space = s.find(' ');
    const std::string_view word = s.substr(0, space);
    s = space == std::string_view::npos ? std::string_view() : s.substr(space + 1);
    return word;
  };
  const std::vector<std::string_view>& columns = TraceColumns();
  // The loop runs until both lines are used up; the shorter line yields empty words, so an extra
  // column counts as a mismatch, and a mismatch past the named columns is reported as "line".
  for (size_t i = 0; !expected.empty() || !actual.empty(); ++i) {
    const std::string_view e = next(expected), a = next(actual);
    if (e != a) {
      diff.column = i < columns.size() ? std::string(columns[i]) : "line";
      diff.expected = e;
      diff.actual = a;
      return diff;
    }
  }
  // Reached only when the lines differ but every word matches, for example "1 2 " against "1 2".
  diff.column = "line";
  return diff;
}

}  // namespace sim
