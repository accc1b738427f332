// Where one of the runner's outputs goes: its path resolved once, before the run, into the folder
// it lies in (held open) and its last name there, and what stands at that name.
//
// The path is walked a part at a time from the root (or the working folder), each folder opened
// by descriptor and never looked up by name again: a link on the way is followed only where it is
// the caller's or root's (its target walked in turn, 40 links at most), another user's is refused
// (what it leads to is theirs to choose, and the output would land there). Every later step (what
// stands at the name, the temporary file, the rename, the cleanup) works on the folder's
// descriptor and the name, so that nothing another user swaps on the way during the run moves
// where the output lands.
//
// What stands at the name decides how the output goes. It is looked at once, before the run:
// the name is opened without following (O_PATH), a link there read through that descriptor, and
// each hop of the caller's links the same way, so that nothing swapped at a name since it was
// looked at is read or written in its place; the output is then written to what was found.
// - a file: written to a temporary file in the folder and renamed over the name once complete, so
//   a failed or cut-short write leaves the old file as it was, and a link at the name is replaced
//   rather than written through;
// - a stream: "-" (standard output), a FIFO or a character device named as it is (a terminal,
//   /dev/null), or one reached through links all of the caller's or root's (/dev/stdout, a link
//   to /proc/self/fd/N or to a FIFO). It is held open from then and written as the run makes the
//   output, never replacing what the name holds; a process's descriptor (/dev/stdout, /dev/fd/N,
//   /proc/self/fd/N) only where it is open for writing. A link of any other user, or one whose
//   way passes another user's link, leads nowhere: the output replaces it as a file.
// Only what is the caller's own, or root's, is written into as it is: a FIFO or a device of another
// user (named as it is, or at the end of such links) is refused before the run, as are a folder, a
// socket and a block device.
#pragma once
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace sim {

// The path that names standard output.
inline constexpr const char* kStandardOutput = "-";

// "cannot write PATH: reason", the path spelled out as the error box spells a file's name.
std::string OutputMessage(const std::string& path, const std::string& reason);
// An error number as an output's line says it.
std::string OutputReason(int error);

// The caller's own, or root's: what may be written into as it is, and links that may be followed.
bool Trusted(uid_t owner);

// For the runner's process, before anything else: a standard descriptor (0, 1, 2) found closed is
// opened on /dev/null, so that no file of the run can take its number and be written as the
// stream; standard output found closed (or not open for writing) stays an error for "-".
void GuardStandardDescriptors();

// A folder, or a stream, held open (O_PATH): every later step works on this descriptor, never on
// a name looked up again.
class HeldPath {
 public:
  explicit HeldPath(int fd);
  HeldPath(const HeldPath&) = delete;
  HeldPath& operator=(const HeldPath&) = delete;
  ~HeldPath();
  int fd() const { return fd_; }
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }

 private:
  int fd_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// An output's path as resolved; error is set (and folder empty) where it could not be.
struct OutputPlace {
  std::string path;  // as given, for the messages
  bool standardOutput = false;
  std::shared_ptr<const HeldPath> folder;
  std::string name;
  std::string error;  // "cannot write PATH: reason"
};

// Resolves the outputs of one run; places in one folder share its descriptor.
class PlaceResolver {
 public:
  OutputPlace Resolve(const std::string& path);

 private:
  std::vector<std::shared_ptr<const HeldPath>> folders_;
};

enum class Way { kFile, kStream, kRefused };

// What stands at a place, and so how its output goes: looked at once, before the run, and kept
// for the output's write, whenever in the run that comes.
struct Target {
  Way way = Way::kFile;
  std::string reason;  // why it is refused
  // A stream: the stream itself, held open (O_PATH) where it was found (none for "-", which is
  // standard output as the process holds it); what it is (device and inode).
  std::shared_ptr<const HeldPath> stream;
  dev_t device = 0;
  ino_t inode = 0;
  bool discards = false;  // a stream that keeps nothing written to it (/dev/null)
  // A file: what stands at the name as it was looked at (its device and inode, owner and kind),
  // and the permission bits the new file takes.
  bool exists = false;
  uid_t owner = 0;
  bool link = false;
  mode_t mode = 0644;
};
Target Classify(const OutputPlace& place);

// What an output names, to find two outputs that end in one file: a file by its folder and name
// there (and what stands at the name now, if anything), a stream by what it is.
struct OutputIdentity {
  bool file = false;
  dev_t folderDevice = 0;
  ino_t folderInode = 0;
  std::string name;
  bool object = false;  // device and inode: a stream's, or a file's that stands at the name now;
                        // not one that keeps nothing, where two outputs lose nothing of each other
  dev_t device = 0;
  ino_t inode = 0;
};
// Whether two outputs would end in one file (the later one losing the earlier, or both run
// together): two files renamed over one name in one folder, or a stream that is the other
// output's stream or the file it would replace.
bool SameOutput(const OutputIdentity& a, const OutputIdentity& b);

// "" when place may be written, else the message; *target is set to what it was classified as,
// which the output is then written to. Looks at what the output will need at its end: a stream
// the caller may write (a process's descriptor open for writing); for a file, a folder the caller
// can make the temporary file in, and (in a sticky folder) an entry there that the caller may
// replace. *identity (where given) is set to what the output names.
std::string CheckOutputTarget(const OutputPlace& place, Target* target, OutputIdentity* identity = nullptr);

}  // namespace sim
