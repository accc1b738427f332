// The eight boss bodies: one routine for Hit, Draw, Move and Defeat driven by one
// row per boss (pictures, smoke, move script, defeat explosions, next scene), the
// defeat explosions and entry pictures they own, and the roster the stage frame
// and the player's weapons walk.
#pragma once
#include <cstdint>

#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/common/resources.h"

// One burst of a defeat show, at its top-left corner.
struct DefeatExplosion {
  int32_t frame = 0;
  float x = ParkPosition.x, y = ParkPosition.y;
};
inline constexpr int BigExplosionCount = 8;
inline constexpr int SmallExplosionCount = 6;
struct DefeatExplosionSet {
  DefeatExplosion big[BigExplosionCount];
  DefeatExplosion small[SmallExplosionCount];
};
// One set per boss, in boss order.
extern DefeatExplosionSet DefeatExplosions[8];

// The picture that rises through the field before Boss1, Boss5 and Boss7 enter.
struct BossIntro {
  float x = ParkPosition.x, y = ParkPosition.y;
  float riseSpeed = 0.0f;
};
extern BossIntro Boss1Intro, Boss5Intro, Boss7Intro;

// One range of a move script. Every range that holds the clock acts, in table
// order, so two ranges that share an end both act at it.
enum class ScriptAction : int32_t { Set, Move, IntroStart, IntroRise };
struct ScriptRange {
  float from, to;
  bool openFrom;  // (from, to] rather than [from, to]
  ScriptAction action;
  float x, y;  // Set: the point; Move: the speeds in pixels per second
};

// Damage smoke drawn while 0 < hit points <= threshold: cell f of the strip at
// (X + px, Y + step * f + py) for each point, in order.
struct SmokePoint {
  int32_t x, y;
};
struct SmokeGroup {
  float threshold;
  int32_t SpriteHandleSet::*picture;
  int32_t step;
  int32_t points;
  SmokePoint at[3];
};

struct BossIntroPicture {
  int32_t SpriteHandleSet::*picture;
  int32_t width, height;
  float x;          // where the picture rises
  float riseSpeed;  // pixels per second
};

struct BossRow {
  BossStateRecord* state;
  int32_t scene;
  // The stage scene runs the boss phase while StageClock lies strictly inside
  // (runFrom, runTo); from timeOutFrom on it forces the hit points to 0.
  float runFrom, runTo, timeOutFrom;
  float startHitPoints;
  // The scene counts attack frames while 0 < hit points < attackBound and sets
  // the counter to counterBack once it has reached counterWrap. Boss8 keeps no
  // counter.
  bool keepsAttackCounter;
  float attackBound;
  int32_t counterWrap, counterBack;
  // nullptr: no picture is loaded for this body, and none is drawn.
  int32_t SpriteHandleSet::*body;
  int32_t bodyWidth, bodyHeight;
  int32_t smokeGroups;
  SmokeGroup smoke[2];
  // Lock markers: markerCount entries in each of the two tables (0: none).
  int32_t markerCount;
  LockTarget leftMarkers, rightMarkers;
  bool drawsLeftMarkers;
  const BossIntroPicture* introPicture;  // nullptr: no entry picture
  BossIntro* intro;
  const ScriptRange* script;
  int32_t scriptLength;
  float scriptEnd, scriptLoop;  // clock >= scriptEnd: clock = scriptLoop
  DefeatExplosionSet* explosions;
  int32_t explosionWidth, bigHeight, smallHeight;
  bool smallExplosionsAdditive;
  int32_t nextScene;
  int32_t wipeLength;  // 0: the scene changes at once, without a wipe
  void (*move)();
  void (*draw)();
  void (*hit)();
  void (*defeat)();
};

// Boss1 to Boss8, in boss order.
extern const BossRow BossRoster[8];

// What a defeat show calls at its end in the flow, which sits above the bosses
// and sets these when it installs the game: the world reset, then the scene
// change with a wipe or, for a boss without one, without. Each one a defeat
// calls must be set: an unset one stops the program there (start_hooks.h).
struct DefeatLinkRecord {
  void (*ResetWorld)() = nullptr;
  void (*ChangeSceneWithWipe)(int scene, int type, int length) = nullptr;
  void (*ChangeSceneDirect)(int scene) = nullptr;
};
extern DefeatLinkRecord DefeatLink;

// The routines every boss's operations run on its row.
void BossHit(const BossRow& boss);
void BossDraw(const BossRow& boss);
void BossMove(const BossRow& boss);
void BossDefeat(const BossRow& boss);

void Boss1Move();
void Boss1Draw();
void Boss1Hit();
void Boss1Defeat();
void Boss2Move();
void Boss2Draw();
void Boss2Hit();
void Boss2Defeat();
void Boss3Move();
void Boss3Draw();
void Boss3Hit();
void Boss3Defeat();
void Boss4Move();
void Boss4Draw();
void Boss4Hit();
void Boss4Defeat();
void Boss5Move();
void Boss5Draw();
void Boss5Hit();
void Boss5Defeat();
void Boss6Move();
void Boss6Draw();
void Boss6Hit();
void Boss6Defeat();
void Boss7Move();
void Boss7Draw();
void Boss7Hit();
void Boss7Defeat();
void Boss8Move();
void Boss8Draw();
void Boss8Hit();
void Boss8Defeat();

// The bodies' part of the world reset: every defeat explosion and entry picture
// parked (the BossState records themselves are reset with GameState).
void ResetBossBodies();
