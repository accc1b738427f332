// The picture pack reader over arbitrary bytes: the entry search, a load by
// name and an in-place reload must end cleanly, never read out of bounds,
// and leave no object taken. The pack file is opened twice an input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw/objects.h"
#include "engine/draw/pack.h"
#include "platform/files.h"
#include "platform/headless/headless_system.h"
#include "scratch_folder.h"

namespace {

const std::string& Folder() {
  static const std::string& folder = []() -> const std::string& {
    const std::string& f = fuzz::ScratchFolder("drawpack");
    // The readers need the object table and the pixel layout only (5-6-5
    // until a screen says otherwise); no display is opened.
    plat::SetProgramFolderOverride(f);
    return f;
  }();
  return folder;
}

void FreeObjects() {
  for (int n = kFirstFreeObject; n < kObjectCount; ++n) {
    ReleaseObject(n);
    ObjectTable[n].name[0] = '\0';
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = Folder();

  // The first entry's name, so loads reach the pixels; and a name that is
  // looked for through the whole file. That search needs no object, so it
  // walks the bytes in memory rather than opening the pack once more.
  std::string first;
  for (size_t i = 4; i < size && i < 4 + 40 && data[i] != 0; ++i) first.push_back(static_cast<char>(data[i]));
  std::vector<uint8_t> copy(data, data + size);
  if (std::FILE* f = fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "rb")) {
    PackEntry e;
    FindPackEntry(f, "NOT-THERE.BMP", &e);
    std::fclose(f);
  }

  fuzz::WriteInput(folder + "f.pak", data, size);
  SetDrawPack("f.pak");
  // An entry with an empty name gives an object with an empty name, which
  // the table takes for a free one: it is released before the next object
  // is made, so that one does not land on it.
  if (const int loaded = zaRizi::LoadPack(first.c_str(), 1)) ReleaseObject(loaded);
  const int n = zaRizi::CreateObject(2, 2, 1);
  if (n != 0) zaRizi::SwapPack(first.c_str(), n, 1);

  FreeObjects();
  // What the headless backend records for tests (its boxes, its calls) would
  // grow with every input.
  plat::headless::ClearBoxes();
  plat::headless::ClearCallLog();
  return 0;
}
