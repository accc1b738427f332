// The runner's output files (state, frames, trace, audio, reached rows). An output goes one of
// two ways, chosen from what its path names:
// - a file: written to a temporary file beside the path as given and renamed over that path once
//   complete, so a failed or cut-short write leaves the old file as it was, and a link at the
//   path is replaced rather than written through;
// - a stream: "-" (standard output), a FIFO or a character device named as it is (a terminal,
//   /dev/null), or one reached through links all of the caller's or root's (/dev/stdout, a link
//   to /proc/self/fd/N or to a FIFO). Its bytes are kept aside until complete and then written
//   into it, never replacing what the path names. A link of any other user leads nowhere: the
//   output replaces it as a file.
// Only what is the caller's own, or root's, is written into as it is: a FIFO or a device of another
// user (named as it is, or at the end of such links) is refused before the run, as are a folder, a
// socket and a block device. A file that replaces another's takes the mode a new file takes (the
// umask's); one that replaces the caller's own file keeps its permission bits, never its setuid,
// setgid or sticky bit.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace sim {

// The path that names standard output.
inline constexpr const char* kStandardOutput = "-";

// "" when path may be written, else the message "cannot write PATH: reason". Looks at what the
// output will need at its end: a stream the caller may write; for a file, a folder the caller can
// make the temporary file in, and (in a sticky folder) an entry there that the caller may replace.
std::string CheckOutputTarget(const std::string& path);

// "cannot write PATH: reason", the path spelled out as the error box spells a file's name.
std::string OutputMessage(const std::string& path, const std::string& reason);

// For the runner's process, before anything else: a standard descriptor (0, 1, 2) found closed is
// opened on /dev/null, so that no file of the run can take its number and be written as the
// stream; standard output found closed (or not open for writing) stays an error for "-".
void GuardStandardDescriptors();
// For the runner's process: SIGINT, SIGTERM and SIGHUP remove the run's temporary files and then
// end it as the signal would; SIGPIPE is ignored, so that a reader gone is a write error of its
// own output (EPIPE) while the run's other outputs are still written.
void InstallOutputSignals();

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // an output never committed is removed (a stream gets none of it)

  // Creates the temporary file (for a stream, also opens the stream); false with Error() set
  // when the target is refused or cannot be opened.
  bool Open(const std::string& path);
  // Appends bytes, or overwrites bytes already written at offset. After the first failure every
  // call fails and Error() keeps the first reason.
  bool Write(const void* data, size_t bytes);
  bool WriteAt(uint64_t offset, const void* data, size_t bytes);
  // Flushes and closes the file and renames it over its target, or writes it into the stream.
  bool Commit();
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // Gives the output up for reason (kept unless an earlier one is): the target stays as it was.
  bool Fail(const std::string& reason);

 private:
  void Discard();
  bool OpenStream(bool followLinks, bool regularAllowed);
  bool CopyToStream();

  std::string path_, temp_, error_;
  int tempSlot_ = -1;  // where the signal handler finds temp_
  std::FILE* file_ = nullptr;
  int stream_ = -1;  // the stream's descriptor; the file is then an unnamed temporary one
};

// Writes bytes as the whole of path; "" on success, else the message.
std::string WriteWholeOutput(const std::string& path, const void* data, size_t bytes);

}  // namespace sim
