// A keyboard and a mouse on a wlroots compositor's seat, as a player's desk
// has them: made through the compositor's virtual-keyboard and
// virtual-pointer protocols, held for as long as the test runs (a seat
// without a keyboard sends keys to nobody), the keyboard with the usual
// evdev key codes under a US layout, so that a client reads a key as it
// reads a real one, by its code.
#pragma once
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

namespace test {
namespace seat_protocol {

// The two protocols' interfaces as their XML files define them (only the
// requests this side sends; neither sends events).
inline const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
extern const wl_interface kKeyboard, kPointer;
inline const wl_interface* kCreateKeyboardTypes[] = {&wl_seat_interface, &kKeyboard};
inline const wl_interface* kCreatePointerTypes[] = {&wl_seat_interface, &kPointer};
inline const wl_interface* kCreatePointerOnOutputTypes[] = {&wl_seat_interface, &wl_output_interface, &kPointer};
inline const wl_message kKeyboardManagerRequests[] = {
    {"create_virtual_keyboard", "on", kCreateKeyboardTypes},
};
inline const wl_message kKeyboardRequests[] = {
    {"keymap", "uhu", kNoTypes},
    {"key", "uuu", kNoTypes},
    {"modifiers", "uuuu", kNoTypes},
    {"destroy", "", kNoTypes},
};
inline const wl_message kPointerManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreatePointerTypes},
    {"destroy", "", kNoTypes},
    {"create_virtual_pointer_with_output", "2?o?on", kCreatePointerOnOutputTypes},
};
inline const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},   {"motion_absolute", "uuuuu", kNoTypes},
    {"button", "uuu", kNoTypes},   {"axis", "uuf", kNoTypes},
    {"frame", "", kNoTypes},       {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes}, {"axis_discrete", "uufi", kNoTypes},
    {"destroy", "", kNoTypes},
};
inline const wl_interface kKeyboardManager = {"zwp_virtual_keyboard_manager_v1", 1, 1,
                                              kKeyboardManagerRequests,          0, nullptr};
inline const wl_interface kKeyboard = {"zwp_virtual_keyboard_v1", 1, 4, kKeyboardRequests, 0, nullptr};
inline const wl_interface kPointerManager = {"zwlr_virtual_pointer_manager_v1", 2, 3,
                                             kPointerManagerRequests,           0, nullptr};
inline const wl_interface kPointer = {"zwlr_virtual_pointer_v1", 2, 9, kPointerRequests, 0, nullptr};

enum : uint32_t { kKeymap = 0, kKey = 1, kModifiers = 2, kKeyboardDestroy = 3 };
enum : uint32_t { kCreatePointer = 0, kPointerManagerDestroy = 1 };
enum : uint32_t { kMotionAbsolute = 1, kButton = 2, kFrame = 4, kPointerDestroy = 8 };

}  // namespace seat_protocol

// Linux input codes of the keys and the button the tests press.
enum class Key : uint32_t { kEscape = 1, kS = 31, kReturn = 28, kF1 = 59, kF5 = 63 };
constexpr uint32_t kLeftButton = 0x110;

