/*
 * Renders a picture by painting it, cutting its edges to the key only when asked, then finishing
 * it; gathers every group's pictures into one list.
 */
#include "assets.h"

namespace ag {

Image8 Render(const Picture& p) {
  Canvas c = p.paint();
  if (p.edges == Edges::Key) CutEdgesToKey(c);
  return Finish(c);
}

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
