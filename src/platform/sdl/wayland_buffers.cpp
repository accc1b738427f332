/*
 * Draws the window's frames on SDL's Wayland driver through shared-memory buffers. Open finds the
 * window's Wayland display and surface, gives them a private event queue and binds wl_shm. Begin
 * makes the buffers at the window's pixel size and hands out one the compositor has released, and
 * Send attaches it with its damage and commits. The WaylandListeners callbacks run only when that
 * private queue is dispatched: they clear a buffer's busy flag on release and mark the window
 * shown on the first frame callback. Begin returns nullptr until Open has succeeded, and each
 * frame is one Begin followed by one Send.
 */
#include "platform/sdl/wayland_buffers.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_window.h"

namespace plat::sdl {

struct WaylandListeners {
  // data is the Buffer registered in Make, so clearing busy lets Free hand that buffer out again.
  static void Release(void* data, wl_buffer*) { static_cast<WaylandBuffers::Buffer*>(data)->busy = false; }
  static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    WaylandBuffers* self = static_cast<WaylandBuffers*>(data);
    // Only the first wl_shm global is bound, at version 1; any later one is ignored.
    if (self->shm_ == nullptr && std::strcmp(interface, wl_shm_interface.name) == 0)
      self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  }
  static void GlobalRemove(void*, wl_registry*, uint32_t) {}
  // The callback is destroyed and frameDone_ cleared here, so Close does not destroy it twice, and
  // Send asks for no more once shown_ is true.
  static void FrameDone(void* data, wl_callback* callback, uint32_t) {
    WaylandBuffers* self = static_cast<WaylandBuffers*>(data);
    wl_callback_destroy(callback);
    self->frameDone_ = nullptr;
    self->shown_ = true;
  }
};

namespace {
constexpr wl_buffer_listener kBufferListener{&WaylandListeners::Release};
constexpr wl_registry_listener kRegistryListener{&WaylandListeners::Global, &WaylandListeners::GlobalRemove};
constexpr wl_callback_listener kFrameListener{&WaylandListeners::FrameDone};
// How long a frame waits for the compositor to let go of a buffer before it
// is left out.
constexpr int kReleaseWaitMs = 50;
}  // namespace

bool WaylandBuffers::Open(SDL_Window* window) {
  Close();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // SDL_VERSION must fill info.version before SDL_GetWindowWMInfo; on any driver but Wayland
  // nothing is opened.
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
  display_ = info.info.wl.display;
  queue_ = wl_display_create_queue(display_);
  if (queue_ == nullptr) return false;
  // Through this wrapper the registry, and so the wl_shm bound from it, delivers its events to
  // queue_, which SDL's own dispatching leaves alone.
  wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  if (wrapper_ == nullptr) {
    Close();
    return false;
  }
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
  registry_ = wl_display_get_registry(wrapper_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  int answered = 0;
  {
    const DisplayWait wait("the compositor, asked for its shared memory, has not answered in " +
                               std::to_string(kDisplayAnswerMs / 1000) + " s",
                           kDisplayAnswerMs);
    // The roundtrip on queue_ delivers the registry's globals, so Global has set shm_ before the
    // check below; a negative result is a failed connection.
    answered = wl_display_roundtrip_queue(display_, queue_);
  }
  if (answered < 0 || shm_ == nullptr) {
    Close();
    return false;
  }
  // Frame callbacks are made through this wrapper so they arrive on queue_, while surface_ itself
  // still takes attach, damage and commit.
  surfaceWrapper_ = static_cast<wl_surface*>(wl_proxy_create_wrapper(info.info.wl.surface));
  if (surfaceWrapper_ == nullptr) {
    Close();
    return false;
  }
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(surfaceWrapper_), queue_);
  window_ = window;
  surface_ = info.info.wl.surface;
  return true;
}

void WaylandBuffers::Close() {
  // Buffers go before shm_, the registry, the wrapper and the queue they were made through.
  Drop();
  if (frameDone_ != nullptr) wl_callback_destroy(frameDone_);
  if (surfaceWrapper_ != nullptr) wl_proxy_wrapper_destroy(surfaceWrapper_);
  frameDone_ = nullptr;
  surfaceWrapper_ = nullptr;
  firstSentMs_ = 0;
  shown_ = false;
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  if (wrapper_ != nullptr) wl_proxy_wrapper_destroy(wrapper_);
  if (queue_ != nullptr) wl_event_queue_destroy(queue_);
  shm_ = nullptr;
  registry_ = nullptr;
  wrapper_ = nullptr;
  queue_ = nullptr;
  surface_ = nullptr;
  display_ = nullptr;
  window_ = nullptr;
}

void WaylandBuffers::Drop() {
  for (Buffer& b : buffers_) {
    if (b.view != nullptr) SDL_FreeSurface(b.view);
    // A buffer the compositor still holds may go: it keeps its own mapping.
    if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
    // The reset also clears busy, so a buffer the compositor held is not counted against the next
    // set.
    b = Buffer{};
  }
  if (memory_ != nullptr) ::munmap(memory_, bytes_);
  memory_ = nullptr;
  bytes_ = 0;
  width_ = height_ = 0;
  drawing_ = nullptr;
}

