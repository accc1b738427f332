// Formation waves: the launch schedule by Spawn call, the path legs and their
// gaps, the heading cells, the leaving tests, the explosions of the plain and
// the lockable kinds and their lock markers.
#include <string>
#include <utility>

#include "game/enemies/waves.h"
#include "waves_fixture.h"

namespace {

using waves_test::EnemyFixture;

// Searches WaveKinds by name. An unknown name records a non-fatal failure and returns the first
// kind, so the rest of the test still runs.
const WaveKindRow& Kind(const std::string& name) {
  for (const WaveKindRow* w : WaveKinds)
    if (name == w->name) return *w;
  ADD_FAILURE() << "no wave kind " << name;
  return *WaveKinds[0];
}

using WavesTest = EnemyFixture;

// The draws of one picture: the plain kinds also draw their free slots.
std::vector<DrawCall> Of(const std::vector<DrawCall>& draws, int object) {
  // Keeps only the draws of one object number, in the order they were made. The explosion tests
  // use it to ignore the ship and free-slot draws made in the same Draw.
  std::vector<DrawCall> out;
  for (const DrawCall& d : draws)
    if (d.object == object) out.push_back(d);
  return out;
}

// step is the number of Spawn calls between one launch and the next. period is the length of the
// whole launch cycle in Spawn calls.
struct ScheduleCase {
  const char* kind;
  void (*spawn)(int);
  WaveSlot* table;
  int step, period;
};
// With step 30 and period 160, slots 0..4 launch at calls 30, 60, 90, 120 and 150, and slot 0
// launches again at call 190. Zak41Climb gives 20, 40, 60, 80, 100 and 140.
const ScheduleCase kSchedules[] = {
    {"Zak30Dive", Zak30DiveSpawn, Zak30DiveTable, 30, 160},
    {"Zak31Dive", Zak31DiveSpawn, Zak31DiveTable, 30, 160},
    {"Zak32Climb", Zak32ClimbSpawn, Zak32ClimbTable, 30, 160},
    {"Zak33Climb", Zak33ClimbSpawn, Zak33ClimbTable, 30, 160},
    {"Zak30Side", Zak30SideSpawn, Zak30SideTable, 30, 160},
    {"Zak31Side", Zak31SideSpawn, Zak31SideTable, 30, 160},
    {"Zak40Dive", Zak40DiveSpawn, Zak40DiveTable, 30, 190},
    {"Zak41Dive", Zak41DiveSpawn, Zak41DiveTable, 30, 190},
    {"Zak40Climb", Zak40ClimbSpawn, Zak40ClimbTable, 30, 190},
    {"Zak41Climb", Zak41ClimbSpawn, Zak41ClimbTable, 20, 120},
};

// Slot 0 is freed right after its launch; the others keep flying (no Move
// runs), so in the second cycle only slot 0 goes again, `step` calls into it.
TEST_F(WavesTest, EachKindLaunchesOnItsCycleOfSpawnCalls) {
  for (const ScheduleCase& c : kSchedules) {
    SCOPED_TRACE(c.kind);
    // Each case starts from freshly reset kinds, so the call count begins at zero.
    ResetWaveKinds();
    std::vector<std::pair<int, int>> launches;  // (call, slot)
    for (int call = 1; call <= 2 * c.period; ++call) {
      // Comparing each slot's active flag before and after the call records only 0-to-1 changes.
      // Slots that are still flying from earlier launches are not counted again.
      int before[WaveSlots];
      for (int i = 0; i < WaveSlots; ++i) before[i] = c.table[i].active;
      c.spawn(0);
      for (int i = 0; i < WaveSlots; ++i)
        if (before[i] == 0 && c.table[i].active == 1) launches.push_back({call, i});
      // Without this, slot 0 would still be active at call period + step, and no second-cycle
      // launch could be seen.
      if (call == c.step) c.table[0].active = 0;
    }
    const std::vector<std::pair<int, int>> want = {{c.step, 0},     {2 * c.step, 1}, {3 * c.step, 2},
                                                   {4 * c.step, 3}, {5 * c.step, 4}, {c.period + c.step, 0}};
    EXPECT_EQ(launches, want);
    const WaveKindRow& w = Kind(c.kind);
    // A launched slot stands at its kind's entry point.
    EXPECT_EQ(c.table[0].x, w.entryX);
    EXPECT_EQ(c.table[0].y, w.entryY);
    EXPECT_EQ(c.table[4].tick, c.table[0].tick) << "the ticks run together";
  }
}

// 20 calls stay short of step 30, and the 50 frames of Move and Draw must not add to that count.
// 20 + 9 = 29 calls still launch nothing, and the next call is the 30th.
TEST_F(WavesTest, TicksStandStillBetweenWindowsAndTheCycleGoesOn) {
  for (int call = 0; call < 20; ++call) Zak30DiveSpawn(0);
  EXPECT_EQ(Zak30DiveTable[0].active, 0);
  // Window closed: Move and Draw run, Spawn does not.
  for (int frame = 0; frame < 50; ++frame) {
    Zak30DiveMove(0);
    Zak30DiveDraw(0);
  }
  for (int call = 0; call < 9; ++call) Zak30DiveSpawn(0);
  EXPECT_EQ(Zak30DiveTable[0].active, 0);
  Zak30DiveSpawn(0);
  EXPECT_EQ(Zak30DiveTable[0].active, 1) << "the 30th call overall";
}

// Slot 2 starts exploding and displaced, with a locked marker. The launch must clear the explosion
// frame and flag, keep the loop count, zero the phase and velocity, place the slot at Zak40Dive's
// entry (125, -120), and park the marker at (-500, 500) unlocked.
TEST_F(WavesTest, LaunchClearsTheExplosionButKeepsItsLoopsAndResetsTheMarker) {
  WaveSlot& s = Zak40DiveTable[2];
  s = {.explosionLoop = 2,
       .explosionFrame = 5,
       .tick = 0,
       .phase = 60.0f,
       .x = 9,
       .y = 9,
       .vx = 7,
       .vy = 7,
       .hitGuard = 0,
       .active = 0,
       .exploding = 1};
  LockMarkerTable(LockTarget::Zak40Dive)[2] = {300, 200, 1};
  Zak40DiveSpawnSlot(2);
  EXPECT_EQ(s.active, 1);
  EXPECT_EQ(s.exploding, 0);
  EXPECT_EQ(s.explosionFrame, 0);
  EXPECT_EQ(s.explosionLoop, 2);
  EXPECT_EQ(s.phase, 0.0f);
  EXPECT_EQ(s.vx, 0.0f);
  EXPECT_EQ(s.vy, 0.0f);
  EXPECT_EQ(s.x, 125.0f);
  EXPECT_EQ(s.y, -120.0f);
  const LockMarker& m = LockMarkerTable(LockTarget::Zak40Dive)[2];
  EXPECT_EQ(m.active, 0);
  EXPECT_EQ(m.x, -500);
  EXPECT_EQ(m.y, 500);
  // Moving x away from the entry point means a relaunch would show up as x going back to 125.
  s.x = 200.0f;
  Zak40DiveSpawnSlot(2);
  EXPECT_EQ(s.x, 200.0f) << "an active slot is not launched again";
}

// One Move at dt 1/16 from the given state. Rates 25 and 30 add 1.5625 and
// 1.875 to the phase; 220, 110, 210, 310 and 410 px/s are 13.75, 6.875,
// 13.125, 19.375 and 25.625 px per call.
struct LegCase {
  const char* what;
  const char* kind;
  // The first five fields are the state before one Move; the want fields are the state after it.
  float phase, x, y, vx, vy;
  float wantPhase, wantX, wantY, wantVx, wantVy;
};
// Worked case, gap 10..11: phase 9.375 + 1.5625 = 10.9375, and y is -17.5 + 13.75 = -3.75, with
// (0, 220) kept. At 101 the phase 100 + 1.5625 passes the end and restarts at 0, while x still
// moves 25.625.
const LegCase kLegs[] = {
    {"first Move after launch only picks leg 1", "Zak30Dive", 0, 105, -100, 0, 0, 1.5625f, 105, -100, 0, 220},
    {"gap 10..11 keeps the velocity", "Zak30Dive", 9.375f, 105, -17.5f, 0, 220, 10.9375f, 105, -3.75f, 0, 220},
    {"leg 2 bends right", "Zak30Dive", 10.9375f, 105, -3.75f, 0, 220, 12.5f, 105, 10, 110, 220},
    {"leg 5 flies level", "Zak30Dive", 40.0f, 200, 200, 310, 220, 41.5625f, 219.375f, 213.75f, 410, 0},
    {"Dive to the left", "Zak31Dive", 20.0f, 300, 100, -110, 220, 21.5625f, 293.125f, 113.75f, -210, 220},
    {"Climb goes up", "Zak32Climb", 0, 105, 480, 0, 0, 1.5625f, 105, 480, 0, -220},
    {"Climb to the left, leg 4", "Zak33Climb", 30.0f, 300, 300, -210, -220, 31.5625f, 286.875f, 286.25f, -310, -220},
    {"Side flies level first", "Zak30Side", 0, 0, 100, 0, 0, 1.875f, 0, 100, 220, 0},
    {"Side bends down", "Zak31Side", 20.0f, 300, 100, -220, 110, 21.5625f, 286.25f, 106.875f, -220, 210},
    {"Side leg 5 falls straight", "Zak30Side", 40.0f, 300, 100, 220, 310, 41.875f, 313.75f, 119.375f, 0, 410},
    {"gap 100..101 keeps the velocity", "Zak30Dive", 99.0f, 200, 100, 410, 0, 100.5625f, 225.625f, 100, 410, 0},
    {"101 starts the path again", "Zak30Dive", 100.0f, 200, 100, 410, 0, 0, 225.625f, 100, 410, 0},
    {"lockable rate 40", "Zak40Dive", 0, 125, -120, 0, 0, 2.5f, 125, -120, 0, 220},
};

// The position moves by the old velocity first, then the phase advances, then the leg holding the
// new phase sets the velocity. That is why the first case moves nothing but gains (0, 220).
TEST_F(WavesTest, MoveStepsWithThePreviousVelocityThenPicksTheLegOfTheNewPhase) {
  for (const LegCase& c : kLegs) {
    SCOPED_TRACE(c.what);
    const WaveKindRow& w = Kind(c.kind);
    ResetWaveKind(w);
    WaveSlot& s = w.table[1];
    s.active = 1;
    s.phase = c.phase;
    s.x = c.x;
    s.y = c.y;
    s.vx = c.vx;
    s.vy = c.vy;
    WaveKindMove(w);
    EXPECT_EQ(s.phase, c.wantPhase);
    EXPECT_EQ(s.x, c.wantX);
    EXPECT_EQ(s.y, c.wantY);
    EXPECT_EQ(s.vx, c.wantVx);
    EXPECT_EQ(s.vy, c.wantVy);
    // Every point in kLegs lies inside its kind's bounds, so none of these Moves frees the slot.
    EXPECT_EQ(s.active, 1);
  }
}

// Each kind's own row: launched at its entry point, two Moves at dt 1/16
// (the second flies leg 1 and adds two rate steps to the phase), then its
// first cell from its sheet, then the leg-2 velocity with its signs.
struct RosterCase {
  const char* kind;
  // A pointer to the SpriteHandleSet field holding the kind's sheet, read through SpriteHandles at
  // check time.
  int32_t SpriteHandleSet::*sheet;
  int cellSize;
  float entryX, entryY;
  float phaseAfterTwo;  // 2 x rate / 16
  float leg1Vx, leg1Vy;
  int firstCell;
  float leg2Vx, leg2Vy;
};
// phaseAfterTwo is 2 × rate / 16. Rate 25 gives 3.125, Zak30Side's 30 gives 3.75, and Zak40Dive's
// 40 gives 5.0. Only the Side kinds start on cell 4.
const RosterCase kRoster[] = {
    {"Zak30Dive", &SpriteHandleSet::SZAK30, 100, 105, -100, 3.125f, 0, 220, 0, 110, 220},
    {"Zak31Dive", &SpriteHandleSet::SZAK31, 100, 435, -100, 3.125f, 0, 220, 0, -110, 220},
    {"Zak32Climb", &SpriteHandleSet::SZAK32, 100, 105, 480, 3.125f, 0, -220, 0, 110, -220},
    {"Zak33Climb", &SpriteHandleSet::SZAK33, 100, 435, 480, 3.125f, 0, -220, 0, -110, -220},
    {"Zak30Side", &SpriteHandleSet::SZAK30, 100, 0, 100, 3.75f, 220, 0, 4, 220, 110},
    {"Zak31Side", &SpriteHandleSet::SZAK31, 100, 540, 100, 3.125f, -220, 0, 4, -220, 110},
    {"Zak40Dive", &SpriteHandleSet::SZAK40, 120, 125, -120, 5.0f, 0, 220, 0, 110, 220},
    {"Zak41Dive", &SpriteHandleSet::SZAK41, 120, 415, -120, 3.125f, 0, 220, 0, -110, 220},
    {"Zak40Climb", &SpriteHandleSet::SZAK40, 120, 105, 480, 3.125f, 0, -220, 0, 110, -220},
    {"Zak41Climb", &SpriteHandleSet::SZAK41, 120, 435, 480, 3.125f, 0, -220, 0, -110, -220},
};

TEST_F(WavesTest, EachKindEntersAtItsPointAtItsRateWithItsSheetAndSigns) {
  for (const RosterCase& c : kRoster) {
    SCOPED_TRACE(c.kind);
    const WaveKindRow& w = Kind(c.kind);
    ResetWaveKind(w);
    // Launches slot 0 directly, without going through the Spawn schedule.
    WaveKindSpawnSlot(w, 0);
    WaveSlot& s = w.table[0];
    EXPECT_EQ(s.x, c.entryX);
    EXPECT_EQ(s.y, c.entryY);
    // The first Move only picks leg 1 from velocity 0, and the second flies it. For Zak30Dive, y
    // becomes -100 + 220/16 = -86.25.
    WaveKindMove(w);
    WaveKindMove(w);
    EXPECT_EQ(s.phase, c.phaseAfterTwo);
    EXPECT_EQ(s.x, c.entryX + c.leg1Vx / 16);
    EXPECT_EQ(s.y, c.entryY + c.leg1Vy / 16);
    draws.clear();
    WaveKindDraw(w);
    // The draw position is the slot position cast to int, which truncates toward zero. Matching on
    // it drops the draws of the free slots parked elsewhere.
    const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    std::vector<DrawCall> got;
    for (const DrawCall& d : draws)
      if (d.x == x && d.y == y) got.push_back(d);
    // The cells lie in a row across the sheet. Zak30Side's cell 4 at size 100 spans x 400..500.
    const int left = c.firstCell * c.cellSize;
    EXPECT_EQ(got, (std::vector<DrawCall>{
                       {DrawKind::Keyed, x, y, SpriteHandles.*c.sheet, left, 0, left + c.cellSize, c.cellSize}}));
    // Phase 15 lies inside leg 2, so the next Move sets the leg-2 velocity.
    s.phase = 15.0f;
    WaveKindMove(w);
    EXPECT_EQ(s.vx, c.leg2Vx);
    EXPECT_EQ(s.vy, c.leg2Vy);
  }
}

struct CellCase {
  const char* kind;
  float phase;
  // The heading cells expected, in draw order. Phase 10 and phase 40 sit on a bound shared by two
  // ranges and draw both cells. 100.5 lies in the 100..101 gap and draws nothing.
  std::vector<int> cells;
};
const CellCase kCells[] = {
    {"Zak30Dive", 5.0f, {0}},     {"Zak30Dive", 10.0f, {0, 1}}, {"Zak30Dive", 40.0f, {3, 4}},
    {"Zak30Dive", 70.0f, {4}},    {"Zak30Dive", 100.5f, {}},    {"Zak30Side", 5.0f, {4}},
    {"Zak30Side", 20.0f, {3, 2}}, {"Zak31Side", 99.0f, {0}},    {"Zak41Climb", 15.0f, {1}},
};

TEST_F(WavesTest, EveryPhaseRangeHoldingThePhaseDrawsItsHeadingCell) {
  for (const CellCase& c : kCells) {
    SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.phase));
    const WaveKindRow& w = Kind(c.kind);
    ResetWaveKind(w);
    // 200.7 and -50.5 truncate to 200 and -50 in the expected draws.
    w.table[3] = {.phase = c.phase, .x = 200.7f, .y = -50.5f, .active = 1};
    draws.clear();
    WaveKindDraw(w);
    std::vector<DrawCall> want;
    for (int cell : c.cells)
      want.push_back({DrawKind::Keyed, 200, -50, SpriteHandles.*w.sheet, cell * w.cellSize, 0,
                      cell * w.cellSize + w.cellSize, w.cellSize});
    std::vector<DrawCall> got;
    for (const DrawCall& d : draws)
      if (d.x == 200) got.push_back(d);
    EXPECT_EQ(got, want);
  }
}

