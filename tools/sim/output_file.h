// The final write of one of the runner's outputs (state, frames, trace, audio, reached rows), at
// the place resolved before the run (output_place.h): a file is written into its temporary file
// as the run makes it and renamed over its name once complete; a stream gets its bytes, kept
// aside in an unnamed file, once complete. A file that replaces another's takes the mode a new
// file takes (the umask's); one that replaces the caller's own file keeps its permission bits,
// never its setuid, setgid or sticky bit.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "output_place.h"
#include "output_temporaries.h"

namespace sim {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // an output never committed is removed (a stream gets none of it)

  // Makes the temporary file (for a stream, also opens the stream); false with Error() set
  // when the target is refused or cannot be opened.
  bool Open(const OutputPlace& place);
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
  bool OpenStream(const Target& target);
  bool CopyToStream();

  OutputPlace place_;
  Temporary temp_;
  std::string error_;
  std::FILE* file_ = nullptr;
  int stream_ = -1;  // the stream's descriptor; the file is then an unnamed temporary one
};

// Writes bytes as the whole of the output at place; "" on success, else the message.
std::string WriteWholeOutput(const OutputPlace& place, const void* data, size_t bytes);

}  // namespace sim
