/*
 * Hands the game to the engine. It fills SceneTable, points the start-up hook at the resource
 * loader, links the pause flags to GameState, and wires the bosses' defeat shows to the world
 * reset and the scene changes.
 */
#include "game/flow/install.h"

#include "engine/shell/frame_loop.h"
#include "engine/shell/shell_entry.h"
#include "engine/shell/window_proc.h"
#include "game/bosses/boss_body.h"
#include "game/common/game_state.h"
#include "game/common/resources.h"
#include "game/flow/scenes.h"
#include "game/flow/world_reset.h"

void InstallGame() {
  // Entry i holds scene i + 1: the title is scene 1, stages 1 to 8 are scenes 2 to 9, then the
  // ending, level select and ship select are 10, 11 and 12.
  const SceneFunction scenes[12] = {TitleScene,  Stage1Scene, Stage2Scene,      Stage3Scene,
                                    Stage4Scene, Stage5Scene, Stage6Scene,      Stage7Scene,
                                    Stage8Scene, EndingScene, LevelSelectScene, ShipSelectScene};
  for (int i = 0; i < 12; ++i) SceneTable[i] = scenes[i];
  GameStartupHook = LoadGameResources;
  // The 'S' key pauses the stage through these.
  PauseLink.Paused = &GameState.Paused;
  PauseLink.ContinuePrompt = &GameState.ContinuePrompt;
  LinkDefeatShows();
}

void LinkDefeatShows() { DefeatLink = {ResetWorld, ChangeSceneWithWipe, ChangeSceneDirect}; }
