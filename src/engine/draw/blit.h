// Blits, fills and stretches onto the back buffer (or into an object),
// clipped to ClipRect and to the target surface. A source rectangle that
// does not lie wholly inside its object draws nothing, as does an object
// number outside the table or an entry without a surface.
#pragma once
#include <cstdint>

#include "engine/draw/geometry.h"
#include "platform/video.h"

extern RectI ClipRect;
void SetClipRect(int left, int top, int right, int bottom);

void BltObject(int x, int y, int n, int srcLeft, int srcTop, int srcRight, int srcBottom);
void BltObjectOpaque(int x, int y, int n, int srcLeft, int srcTop, int srcRight, int srcBottom);
void BltObjectToObject(int dst, int x, int y, int src, int srcLeft, int srcTop, int srcRight, int srcBottom);
void BltObjectToObjectOpaque(int dst, int x, int y, int src, int srcLeft, int srcTop, int srcRight, int srcBottom);
void StretchObject(int x, int y, int n, int srcLeft, int srcTop, int srcRight, int srcBottom, int destWidth,
                   int destHeight);
void StretchObjectOpaque(int x, int y, int n, int srcLeft, int srcTop, int srcRight, int srcBottom, int destWidth,
                         int destHeight);

void ClearScreen();
void ClearScreenRect(int left, int top, int right, int bottom);
void ClearObject(int n);
void ClearRectOutline(int left, int top, int right, int bottom);
void FillScreenWhite();
void FillRectWhite(int left, int top, int right, int bottom);
void FillRectColour(int left, int top, int right, int bottom, int colour);

// The clipping of BltObject and of the locked-draw effects: clips the
// destination (x, y) and source rectangle to clip; false when the picture
// lies wholly outside (width or height below 0). A width or height of 0
// returns true and draws nothing.
bool ClipBlit(const RectI& clip, int* x, int* y, int* srcLeft, int* srcTop, int* srcRight, int* srcBottom);
// ClipRect narrowed to a surface of width x height (an inverted ClipRect
// stays inverted and so draws nothing).
RectI ClipToSurface(const RectI& clip, int width, int height);

// The fast blit between two surfaces, unclipped: (x, y) of dst from the
// source rectangle, with src's colour key when keyed. A rectangle outside
// either surface draws nothing (kVideoFailed); a lost surface gives
// kVideoSurfaceLost.
int32_t BlitSurface(plat::Surface* dst, int x, int y, plat::Surface* src, int left, int top, int right, int bottom,
                    bool keyed);
