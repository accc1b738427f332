#include "assets.h"

namespace ag {

std::vector<Picture> AllPictures() {
  std::vector<Picture> out;
  AddEffectPictures(out);
  AddPlayerPictures(out);
  AddEnemyPictures(out);
  AddBossPictures(out);
  AddScenePictures(out);
  return out;
}

}  // namespace ag