class VirtualSeat {
 public:
  // On the compositor's socket (a path, or a name in XDG_RUNTIME_DIR),
  // for a layout of width by height pixels (where an absolute move lands).
  VirtualSeat(const std::string& socket, int width, int height) : width_(width), height_(height) {
    display_ = wl_display_connect(socket.c_str());
    if (display_ == nullptr) {
      missing_ = "a connection to the compositor";
      return;
    }
    wl_registry* registry = wl_display_get_registry(display_);
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
          auto* self = static_cast<VirtualSeat*>(data);
          if (std::strcmp(interface, "wl_seat") == 0 && self->seat_ == nullptr)
            self->seat_ = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 1));
          if (std::strcmp(interface, seat_protocol::kKeyboardManager.name) == 0)
            self->keyboardManager_ =
                static_cast<wl_proxy*>(wl_registry_bind(r, name, &seat_protocol::kKeyboardManager, 1));
          if (std::strcmp(interface, seat_protocol::kPointerManager.name) == 0)
            self->pointerManager_ =
                static_cast<wl_proxy*>(wl_registry_bind(r, name, &seat_protocol::kPointerManager, 1));
        },
        [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry, &listener, this);
    wl_display_roundtrip(display_);
    wl_registry_destroy(registry);
    if (seat_ == nullptr || keyboardManager_ == nullptr || pointerManager_ == nullptr) {
      missing_ = "a seat with virtual keyboards and pointers on the compositor";
      return;
    }
    keyboard_ = wl_proxy_marshal_constructor(keyboardManager_, 0, &seat_protocol::kKeyboard, seat_, nullptr);
    pointer_ = wl_proxy_marshal_constructor(pointerManager_, seat_protocol::kCreatePointer, &seat_protocol::kPointer,
                                            seat_, nullptr);
    if (!SendKeymap()) return;
    wl_proxy_marshal(keyboard_, seat_protocol::kModifiers, 0u, 0u, 0u, 0u);
    if (wl_display_roundtrip(display_) < 0) missing_ = "a compositor that takes a virtual keyboard and pointer";
  }
  VirtualSeat(const VirtualSeat&) = delete;
  VirtualSeat& operator=(const VirtualSeat&) = delete;
  ~VirtualSeat() {
    if (display_ == nullptr) return;
    if (keyboard_ != nullptr) wl_proxy_marshal(keyboard_, seat_protocol::kKeyboardDestroy);
    if (pointer_ != nullptr) wl_proxy_marshal(pointer_, seat_protocol::kPointerDestroy);
    if (pointerManager_ != nullptr) wl_proxy_marshal(pointerManager_, seat_protocol::kPointerManagerDestroy);
    for (wl_proxy* p : {keyboard_, pointer_, keyboardManager_, pointerManager_})
      if (p != nullptr) wl_proxy_destroy(p);
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
  }
  bool Ready() const { return missing_.empty(); }
  const std::string& Missing() const { return missing_; }

  // The key pressed, held and let go; false when the compositor is gone.
  // The game reads some keys once a frame, for as long as they are down:
  // the hold outlasts a frame of the sanitizers' build (some 450 ms at
  // 1920x1080); the tests' sway repeats no key held for less than a minute.
  bool Press(Key key, std::chrono::milliseconds held = std::chrono::milliseconds(500)) {
    if (!Down(key)) return false;
    std::this_thread::sleep_for(held);
    return Up(key);
  }
  // The key pressed, or let go: held between the two for as long as the
  // caller waits.
  bool Down(Key key) { return SendKey(key, 1u); }
  bool Up(Key key) { return SendKey(key, 0u); }
  // The pointer to (x, y) of the layout; (click) then the left button
  // pressed and let go there, and the pointer back where it rests.
  bool MoveTo(int x, int y) {
    if (!Ready()) return false;
    wl_proxy_marshal(pointer_, seat_protocol::kMotionAbsolute, Now(), static_cast<uint32_t>(x),
                     static_cast<uint32_t>(y), static_cast<uint32_t>(width_), static_cast<uint32_t>(height_));
    wl_proxy_marshal(pointer_, seat_protocol::kFrame);
    return wl_display_roundtrip(display_) >= 0;
  }
  bool Click(int x, int y) {
    if (!MoveTo(x, y)) return false;
    for (const uint32_t state : {1u, 0u}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      wl_proxy_marshal(pointer_, seat_protocol::kButton, Now(), kLeftButton, state);
      wl_proxy_marshal(pointer_, seat_protocol::kFrame);
      if (wl_display_roundtrip(display_) < 0) return false;
    }
    return Rest();
  }
  // The pointer in the layout's bottom right corner, where the compositor
  // draws little of it (it draws the pointer into its picture).
  bool Rest() { return MoveTo(width_ - 1, height_ - 1); }

 private:
  bool SendKey(Key key, uint32_t state) {
    if (!Ready()) return false;
    wl_proxy_marshal(keyboard_, seat_protocol::kKey, Now(), static_cast<uint32_t>(key), state);
    return wl_display_roundtrip(display_) >= 0;
  }
  static uint32_t Now() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  }
  // The US layout of the evdev rules, handed over in a sealed memory file.
  bool SendKeymap() {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    bool sent = false;
    if (text != nullptr) {
      const size_t size = std::strlen(text) + 1;
      const int fd = ::memfd_create("varnosk-test-keymap", MFD_CLOEXEC);
      if (fd >= 0 && ::write(fd, text, size) == static_cast<ssize_t>(size)) {
        wl_proxy_marshal(keyboard_, seat_protocol::kKeymap, static_cast<uint32_t>(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1), fd,
                         static_cast<uint32_t>(size));
        sent = wl_display_roundtrip(display_) >= 0;
      }
      if (fd >= 0) ::close(fd);
      std::free(text);
    }
    if (keymap) xkb_keymap_unref(keymap);
    if (context) xkb_context_unref(context);
    if (!sent) missing_ = "the US keymap of xkb-data";
    return sent;
  }

  int width_, height_;
  wl_display* display_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_proxy *keyboardManager_ = nullptr, *pointerManager_ = nullptr, *keyboard_ = nullptr, *pointer_ = nullptr;
  std::string missing_;
};

}  // namespace test
