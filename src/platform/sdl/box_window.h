// The message box as the SDL backend draws it: a small window of its own,
// drawn in software with the game's font rasteriser, that stands over the
// game's window and answers its buttons, Enter and Esc. The same in the box
// process and, where no process can be started, in the game's own. On a
// Wayland compositor the same box is drawn in the game's window itself,
// centred over its frame (OpenInWindow). Shown by message_box.cpp; laid
// out by platform/box/box_layout.h.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/box/box_layout.h"
#include "platform/sdl/sdl_window.h"

namespace plat::sdl {

struct BoxContent {
  std::string title, text, file;  // UTF-8; file the bytes of a path
  uint32_t type = 0;
};

// Whether the box's text can be drawn in an installed face; where it cannot,
// the box is drawn in the program's own font, in English (box_legible.h).
bool BoxFontsThere();

class BoxWindow {
 public:
  BoxWindow() = default;
  BoxWindow(const BoxWindow&) = delete;
  BoxWindow& operator=(const BoxWindow&) = delete;
  ~BoxWindow();

  // Shows the box over owner (may be null); false when it cannot be made
  // (no font, no window), and nothing is left open.
  bool Open(const BoxContent& content, SDL_Window* owner);
  // Draws the box over the frame in the game's own window; false when it
  // cannot be drawn (no font, no window).
  bool OpenInWindow(const BoxContent& content, SDL_Window* game);
  Uint32 WindowId() const { return id_; }
  // The event, when it is the box's; the answer once it decides one, else -1.
  int Handle(const SDL_Event& e);
  // Draws the box again when something in it changed.
  void Refresh();
  void Raise() {
    if (window_ != nullptr) SDL_RaiseWindow(window_);
  }

 private:
  bool FontsReady();
  // The box laid out for the room, in the installed face or legibly.
  BoxLayout LayOut(const BoxRoom& room) const;
  // The title the desktop is given for the box's window.
  std::string Title() const;
  void Draw();
  int ButtonAt(int x, int y) const;
  // The frame a window manager put round the box after all, without
  // answering for it before: its title bar stands for the box's own.
  void FollowLateFrame();
  // The box's place, its frame's size given: centred over its owner.
  void PlaceOverOwner(const WindowFrame& frame);
  // After a late frame: placed again where it lies off the screen's usable part.
  void KeepOnScreen();
  // In the game's window: the box's place, centred, for the window's size now.
  void PlaceInWindow();

  BoxContent content_;
  SDL_Window* window_ = nullptr;
  SDL_Window* game_ = nullptr;      // the window the box is drawn in, if it is
  SDL_Surface* picture_ = nullptr;  // what is drawn there
  int x_ = 0, y_ = 0;               // where, in the window's pixels
  SDL_Rect over_{}, usable_{};      // the owner's place, and its monitor's usable part, on the screen
  int placedWidth_ = 0, placedHeight_ = 0;
  double pixelsPerUnitX_ = 1.0, pixelsPerUnitY_ = 1.0;
  // A pointer position, in the box's own pixels.
  int PixelX(int x) const { return static_cast<int>(x * pixelsPerUnitX_) - x_; }
  int PixelY(int y) const { return static_cast<int>(y * pixelsPerUnitY_) - y_; }
  Uint64 lateFrameUntil_ = 0;  // SDL ticks; 0 once a frame is known
  Uint64 lateFrameNext_ = 0;   // the next look, past lateFrameUntil_
  WindowFrame lateFrame_;
  Uint64 keepOnScreenUntil_ = 0;  // SDL ticks; 0 for no look
  int placedAgain_ = 0;
  Uint32 id_ = 0;
  Font* font_ = nullptr;
  Font* signFont_ = nullptr;
  bool legible_ = false;  // drawn in the built-in font, in English
  BoxLayout layout_;
  int focus_ = 0;     // the button Enter gives
  int pressed_ = -1;  // the button the mouse went down on
  bool dirty_ = true;
};

}  // namespace plat::sdl
