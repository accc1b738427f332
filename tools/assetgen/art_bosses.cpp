#include "assets.h"
namespace ag { void AddBossPictures(std::vector<Picture>&) {} }
