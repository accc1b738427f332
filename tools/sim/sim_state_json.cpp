/*
 * Builds one JSON object as text, by hand, into a single string. An ObjectWriter appends '{' when
 * it is made and '}' when it is destroyed, so each scope block in StateJson marks a nested object,
 * and nested writers share the outer string. The field helpers copy the engine's system state, the
 * game state, each boss record and the live slot counts as key/value pairs, while StateJson writes
 * arrays straight into the string between keys. A nested writer must go out of scope before its
 * parent writes the next key, or the braces and commas land out of order.
 */
#include "sim_state_json.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/draw/presenter.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/flow/scenes.h"
#include "object_tables.h"

namespace sim {
namespace {

// Writes one JSON object into a string it does not own; the object's extent in the text is the
// writer's lifetime. Each key after the first is preceded by a comma, and every key starts a new
// line.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string* out) : out_(out) { *out_ += '{'; }
  ~ObjectWriter() { *out_ += '}'; }
  // Writes only the quoted name and the colon, so the caller must append exactly one value next,
  // as StateJson does for its arrays and nested objects.
  void Key(const char* name) {
    if (!first_) *out_ += ',';
    first_ = false;
    *out_ += '\n';
    *out_ += JsonString(name);
    *out_ += ':';
  }
  void Int(const char* name, long long v) {
    Key(name);
    *out_ += std::to_string(v);
  }
  void Float(const char* name, float v) {
    Key(name);
    *out_ += FloatText(v);
  }
  void Text(const char* name, const std::string& v) {
    Key(name);
    *out_ += JsonString(v);
  }
  // Writes n values in order, so n of 3 with values 1, 2, 3 gives [1,2,3] and n of 0 gives [].
  void IntArray(const char* name, const int32_t* v, int n) {
    Key(name);
    *out_ += '[';
    for (int i = 0; i < n; ++i) {
      if (i) *out_ += ',';
      *out_ += std::to_string(v[i]);
    }
    *out_ += ']';
  }
  // Lets a nested writer, or array text written by hand, go into the same string right after a Key
  // call.
  std::string* out() { return out_; }

