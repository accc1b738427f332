// The window's picture on SDL's Wayland driver, which has no window surface
// of its own: shared-memory buffers of the window's size, attached to the
// window's own Wayland surface, each sent with the rectangle that changed.
// The compositor reads a buffer until it releases it, so a frame is drawn
// into one it has let go (three, so that the game never waits on one). The
// buffers' events go to a queue of their own: SDL's reading of the display
// leaves them there, and SDL's own queue never sees them. Until the
// compositor first says a frame was shown (a frame callback), each one sent
// asks it to.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>

struct wl_buffer;
struct wl_callback;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_surface;

namespace plat::sdl {

class WaylandBuffers {
 public:
  WaylandBuffers() = default;
  WaylandBuffers(const WaylandBuffers&) = delete;
  WaylandBuffers& operator=(const WaylandBuffers&) = delete;
  ~WaylandBuffers() { Close(); }

  // True when the window is on SDL's Wayland driver and the compositor
  // offers shared memory; the buffers are made on the first Begin.
  bool Open(SDL_Window* window);
  void Close();
  bool IsOpen() const { return surface_ != nullptr; }

  // A buffer of the window's size in pixels to draw the next frame into, as
  // a 32-bit XRGB surface (owned here, valid until Send); *whole is set
  // where it holds nothing of the frames before (new, or after Invalidate).
  // nullptr when none can be had (the compositor keeps them all too long).
  SDL_Surface* Begin(bool* whole);
  // Attaches the buffer Begin gave and sends it with the rectangle changed.
  void Send(const SDL_Rect& changed);
  // Every buffer is drawn whole the next time it is used.
  void Invalidate() { ++generation_; }
  // How long ago the first frame went where the compositor has yet to say
  // it showed any (it withholds the frame callbacks of a window out of
  // view); 0 where it has, or nothing was sent.
  Uint64 UnshownForMs();
  bool Shown() const { return shown_; }
  // Where nothing was sent since the last call (at most ten times a second),
  // commits the surface with the buffer it holds: SDL acknowledges the
  // compositor's configures (a state such as full-screen) and leaves the
  // commit that applies them to the window's drawer, and a compositor may
  // show nothing until it comes (cage does). Nothing where the buffers are
  // not of the window's size now.
  void CommitIdle();

 private:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    SDL_Surface* view = nullptr;
    bool busy = false;
    unsigned generation = 0;
  };
  static constexpr int kBuffers = 3;
  bool Make(int width, int height);
  void Drop();
  Buffer* Free();
  friend struct WaylandListeners;

  SDL_Window* window_ = nullptr;
  wl_display* display_ = nullptr;
  wl_surface* surface_ = nullptr;
  wl_event_queue* queue_ = nullptr;
  wl_display* wrapper_ = nullptr;         // the display, its events sent to queue_
  wl_surface* surfaceWrapper_ = nullptr;  // the window's surface, its callbacks sent to queue_
  wl_callback* frameDone_ = nullptr;      // the frame callback asked for, until it comes
  Uint64 firstSentMs_ = 0;
  bool shown_ = false;
  bool sentSinceIdle_ = false;
  Uint64 lastIdleCommitMs_ = 0;
  wl_registry* registry_ = nullptr;
  wl_shm* shm_ = nullptr;
  Buffer buffers_[kBuffers];
  Buffer* drawing_ = nullptr;
  void* memory_ = nullptr;
  size_t bytes_ = 0;
  int width_ = 0, height_ = 0;
  unsigned generation_ = 1;
};

}  // namespace plat::sdl
