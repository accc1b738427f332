// The runner's output files (state, frames, trace, audio). Each is written to a temporary file
// beside its path as given and renamed over that path once complete, so a failed or cut-short
// write leaves the old file as it was, and a link at the path is replaced rather than written
// through; a target that is neither a regular file nor a link is refused before anything is written.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace sim {

// "" when path may be written (missing, a regular file, or a link, which the output replaces),
// else the message "cannot write PATH: reason".
std::string CheckOutputTarget(const std::string& path);

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // an output never committed is removed, the target untouched

  // Creates the temporary file; false with Error() set when the target is refused or the
  // temporary file cannot be made.
  bool Open(const std::string& path);
  // Appends bytes, or overwrites bytes already written at offset. After the first failure every
  // call fails and Error() keeps the first reason.
  bool Write(const void* data, size_t bytes);
  bool WriteAt(uint64_t offset, const void* data, size_t bytes);
  // Flushes, closes and renames the file over its target.
  bool Commit();
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // Gives the output up for reason (kept unless an earlier one is): the target stays as it was.
  bool Fail(const std::string& reason);

 private:
  void Discard();

  std::string path_, temp_, error_;
  std::FILE* file_ = nullptr;
};

// Writes bytes as the whole of path; "" on success, else the message.
std::string WriteWholeOutput(const std::string& path, const void* data, size_t bytes);

}  // namespace sim
