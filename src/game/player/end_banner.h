// Running out of lives: the continue prompt that freezes the stage, and the
// growing game-over banner after a declined continue.
#pragma once

// The banner's height in pixels; never reset, so a later game over of the
// run starts as tall as the last one left it.
extern float BannerHeight;

void DrawEndBanner();
void ShowContinuePrompt();
