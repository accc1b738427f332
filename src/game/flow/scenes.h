// The menu scenes, the ending and the stage scenes that WinMain calls by SceneId,
// and the scene change the menus make.
#pragma once
#include <cstdint>

extern int32_t TitleFrameCounter;
// The objects of the two ship pictures ("MY.BMP", "MY2.BMP"), loaded at their
// first choice and reused at every later one; 0 until then or after a failed load.
extern int32_t ShipPictureObjects[2];
extern bool ShipPictureLoaded[2];

void TitleScene();        // scene 1
void ShipSelectScene();   // scene 12
void LevelSelectScene();  // scene 11
void EndingScene();       // scene 10

void Stage1Scene();  // scenes 2 .. 9
void Stage2Scene();
void Stage3Scene();
void Stage4Scene();
void Stage5Scene();
void Stage6Scene();
void Stage7Scene();
void Stage8Scene();

// The scene change with a wipe: the frame just presented becomes the snapshot
// that the next scene is revealed from under, during `length` frames.
void ChangeSceneWithWipe(int scene, int type, int length);
// The scene change without a wipe.
void ChangeSceneDirect(int scene);
