// A started screen on the headless display, with the program folder in a
// fresh temporary folder, for the draw tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw/blit.h"
#include "engine/draw/bmp_builder.h"
#include "engine/draw/clip_wipe.h"
#include "engine/draw/objects.h"
#include "engine/draw/presenter.h"
#include "engine/draw/screen.h"
#include "engine/draw/text.h"
#include "engine/system/system_state.h"
#include "platform/files.h"
#include "platform/headless/headless_system.h"
#include "platform/headless/headless_video.h"

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(false); }
  void TearDown() override { Stop(); }

  void Start(bool layout555) {
    plat::headless::ResetSystem();
    headless::ResetVideo();
    headless::SetPixelLayout555(layout555);
    folder_ =
        std::filesystem::temp_directory_path() / ("varnosk-draw-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plat::SetProgramFolderOverride(folder_.string() + "/");
    ScreenState = ScreenStateRecord{};
    Transition = TransitionState{};
    ScrollViewer = ScrollViewerState{};
    SystemState.FullScreen = 1;
    SystemState.FrameDelta = 1.0f / 60.0f;
    WipeState = 0;
    // The screen starts the one service of the draw layer, the fonts; the
    // shell's others (sound, MIDI, waits, joysticks) stay down.
    ScreenServicesHook = InitFonts;
    ASSERT_EQ(zaRizi::Screen(640, 480, 2), 1);
    plat::headless::ClearBoxes();
  }
  void Stop() {
    ReleaseScreen();
    headless::ResetVideo();
    headless::SetPixelLayout555(false);
    plat::SetProgramFolderOverride("");
    std::filesystem::remove_all(folder_);
  }
  void Restart555() {
    Stop();
    Start(true);
  }

  // An object of w x h filled from pixels (row by row) with the default key.
  static int MakeObject(int w, int h, const std::vector<uint16_t>& pixels) {
    const int n = zaRizi::CreateObject(w, h, 1);
    plat::Surface* s = ObjectSurface(n);
    if (s == nullptr) return 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s->pixels[y * (s->pitch / 2) + x] = pixels[static_cast<size_t>(y) * w + x];
    return n;
  }
  static int MakeSolid(int w, int h, uint16_t value) {
    return MakeObject(w, h, std::vector<uint16_t>(static_cast<size_t>(w) * h, value));
  }
  static uint16_t Pixel(const plat::Surface* s, int x, int y) { return s->pixels[y * (s->pitch / 2) + x]; }
  static uint16_t Back(int x, int y) { return Pixel(ScreenState.backBuffer, x, y); }
  static void FillBack(uint16_t v) {
    plat::Surface* b = ScreenState.backBuffer;
    for (int y = 0; y < b->height; ++y)
      for (int x = 0; x < b->width; ++x) b->pixels[y * (b->pitch / 2) + x] = v;
  }
  // Columns [x0, x1) of row y of the back buffer equal v.
  static bool RowSpan(int y, int x0, int x1, uint16_t v) {
    for (int x = x0; x < x1; ++x)
      if (Back(x, y) != v) return false;
    return true;
  }
  std::string WriteBmp(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (folder_ / name).string();
    EXPECT_TRUE(bmptest::WriteFile(path, bytes));
    return path;
  }
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const auto& b : plat::headless::Boxes()) out.push_back(b.text);
    return out;
  }

  std::filesystem::path folder_;
};