  // NaN and the infinities have no JSON number form, so they become null; %.9g keeps nine
  // significant digits, which is enough to read a float back exactly, so 0.1f prints as
  // 0.100000001.
  static std::string FloatText(float v) {
    if (!std::isfinite(v)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
  }

 private:
  std::string* out_;
  // Decides whether Key needs a comma, so an empty object comes out as {}.
  bool first_ = true;
};

// Handles are cast to long long so they print as plain integers. DataFolder is a fixed char array
// that may fill up without a terminator, so strnlen bounds its length by the array size.
void SystemFields(ObjectWriter& w) {
  const SystemStateRecord& s = SystemState;
  w.Int("MainWindow", static_cast<long long>(s.MainWindow));
  w.Int("MouseX", s.MouseX);
  w.Int("MouseY", s.MouseY);
  w.Int("PrevMouseX", s.PrevMouseX);
  w.Int("PrevMouseY", s.PrevMouseY);
  w.Int("MouseDX", s.MouseDX);
  w.Int("MouseDY", s.MouseDY);
  w.Int("LeftButton", s.LeftButton);
  w.Int("RightButton", s.RightButton);
  w.Int("LeftPressLatch", s.LeftPressLatch);
  w.Int("RightPressLatch", s.RightPressLatch);
  w.Int("LeftClick", s.LeftClick);
  w.Int("RightClick", s.RightClick);
  w.Int("LeftDoubleClick", s.LeftDoubleClick);
  w.Int("RightDoubleClick", s.RightDoubleClick);
  w.Int("TextClick", s.TextClick);
  w.Int("ButtonHeld", s.ButtonHeld);
  w.Int("LastButton", s.LastButton);
  w.Int("LastKey", s.LastKey);
  w.Int("KeyLatch", s.KeyLatch);
  w.Int("ViewerKey", s.ViewerKey);
  w.Int("TextKey", s.TextKey);
  w.Int("ShiftToggle", s.ShiftToggle);
  w.Float("FrameDelta", s.FrameDelta);
  w.Int("Blink", s.Blink);
  w.Int("InstanceMutex", static_cast<long long>(s.InstanceMutex));
  w.Int("Active", s.Active);
  w.Int("SceneId", s.SceneId);
  w.Int("NextSceneId", s.NextSceneId);
  w.Int("PrevSceneId", s.PrevSceneId);
  w.Int("SceneEntered", s.SceneEntered);
  w.Int("WatchedKey", s.WatchedKey);
  w.Int("WatchedKeyReleases", s.WatchedKeyReleases);
  w.Int("FullScreen", s.FullScreen);
  w.Int("CloseState", s.CloseState);
  w.Int("CursorShown", s.CursorShown);
  w.Int("MessageBoxUp", s.MessageBoxUp);
  w.Int("CursorClipped", s.CursorClipped);
  w.Text("DataFolder", std::string(s.DataFolder, strnlen(s.DataFolder, sizeof s.DataFolder)));
}

// InputLock, PlayerSprite and TitleFrameCounter are globals outside GameState, but they go into
// the same flat object as its fields.
void GameFields(ObjectWriter& w) {
  const GameStateRecord& g = GameState;
  w.Int("BankFrame", g.BankFrame);
  w.Int("BankStep", g.BankStep);
  w.Float("PlayerX", g.PlayerX);
  w.Float("PlayerY", g.PlayerY);
  w.Float("PlayerVX", g.PlayerVX);
  w.Float("PlayerVY", g.PlayerVY);
  w.Int("StreamFireTick", g.StreamFireTick);
  w.Int("WideFireTick", g.WideFireTick);
  w.IntArray("VolleyCounts", g.VolleyCounts, 3);
  w.IntArray("ActiveShotCounts", g.ActiveShotCounts, 3);
  w.Int("Score", g.Score);
  w.Int("HighScore", g.HighScore);
  w.Int("Lives", g.Lives);
  w.Float("StageClock", g.StageClock);
  w.Int("BombActive", g.BombActive);
  w.Int("BombTick", g.BombTick);
  w.Int("BombStock", g.BombStock);
  w.Int("BombBlastCount", g.BombBlastCount);
  w.Int("PlayerAlive", g.PlayerAlive);
  w.Int("GameOver", g.GameOver);
  w.Int("Paused", g.Paused);
  w.Int("ContinuePrompt", g.ContinuePrompt);
  w.Int("ContinueDeclined", g.ContinueDeclined);
  w.Int("RespawnGrace", g.RespawnGrace);
  w.Int("RespawnBlinkTimer", g.RespawnBlinkTimer);
  w.Int("RespawnBlinkPhase", g.RespawnBlinkPhase);
  w.Int("StreakBackground", g.StreakBackground);
  w.Int("MuzzleFlash", g.MuzzleFlash);
  w.Int("ShotEnabled", g.ShotEnabled);
  w.Int("MissileEnabled", g.MissileEnabled);
  w.Int("ExplosionBlendMode", g.ExplosionBlendMode);
  w.Int("ShipType", g.ShipType);
  w.Int("InputLock", InputLock);
  w.Int("PlayerSprite", PlayerSprite);
  w.Int("TitleFrameCounter", TitleFrameCounter);
}

// Writes one boss's fields into the writer it is given, with the same keys for every boss, so the
// entries of the Bosses array share one shape.
void BossFields(ObjectWriter& w, const BossStateRecord& b) {
  w.Int("SmokeCycle", b.SmokeCycle);
  w.Int("SmokeFrame", b.SmokeFrame);
  w.Int("AttackCounter", b.AttackCounter);
  w.Float("X", b.X);
  w.Float("Y", b.Y);
  w.Float("ScriptClock", b.ScriptClock);
  w.Float("HitPoints", b.HitPoints);
  w.Float("DefeatClock", b.DefeatClock);
  w.Int("HitGate", b.HitGate);
  w.Int("HitFlag", b.HitFlag);
}

// Counts the slots whose active field is nonzero, so n of 0 gives 0; it works for any slot type
// that has an active member.
template <typename Slot>
int CountActive(const Slot* table, int n) {
  int live = 0;
  for (int i = 0; i < n; ++i) live += table[i].active != 0;
  return live;
}

// Counts the slots when it is called, so the numbers describe the frame in which StateJson runs.
void LiveFields(ObjectWriter& w) {
  const LiveCounts live = CountLive();
  w.Int("PlayerShots", live.playerShots);
  w.Int("BombBlasts", live.bombBlasts);
  w.Int("HomingMissiles", live.homingMissiles);
  w.Int("SquadKinds", live.squadKinds);
  w.Int("Waves", live.waves);
  w.Int("LoneEnemies", live.loneEnemies);
  w.Int("EnemyBullets", live.enemyBullets);
  w.Int("BossBullets", live.bossBullets);
}

}  // namespace

// ForEachObjectTable calls back once per table, and a family may span several tables, so each
// count is added with += onto a LiveCounts that starts at zero.
LiveCounts CountLive() {
  LiveCounts live;
  ForEachObjectTable([&](Family family, const auto* table, int slots) {
    const int n = CountActive(table, slots);
    switch (family) {
      case Family::PlayerShots: live.playerShots += n; break;
      case Family::BombBlasts: live.bombBlasts += n; break;
      case Family::HomingMissiles: live.homingMissiles += n; break;
      case Family::SquadKinds: live.squadKinds += n; break;
      case Family::Waves: live.waves += n; break;
      case Family::LoneEnemies: live.loneEnemies += n; break;
      case Family::EnemyBullets: live.enemyBullets += n; break;
      case Family::BossBullets: live.bossBullets += n; break;
    }
  });
  return live;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// The outer block ends w's life before the final newline is added, so the closing brace comes
// before the line break.
std::string StateJson(const StateExtras& extras) {
  std::string out;
  {
    ObjectWriter w(&out);
    w.Int("Frame", extras.frame);
    SystemFields(w);
    GameFields(w);
    w.Key("Transition");
    {
      // This block closes the Transition object before w writes the comma and the Bosses key.
      ObjectWriter t(w.out());
      t.Int("Type", Transition.Type);
      t.Int("Counter", Transition.Counter);
      t.Int("Direction", Transition.Direction);
      t.Int("Length", Transition.Length);
      t.Int("PatternObject", Transition.PatternObject);
    }
    w.Key("Bosses");
    out += '[';
    // Each iteration's writer closes its brace at the end of the loop body, so the comma before
    // the next boss follows the previous boss's closing brace.
    for (int i = 0; i < 8; ++i) {
      if (i) out += ',';
      ObjectWriter b(&out);
      BossFields(b, *BossStates[i]);
    }
    out += ']';
    // The texts and the titles go into two parallel arrays of this length, with index i in both
    // arrays naming the same box.
    w.Int("ErrorBoxCount", static_cast<long long>(extras.boxes.size()));
    w.Key("ErrorBoxes");
    out += '[';
    for (size_t i = 0; i < extras.boxes.size(); ++i) {
      if (i) out += ',';
      out += JsonString(extras.boxes[i].text);
    }
    out += ']';
    w.Key("ErrorBoxTitles");
    out += '[';
    for (size_t i = 0; i < extras.boxes.size(); ++i) {
      if (i) out += ',';
      out += JsonString(extras.boxes[i].title);
    }
    out += ']';
    w.Key("MidiFile");
    // Writes null whenever midiPlaying is false, whatever midiFile holds.
    out += extras.midiPlaying ? JsonString(extras.midiFile) : std::string("null");
    w.Key("SceneLog");
    out += '[';
    for (size_t i = 0; i < extras.sceneLog.size(); ++i) {
      if (i) out += ',';
      ObjectWriter e(&out);
      e.Int("Scene", extras.sceneLog[i].scene);
      e.Int("Frame", extras.sceneLog[i].frame);
    }
    out += ']';
    w.Key("Live");
    {
      ObjectWriter live(w.out());
      LiveFields(live);
    }
  }
  out += '\n';
  return out;
}

}  // namespace sim