bool WaylandBuffers::Make(int width, int height) {
  Drop();
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
  // For 1920x1080, pitch is 7680 and one is 8294400 bytes, so bytes_ is 24883200 and buffer i
  // starts at offset one*i in the pool.
  const size_t pitch = static_cast<size_t>(width) * 4, one = pitch * static_cast<size_t>(height);
  const int fd = ::memfd_create("varnosk-frame", MFD_CLOEXEC);
  if (fd < 0) return false;
  bytes_ = one * kBuffers;
  if (::ftruncate(fd, static_cast<off_t>(bytes_)) != 0 ||
      (memory_ = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)) == MAP_FAILED) {
    memory_ = nullptr;
    ::close(fd);
    bytes_ = 0;
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(bytes_));
  ::close(fd);
  for (int i = 0; i < kBuffers; ++i) {
    Buffer& b = buffers_[i];
    b.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(one * i), width, height,
                                         static_cast<int32_t>(pitch), WL_SHM_FORMAT_XRGB8888);
    wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
    b.view = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<uint8_t*>(memory_) + one * i, width, height, 32,
                                                static_cast<int>(pitch), SDL_PIXELFORMAT_RGB888);
    b.generation = 0;
  }
  wl_shm_pool_destroy(pool);
  width_ = width;
  height_ = height;
  // A set with any buffer or view unmade fails whole and is dropped.
  for (const Buffer& b : buffers_)
    if (b.buffer == nullptr || b.view == nullptr) {
      Drop();
      return false;
    }
  return true;
}

WaylandBuffers::Buffer* WaylandBuffers::Free() {
  // Events already read for queue_ are dispatched first, so releases that came are counted before
  // any wait.
  wl_display_dispatch_queue_pending(display_, queue_);
  for (Buffer& b : buffers_)
    if (!b.busy) return &b;
  // All held: the releases may be on their way. SDL reads the display on
  // this thread only, so reading here takes nothing from it; what is read
  // for SDL's queue stays there.
  const Uint64 end = SDL_GetTicks64() + kReleaseWaitMs;
  for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
    while (wl_display_prepare_read_queue(display_, queue_) != 0) wl_display_dispatch_queue_pending(display_, queue_);
    wl_display_flush(display_);
    pollfd p{wl_display_get_fd(display_), POLLIN, 0};
    // Each poll waits only the time left, so the search ends within kReleaseWaitMs.
    if (::poll(&p, 1, static_cast<int>(end - now)) > 0) {
      wl_display_read_events(display_);
    } else {
      wl_display_cancel_read(display_);
    }
    wl_display_dispatch_queue_pending(display_, queue_);
    for (Buffer& b : buffers_)
      if (!b.busy) return &b;
  }
  return nullptr;
}

SDL_Surface* WaylandBuffers::Begin(bool* whole) {
  drawing_ = nullptr;
  if (surface_ == nullptr) return nullptr;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  // A change of the window's size remakes every buffer; Make resets each generation to 0.
  if ((w != width_ || h != height_) && !Make(w, h)) return nullptr;
  Buffer* b = Free();
  if (b == nullptr) return nullptr;
  *whole = b->generation != generation_;
  b->generation = generation_;
  drawing_ = b;
  return b->view;
}

void WaylandBuffers::Send(const SDL_Rect& changed) {
  if (drawing_ == nullptr) return;
  drawing_->busy = true;
  wl_surface_attach(surface_, drawing_->buffer, 0, 0);
  // A surface too old for damage_buffer gets the whole buffer damaged instead of the rectangle.
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    wl_surface_damage_buffer(surface_, changed.x, changed.y, changed.w, changed.h);
  } else {
    wl_surface_damage(surface_, 0, 0, width_, height_);
  }
  // At most one frame callback is asked for at a time, until the first arrives and sets shown_.
  if (!shown_ && frameDone_ == nullptr) {
    frameDone_ = wl_surface_frame(surfaceWrapper_);
    wl_callback_add_listener(frameDone_, &kFrameListener, this);
  }
  if (firstSentMs_ == 0) firstSentMs_ = SDL_GetTicks64();
  sentSinceIdle_ = true;
  wl_surface_commit(surface_);
  wl_display_flush(display_);
  drawing_ = nullptr;
}

void WaylandBuffers::CommitIdle() {
  // A tenth of a second is soon enough for a state to apply; SDL damages
  // the whole window after each frame the compositor shows, which every
  // commit has it draw again.
  constexpr Uint64 kIdleCommitMs = 100;
  const Uint64 now = SDL_GetTicks64();
  // At most one check per 100 ms; lastIdleCommitMs_ advances even when nothing is committed.
  if (now - lastIdleCommitMs_ < kIdleCommitMs) return;
  lastIdleCommitMs_ = now;
  const bool sent = sentSinceIdle_;
  sentSinceIdle_ = false;
  // No commit before the first Send, while the surface holds none of these buffers.
  if (sent || surface_ == nullptr || firstSentMs_ == 0) return;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  if (w != width_ || h != height_) return;
  wl_surface_commit(surface_);
  wl_display_flush(display_);
}

Uint64 WaylandBuffers::UnshownForMs() {
  if (surface_ == nullptr || shown_ || firstSentMs_ == 0) return 0;
  // SDL has read the compositor's events; those of this queue wait here.
  wl_display_dispatch_queue_pending(display_, queue_);
  // The dispatch may deliver the frame callback, so shown_ is checked again; the result is at
  // least 1 so a frame sent within the same millisecond still reads as unshown.
  return shown_ ? 0 : std::max<Uint64>(SDL_GetTicks64() - firstSentMs_, 1);
}

}  // namespace plat::sdl
