#include "assets.h"
namespace ag { void AddScenePictures(std::vector<Picture>&) {} }
