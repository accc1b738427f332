/*
 * Drives eight bosses from the constant BossRoster, where each BossN Move, Draw, Hit and Defeat
 * call hands its row to one shared routine. Move advances a script clock in tenths of a second and
 * runs, in table order, every range holding the clock, so a later overlapping range wins; the
 * clock then jumps back to the row's loop point. Draw blits the body, the hit-point-dependent
 * smoke and the lock markers, then calls the row's defeat routine. Defeat scatters random bursts
 * and, after seven seconds, resets the world and changes scene through DefeatLink.
 */
#include "game/bosses/boss_body.h"

#include <array>
#include <initializer_list>
#include <iterator>

#include "engine/draw/blend.h"
#include "engine/draw/blit.h"
#include "engine/sound/midi.h"
#include "engine/sound/sound.h"
#include "engine/system/numeric.h"
#include "engine/system/random.h"
#include "engine/system/start_hooks.h"
#include "engine/system/system_state.h"

// One burst set per roster row: DefeatExplosions[i] belongs to row i.
DefeatExplosionSet DefeatExplosions[8];
// Set by the program at start-up. BossDefeat calls it through CallStartHook, so an unset hook
// aborts.
DefeatLinkRecord DefeatLink;
// Only the Boss1, Boss5 and Boss7 rows have an entry picture and point here.
BossIntro Boss1Intro, Boss5Intro, Boss7Intro;

