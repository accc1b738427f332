// MCI command dispatch, the command splitter and the recording fake.
#include <algorithm>
#include <cstring>

#include "platform/sound/mci_internal.h"
#include "platform/system.h"

namespace plat {
namespace {
MciDevice* g_installed = nullptr;
}

// Commands go to the installed device when one is set, else to DefaultMci(); SetMciDevice(nullptr)
// restores the default.
MciDevice& CurrentMci() { return g_installed ? *g_installed : DefaultMci(); }
void SetMciDevice(MciDevice* device) { g_installed = device; }

int MciSendString(const char* command, char* reply, uint32_t replySize, intptr_t callbackWindow) {
  // Emptied first so that every return, errors included, leaves a terminated reply.
  if (reply && replySize) reply[0] = 0;
  if (!command) return kMciErrorUnrecognized;
  return CurrentMci().SendString(command, reply, replySize, callbackWindow);
}

// Splits at spaces and tabs, and fails only for a quoted word with no closing quote.
bool SplitMciCommand(const char* command, std::vector<std::string>* words) {
  words->clear();
  const char* p = command;
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    std::string w;
    if (*p == '"') {
      // The one quoted word of a command (the file of an open) runs to its
      // last quote: a path may hold quotes, the words after it hold none.
      const char* close = std::strrchr(p + 1, '"');
      if (!close) return false;
      w.assign(p + 1, close);
      p = close + 1;
    } else {
      while (*p && *p != ' ' && *p != '\t') w += *p++;
    }
    words->push_back(std::move(w));
  }
  return true;
}

void WriteMciReply(const std::string& text, char* reply, uint32_t replySize) {
  if (!reply || replySize == 0) return;
  // Truncates to replySize - 1 bytes to leave room for the terminator; with size 4, "playing"
  // becomes "pla".
  size_t n = std::min<size_t>(text.size(), replySize - 1);
  std::memcpy(reply, text.data(), n);
  reply[n] = 0;
}

// Records every command, even unparseable ones, before acting on it. Open always succeeds and
// resets the mode; the other verbs need an open device.
int RecordingMci::SendString(const char* command, char* reply, uint32_t replySize, intptr_t callbackWindow) {
  Commands.push_back({command, callbackWindow});
  std::vector<std::string> w;
  if (!SplitMciCommand(command, &w) || w.empty()) return kMciErrorUnrecognized;
  const std::string& verb = w[0];
  if (verb == "open") {
    Open = true;
    Mode = "stopped";
    return 0;
  }
  if (!Open) return kMciErrorDeviceNotOpen;
  if (verb == "close") {
    Open = false;
    NotifyWindow = 0;
  } else if (verb == "stop" || verb == "seek") {
    Mode = "stopped";
    NotifyWindow = 0;
  } else if (verb == "play") {
    Mode = "playing";
    NotifyWindow = 0;
    // The notify window is armed only when the play names notify; close, stop, seek and a play
    // without notify disarm it.
    for (const std::string& word : w)
      if (word == "notify") NotifyWindow = callbackWindow;
  } else if (verb == "status") {
    WriteMciReply(Mode, reply, replySize);
  } else {
    return kMciErrorUnrecognized;
  }
  return 0;
}

// Stands in for playback reaching its end: it posts the successful notify once if one is armed and
// counts it in Posted.
void RecordingMci::FinishPlay() {
  if (!Open || Mode != "playing") return;
  Mode = "stopped";
  if (NotifyWindow) {
    PostMessage(NotifyWindow, kMsgMciNotify, kMciNotifySuccessful, 1);
    ++Posted;
    NotifyWindow = 0;
  }
}

}  // namespace plat
