// The MIDI sequencer behind MCI-style command strings ("open \"path\" type
// sequencer alias midi", "seek midi to start", "play midi notify", "stop midi",
// "close midi", "status midi mode"). The game's backend plays through
// FluidSynth into the mixer; tests use a recording fake.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace plat {

// The notify message and its codes are kMsgMciNotify and kMciNotify* of keys.h;
// the notify is posted with plat::PostMessage (any thread).
// Command errors (0 = success).
inline constexpr int kMciErrorUnrecognized = 261;
inline constexpr int kMciErrorDeviceNotOpen = 263;
inline constexpr int kMciErrorCannotOpen = 266;
inline constexpr int kMciErrorFileNotFound = 275;

// Sends one command; a reply (status) goes to reply, NUL-terminated within
// replySize. A "notify" command posts the notify message to callbackWindow
// when the play ends (successful), or with the superseded/aborted code when
// it is replaced or stopped. Returns 0 or an error code.
int MciSendString(const char* command, char* reply, uint32_t replySize, intptr_t callbackWindow);

// The faults the sequencer has said on stderr since the last call ("VARNOSK: music: ..." without
// its prefix: a song or the soundfont that could not be had, the music then silent), for a caller
// that must not lose the music without failing.
std::vector<std::string> TakeMusicFaults();

// The interface the backends implement.
class MciDevice {
 public:
  virtual ~MciDevice() = default;
  virtual int SendString(const char* command, char* reply, uint32_t replySize, intptr_t callbackWindow) = 0;
};

// The device in use: the backend's default unless one is installed.
MciDevice& CurrentMci();
// Installs a device (tests); nullptr restores the backend's default.
void SetMciDevice(MciDevice* device);

// Records every command; answers "status ... mode" with its mode, which the
// commands move as a sequencer would ("stopped" or "playing"). FinishPlay
// stands for the end of the song: the mode becomes "stopped" and, when the
// play asked for it, the notify message is posted.
class RecordingMci : public MciDevice {
 public:
  struct Command {
    std::string Text;
    intptr_t CallbackWindow;
  };
  int SendString(const char* command, char* reply, uint32_t replySize, intptr_t callbackWindow) override;
  void FinishPlay();
  std::vector<Command> Commands;
  std::string Mode = "stopped";
  bool Open = false;
  intptr_t NotifyWindow = 0;  // the window of the pending notify, 0 = none
  int Posted = 0;             // successful notifies posted
};

}  // namespace plat
