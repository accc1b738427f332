// The game's shared records: GameState, the eight BossState records, InputLock,
// ParkPosition and the ship picture. Every game module may include this; it
// includes no module (the world's resets that fill these records are in
// game/flow/world_reset.h).
#pragma once
#include <cstdint>

struct GameStateRecord {
  int32_t BankFrame = 0;
  int32_t BankStep = 0;
  float PlayerX = 0.0f, PlayerY = 0.0f;
  float PlayerVX = 0.0f, PlayerVY = 0.0f;
  int32_t StreamFireTick = 0, WideFireTick = 0;
  int32_t VolleyCounts[3] = {};
  int32_t ActiveShotCounts[3] = {};
  int32_t Score = 0;
  int32_t HighScore = 0;
  int32_t Lives = 0;
  float StageClock = 0.0f;
  int32_t BombActive = 0;
  int32_t BombTick = 0;
  int32_t BombStock = 0;
  int32_t BombBlastCount = 0;
  int32_t PlayerAlive = 0;
  int32_t GameOver = 0;
  int32_t Paused = 0;
  int32_t ContinuePrompt = 0;
  int32_t ContinueDeclined = 0;
  int32_t RespawnGrace = 0;
  int32_t RespawnBlinkTimer = 0, RespawnBlinkPhase = 0;
  int32_t StreakBackground = 0;
  int32_t MuzzleFlash = 0;
  int32_t ShotEnabled = 0, MissileEnabled = 0;
  int32_t ExplosionBlendMode = 0;
  int32_t ShipType = 0;
};

struct BossStateRecord {
  int32_t SmokeCycle = 0;
  int32_t SmokeFrame = 0;
  int32_t AttackCounter = 0;
  float X = 0.0f, Y = 0.0f;
  float ScriptClock = 0.0f;
  float HitPoints = 0.0f;
  float DefeatClock = 0.0f;
  int32_t HitGate = 0;
  int32_t HitFlag = 0;
};

extern GameStateRecord GameState;
extern BossStateRecord Boss1, Boss2, Boss3, Boss4, Boss5, Boss6, Boss7, Boss8;
// The eight records in boss order, for code that walks them all.
extern BossStateRecord* const BossStates[8];

// While 1 the stage scene reads neither keyboard nor joystick.
extern int32_t InputLock;
// The object number of the chosen ship's picture (0 until a ship is chosen).
extern int32_t PlayerSprite;

// Where every free slot waits: outside the play field, so position tests that
// ignore the active flag never find it.
struct ParkPoint {
  float x, y;
};
inline constexpr ParkPoint ParkPosition{-500.0f, 500.0f};
inline constexpr int32_t ParkX = -500, ParkY = 500;

// -3 degrees in radians: the angle the reset leaves in every aimed record.
inline constexpr float ResetAngle = static_cast<float>(-3.0 * 3.14159265358979323846 / 180.0);

// The play fields a stage starts from; what a game carries from stage to stage
// (score, lives, bombs, position, menu options) is left alone.
void ResetStageFields();
// These records, and the picture and sound handles of resources.h, back to
// their state at process start.
void ResetSharedRecords();
