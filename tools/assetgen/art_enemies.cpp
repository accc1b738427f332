#include "assets.h"
namespace ag { void AddEnemyPictures(std::vector<Picture>&) {} }
