// Test controls of the headless display: captured frames, forced lock
// failures, forced surface loss, the 5-6-5 / 5-5-5 choice, refused modes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"

namespace headless {

// Chooses the layout the display offers; takes effect at the next OpenDisplay.
void SetPixelLayout555(bool on);
// Refuses display modes of this depth (0 = accept every depth).
void RefuseDisplayDepth(int bitsPerPixel);
// Makes WaitVerticalBlank fail (true) or succeed (false, the default).
void FailVerticalBlank(bool on);

// Every LockSurface fails while on.
void ForceLockFailure(bool on);
// Every live surface becomes lost, as when another program takes the display.
void ForceSurfaceLoss();

// The frames shown so far and the last one, as 16-bit pixels row by row
// (width x height of the display, no padding).
int PresentCount();
int VerticalBlankWaits();
int FrameWidth();
int FrameHeight();
const std::vector<uint16_t>& LastFrame();
// Writes the last frame as a 16-bit BMP (bit fields of the display layout).
bool SaveLastFrameBmp(const std::string& path);
// Forgets the captured frames and the counters, and the forced failures.
void ResetVideo();

}  // namespace headless
