/* A click for the tests on a headless Wayland compositor, which has no
 * pointer of its own: a virtual pointer (the wlroots virtual-pointer
 * protocol, which sway offers) moves to a point of the output and presses
 * and releases a button there.
 *
 *   varnosk-virtual-pointer X Y [WIDTH HEIGHT]
 *
 * X and Y are pixels of an output of WIDTH by HEIGHT (1920 by 1080 unless
 * given); WAYLAND_DISPLAY names the compositor. Exit status 0 once the
 * compositor has taken the click, 1 where it offers no virtual pointer.
 *
 * The protocol's two interfaces are written out here (only the requests the
 * click sends, by their numbers in the protocol), so that no generator and
 * no protocol file is needed. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static const struct wl_interface pointer_interface;
static const struct wl_message pointer_requests[] = {
    {"motion", "uff", NULL},      {"motion_absolute", "uuuuu", NULL}, {"button", "uuu", NULL},
    {"axis", "uuf", NULL},        {"frame", "", NULL},                {"axis_source", "u", NULL},
    {"axis_stop", "uu", NULL},    {"axis_discrete", "uufi", NULL},    {"destroy", "", NULL},
};
static const struct wl_interface pointer_interface = {"zwlr_virtual_pointer_v1", 1, 9, pointer_requests, 0, NULL};
static const struct wl_interface* create_types[] = {&wl_seat_interface, &pointer_interface};
static const struct wl_message manager_requests[] = {
    {"create_virtual_pointer", "?on", create_types},
    {"destroy", "", NULL},
};
static const struct wl_interface manager_interface = {"zwlr_virtual_pointer_manager_v1", 1, 2, manager_requests, 0,
                                                      NULL};
enum { kMotionAbsolute = 1, kButton = 2, kFrame = 4, kDestroy = 8 };
enum { kLeftButton = 0x110, kReleased = 0, kPressed = 1 };

static struct wl_proxy* manager;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t v) {
  (void)data;
  (void)v;
  if (strcmp(interface, manager_interface.name) == 0)
    manager = wl_registry_bind(registry, name, &manager_interface, 1);
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void pause_ms(long ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000};
  nanosleep(&t, NULL);
}

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    fprintf(stderr, "usage: %s X Y [WIDTH HEIGHT]\n", argv[0]);
    return 2;
  }
  const uint32_t x = (uint32_t)strtoul(argv[1], NULL, 10), y = (uint32_t)strtoul(argv[2], NULL, 10);
  const uint32_t w = argc == 5 ? (uint32_t)strtoul(argv[3], NULL, 10) : 1920;
  const uint32_t h = argc == 5 ? (uint32_t)strtoul(argv[4], NULL, 10) : 1080;
  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) {
    fprintf(stderr, "virtual-pointer: no Wayland display\n");
    return 1;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, NULL);
  wl_display_roundtrip(display);
  if (manager == NULL) {
    fprintf(stderr, "virtual-pointer: the compositor offers no virtual pointer\n");
    return 1;
  }
  struct wl_proxy* pointer =
      wl_proxy_marshal_constructor(manager, 0, &pointer_interface, NULL, NULL);
  wl_display_roundtrip(display);
  /* The seat has a pointer now: its clients are given one and bind it
   * before the first motion comes. */
  pause_ms(300);
  wl_proxy_marshal(pointer, kMotionAbsolute, now_ms(), x, y, w, h);
  wl_proxy_marshal(pointer, kFrame);
  wl_display_roundtrip(display);
  pause_ms(150);
  wl_proxy_marshal(pointer, kButton, now_ms(), kLeftButton, kPressed);
  wl_proxy_marshal(pointer, kFrame);
  wl_display_roundtrip(display);
  pause_ms(80);
  wl_proxy_marshal(pointer, kButton, now_ms(), kLeftButton, kReleased);
  wl_proxy_marshal(pointer, kFrame);
  wl_display_roundtrip(display);
  /* The pointer stays while the client that takes the click reads it. */
  pause_ms(300);
  wl_proxy_marshal(pointer, kDestroy);
  wl_proxy_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