// A slot standing still (velocity 0) at the given point, one Move.
struct LeaveCase {
  const char* kind;
  float x, y;
  bool freed;
};
// Each bound is strict. Zak30Dive stays at x 540 but is freed at 540.5, Zak31Dive stays at 0 but
// goes at -0.5, and Zak32Climb stays at y 480 but goes at 480.5.
const LeaveCase kLeaves[] = {
    {"Zak30Dive", 540.0f, 100.0f, false},  {"Zak30Dive", 540.5f, 100.0f, true},
    {"Zak30Dive", -300.0f, 100.0f, false}, {"Zak32Climb", 105.0f, 480.0f, false},
    {"Zak32Climb", 105.0f, 480.5f, true},  {"Zak31Dive", 0.0f, 100.0f, false},
    {"Zak31Dive", -0.5f, 100.0f, true},    {"Zak33Climb", 700.0f, -400.0f, false},
    {"Zak31Side", -0.5f, 100.0f, true},    {"Zak40Dive", -20.0f, -120.0f, false},
    {"Zak40Dive", -20.5f, 100.0f, true},   {"Zak41Climb", 100.0f, -120.5f, true},
    {"Zak41Climb", 540.0f, 480.0f, false},
};

TEST_F(WavesTest, MoveFreesASlotOnlyStrictlyBeyondItsKindsBounds) {
  for (const LeaveCase& c : kLeaves) {
    SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    const WaveKindRow& w = Kind(c.kind);
    ResetWaveKind(w);
    // An exploding slot shows that freeing touches only its position and active flag.
    w.table[0] = {.explosionLoop = 1, .explosionFrame = 4, .x = c.x, .y = c.y, .active = 1, .exploding = 1};
    WaveKindMove(w);
    EXPECT_EQ(w.table[0].active, c.freed ? 0 : 1);
    if (c.freed) {
      // Move parks a freed slot at (-500, 500), unlike the (-500, -500) that reset uses.
      EXPECT_EQ(w.table[0].x, -500.0f);
      EXPECT_EQ(w.table[0].y, 500.0f);
      EXPECT_EQ(w.table[0].exploding, 1) << "the explosion state is left alone";
      EXPECT_EQ(w.table[0].explosionFrame, 4);
    }
  }
}