namespace {

using varnosk::SaturateToInt;

// A closed range includes from: Closed(31, 75) runs at clock 31.0.
constexpr ScriptRange Closed(float from, float to, ScriptAction action, float x = 0, float y = 0) {
  return {from, to, false, action, x, y};
}
// An open range excludes from: Open(21, 59) skips 21.0 and runs at 21.01. The to end is included
// either way.
constexpr ScriptRange Open(float from, float to, ScriptAction action, float x = 0, float y = 0) {
  return {from, to, true, action, x, y};
}
using enum ScriptAction;

// The bosses without an entry picture: wait above the field, fall in, are put
// home at (homeX, 0) whatever height the fall reached, then sway right, left and
// right at 40 pixels per second.
constexpr std::array<ScriptRange, 6> PlainScript(float homeX, float startY, float fallSpeed, float fallEnd,
                                                 float homeFrom) {
  // Clock units are tenths of a second, and Move speeds are per second. For Boss2 the fall from 31
  // to 75 lasts 4.4 s at 75 pixels per second, about 330 pixels, taking y from -380 to about -50
  // before the Set puts it at 0. Between 30 and 31 no range runs.
  return {{Open(0, 30, Set, homeX, startY), Closed(31, fallEnd, Move, 0, fallSpeed),
           Closed(homeFrom, 100, Set, homeX, 0), Closed(101, 130, Move, 40, 0), Closed(131, 190, Move, -40, 0),
           Closed(191, 220, Move, 40, 0)}};
}
// At 221 the clock jumps back to 80, inside the home Set range (homeFrom..100). Each loop
// therefore holds the boss home for about two seconds before the sway repeats.
constexpr float PlainScriptEnd = 221, PlainScriptLoop = 80;

// The arguments are homeX, startY, fallSpeed, fallEnd and homeFrom. Where fallEnd equals homeFrom,
// both ranges run at that clock and the Set, listed later, wins.
constexpr auto Boss2Script = PlainScript(100, -380, 75, 75, 75);
constexpr auto Boss3Script = PlainScript(90, -380, 82, 75, 75);
constexpr auto Boss4Script = PlainScript(130, -480, 104, 75, 75);
// Boss6 falls 4.6 s at 105 pixels per second, about 483 pixels, to y 23. It holds there between 77
// and 78, then is set to 0.
constexpr auto Boss6Script = PlainScript(100, -460, 105, 77, 78);
// Boss8 reaches about -49 (4.3 s at 77 pixels per second) before the Set.
constexpr auto Boss8Script = PlainScript(80, -380, 77, 74, 75);

// The fall from 91 to 135 is 4.4 s at 80, taking y from -360 to about -8. At 135 the fall and the
// home Set both run, Set last, and at 162 the Set runs before the first sway. The loop point 151
// lies in the Set range, so every loop restarts from home.
constexpr ScriptRange Boss1Script[] = {
    Closed(0, 20, IntroStart),         Open(21, 59, IntroRise),          Open(60, 90, Set, 100, -360),
    Closed(91, 135, Move, 0, 80),      Closed(135, 162, Set, 100, 0),    Closed(162, 171, Move, 80, 0),
    Closed(172, 190, Move, -80, 0),    Closed(191, 200, Move, 80, 0),    Closed(201, 210, Move, 100, 50),
    Closed(211, 220, Move, -100, -50), Closed(221, 230, Move, -100, 50), Closed(231, 240, Move, 100, -50),
};
// Falls 4.7 s at 96, from -460 to about -9. Loops back to 151, inside the 139..160 Set.
constexpr ScriptRange Boss5Script[] = {
    Closed(0, 20, IntroStart),      Open(21, 59, IntroRise),       Open(60, 90, Set, 130, -460),
    Closed(91, 138, Move, 0, 96),   Closed(139, 160, Set, 130, 0), Closed(161, 190, Move, 40, 0),
    Closed(191, 250, Move, -40, 0), Closed(251, 280, Move, 40, 0),
};
constexpr ScriptRange Boss7Script[] = {
    Closed(0, 13, IntroStart),      Open(14, 59, IntroRise),       Open(60, 90, Set, 70, -400),
    Closed(91, 137, Move, 0, 80),   Closed(138, 160, Set, 70, 0),  Closed(161, 190, Move, 40, 0),
    Closed(191, 250, Move, -40, 0), Closed(251, 280, Move, 40, 0),
};

constexpr BossIntroPicture Boss1IntroPicture{&SpriteHandleSet::BOS111, 480, 480, 80, 400};
constexpr BossIntroPicture Boss5IntroPicture{&SpriteHandleSet::BOS511, 480, 480, 80, 400};
// Boss7's entry shows its own body.
constexpr BossIntroPicture Boss7IntroPicture{&SpriteHandleSet::BOSS71, 500, 400, 70, 500};

// Short names for the smoke pictures used throughout the roster.
constexpr int32_t SpriteHandleSet::*ZBAK3 = &SpriteHandleSet::ZBAK3;
constexpr int32_t SpriteHandleSet::*ZBAK4 = &SpriteHandleSet::ZBAK4;
// Smoke frames 0..9 each sit step pixels lower than the one before: at 28 the last frame is 252
// below the first. Boss4's lower group uses 19 instead.
constexpr int32_t SmokeStep = 28;

// Below this the intro picture has left the top of the field and is parked.
constexpr float IntroGone = -480;

// The top end is always inclusive; only the lower end depends on openFrom.
bool InRange(const ScriptRange& r, float clock) {
  const bool afterFrom = r.openFrom ? clock > r.from : clock >= r.from;
  return afterFrom && clock <= r.to;
}

// Only reached for rows with introPicture and intro set, because the plain scripts hold no Intro
// actions.
void DrawIntro(const BossRow& boss) {
  const BossIntroPicture& p = *boss.introPicture;
  BltObject(SaturateToInt(boss.intro->x), SaturateToInt(boss.intro->y), SpriteHandles.*p.picture, 0, 0, p.width,
            p.height);
}

// The two entry steps: the picture is drawn where the last call left it, then
// placed below the field, or raised and parked once above it.
void StartIntro(const BossRow& boss) {
  // Runs every frame while the clock is in the IntroStart range: the picture is drawn, then put
  // back at 480.
  DrawIntro(boss);
  boss.intro->x = boss.introPicture->x;
  boss.intro->y = 480;
  boss.intro->riseSpeed = boss.introPicture->riseSpeed;
}

void RaiseIntro(const BossRow& boss) {
  BossIntro& intro = *boss.intro;
  DrawIntro(boss);
  intro.x = boss.introPicture->x;
  // From 480 the picture must rise 960 pixels to pass -480. At a rise speed of 400 pixels per
  // second that takes 2.4 s, within the 3.8 s of Boss1's rise range.
  intro.y -= intro.riseSpeed * SystemState.FrameDelta;
  if (intro.y < IntroGone) {
    // A rise speed of 0 keeps a parked picture from moving on later calls.
    intro.riseSpeed = 0;
    intro.x = ParkPosition.x;
    intro.y = ParkPosition.y;
  }
}

// Set places the boss absolutely, while Move is a per-second speed scaled by the frame time:
// Move(80, 0) at delta 0.016 adds 1.28 pixels.
void RunRange(const BossRow& boss, const ScriptRange& r) {
  BossStateRecord& s = *boss.state;
  switch (r.action) {
    case Set:
      s.X = r.x;
      s.Y = r.y;
      break;
    case Move:
      s.X += r.x * SystemState.FrameDelta;
      s.Y += r.y * SystemState.FrameDelta;
      break;
    case IntroStart: StartIntro(boss); break;
    case IntroRise: RaiseIntro(boss); break;
  }
}

void DrawSmoke(const BossRow& boss) {
  const BossStateRecord& s = *boss.state;
  const int32_t X = SaturateToInt(s.X), Y = SaturateToInt(s.Y), f = s.SmokeFrame;
  for (int g = 0; g < boss.smokeGroups; ++g) {
    const SmokeGroup& group = boss.smoke[g];
    // A group shows while 0 < hit points <= threshold. For Boss1 the 90 group shows from 90 down
    // and the 70 group from 70 down; neither shows at 0.
    if (!(s.HitPoints > 0 && s.HitPoints <= group.threshold)) continue;
    // Cell 80 * f of the picture, drawn step * f pixels lower.
    for (int k = 0; k < group.points; ++k)
      BltObject(X + group.at[k].x, Y + group.step * f + group.at[k].y, SpriteHandles.*group.picture, 80 * f, 0,
                80 * f + 80, 80);
  }
}

void DrawMarker(const LockMarker& m) {
  if (m.active) BltObject(m.x, m.y, SpriteHandles.ROCK1, 0, 0, 60, 60);
}

void DrawMarkers(const BossRow& boss) {
  // Boss8's row has no marker tables, so this return keeps LockTarget::Count from being looked up.
  if (boss.markerCount == 0) return;
  const LockMarker* left = LockMarkerTable(boss.leftMarkers);
  const LockMarker* right = LockMarkerTable(boss.rightMarkers);
  for (int i = 0; i < boss.markerCount; ++i) {
    // Boss6 and Boss7 skip their left markers here.
    if (boss.drawsLeftMarkers) DrawMarker(left[i]);
    DrawMarker(right[i]);
  }
}

// Each burst is drawn where the last call put it, then jumps to a random point
// of its area: x first, then y.
template <int N>
void Burst(DefeatExplosion (&bursts)[N], const BossStateRecord& s, int cell, int cells, int width, int height, int left,
           bool additive, int32_t picture) {
  // Each burst is drawn, its cell advances (big: 4 cells of 160, small: 10 of 60), and then two
  // random numbers are drawn. x covers s.X - left .. s.X - left + width - 1: width 440 and left
  // 100 give s.X - 100 .. s.X + 339.
  for (DefeatExplosion& e : bursts) {
    const int x = SaturateToInt(e.x), y = SaturateToInt(e.y);
    const int l = cell * e.frame, r = l + cell;
    if (additive)
      BltObjectAdd(x, y, picture, l, 0, r, cell);
    else
      BltObject(x, y, picture, l, 0, r, cell);
    e.frame += 1;
    if (e.frame > cells - 1) e.frame = 0;
    e.x = s.X + static_cast<float>(varnosk::RandomNext() % width) - static_cast<float>(left);
    e.y = s.Y + static_cast<float>(varnosk::RandomNext() % height);
  }
}

// In tenths of a second: the music is stopped on each frame between 5 and 6 s, and the scene
// changes after 7 s.
constexpr float DefeatStopMusicFrom = 50, DefeatStopMusicTo = 60, DefeatEnd = 70;

}  // namespace

