// Shared between the face lookup and the rasteriser; not for the engine.
#pragma once
#include <optional>
#include <string>

namespace plat::detail {

struct FaceFile {
  std::string path;
  int index = 0;
};

// The font file for a Shift-JIS face name, falling back to IPA Gothic.
std::optional<FaceFile> ResolveFace(const std::string& sjis_face);

}  // namespace plat::detail