// A free slot is parked again on every Move; then the marker is tested
// against 70..R by -70..480.
struct MarkerCase {
  const char* kind;
  int x, y;
  bool kept;
};
// The right bound R differs by kind: 540 for Zak40Dive, 541 for Zak41Dive, 542 for Zak40Climb and
// 543 for Zak41Climb. The box is closed, so 70, -70 and 480 are kept, while 69, -71 and 481 reset
// the marker.
const MarkerCase kMarkers[] = {
    {"Zak40Dive", 540, 100, true},  {"Zak40Dive", 541, 100, false}, {"Zak41Dive", 541, 100, true},
    {"Zak40Climb", 542, 100, true}, {"Zak41Climb", 543, 100, true}, {"Zak41Climb", 544, 100, false},
    {"Zak40Dive", 70, -70, true},   {"Zak40Dive", 69, 100, false},  {"Zak40Dive", 300, -71, false},
    {"Zak40Dive", 300, 480, true},  {"Zak40Dive", 300, 481, false},
};

TEST_F(WavesTest, ParkingASlotResetsItsMarkerOnlyOutsideTheKindsMarkerBox) {
  for (const MarkerCase& c : kMarkers) {
    SCOPED_TRACE(std::string(c.kind) + " marker at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    const WaveKindRow& w = Kind(c.kind);
    ResetWaveKind(w);
    // Slot 4 is free after the reset, so this Move parks it again, and that parking is what runs
    // the marker test.
    LockMarker& m = LockMarkerTable(w.lock)[4];
    m = {c.x, c.y, 1};
    WaveKindMove(w);
    const LockMarker want = c.kept ? LockMarker{c.x, c.y, 1} : LockMarker{-500, 500, 0};
    EXPECT_EQ(m.x, want.x);
    EXPECT_EQ(m.y, want.y);
    EXPECT_EQ(m.active, want.active);
  }
}

// Hit, then 32 Draws: cells 0..7 four times at the slot, then the slot is free.
struct ExplosionCase {
  const char* kind;
  int32_t blendMode;
  DrawKind blit;
};
// Blend mode 0 draws the explosion keyed and mode 1 draws it additively, in plain and lockable
// kinds alike.
const ExplosionCase kExplosions[] = {
    {"Zak30Dive", 0, DrawKind::Keyed},
    {"Zak31Side", 1, DrawKind::Add},
    {"Zak40Dive", 0, DrawKind::Keyed},
    {"Zak41Climb", 1, DrawKind::Add},
};

TEST_F(WavesTest, AHitShowsThirtyTwoExplosionCellsAndFreesTheSlot) {
  for (const ExplosionCase& c : kExplosions) {
    SCOPED_TRACE(c.kind);
    const WaveKindRow& w = Kind(c.kind);
    ResetWaveKind(w);
    GameState.ExplosionBlendMode = c.blendMode;
    // 250.5 truncates to 250 in the expected explosion draws.
    w.table[1] = {.phase = 5.0f, .x = 250.5f, .y = 120.0f, .active = 1};
    if (w.lockable) LockMarkerTable(w.lock)[1] = {280, 150, 1};
    plays.clear();
    WaveKindHit(w, 1);
    // The second hit must not restart the explosion: the 32 draws below still begin at cell 0.
    WaveKindHit(w, 1);
    EXPECT_EQ(plays, (std::vector<PlayCall>{{BomWav, -1}, {BomWav, -1}})) << "a second hit only sounds again";
    // Each Draw shows one 80 px cell and moves to the next. Cell n % 8 over four loops gives 32
    // draws. The slot must stay active until after the last of them.
    for (int n = 0; n < 32; ++n) {
      draws.clear();
      ASSERT_EQ(w.table[1].active, 1) << "draw " << n;
      WaveKindDraw(w);
      const int f = n % 8;
      const DrawCall want{c.blit, 250, 120, SpriteHandles.ZBAK2, 80 * f, 0, 80 * f + 80, 80};
      ASSERT_EQ(Of(draws, SpriteHandles.ZBAK2), std::vector<DrawCall>{want}) << "draw " << n;
    }
    const WaveSlot& s = w.table[1];
    EXPECT_EQ(s.active + s.exploding + s.explosionFrame + s.explosionLoop, 0);
    // The finished explosion parks the slot at (-500, 500), the same point Move uses.
    EXPECT_EQ(s.x, -500.0f);
    EXPECT_EQ(s.y, 500.0f);
    if (w.lockable) {
      EXPECT_EQ(LockMarkerTable(w.lock)[1].active, 0) << "the end of the explosion resets the marker";
      EXPECT_EQ(LockMarkerTable(w.lock)[1].x, -500);
    }
  }
}

// As the squads' Hit: the weapons pass slots found in the table, and one from
// elsewhere is refused rather than written past the table's end.
TEST_F(WavesTest, HitAndSpawnSlotRefuseASlotOutsideTheTable) {
  for (const WaveKindRow* w : WaveKinds) {
    SCOPED_TRACE(w->name);
    ResetWaveKind(*w);
    const WaveSlot before = w->table[0];
    plays.clear();
    // The indexes cover one below the table, its first and second index past the end, and a far
    // one.
    for (int slot : {-1, WaveSlots, WaveSlots + 1, 1 << 30}) {
      WaveKindHit(*w, slot);
      WaveKindSpawnSlot(*w, slot);
    }
    EXPECT_TRUE(plays.empty());
    for (int i = 0; i < WaveSlots; ++i) {
      EXPECT_EQ(w->table[i].exploding, 0);
      EXPECT_EQ(w->table[i].active, 0);
      EXPECT_EQ(w->table[i].x, before.x);
    }
  }
}

TEST_F(WavesTest, AnExplosionFreedByMoveRunsOnParkedInPlainKindsAndWaitsInLockableOnes) {
  for (const char* kind : {"Zak30Dive", "Zak40Dive"}) {
    SCOPED_TRACE(kind);
    const WaveKindRow& w = Kind(kind);
    ResetWaveKind(w);
    // x 600 lies beyond Zak30Dive's right bound of 540, so Move frees the slot mid-explosion at
    // frame 3.
    w.table[0] = {.explosionFrame = 3, .x = 600.0f, .y = 100.0f, .active = 1, .exploding = 1};
    WaveKindMove(w);
    ASSERT_EQ(w.table[0].active, 0);
    draws.clear();
    WaveKindDraw(w);
    if (w.lockable) {
      EXPECT_TRUE(draws.empty());
      EXPECT_EQ(w.table[0].explosionFrame, 3);
      EXPECT_EQ(w.table[0].exploding, 1);
    } else {
      // The plain kind draws cell 3 (left 3 × 80 = 240) at the parked x of -500 and moves on to
      // frame 4. The lockable kind draws nothing and holds its explosion where it is.
      const std::vector<DrawCall> blasts = Of(draws, SpriteHandles.ZBAK2);
      ASSERT_EQ(blasts.size(), 1u);
      EXPECT_EQ(blasts[0].x, -500);
      EXPECT_EQ(blasts[0].left, 240);
      EXPECT_EQ(w.table[0].explosionFrame, 4);
    }
  }
}

// No reset runs here, so the fixture's start-of-stage tables apply. The marker sits 30 px right of
// and below the truncated slot position: 300.9 gives 330 and 40.2 gives 70. It is drawn as the 60
// × 60 ROCK1 cell after the ship.
TEST_F(WavesTest, ALockedShipCarriesItsMarkerWhichStaysPutWhileItExplodes) {
  const WaveKindRow& w = Kind("Zak41Dive");
  w.table[2] = {.phase = 5.0f, .x = 300.9f, .y = 40.2f, .active = 1};
  LockMarker& m = LockMarkerTable(LockTarget::Zak41Dive)[2];
  WaveKindDraw(w);
  EXPECT_EQ(m.x, -500) << "an unlocked marker is neither moved nor drawn";
  EXPECT_EQ(draws.size(), 1u);
  m.active = 1;
  draws.clear();
  WaveKindDraw(w);
  EXPECT_EQ(m.x, 330);
  EXPECT_EQ(m.y, 70);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1], (DrawCall{DrawKind::Keyed, 330, 70, SpriteHandles.ROCK1, 0, 0, 60, 60}));
  // Moving the slot before the hit shows that the exploding ship no longer carries its marker.
  w.table[2].y = 100.0f;
  WaveKindHit(w, 2);
  WaveKindDraw(w);
  EXPECT_EQ(m.y, 70) << "not moved during the explosion";
  EXPECT_EQ(m.active, 1);
}

TEST_F(WavesTest, ResetLeavesEverySlotFreeAtMinus500Minus500) {
  for (const WaveKindRow* w : WaveKinds) {
    // Every field gets a non-zero value, in the same declaration order that the designated
    // initialisers above use.
    w->table[4] = {1, 2, 3, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9, 1, 1};
    ResetWaveKind(*w);
    const WaveSlot& s = w->table[4];
    EXPECT_EQ(s.explosionLoop + s.explosionFrame + s.tick + s.hitGuard + s.active + s.exploding, 0) << w->name;
    EXPECT_EQ(s.phase + s.vx + s.vy, 0.0f) << w->name;
    EXPECT_EQ(s.x, -500.0f) << w->name;
    EXPECT_EQ(s.y, -500.0f) << w->name;
  }
}

}  // namespace