void BossHit(const BossRow& boss) {
  // The flag lasts until the next BossDraw clears it.
  boss.state->HitFlag = 1;
  PlayObject(BomWav, -1);
}

void BossDraw(const BossRow& boss) {
  BossStateRecord& s = *boss.state;
  // Boss8's row has no body picture, so only its smoke, markers and defeat run.
  if (boss.body)
    BltObject(SaturateToInt(s.X), SaturateToInt(s.Y), SpriteHandles.*boss.body, 0, 0, boss.bodyWidth, boss.bodyHeight);
  if (s.HitFlag > 0) s.HitFlag = 0;
  DrawSmoke(boss);
  // SmokeFrame cycles 0..9, matching the ten 80-pixel smoke cells.
  s.SmokeFrame += 1;
  if (s.SmokeFrame == 10) s.SmokeFrame = 0;
  DrawMarkers(boss);
  // Defeat runs from Draw on every frame; BossDefeat returns at once while hit points are above 0.
  boss.defeat();
}

void BossMove(const BossRow& boss) {
  BossStateRecord& s = *boss.state;
  // In tenths of a second: delta 0.02 adds 0.2.
  s.ScriptClock += SystemState.FrameDelta * 10.0f;
  // Every range that holds the clock runs, in table order.
  for (int i = 0; i < boss.scriptLength; ++i)
    if (InRange(boss.script[i], s.ScriptClock)) RunRange(boss, boss.script[i]);
  // The clock is set to the loop point rather than reduced, so any overshoot past scriptEnd is
  // dropped.
  if (s.ScriptClock >= boss.scriptEnd) s.ScriptClock = boss.scriptLoop;
}

