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

// The built-in font's glyph for a printable ASCII character: nine rows of
// five columns, "#" a pixel, rows apart by a space; null for any other.
const char* BuiltinGlyphRows(char32_t cp);

}  // namespace plat::detail
