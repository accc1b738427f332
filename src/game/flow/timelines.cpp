/*
 * Builds the fixed timelines of the eight stage scenes, 2 to 9, and the small routines that run
 * them. Each scene has four tables: enemy groups (a list of calls, then windows that each carry a
 * start bound, an end bound and the calls made in that window), boss attack windows in the same
 * start, end, calls form, the boss emitters' Move/Draw pairs, and the enemy shot sets' Move/Draw
 * pairs. Contents gathers the four tables per scene in scene order, and StageContentOfScene picks
 * a row. RunCalls, RunEnemyGroups and RunAttackWindows then invoke the chosen calls, each with the
 * argument 0. The macros below only expand name stems into these lists and are undefined before
 * Contents.
 */
#include "game/flow/timelines.h"

#include "game/bosses/boss1_emitters.h"
#include "game/bosses/drop_emitters.h"
#include "game/bosses/rings_fans.h"
#include "game/bosses/sprays.h"
#include "game/enemies/drop_sets.h"
#include "game/enemies/lone_enemies.h"
#include "game/enemies/shot_sets.h"
#include "game/enemies/squads.h"
#include "game/enemies/volley_guns.h"
#include "game/enemies/waves.h"

namespace {

// Move then Draw of a table, and the lone enemies' forms of the same.
#define MD(X) X##Move, X##Draw
// Same pair as MD but Draw comes before Move; it is used only for the three Zak9 shot sets in
// Scene4ShotSets, so those sets are drawn before they are moved in a pass.
#define DM(X) X##Draw, X##Move
// Lone enemies' Move and Draw are wrapped by NoArg so they can sit in the same call lists as the
// other calls, which all take one argument.
#define LONE_MD(X) NoArg<X##Move>, NoArg<X##Draw>
// Wraps a single lone-enemy call, mostly a Spawn, for use inside a window's call list next to
// plain calls such as Zak51Fan1Volley.
#define LONE(X) NoArg<X>
#define DROPS_A_TO_I(B)                                                                                           \
  B##DropAFire, B##DropBFire, B##DropCFire, B##DropDFire, B##DropEFire, B##DropFFire, B##DropGFire, B##DropHFire, \
      B##DropIFire
#define MD_DROPS_A_TO_I(B)                                                                                        \
  MD(B##DropA), MD(B##DropB), MD(B##DropC), MD(B##DropD), MD(B##DropE), MD(B##DropF), MD(B##DropG), MD(B##DropH), \
      MD(B##DropI)
// Ten calls: Shot1Move, Shot1Draw, up to Shot5Move, Shot5Draw of stem K, so each set is moved just
// before it is drawn; MD_SHOTS_1_TO_5(Zak12) yields Zak12Shot1Move through Zak12Shot5Draw.
#define MD_SHOTS_1_TO_5(K) MD(K##Shot1), MD(K##Shot2), MD(K##Shot3), MD(K##Shot4), MD(K##Shot5)
// The five fire calls of stem K, placed in a spawn window next to that kind's Spawn so the window
// both spawns the kind and fires all five of its shot sets.
#define FIRE_1_TO_5(K) K##Shot1Fire, K##Shot2Fire, K##Shot3Fire, K##Shot4Fire, K##Shot5Fire

// ---- Scene 2: Stage1Scene, Boss1 ----
constexpr EnemyGroup Scene2Groups[] = {
    {{MD(Zak3)}, {{{60, 200, {Zak3Spawn}}}}},
    {{MD(Zak4)}, {{{80, 180, {Zak4Spawn}}}}},
    {{Zak10Move, Zak10Move, Zak10Draw}, {{{190, 240, {Zak10Spawn}}}}},
    {{MD(Zak40Dive)}, {{{250, 290, {Zak40DiveSpawn}}, {1000, 1060, {Zak40DiveSpawn}}}}},
    {{MD(Zak41Dive)}, {{{680, 700, {Zak41DiveSpawn}}, {1000, 1060, {Zak41DiveSpawn}}}}},
    {{MD(Zak1L), MD(Zak1R)}, {{{360, 600, {Zak1LSpawn, Zak1RSpawn, Zak1LShotFire, Zak1RShotFire}}}}},
    {{MD(Zak30Side)}, {{{590, 620, {Zak30SideSpawn}}, {800, 820, {Zak30SideSpawn}}, {850, 890, {Zak30SideSpawn}}}}},
    {{MD(Zak31Side)}, {{{620, 663, {Zak31SideSpawn}}, {820, 840, {Zak31SideSpawn}}, {850, 890, {Zak31SideSpawn}}}}},
    {{MD(Zak2)}, {{{700, 800, {Zak2Spawn, Zak2ShotFire}}}}},
    {{MD(Zak7Fast)}, {{{800, 900, {Zak7FastSpawn, Zak7FastShotFire}}}}},
    {{LONE_MD(Zak53L), LONE_MD(Zak53R)},
     {{{640, 660, {LONE(Zak53LSpawn)}},
       {700, 720, {LONE(Zak53LSpawn), LONE(Zak53RSpawn)}},
       {900, 990, {LONE(Zak53LSpawn), LONE(Zak53RSpawn)}}}}},
    {{MD(Zak7Slow)}, {{{960, 1000, {Zak7SlowMove, Zak7SlowMove, Zak7SlowSpawn, Zak7SlowShotFire}}}}},
    {{MD(Zak23)}, {{{300, 360, {Zak23Spawn}}, {1070, 1100, {Zak23Spawn}}}}},
    {{MD(Zak24)}, {{{300, 360, {Zak24Spawn}}, {1070, 1100, {Zak24Spawn}}}}},
    {{LONE_MD(Zak52Fall)}, {}},
};
// Boss1's volley schedule. Fan A and Fan B take turns from 20 to 600, the two trios fire together
// from 600 to 800 and again from 900 to 1100, and aimed shots join Fan A from 800 to 900. No
// window lies between 1100 and 1200; the last one, 1200 to 1550, brings back Fan A alone.
constexpr AttackWindow Scene2Attacks[] = {
    {20, 100, {Boss1FanAVolley}},
    {100, 300, {Boss1FanBVolley}},
    {300, 400, {Boss1FanAVolley}},
    {400, 600, {Boss1FanBVolley}},
    {600, 800, {Boss1TrioAVolley, Boss1TrioBVolley}},
    {800, 900, {Boss1AimedVolley, Boss1FanAVolley}},
    {900, 1100, {Boss1TrioAVolley, Boss1TrioBVolley}},
    {1200, 1550, {Boss1FanAVolley}},
};
// Nine Move/Draw pairs, eighteen calls. RunCalls runs a table in its listed order, so each emitter
// is moved just before it is drawn, and earlier entries are drawn before later ones.
constexpr StageCall Scene2Emitters[] = {MD(Boss1Aimed),  MD(Boss1FanA),  MD(Boss1FanB),  MD(Boss1TrioA), MD(Boss1TrioB),
                                        MD(Boss1SprayA), MD(Boss1DropA), MD(Boss1DropB), MD(Boss1DropC)};
// Move/Draw pairs for the shot sets that Scene2's windows fire, such as Zak1LShotFire and
// Zak7FastShotFire, plus the Zak52Fall fan and the two Zak53 shot sets.
constexpr StageCall Scene2ShotSets[] = {MD(Zak1LShot),    MD(Zak1RShot),    MD(Zak2Shot),   MD(Zak7FastShot),
                                        MD(Zak7SlowShot), MD(Zak52FallFan), MD(Zak53LShot), MD(Zak53RShot)};

// ---- Scene 3: Stage2Scene, Boss2 ----
constexpr EnemyGroup Scene3Groups[] = {
    {{Zak10Move, Zak10Move, Zak10Move, Zak10Draw}, {{{50, 100, {Zak10Spawn}}}}},
    {{MD(Zak1L), MD(Zak1R)}, {{{150, 200, {Zak1LSpawn, Zak1RSpawn}}, {750, 840, {Zak1LSpawn, Zak1RSpawn}}}}},
    {{MD(Zak9)}, {{{200, 300, {Zak9Spawn, Zak9Shot1Fire, Zak9Shot2Fire, Zak9Shot3Fire, Zak9Move}}}}},
    {{MD(Zak32Climb)}, {{{300, 350, {Zak32ClimbSpawn}}, {500, 550, {Zak32ClimbSpawn}}}}},
    {{MD(Zak33Climb)}, {{{300, 350, {Zak33ClimbSpawn}}, {500, 550, {Zak33ClimbSpawn}}}}},
    {{MD(Zak30Side)}, {{{550, 600, {Zak30SideSpawn}}, {1190, 1250, {Zak30SideSpawn}}}}},
    {{MD(Zak31Side)}, {{{550, 600, {Zak31SideSpawn}}, {1120, 1190, {Zak31SideSpawn}}, {1230, 1260, {Zak31SideSpawn}}}}},
    {{MD(Zak2)}, {{{350, 450, {Zak2Spawn, Zak2ShotFire}}}}},
    {{MD(Zak7Fast)}, {{{400, 500, {Zak7FastSpawn, Zak7FastShotFire}}}}},
    {{MD(Zak7Slow)}, {{{600, 650, {Zak7SlowMove, Zak7SlowMove, Zak7SlowSpawn, Zak7SlowShotFire}}}}},
    {{MD(Zak40Dive)}, {{{100, 150, {Zak40DiveSpawn}}}}},
    {{MD(Zak41Dive)}, {{{650, 700, {Zak41DiveSpawn}}}}},
    {{MD(Zak21)}, {{{700, 750, {Zak21Spawn}}, {850, 1000, {Zak21Spawn}}}}},
    {{MD(Zak22)}, {{{700, 750, {Zak22Spawn}}, {850, 1000, {Zak22Spawn}}}}},
    {{LONE_MD(Zak52Fall)}, {{{680, 950, {LONE(Zak52FallSpawn)}}}}},
    {{LONE_MD(Zak51)}, {{{600, 980, {LONE(Zak51Spawn), Zak51Fan1Volley}}}}},
};
// Boss2's schedule fires spray B with C and D with E as pairs, and the two rings together. Several
// windows overlap: 300 to 500 (spray A) and 380 to 600 (rings) share 380 to 500, 600 to 800 and
// 700 to 900 share 700 to 800, and 850 to 1000 and 980 to 1080 share 980 to 1000.
constexpr AttackWindow Scene3Attacks[] = {
    {0, 100, {Boss2SprayBVolley, Boss2SprayCVolley}},
    {100, 200, {Boss2SprayDVolley, Boss2SprayEVolley}},
    {200, 300, {Boss2SprayBVolley, Boss2SprayCVolley}},
    {300, 500, {Boss2SprayAVolley}},
    {380, 600, {Boss2RingAVolley, Boss2RingBVolley}},
    {600, 800, {Boss2SprayDVolley, Boss2SprayEVolley}},
    {700, 900, {Boss2SprayBVolley, Boss2SprayCVolley}},
    {850, 1000, {Boss2RingAVolley, Boss2RingBVolley}},
    {980, 1080, {Boss2SprayAVolley}},
};
// Twelve pairs: the five sprays in the order D, E, B, C, A, then the two rings and drops A to E.
// This order sets the order of the Move/Draw calls, not the order of firing, which the schedule
// above sets.
constexpr StageCall Scene3Emitters[] = {MD(Boss2SprayD), MD(Boss2SprayE), MD(Boss2SprayB), MD(Boss2SprayC),
                                        MD(Boss2SprayA), MD(Boss2RingA),  MD(Boss2RingB),  MD(Boss2DropA),
                                        MD(Boss2DropB),  MD(Boss2DropC),  MD(Boss2DropD),  MD(Boss2DropE)};
// Pairs for Zak9's three shot sets, the Zak2 and Zak7 shots, the Zak51 fan fired by
// Zak51Fan1Volley in the group windows, and Zak60Shot.
constexpr StageCall Scene3ShotSets[] = {MD(Zak9Shot1),    MD(Zak9Shot2),    MD(Zak9Shot3), MD(Zak2Shot),
                                        MD(Zak7FastShot), MD(Zak7SlowShot), MD(Zak51Fan1), MD(Zak60Shot)};

// ---- Scene 4: Stage3Scene, Boss3 ----
constexpr EnemyGroup Scene4Groups[] = {
    {{MD(Zak6L), MD(Zak6R)},
     {{{150, 220, {Zak6LSpawn, Zak6LShot1Fire, Zak6RSpawn, Zak6RShot3Fire}},
       {750, 890, {Zak6LSpawn, Zak6LShot1Fire, Zak6RSpawn, Zak6RShot1Fire}}}}},
    {{Zak9Move, Zak9Move, Zak9Draw},
     {{{300, 500, {Zak9Spawn, Zak9Shot1Fire, Zak9Shot2Fire, Zak9Shot3Fire}},
       {500, 750, {Zak9Spawn, Zak9Shot1Fire, Zak9Shot2Fire, Zak9Shot3Fire}},
       {900, 1100, {Zak9Spawn, Zak9Shot1Fire, Zak9Shot2Fire, Zak9Shot3Fire}}}}},
    {{Zak12Move, Zak12Move, Zak12Draw},
     {{{80, 130, {Zak12Spawn, FIRE_1_TO_5(Zak12)}},
       {700, 800, {Zak12Spawn, FIRE_1_TO_5(Zak12)}},
       {1000, 1100, {Zak12Spawn, FIRE_1_TO_5(Zak12)}}}}},
    {{MD(Zak52DiagL)},
     {{{200, 280, {Zak52DiagLSpawn, FIRE_1_TO_5(Zak52DiagL)}},
       {550, 700, {Zak52DiagLSpawn, FIRE_1_TO_5(Zak52DiagL)}}}}},
    {{MD(Zak52DiagR)},
     {{{200, 300, {Zak52DiagRSpawn, FIRE_1_TO_5(Zak52DiagR)}},
       {550, 700, {Zak52DiagRSpawn, FIRE_1_TO_5(Zak52DiagR)}}}}},
    {{MD(Zak40Climb)}, {{{100, 150, {Zak40ClimbSpawn}}, {960, 1000, {Zak40ClimbSpawn}}}}},
    {{MD(Zak41Climb)}, {{{700, 750, {Zak41ClimbSpawn}}, {960, 1000, {Zak41ClimbSpawn}}}}},
    {{LONE_MD(Zak50L), LONE_MD(Zak50R)},
     {{{60, 80, {LONE(Zak50RSpawn)}},
       {900, 940, {LONE(Zak50LSpawn), LONE(Zak50RSpawn)}},
       {1120, 1200, {LONE(Zak50LSpawn), LONE(Zak50RSpawn)}}}}},
};
// Boss3's schedule. Ring A and Ring B alternate in 50-step windows from 0 to 150, then Ring B runs
// alone to 300. Spray B and C are listed in two windows, 400 to 600 and 500 to 700, whose ranges
// share 500 to 600. Ring A from 700 to 920 overlaps spray A from 780 to 880.
constexpr AttackWindow Scene4Attacks[] = {
    {0, 50, {Boss3RingAVolley}},
    {50, 100, {Boss3RingBVolley}},
    {100, 150, {Boss3RingAVolley}},
    {150, 300, {Boss3RingBVolley}},
    {300, 400, {Boss3SprayDVolley, Boss3SprayEVolley}},
    {400, 600, {Boss3SprayBVolley, Boss3SprayCVolley}},
    {500, 700, {Boss3SprayBVolley, Boss3SprayCVolley}},
    {700, 920, {Boss3RingAVolley}},
    {780, 880, {Boss3SprayAVolley}},
    {920, 1100, {Boss3SprayDVolley, Boss3SprayEVolley}},
    {1000, 1080, {Boss3RingAVolley}},
};
// Fourteen pairs, twenty-eight calls: five sprays, two rings, and drop emitters A to G listed one
// by one.
constexpr StageCall Scene4Emitters[] = {MD(Boss3SprayD), MD(Boss3SprayE), MD(Boss3SprayB), MD(Boss3SprayC),
                                        MD(Boss3SprayA), MD(Boss3RingA),  MD(Boss3RingB),  MD(Boss3DropA),
                                        MD(Boss3DropB),  MD(Boss3DropC),  MD(Boss3DropD),  MD(Boss3DropE),
                                        MD(Boss3DropF),  MD(Boss3DropG)};
// Twenty-eight pairs: eight for Zak6 (three shots and a fan on each side), three for Zak9 with
// Draw before Move through DM, fifteen for the Zak12 and Zak52Diag five-shot kinds, and two for
// Zak50.
constexpr StageCall Scene4ShotSets[] = {MD(Zak6LShot1),
                                        MD(Zak6LShot2),
                                        MD(Zak6LShot3),
                                        MD(Zak6LFan),
                                        MD(Zak6RShot1),
                                        MD(Zak6RShot2),
                                        MD(Zak6RShot3),
                                        MD(Zak6RFan),
                                        DM(Zak9Shot1),
                                        DM(Zak9Shot2),
                                        DM(Zak9Shot3),
                                        MD_SHOTS_1_TO_5(Zak12),
                                        MD_SHOTS_1_TO_5(Zak52DiagL),
                                        MD_SHOTS_1_TO_5(Zak52DiagR),
                                        MD(Zak50LShot),
                                        MD(Zak50RShot)};

// ---- Scene 5: Stage4Scene, Boss4 ----
constexpr EnemyGroup Scene5Groups[] = {
    {{MD(Zak6L), MD(Zak6R)}, {}},
    {{MD(Zak30Dive)}, {{{50, 100, {Zak30DiveSpawn}}, {500, 550, {Zak30DiveSpawn}}, {1300, 1350, {Zak30DiveSpawn}}}}},
    {{MD(Zak31Dive)}, {{{150, 200, {Zak31DiveSpawn}}, {500, 550, {Zak31DiveSpawn}}, {1300, 1350, {Zak31DiveSpawn}}}}},
    {{MD(Zak32Climb)},
     {{{50, 100, {Zak32ClimbSpawn}}, {150, 200, {Zak32ClimbSpawn}}, {1300, 1350, {Zak32ClimbSpawn}}}}},
    {{MD(Zak33Climb)},
     {{{50, 100, {Zak33ClimbSpawn}}, {150, 200, {Zak33ClimbSpawn}}, {1300, 1350, {Zak33ClimbSpawn}}}}},
    {{}, {{{360, 500, {Zak6LSpawn, Zak6RSpawn}}, {900, 1000, {Zak6LSpawn, Zak6RSpawn}}}}},
    {{MD(Zak13L), MD(Zak13R)},
     {{{360, 400, {Zak13LSpawn, Zak13LShot2Fire, Zak13LShot3Fire, Zak13RSpawn, Zak13RShot2Fire, Zak13RShot3Fire}},
       {900, 1000, {Zak13LSpawn, Zak13LShot2Fire, Zak13LShot3Fire, Zak13RSpawn, Zak13RShot2Fire, Zak13RShot3Fire}}}}},
    {{MD(Zak12)}, {{{500, 800, {Zak12Spawn, Zak12Shot4Fire, Zak12Shot5Fire}}}}},
    {{MD(Zak52DiagL)}, {{{550, 590, {Zak52DiagLSpawn}}, {1000, 1200, {Zak52DiagLSpawn}}}}},
    {{MD(Zak52DiagR)}, {{{550, 590, {Zak52DiagRSpawn}}, {1000, 1200, {Zak52DiagRSpawn}}}}},
    {{MD(Zak21)}, {{{700, 750, {Zak21Spawn}}, {900, 950, {Zak21Spawn}}}}},
    {{MD(Zak22)}, {{{700, 750, {Zak22Spawn}}, {900, 950, {Zak22Spawn}}}}},
    {{MD(Zak23)}, {{{900, 1000, {Zak23Spawn}}}}},
    {{MD(Zak24)}, {{{900, 1000, {Zak24Spawn}}}}},
    {{LONE_MD(Zak51)}, {{{200, 500, {LONE(Zak51Spawn)}}, {850, 950, {LONE(Zak51Spawn), Zak51Fan1Volley}}}}},
    {{MD(Zak40Dive)}, {{{200, 240, {Zak40DiveSpawn}}}}},
    {{MD(Zak41Dive)}, {{{240, 280, {Zak41DiveSpawn}}}}},
    {{MD(Zak40Climb)}, {{{280, 320, {Zak40ClimbSpawn}}, {640, 680, {Zak40ClimbSpawn}}}}},
    {{MD(Zak41Climb)}, {{{320, 360, {Zak41ClimbSpawn}}, {640, 680, {Zak41ClimbSpawn}}}}},
    {{LONE_MD(Zak54L), LONE_MD(Zak54R)},
     {{{600, 630, {LONE(Zak54LSpawn), LONE(Zak54RSpawn)}},
       {800, 860, {LONE(Zak54LSpawn)}},
       {830, 880, {LONE(Zak54RSpawn)}}}}},
    {{LONE_MD(Zak50L), LONE_MD(Zak50R)}, {{{1200, 1270, {LONE(Zak50LSpawn), LONE(Zak50RSpawn)}}}}},
};
// Boss4's schedule. Three windows (150 to 200, 500 to 550, 700 to 750) also call Boss4RingAMove
// and Boss4RingBMove beside the volleys. Scene5Emitters already moves both rings once, so while
// such a window's calls run, the rings get a second Move, as Zak15 does in Scene7. Spray D and E
// are listed from 400 to 500 and again from 550 to 800.
constexpr AttackWindow Scene5Attacks[] = {
    {0, 80, {Boss4RingAVolley, Boss4RingBVolley}},
    {80, 150, {Boss4SprayBVolley, Boss4SprayCVolley}},
    {150, 200, {Boss4RingAVolley, Boss4RingAMove, Boss4RingBVolley, Boss4RingBMove}},
    {200, 300, {Boss4SprayFVolley, Boss4SprayGVolley}},
    {300, 400, {Boss4SprayBVolley, Boss4SprayCVolley}},
    {400, 500, {Boss4SprayDVolley, Boss4SprayEVolley}},
    {500, 550, {Boss4RingAVolley, Boss4RingAMove, Boss4RingBVolley, Boss4RingBMove}},
    {550, 800, {Boss4SprayDVolley, Boss4SprayEVolley}},
    {700, 750, {Boss4RingAVolley, Boss4RingAMove, Boss4RingBVolley, Boss4RingBMove}},
    {800, 950, {Boss4SprayAVolley}},
    {840, 1000, {Boss4SprayFVolley, Boss4SprayGVolley}},
};
// Nine named pairs (sprays F, G, D, E, B, C, A and rings A and B), then the nine drop pairs from
// MD_DROPS_A_TO_I: eighteen pairs, thirty-six calls.
constexpr StageCall Scene5Emitters[] = {MD(Boss4SprayF), MD(Boss4SprayG),       MD(Boss4SprayD), MD(Boss4SprayE),
                                        MD(Boss4SprayB), MD(Boss4SprayC),       MD(Boss4SprayA), MD(Boss4RingA),
                                        MD(Boss4RingB),  MD_DROPS_A_TO_I(Boss4)};
// Eighteen pairs. Zak6 and Zak13 contribute only their Shot2 and Shot3 sets here, which matches
// the Shot2Fire and Shot3Fire calls in Zak13's windows. Zak12 brings all five sets, though its
// Scene5 window fires only Shot4 and Shot5.
constexpr StageCall Scene5ShotSets[] = {MD(Zak6LShot2),         MD(Zak6LShot3),  MD(Zak6RShot2),  MD(Zak6RShot3),
                                        MD(Zak13LShot2),        MD(Zak13LShot3), MD(Zak13RShot2), MD(Zak13RShot3),
                                        MD_SHOTS_1_TO_5(Zak12), MD(Zak51Fan1),   MD(Zak54LShot),  MD(Zak54RShot),
                                        MD(Zak50LShot),         MD(Zak50RShot)};

// ---- Scene 6: Stage5Scene, Boss5 ----
constexpr EnemyGroup Scene6Groups[] = {
    {{MD(Zak6L), MD(Zak6R)},
     {{{600, 680, {Zak6LSpawn, Zak6LShot3Fire, Zak6RSpawn, Zak6RShot2Fire}},
       {800, 900, {Zak6LSpawn, Zak6LShot3Fire, Zak6RSpawn, Zak6RShot2Fire}},
       {1000, 1100, {Zak6LSpawn, Zak6LShot3Fire, Zak6RSpawn, Zak6RShot2Fire}}}}},
    {{MD(Zak13L), MD(Zak13R)},
     {{{560, 600, {Zak13LSpawn, Zak13LShot3Fire, Zak13RSpawn, Zak13RShot2Fire}},
       {800, 900, {Zak13LSpawn, Zak13LShot3Fire, Zak13RSpawn, Zak13RShot2Fire}},
       {1000, 1200, {Zak13LSpawn, Zak13LShot3Fire, Zak13RSpawn, Zak13RShot2Fire}}}}},
    {{MD(Zak12)}, {{{500, 1100, {Zak12Spawn, Zak12Shot4Fire, Zak12Shot5Fire}}}}},
    {{MD(Zak10)}, {{{30, 200, {Zak10Spawn}}}}},
    {{MD(Zak9)}, {{{240, 590, {Zak9Spawn}}, {900, 1200, {Zak9Spawn, Zak9Shot2Fire, Zak9Shot3Fire}}}}},
    {{MD(Zak2)}, {{{590, 700, {Zak2Spawn, Zak2ShotFire}}}}},
    {{MD(Zak7Fast)}, {{{700, 750, {Zak7FastSpawn, Zak7FastShotFire}}}}},
    {{MD(Zak7Slow)}, {{{960, 1200, {Zak7SlowSpawn, Zak7SlowShotFire}}}}},
    {{MD(Zak21)}, {{{100, 200, {Zak21Spawn}}, {400, 500, {Zak21Spawn}}, {1180, 1260, {Zak21Spawn}}}}},
    {{MD(Zak22)}, {{{100, 200, {Zak22Spawn}}, {400, 500, {Zak22Spawn}}, {1180, 1260, {Zak22Spawn}}}}},
    {{MD(Zak23)}, {{{400, 450, {Zak23Spawn}}, {1200, 1260, {Zak23Spawn}}}}},
    {{MD(Zak24)}, {{{400, 450, {Zak24Spawn}}, {1200, 1260, {Zak24Spawn}}}}},
    {{LONE_MD(Zak51)}, {}},
    {{LONE_MD(Zak52Fall)}, {{{640, 900, {LONE(Zak52FallSpawn), Zak52FallFanVolley}}}}},
    {{MD(Zak40Dive)}, {{{200, 240, {Zak40DiveSpawn}}, {1260, 1300, {Zak40DiveSpawn}}}}},
    {{MD(Zak41Dive)}, {{{240, 280, {Zak41DiveSpawn}}, {1260, 1300, {Zak41DiveSpawn}}}}},
    {{MD(Zak40Climb)},
     {{{280, 320, {Zak40ClimbSpawn}}, {640, 680, {Zak40ClimbSpawn}}, {1260, 1300, {Zak40ClimbSpawn}}}}},
    {{MD(Zak41Climb)},
     {{{320, 360, {Zak41ClimbSpawn}}, {640, 680, {Zak41ClimbSpawn}}, {1260, 1300, {Zak41ClimbSpawn}}}}},
};
// Boss5's schedule. The windows are not sorted by start: 200 to 300 is listed before 100 to 300.
// From 500 to 800 three volleys fire together, and the nine drop fires from 600 to 700 fall inside
// that window. Fan A and Fan B always come as a pair.
constexpr AttackWindow Scene6Attacks[] = {
    {0, 100, {Boss5SprayBVolley, Boss5SprayCVolley}},
    {200, 300, {Boss5SprayAVolley}},
    {100, 300, {Boss5SprayDVolley, Boss5SprayEVolley}},
    {300, 350, {Boss5FanAVolley, Boss5FanBVolley}},
    {350, 400, {Boss5SprayFVolley, Boss5SprayGVolley}},
    {400, 500, {Boss5FanAVolley, Boss5FanBVolley}},
    {500, 800, {Boss5SprayAVolley, Boss5SprayDVolley, Boss5SprayEVolley}},
    {600, 700, {DROPS_A_TO_I(Boss5)}},
    {700, 850, {Boss5FanAVolley, Boss5FanBVolley}},
};
// Seven spray pairs in the order A, B, C, F, G, D, E, the two fans, then nine drop pairs: eighteen
// pairs in all.
constexpr StageCall Scene6Emitters[] = {MD(Boss5SprayA), MD(Boss5SprayB),       MD(Boss5SprayC), MD(Boss5SprayF),
                                        MD(Boss5SprayG), MD(Boss5SprayD),       MD(Boss5SprayE), MD(Boss5FanA),
                                        MD(Boss5FanB),   MD_DROPS_A_TO_I(Boss5)};
// Twenty-five pairs: all three shot sets of Zak6 and of Zak13 on both sides, Zak12's five, Zak9's
// three, the Zak2 and Zak7 shots, the Zak51 fan and the Zak52Fall fan.
constexpr StageCall Scene6ShotSets[] = {
    MD(Zak6LShot1),         MD(Zak6LShot2),  MD(Zak6LShot3),  MD(Zak6RShot1),  MD(Zak6RShot2),  MD(Zak6RShot3),
    MD(Zak13LShot1),        MD(Zak13LShot2), MD(Zak13LShot3), MD(Zak13RShot1), MD(Zak13RShot2), MD(Zak13RShot3),
    MD_SHOTS_1_TO_5(Zak12), MD(Zak9Shot1),   MD(Zak9Shot2),   MD(Zak9Shot3),   MD(Zak2Shot),    MD(Zak7FastShot),
    MD(Zak7SlowShot),       MD(Zak51Fan1),   MD(Zak52FallFan)};

// ---- Scene 7: Stage6Scene, Boss6 ----
constexpr EnemyGroup Scene7Groups[] = {
    {{MD(Zak15)},
     {{{50, 300, {Zak15Spawn, Zak15Shot1Fire, Zak15Shot2Fire, Zak15Shot3Fire}},
       {420, 800, {Zak15Spawn, Zak15Shot1Fire, Zak15Shot2Fire, Zak15Shot3Fire}},
       // Inside the second window, from 500 on, the kind and its sets fly twice as fast.
       {500, 800, {Zak15Move, Zak15Shot1Move, Zak15Shot2Move, Zak15Shot3Move}}}}},
    {{MD(Zak16)}, {{{300, 800, {Zak16Spawn, Zak16Shot4Fire, Zak16Shot5Fire}}}}},
    {{MD(Zak30Dive)}, {{{600, 650, {Zak30DiveSpawn}}, {50, 100, {Zak30DiveSpawn}}, {1200, 1230, {Zak30DiveSpawn}}}}},
    {{MD(Zak31Dive)}, {{{600, 650, {Zak31DiveSpawn}}, {70, 90, {Zak31DiveSpawn}}, {1200, 1230, {Zak31DiveSpawn}}}}},
    {{MD(Zak32Climb)}, {{{650, 700, {Zak32ClimbSpawn}}, {70, 100, {Zak32ClimbSpawn}}}}},
    {{MD(Zak33Climb)}, {{{650, 700, {Zak33ClimbSpawn}}, {70, 90, {Zak33ClimbSpawn}}}}},
    {{MD(Zak41Dive)}, {{{240, 270, {Zak41DiveSpawn}}, {840, 880, {Zak41DiveSpawn}}}}},
    {{MD(Zak40Climb)}, {{{280, 320, {Zak40ClimbSpawn}}, {640, 670, {Zak40ClimbSpawn}}, {840, 880, {Zak40ClimbSpawn}}}}},
    {{MD(Zak21)},
     {{{170, 200, {Zak21Spawn}}, {400, 500, {Zak21Spawn}}, {920, 980, {Zak21Spawn}}, {1340, 1360, {Zak21Spawn}}}}},
    {{MD(Zak22)},
     {{{170, 200, {Zak22Spawn}}, {400, 500, {Zak22Spawn}}, {920, 980, {Zak22Spawn}}, {1340, 1360, {Zak22Spawn}}}}},
    {{MD(Zak23)}, {{{400, 450, {Zak23Spawn}}, {700, 790, {Zak23Spawn}}, {920, 980, {Zak23Spawn}}}}},
    {{MD(Zak24)}, {{{400, 450, {Zak24Spawn}}, {700, 790, {Zak24Spawn}}, {920, 980, {Zak24Spawn}}}}},
    {{LONE_MD(Zak53L), LONE_MD(Zak53R)},
     {{{30, 50, {LONE(Zak53LSpawn)}},
       {110, 150, {LONE(Zak53LSpawn), LONE(Zak53RSpawn)}},
       {1000, 1080, {LONE(Zak53LSpawn), LONE(Zak53RSpawn)}},
       {1230, 1310, {LONE(Zak53LSpawn), LONE(Zak53RSpawn)}}}}},
    {{LONE_MD(Zak54L), LONE_MD(Zak54R)}, {{{1110, 1200, {LONE(Zak54LSpawn), LONE(Zak54RSpawn)}}}}},
};
// Boss6's schedule. The nine drop fires appear in two windows, 0 to 200 and 280 to 380; the first
// one covers spray A's 50 to 90 and the spray D and E window from 100 to 200. Boss6 has a single
// ring volley, fired from 400 to 600.
constexpr AttackWindow Scene7Attacks[] = {
    {50, 90, {Boss6SprayAVolley}},
    {0, 200, {DROPS_A_TO_I(Boss6)}},
    {100, 200, {Boss6SprayDVolley, Boss6SprayEVolley}},
    {200, 400, {Boss6SprayBVolley, Boss6SprayCVolley}},
    {280, 380, {DROPS_A_TO_I(Boss6)}},
    {400, 600, {Boss6RingVolley}},
    {500, 600, {Boss6SprayDVolley, Boss6SprayEVolley}},
    {600, 650, {Boss6SprayAVolley}},
    {650, 900, {Boss6SprayDVolley, Boss6SprayEVolley}},
    {700, 950, {Boss6SprayBVolley, Boss6SprayCVolley}},
};
// Five spray pairs in the order D, E, B, C, A, the one ring, then nine drop pairs: fifteen pairs.
constexpr StageCall Scene7Emitters[] = {MD(Boss6SprayD), MD(Boss6SprayE), MD(Boss6SprayB),       MD(Boss6SprayC),
                                        MD(Boss6SprayA), MD(Boss6Ring),   MD_DROPS_A_TO_I(Boss6)};
// Zak15's three shot sets are moved here once, and their Move calls also appear in Zak15's 500 to
// 800 window. Zak16 brings five sets, and Zak53 and Zak54 one set per side.
constexpr StageCall Scene7ShotSets[] = {MD(Zak15Shot1), MD(Zak15Shot2), MD(Zak15Shot3), MD_SHOTS_1_TO_5(Zak16),
                                        MD(Zak53LShot), MD(Zak53RShot), MD(Zak54LShot), MD(Zak54RShot)};

// ---- Scene 8: Stage7Scene, Boss7 ----
constexpr EnemyGroup Scene8Groups[] = {
    {{Zak10Move, Zak10Move, Zak10Move, Zak10Draw}, {{{100, 200, {Zak10Spawn}}}}},
    {{MD(Zak9)},
     {{{200, 400, {Zak9Spawn, Zak9Shot1Fire, Zak9Shot2Fire, Zak9Shot3Fire}},
       {900, 1200, {Zak9Spawn, Zak9Shot1Fire, Zak9Shot2Fire, Zak9Shot3Fire}}}}},
    {{MD(Zak2)}, {{{500, 650, {Zak2Spawn, Zak2ShotFire}}}}},
    {{Zak7FastMove, Zak7FastMove, Zak7FastDraw}, {{{600, 750, {Zak7FastSpawn, Zak7FastShotFire}}}}},
    {{Zak7SlowMove, Zak7SlowMove, Zak7SlowDraw}, {{{650, 900, {Zak7SlowSpawn, Zak7SlowShotFire}}}}},
    {{MD(Zak52DiagL)},
     {{{500, 650, {Zak52DiagLSpawn, FIRE_1_TO_5(Zak52DiagL)}},
       {920, 1000, {Zak52DiagLSpawn, FIRE_1_TO_5(Zak52DiagL)}}}}},
    {{MD(Zak52DiagR)},
     {{{500, 650, {Zak52DiagRSpawn, FIRE_1_TO_5(Zak52DiagR)}},
       {920, 1000, {Zak52DiagRSpawn, FIRE_1_TO_5(Zak52DiagR)}}}}},
    {{MD(Zak30Side)}, {{{50, 100, {Zak30SideSpawn}}, {430, 500, {Zak30SideSpawn}}}}},
    {{MD(Zak31Side)}, {{{50, 100, {Zak31SideSpawn}}, {400, 500, {Zak31SideSpawn}}}}},
    {{MD(Zak21)},
     {{{820, 900, {Zak21Spawn, Zak21Shot1Fire, Zak21Shot4Fire, Zak21Shot5Fire}},
       {1100, 1310, {Zak21Spawn, Zak21Shot2Fire, Zak21Shot3Fire, Zak21Shot4Fire, Zak21Shot5Fire}}}}},
    {{MD(Zak22)},
     {{{820, 900, {Zak22Spawn, Zak22Shot1Fire, Zak22Shot4Fire, Zak22Shot5Fire}},
       {1100, 1310, {Zak22Spawn, Zak22Shot2Fire, Zak22Shot3Fire, Zak22Shot4Fire, Zak22Shot5Fire}}}}},
    {{MD(Zak23)},
     {{{400, 450, {Zak23Spawn}}, {850, 900, {Zak23Spawn}}, {920, 1000, {Zak23Spawn}}, {1220, 1310, {Zak23Spawn}}}}},
    {{MD(Zak24)},
     {{{400, 450, {Zak24Spawn}}, {850, 900, {Zak24Spawn}}, {920, 1000, {Zak24Spawn}}, {1220, 1310, {Zak24Spawn}}}}},
    {{LONE_MD(Zak53L), LONE_MD(Zak53R)},
     {{{600, 640, {LONE(Zak53LSpawn), LONE(Zak53RSpawn)}}, {770, 790, {LONE(Zak53LSpawn), LONE(Zak53RSpawn)}}}}},
    {{LONE_MD(Zak50L), LONE_MD(Zak50R)},
     {{{250, 300, {LONE(Zak50LSpawn), LONE(Zak50RSpawn)}}, {660, 690, {LONE(Zak50LSpawn), LONE(Zak50RSpawn)}}}}},
    {{LONE_MD(Zak54L), LONE_MD(Zak54R)}, {{{700, 750, {LONE(Zak54LSpawn), LONE(Zak54RSpawn)}}}}},
};
// Boss7's schedule, twelve windows, with heavy overlap: spray D and E from 100 to 400 and spray B
// and C from 150 to 400 run together. The nine drop fires from 810 to 1050 lie inside both B and
// C's 700 to 1000 window and D and E's 750 to 1100 window.
constexpr AttackWindow Scene8Attacks[] = {
    {0, 50, {Boss7SprayDVolley, Boss7SprayEVolley}},
    {50, 100, {Boss7SprayBVolley, Boss7SprayCVolley}},
    {100, 400, {Boss7SprayDVolley, Boss7SprayEVolley}},
    {150, 400, {Boss7SprayBVolley, Boss7SprayCVolley}},
    {400, 500, {Boss7RingAVolley, Boss7RingBVolley}},
    {450, 500, {Boss7SprayAVolley}},
    {500, 700, {Boss7SprayBVolley, Boss7SprayCVolley}},
    {580, 700, {Boss7RingAVolley, Boss7RingBVolley}},
    {700, 1000, {Boss7SprayBVolley, Boss7SprayCVolley}},
    {750, 1100, {Boss7SprayDVolley, Boss7SprayEVolley}},
    {810, 1050, {DROPS_A_TO_I(Boss7)}},
    {1050, 1120, {Boss7RingAVolley, Boss7RingBVolley}},
};
// The two rings come first, then sprays D, E, B, C, A, then nine drop pairs: sixteen pairs.
constexpr StageCall Scene8Emitters[] = {MD(Boss7RingA),  MD(Boss7RingB),  MD(Boss7SprayD), MD(Boss7SprayE),
                                        MD(Boss7SprayB), MD(Boss7SprayC), MD(Boss7SprayA), MD_DROPS_A_TO_I(Boss7)};
// Thirty-two pairs. Zak21 and Zak22 bring all five shot sets, which their Scene8 windows fire in
// two different subsets.
constexpr StageCall Scene8ShotSets[] = {MD(Zak9Shot1),
                                        MD(Zak9Shot2),
                                        MD(Zak9Shot3),
                                        MD(Zak2Shot),
                                        MD(Zak7FastShot),
                                        MD(Zak7SlowShot),
                                        MD_SHOTS_1_TO_5(Zak52DiagL),
                                        MD_SHOTS_1_TO_5(Zak52DiagR),
                                        MD_SHOTS_1_TO_5(Zak21),
                                        MD_SHOTS_1_TO_5(Zak22),
                                        MD(Zak53LShot),
                                        MD(Zak53RShot),
                                        MD(Zak50LShot),
                                        MD(Zak50RShot),
                                        MD(Zak54LShot),
                                        MD(Zak54RShot)};

// ---- Scene 9: Stage8Scene, Boss8 (its volleys keyed to hit points) ----
constexpr EnemyGroup Scene9Groups[] = {
    {{Zak15Move, Zak15Move, Zak15Draw}, {{{30, 100, {Zak15Spawn, Zak15Shot1Fire, Zak15Shot2Fire, Zak15Shot3Fire}}}}},
    {{Zak16Move, Zak16Move, Zak16Draw}, {{{100, 220, {Zak16Spawn, FIRE_1_TO_5(Zak16)}}}}},
    {{Zak9Move, Zak9Move, Zak9Draw}, {{{220, 400, {Zak9Spawn, Zak9Shot1Fire, Zak9Shot2Fire, Zak9Shot3Fire}}}}},
    {{Zak12Move, Zak12Move, Zak12Draw}, {{{400, 550, {Zak12Spawn, FIRE_1_TO_5(Zak12)}}}}},
    {{MD(Zak52DiagL)}, {{{550, 700, {Zak52DiagLSpawn, FIRE_1_TO_5(Zak52DiagL)}}}}},
    {{MD(Zak52DiagR)}, {{{550, 700, {Zak52DiagRSpawn, FIRE_1_TO_5(Zak52DiagR)}}}}},
    {{MD(Zak21)}, {{{700, 1000, {Zak21Spawn, Zak21Shot1Fire}}}}},
    {{MD(Zak22)}, {{{700, 1000, {Zak22Spawn, Zak22Shot1Fire}}}}},
    {{MD(Zak23)}, {{{840, 1000, {Zak23Spawn}}}}},
    {{MD(Zak24)}, {{{840, 1000, {Zak24Spawn}}}}},
    {{LONE_MD(Zak51)}, {{{400, 770, {LONE(Zak51Spawn), Zak51Fan1Volley}}}}},
};
// Boss8's windows are read against whatever value RunAttackWindows is given for this scene, which
// the section heading ties to hit points rather than the clock. The rows are not in bound order.
// Spray A appears in three separate ranges (60 to 200, 420 to 500, 700 to 900) and the ring in
// three (60 to 360, 450 to 560, 800 to 890). The drops fire only from 40 to 60.
constexpr AttackWindow Scene9Attacks[] = {
    {30, 880, {Boss8SprayDVolley, Boss8SprayEVolley}},
    {30, 950, {Boss8SprayBVolley, Boss8SprayCVolley}},
    {700, 900, {Boss8SprayAVolley}},
    {420, 500, {Boss8SprayAVolley}},
    {60, 200, {Boss8SprayAVolley}},
    {800, 890, {Boss8RingVolley}},
    {450, 560, {Boss8RingVolley}},
    {60, 360, {Boss8RingVolley}},
    {40, 60, {DROPS_A_TO_I(Boss8)}},
};
// Same layout as Scene7Emitters with Boss8 stems: five sprays D, E, B, C, A, one ring, nine drop
// pairs.
constexpr StageCall Scene9Emitters[] = {MD(Boss8SprayD), MD(Boss8SprayE), MD(Boss8SprayB),       MD(Boss8SprayC),
                                        MD(Boss8SprayA), MD(Boss8Ring),   MD_DROPS_A_TO_I(Boss8)};
// Forty-three pairs, the largest shot-set table. Zak23 and Zak24 bring three sets each, and Zak51
// brings its fan.
constexpr StageCall Scene9ShotSets[] = {MD(Zak15Shot1),
                                        MD(Zak15Shot2),
                                        MD(Zak15Shot3),
                                        MD_SHOTS_1_TO_5(Zak16),
                                        MD(Zak9Shot1),
                                        MD(Zak9Shot2),
                                        MD(Zak9Shot3),
                                        MD_SHOTS_1_TO_5(Zak12),
                                        MD_SHOTS_1_TO_5(Zak52DiagL),
                                        MD_SHOTS_1_TO_5(Zak52DiagR),
                                        MD_SHOTS_1_TO_5(Zak21),
                                        MD_SHOTS_1_TO_5(Zak22),
                                        MD(Zak23Shot1),
                                        MD(Zak23Shot2),
                                        MD(Zak23Shot3),
                                        MD(Zak24Shot1),
                                        MD(Zak24Shot2),
                                        MD(Zak24Shot3),
                                        MD(Zak51Fan1)};

#undef MD
#undef DM
#undef LONE_MD
#undef LONE
#undef DROPS_A_TO_I
#undef MD_DROPS_A_TO_I
#undef MD_SHOTS_1_TO_5
#undef FIRE_1_TO_5

// Row i holds scene i + 2. Each row is brace-initialised, so its four tables must keep the field
// order of StageContent: groups, attacks, emitters, shot sets. A group row may have calls and no
// windows, as Zak52Fall does in Scene2 and Zak6L/Zak6R do in Scene5. In Scene5 those kinds are
// spawned by the next row, whose call list is empty.
constexpr StageContent Contents[8] = {
    {Scene2Groups, Scene2Attacks, Scene2Emitters, Scene2ShotSets},
    {Scene3Groups, Scene3Attacks, Scene3Emitters, Scene3ShotSets},
    {Scene4Groups, Scene4Attacks, Scene4Emitters, Scene4ShotSets},
    {Scene5Groups, Scene5Attacks, Scene5Emitters, Scene5ShotSets},
    {Scene6Groups, Scene6Attacks, Scene6Emitters, Scene6ShotSets},
    {Scene7Groups, Scene7Attacks, Scene7Emitters, Scene7ShotSets},
    {Scene8Groups, Scene8Attacks, Scene8Emitters, Scene8ShotSets},
    {Scene9Groups, Scene9Attacks, Scene9Emitters, Scene9ShotSets},
};

}  // namespace

// Returns a reference into the constexpr Contents array, so the reference stays valid for the
// whole run of the program.
const StageContent& StageContentOfScene(int scene) {
  // Scenes 2 to 9 map to rows 0 to 7; for example, scene 7 gives row 5, Scene7's tables. Any other
  // scene, such as 1 or 10, falls back to row 0, so it gets Scene2's content instead of reading
  // outside the array.
  const int i = (scene >= 2 && scene <= 9) ? scene - 2 : 0;
  return Contents[i];
}

// Invokes each call in span order with the argument 0; an empty span does nothing. This keeps the
// Move-before-Draw order of each pair in the emitter and shot-set tables.
void RunCalls(std::span<const StageCall> calls) {
  for (StageCall call : calls) call(0);
}

// VisitEnemyGroupCalls decides which of the content's group calls apply at stageClock; each call
// it yields is run at once with 0, in the order it yields them.
void RunEnemyGroups(const StageContent& content, float stageClock) {
  // The lambda captures nothing, so the calls get no data from here other than the 0.
  VisitEnemyGroupCalls(content, stageClock, [](StageCall call) { call(0); });
}

// The value is matched against the attack windows' bounds. It is named value rather than a clock
// because Scene9's windows are keyed to the boss's hit points; each call that VisitAttackCalls
// yields is run with 0.
void RunAttackWindows(const StageContent& content, float value) {
  VisitAttackCalls(content, value, [](StageCall call) { call(0); });
}