void BossDefeat(const BossRow& boss) {
  BossStateRecord& s = *boss.state;
  if (s.HitPoints > 0) return;
  Burst(boss.explosions->big, s, 160, 4, boss.explosionWidth, boss.bigHeight, 100, false, SpriteHandles.BBAK1);
  Burst(boss.explosions->small, s, 60, 10, boss.explosionWidth, boss.smallHeight, 40, boss.smallExplosionsAdditive,
        SpriteHandles.ZBAK1);
  // The explosion sound is played on every defeat frame.
  PlayObject(BomWav, -1);
  s.DefeatClock += SystemState.FrameDelta * 10.0f;
  if (s.DefeatClock > DefeatStopMusicFrom && s.DefeatClock < DefeatStopMusicTo) StopMidi();
  if (s.DefeatClock > DefeatEnd) {
    // The world is reset before the scene change is requested.
    CallStartHook(DefeatLink.ResetWorld, "DefeatLink.ResetWorld");
    InputLock = 1;
    // A wipe length of 0 (Boss8) takes the direct change instead.
    if (boss.wipeLength > 0)
      CallStartHook(DefeatLink.ChangeSceneWithWipe, "DefeatLink.ChangeSceneWithWipe", boss.nextScene, 3,
                    boss.wipeLength);
    else
      CallStartHook(DefeatLink.ChangeSceneDirect, "DefeatLink.ChangeSceneDirect", boss.nextScene);
  }
}

