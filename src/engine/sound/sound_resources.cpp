// The sound resource store (see sound_resources.h).
#include "engine/sound/sound_resources.h"

#include <strings.h>

#include <string>

namespace {
struct Resource {
  std::string Name, Type;
  std::vector<uint8_t> Image;
};
std::vector<Resource>& Store() {
  static std::vector<Resource> store;
  return store;
}
}  // namespace

void AddSoundResource(const char* name, const char* type, std::vector<uint8_t> image) {
  Store().push_back({name, type, std::move(image)});
}

void ClearSoundResources() { Store().clear(); }

const std::vector<uint8_t>* FindSoundResource(const char* name, const char* type) {
  // Linear scan: the earliest added entry wins over later duplicates. The name ignores ASCII case,
  // and the type compares exactly.
  for (const Resource& r : Store())
    if (strcasecmp(r.Name.c_str(), name) == 0 && r.Type == type) return &r.Image;
  return nullptr;
}
