/* One process of another user (nobody, when started as root) connecting to
   the abstract socket named argv[1] and letting go, as fast as it can, for
   ever. */
#define _GNU_SOURCE
#include <grp.h>
#include <stddef.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (getuid() == 0 && (setgroups(0, NULL) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) return 1;
  struct sockaddr_un addr;
  memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const size_t n = strnlen(argv[1], sizeof addr.sun_path - 2);
  memcpy(addr.sun_path + 1, argv[1], n);
  const socklen_t length = (socklen_t)(offsetof(struct sockaddr_un, sun_path) + 1 + n);
  for (;;) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(fd, (const struct sockaddr*)&addr, length);
    close(fd);
  }
}