// clang-format off
const BossRow BossRoster[8] = {
    {.state = &Boss1, .scene = 2, .runFrom = 1100, .runTo = 10100, .timeOutFrom = 10000, .startHitPoints = 520,
     .keepsAttackCounter = true, .attackBound = 510, .counterWrap = 1551, .counterBack = 100,
     .body = &SpriteHandleSet::BOSS11, .bodyWidth = 440, .bodyHeight = 360, .smokeGroups = 2,
     .smoke = {{90, ZBAK3, SmokeStep, 2, {{140, 100}, {220, 100}}}, {70, ZBAK3, SmokeStep, 2, {{60, 50}, {300, 50}}}},
     .markerCount = 3, .leftMarkers = LockTarget::Boss1L, .rightMarkers = LockTarget::Boss1R,
     .drawsLeftMarkers = true, .introPicture = &Boss1IntroPicture, .intro = &Boss1Intro, .script = Boss1Script,
     .scriptLength = std::size(Boss1Script), .scriptEnd = 241, .scriptLoop = 151,
     .explosions = &DefeatExplosions[0], .explosionWidth = 440, .bigHeight = 360, .smallHeight = 360,
     .smallExplosionsAdditive = false, .nextScene = 3, .wipeLength = 30, .move = Boss1Move, .draw = Boss1Draw,
     .hit = Boss1Hit, .defeat = Boss1Defeat},
    {.state = &Boss2, .scene = 3, .runFrom = 1200, .runTo = 11100, .timeOutFrom = 11000, .startHitPoints = 600,
     .keepsAttackCounter = true, .attackBound = 590, .counterWrap = 1100, .counterBack = 0,
     .body = &SpriteHandleSet::BOSS21, .bodyWidth = 440, .bodyHeight = 380, .smokeGroups = 2,
     .smoke = {{90, ZBAK4, SmokeStep, 2, {{140, 70}, {220, 70}}}, {70, ZBAK4, SmokeStep, 2, {{60, 20}, {300, 20}}}},
     .markerCount = 3, .leftMarkers = LockTarget::Boss2L, .rightMarkers = LockTarget::Boss2R,
     .drawsLeftMarkers = true, .introPicture = nullptr, .intro = nullptr, .script = Boss2Script.data(),
     .scriptLength = Boss2Script.size(), .scriptEnd = PlainScriptEnd, .scriptLoop = PlainScriptLoop,
     .explosions = &DefeatExplosions[1], .explosionWidth = 440, .bigHeight = 280, .smallHeight = 280,
     .smallExplosionsAdditive = false, .nextScene = 4, .wipeLength = 30, .move = Boss2Move, .draw = Boss2Draw,
     .hit = Boss2Hit, .defeat = Boss2Defeat},
    {.state = &Boss3, .scene = 4, .runFrom = 1200, .runTo = 11100, .timeOutFrom = 11000, .startHitPoints = 600,
     .keepsAttackCounter = true, .attackBound = 590, .counterWrap = 1100, .counterBack = 0,
     .body = &SpriteHandleSet::BOSS31, .bodyWidth = 460, .bodyHeight = 380, .smokeGroups = 2,
     .smoke = {{90, ZBAK3, SmokeStep, 2, {{150, 10}, {230, 10}}}, {70, ZBAK4, SmokeStep, 2, {{70, 60}, {310, 60}}}},
     .markerCount = 5, .leftMarkers = LockTarget::Boss3L, .rightMarkers = LockTarget::Boss3R,
     .drawsLeftMarkers = true, .introPicture = nullptr, .intro = nullptr, .script = Boss3Script.data(),
     .scriptLength = Boss3Script.size(), .scriptEnd = PlainScriptEnd, .scriptLoop = PlainScriptLoop,
     .explosions = &DefeatExplosions[2], .explosionWidth = 460, .bigHeight = 320, .smallHeight = 320,
     .smallExplosionsAdditive = false, .nextScene = 5, .wipeLength = 30, .move = Boss3Move, .draw = Boss3Draw,
     .hit = Boss3Hit, .defeat = Boss3Defeat},
    {.state = &Boss4, .scene = 5, .runFrom = 1400, .runTo = 11100, .timeOutFrom = 11000, .startHitPoints = 800,
     .keepsAttackCounter = true, .attackBound = 780, .counterWrap = 1100, .counterBack = 0,
     .body = &SpriteHandleSet::BOSS41, .bodyWidth = 380, .bodyHeight = 480, .smokeGroups = 2,
     .smoke = {{90, ZBAK3, SmokeStep, 2, {{110, 70}, {190, 70}}}, {70, ZBAK3, 19, 2, {{30, 150}, {270, 150}}}},
     .markerCount = 3, .leftMarkers = LockTarget::Boss4L, .rightMarkers = LockTarget::Boss4R,
     .drawsLeftMarkers = true, .introPicture = nullptr, .intro = nullptr, .script = Boss4Script.data(),
     .scriptLength = Boss4Script.size(), .scriptEnd = PlainScriptEnd, .scriptLoop = PlainScriptLoop,
     .explosions = &DefeatExplosions[3], .explosionWidth = 380, .bigHeight = 320, .smallHeight = 310,
     .smallExplosionsAdditive = false, .nextScene = 6, .wipeLength = 30, .move = Boss4Move, .draw = Boss4Draw,
     .hit = Boss4Hit, .defeat = Boss4Defeat},
    {.state = &Boss5, .scene = 6, .runFrom = 1300, .runTo = 11100, .timeOutFrom = 11000, .startHitPoints = 1000,
     .keepsAttackCounter = true, .attackBound = 980, .counterWrap = 860, .counterBack = 0,
     .body = &SpriteHandleSet::BOSS51, .bodyWidth = 380, .bodyHeight = 460, .smokeGroups = 1,
     .smoke = {{60, ZBAK3, SmokeStep, 3, {{30, 20}, {270, 20}, {150, 100}}}},
     .markerCount = 5, .leftMarkers = LockTarget::Boss5L, .rightMarkers = LockTarget::Boss5R,
     .drawsLeftMarkers = true, .introPicture = &Boss5IntroPicture, .intro = &Boss5Intro, .script = Boss5Script,
     .scriptLength = std::size(Boss5Script), .scriptEnd = 281, .scriptLoop = 151,
     .explosions = &DefeatExplosions[4], .explosionWidth = 380, .bigHeight = 320, .smallHeight = 320,
     .smallExplosionsAdditive = false, .nextScene = 8, .wipeLength = 30, .move = Boss5Move, .draw = Boss5Draw,
     .hit = Boss5Hit, .defeat = Boss5Defeat},
    // Boss6 and Boss7 show only their right-hand markers; the left ones still
    // lock and draw missiles.
    {.state = &Boss6, .scene = 7, .runFrom = 1400, .runTo = 11100, .timeOutFrom = 11000, .startHitPoints = 1000,
     .keepsAttackCounter = true, .attackBound = 980, .counterWrap = 960, .counterBack = 0,
     .body = &SpriteHandleSet::BOSS61, .bodyWidth = 440, .bodyHeight = 400, .smokeGroups = 1,
     .smoke = {{70, ZBAK3, SmokeStep, 3, {{60, 20}, {300, 20}, {180, 100}}}},
     .markerCount = 9, .leftMarkers = LockTarget::Boss6L, .rightMarkers = LockTarget::Boss6R,
     .drawsLeftMarkers = false, .introPicture = nullptr, .intro = nullptr, .script = Boss6Script.data(),
     .scriptLength = Boss6Script.size(), .scriptEnd = PlainScriptEnd, .scriptLoop = PlainScriptLoop,
     .explosions = &DefeatExplosions[5], .explosionWidth = 440, .bigHeight = 330, .smallHeight = 330,
     .smallExplosionsAdditive = false, .nextScene = 10, .wipeLength = 30, .move = Boss6Move, .draw = Boss6Draw,
     .hit = Boss6Hit, .defeat = Boss6Defeat},
    {.state = &Boss7, .scene = 8, .runFrom = 1260, .runTo = 11100, .timeOutFrom = 11000, .startHitPoints = 1000,
     .keepsAttackCounter = true, .attackBound = 980, .counterWrap = 1128, .counterBack = 0,
     .body = &SpriteHandleSet::BOSS71, .bodyWidth = 500, .bodyHeight = 400, .smokeGroups = 2,
     .smoke = {{90, ZBAK3, SmokeStep, 2, {{150, 70}, {270, 70}}}, {70, ZBAK3, SmokeStep, 2, {{90, 130}, {330, 130}}}},
     .markerCount = 5, .leftMarkers = LockTarget::Boss7L, .rightMarkers = LockTarget::Boss7R,
     .drawsLeftMarkers = false, .introPicture = &Boss7IntroPicture, .intro = &Boss7Intro, .script = Boss7Script,
     .scriptLength = std::size(Boss7Script), .scriptEnd = 281, .scriptLoop = 145,
     .explosions = &DefeatExplosions[6], .explosionWidth = 500, .bigHeight = 350, .smallHeight = 350,
     .smallExplosionsAdditive = false, .nextScene = 7, .wipeLength = 60, .move = Boss7Move, .draw = Boss7Draw,
     .hit = Boss7Hit, .defeat = Boss7Defeat},
    // No picture is loaded for Boss8's body and it carries no lock markers.
    {.state = &Boss8, .scene = 9, .runFrom = 1080, .runTo = 11100, .timeOutFrom = 11000, .startHitPoints = 1000,
     .keepsAttackCounter = false, .attackBound = 0, .counterWrap = 0, .counterBack = 0, .body = nullptr,
     .bodyWidth = 480, .bodyHeight = 380, .smokeGroups = 2,
     .smoke = {{90, ZBAK3, SmokeStep, 2, {{180, 130}, {220, 130}}}, {70, ZBAK3, SmokeStep, 2, {{120, 70}, {280, 70}}}},
     .markerCount = 0, .leftMarkers = LockTarget::Count, .rightMarkers = LockTarget::Count,
     .drawsLeftMarkers = false, .introPicture = nullptr, .intro = nullptr, .script = Boss8Script.data(),
     .scriptLength = Boss8Script.size(), .scriptEnd = PlainScriptEnd, .scriptLoop = PlainScriptLoop,
     .explosions = &DefeatExplosions[7], .explosionWidth = 480, .bigHeight = 320, .smallHeight = 320,
     .smallExplosionsAdditive = true, .nextScene = 10, .wipeLength = 0, .move = Boss8Move, .draw = Boss8Draw,
     .hit = Boss8Hit, .defeat = Boss8Defeat},
};
// clang-format on

