// The runner's state dump: every field of SystemState and GameState under its
// own name, the bosses, the Transition fields, the message boxes shown and the
// MIDI file playing, the scenes entered and the live slots per family, as one
// JSON object.
#pragma once
#include <string>
#include <vector>

namespace sim {

struct ShownBox {
  std::string title;
  std::string text;
};

// A scene entered during the run and the frame in which it first ran.
struct SceneEntry {
  int scene = 0;
  int frame = 0;
};

struct StateExtras {
  int frame = 0;                // frames run
  std::vector<ShownBox> boxes;  // every message box shown, in order
  std::string midiFile;         // "" when none plays
  bool midiPlaying = false;
  std::vector<SceneEntry> sceneLog;  // every scene entered so far, in order
};

// Active slots per family, for scripts that check what a run has on screen.
struct LiveCounts {
  int playerShots = 0, bombBlasts = 0, homingMissiles = 0;
  int squadKinds = 0, waves = 0, loneEnemies = 0;
  int enemyBullets = 0, bossBullets = 0;
  // Enemies and their bullets and the bosses' bullets: the load of a stage frame.
  int Hostile() const { return squadKinds + waves + loneEnemies + enemyBullets + bossBullets; }
};
LiveCounts CountLive();

std::string StateJson(const StateExtras& extras);
// JSON string literal of UTF-8 text (control bytes escaped).
std::string JsonString(const std::string& text);

}  // namespace sim
