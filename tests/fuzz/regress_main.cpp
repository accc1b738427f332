// Runs a fuzz target once over every file of the folders (or files) given,
// so the saved crash and regression inputs stay fixed in ordinary test runs.
// A folder that holds no input, a path that is neither, or an input that
// cannot be read fails the run: it would have run nothing but the empty
// input and passed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static bool RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read the saved input %s\n", path.c_str());
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    std::fprintf(stderr, "cannot read the saved input %s\n", path.c_str());
    return false;
  }
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return true;
}

int main(int argc, char** argv) {
  int count = 0;
  bool failed = argc < 2;
  if (failed) std::fprintf(stderr, "usage: %s CORPUS-FOLDER-OR-FILE...\n", argv[0]);
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path p(argv[i]);
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
      int here = 0;
      for (auto it = std::filesystem::recursive_directory_iterator(p, ec);
           !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) {
          if (RunFile(it->path()))
            ++here;
          else
            failed = true;
        }
      if (ec) {
        std::fprintf(stderr, "cannot read the folder %s: %s\n", p.c_str(), ec.message().c_str());
        failed = true;
      } else if (here == 0) {
        std::fprintf(stderr,
                     "no saved input in %s: each fuzz target keeps at least one input the reader takes "
                     "(make fuzz keeps those it finds in build-fuzz/corpus/: copy a few from there)\n",
                     p.c_str());
        failed = true;
      }
      count += here;
    } else if (std::filesystem::is_regular_file(p, ec)) {
      if (RunFile(p))
        ++count;
      else
        failed = true;
    } else {
      std::fprintf(stderr, "no saved input at %s: neither a folder nor a file\n", p.c_str());
      failed = true;
    }
  }
  // Also the degenerate inputs every reader must survive.
  LLVMFuzzerTestOneInput(nullptr, 0);
  std::printf("%d inputs ran\n", count);
  return failed ? 1 : 0;
}