void Boss1Move() { BossMove(BossRoster[0]); }
// BossN's calls use row N - 1. These are the functions the rows' move, draw, hit and defeat fields
// point to.
void Boss1Draw() { BossDraw(BossRoster[0]); }
void Boss1Hit() { BossHit(BossRoster[0]); }
void Boss1Defeat() { BossDefeat(BossRoster[0]); }
void Boss2Move() { BossMove(BossRoster[1]); }
void Boss2Draw() { BossDraw(BossRoster[1]); }
void Boss2Hit() { BossHit(BossRoster[1]); }
void Boss2Defeat() { BossDefeat(BossRoster[1]); }
void Boss3Move() { BossMove(BossRoster[2]); }
void Boss3Draw() { BossDraw(BossRoster[2]); }
void Boss3Hit() { BossHit(BossRoster[2]); }
void Boss3Defeat() { BossDefeat(BossRoster[2]); }
void Boss4Move() { BossMove(BossRoster[3]); }
void Boss4Draw() { BossDraw(BossRoster[3]); }
void Boss4Hit() { BossHit(BossRoster[3]); }
void Boss4Defeat() { BossDefeat(BossRoster[3]); }
void Boss5Move() { BossMove(BossRoster[4]); }
void Boss5Draw() { BossDraw(BossRoster[4]); }
void Boss5Hit() { BossHit(BossRoster[4]); }
void Boss5Defeat() { BossDefeat(BossRoster[4]); }
void Boss6Move() { BossMove(BossRoster[5]); }
void Boss6Draw() { BossDraw(BossRoster[5]); }
void Boss6Hit() { BossHit(BossRoster[5]); }
void Boss6Defeat() { BossDefeat(BossRoster[5]); }
void Boss7Move() { BossMove(BossRoster[6]); }
void Boss7Draw() { BossDraw(BossRoster[6]); }
void Boss7Hit() { BossHit(BossRoster[6]); }
void Boss7Defeat() { BossDefeat(BossRoster[6]); }
void Boss8Move() { BossMove(BossRoster[7]); }
void Boss8Draw() { BossDraw(BossRoster[7]); }
void Boss8Hit() { BossHit(BossRoster[7]); }
// Boss8's defeat changes scene without a wipe and draws its small bursts additively.
void Boss8Defeat() { BossDefeat(BossRoster[7]); }

// Clears the eight burst sets and the three entry pictures. The boss state records and DefeatLink
// are left as they are, and no random numbers are drawn.
void ResetBossBodies() {
  for (DefeatExplosionSet& set : DefeatExplosions) set = DefeatExplosionSet{};
  for (BossIntro* intro : {&Boss1Intro, &Boss5Intro, &Boss7Intro}) *intro = BossIntro{};
}
