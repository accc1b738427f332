// Rotated and zoomed draws: an object turned by whole degrees into a
// destination rectangle of the back buffer (inverse mapping through
// SineTable), optionally zoomed, tiled without end, or zoomed row by row and
// tinted. Each returns 1 when it ran or was clipped away, 0 when a lock
// failed or its arguments were refused.
#pragma once

int BltObjectRotate(int dl, int dt, int dr, int db, int angle, int object, int sl, int st, int sr, int sb);
int BltObjectRotateTile(int dl, int dt, int dr, int db, int angle, int object, int sl, int st, int sr, int sb);
int BltObjectRotateZoom(int dl, int dt, int dr, int db, int angle, float zoom, int object, int sl, int st, int sr,
                        int sb);
int BltObjectRotateZoomTile(int dl, int dt, int dr, int db, int angle, float zoom, int object, int sl, int st, int sr,
                            int sb);
int BltObjectRowZoom(int dl, int dt, int dr, int db, int angle, float zoomX, float zoomXStep, float zoomY,
                     float zoomYStep, float tintR, float tintG, float tintB, int object, int sl, int st, int sr,
                     int sb);
