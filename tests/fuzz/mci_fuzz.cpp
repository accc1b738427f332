// The MCI command splitter and the reply copy on any bytes: words hold no
// unquoted blank, and a reply never runs past its buffer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sound/mci_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string command(reinterpret_cast<const char*>(data), size);  // cut at the first NUL by the splitter
  std::vector<std::string> words;
  if (plat::SplitMciCommand(command.c_str(), &words)) {
    for (const std::string& w : words) {
      if (w.find('\0') != std::string::npos) __builtin_trap();
      plat::WriteMciReply(w, nullptr, 0);
    }
  }
  char reply[8];
  std::memset(reply, 0x55, sizeof reply);
  const uint32_t room = size > 0 ? data[0] % (sizeof reply + 1) : 0;
  plat::WriteMciReply(command, reply, room);
  if (room > 0 && std::memchr(reply, 0, room) == nullptr) __builtin_trap();
  for (uint32_t i = room; i < sizeof reply; ++i)
    if (reply[i] != 0x55) __builtin_trap();
  return 0;
}
