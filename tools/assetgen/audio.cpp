#include "assets.h"
namespace ag { std::vector<DataFile> AllSounds() { return {}; } std::vector<DataFile> AllMusic() { return {}; } }
