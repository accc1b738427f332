// The write of one of the runner's outputs (state, frames, trace, audio, reached rows), to what its
// place was classified as before the run (output_place.h): a file is written into its temporary
// file as the run makes it and renamed over its name once complete; a stream (standard output, a
// FIFO, a device) is written as the run makes it, with nothing of it kept anywhere else. A file
// takes the permission bits its target gave (output_place.h).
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
  ~OutputFile();  // a file never committed is removed (a stream keeps what it was sent)

  // Makes the temporary file, or opens the stream; false with Error() set when the target is
  // refused or cannot be opened.
  bool Open(const OutputPlace& place, const Target& target);
  // Whether written bytes can be written over again (a file; a stream takes each byte once).
  bool Seekable() const { return stream_ < 0; }
  // Appends bytes, or (a file only) overwrites bytes already written at offset. After the first
  // failure every call fails and Error() keeps the first reason.
  bool Write(const void* data, size_t bytes);
  bool WriteAt(uint64_t offset, const void* data, size_t bytes);
  // Flushes and closes the file and renames it over its target, or closes the stream.
  bool Commit();
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // Gives the output up for reason (kept unless an earlier one is): a file's target stays as it
  // was.
  bool Fail(const std::string& reason);

 private:
  void Discard();
  bool OpenStream(const Target& target);

  OutputPlace place_;
  Temporary temp_;
  std::string error_;
  std::FILE* file_ = nullptr;
  int stream_ = -1;  // the stream's descriptor, written as it comes
};

// Writes bytes as the whole of the output at place, as target classified it; "" on success,
// else the message.
std::string WriteWholeOutput(const OutputPlace& place, const Target& target, const void* data, size_t bytes);

}  // namespace sim
