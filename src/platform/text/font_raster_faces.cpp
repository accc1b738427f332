// The face listing and the face-name-to-file lookup, through fontconfig.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/sjis.h"
#include "platform/font_raster.h"
#include "platform/text/font_raster_internal.h"

namespace plat {
namespace {

std::optional<std::vector<FontFace>> g_faces_override;

bool EnsureFontconfig() {
  static const bool ok = [] {
    if (FcInit() != FcTrue) return false;
    // fontconfig keeps its configuration until told to let it go.
    std::atexit([] { FcFini(); });
    return true;
  }();
  return ok;
}

// The family name to list: the Japanese one where the font has it, so that
// Japanese faces show under the names a Japanese desktop gives them.
std::string ListedFamily(FcPattern* font) {
  FcChar8* first = nullptr;
  for (int i = 0;; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, i, &family) != FcResultMatch) break;
    if (i == 0) first = family;
    FcChar8* lang = nullptr;
    if (FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
        std::string_view(reinterpret_cast<char*>(lang)) == "ja")
      return reinterpret_cast<char*>(family);
  }
  return first ? reinterpret_cast<char*>(first) : "";
}

uint8_t FaceCharSet(FcPattern* font) {
  FcLangSet* langs = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
      FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual)
    return kCharSetShiftJis;
  // A face without the Latin capitals is a symbol face.
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch && !FcCharSetHasChar(chars, 'A'))
    return kCharSetSymbol;
  return kCharSetAnsi;
}

}  // namespace

void SetFontFacesOverride(std::optional<std::vector<FontFace>> faces) { g_faces_override = std::move(faces); }

std::vector<FontFace> ListFontFaces() {
  if (g_faces_override) return *g_faces_override;
  std::vector<FontFace> out;
  if (!EnsureFontconfig()) return out;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_LANG, FC_CHARSET, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  // Sorted by name: fontconfig's own order changes with its cache.
  std::map<std::string, uint8_t> faces;
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      std::string family = ListedFamily(set->fonts[i]);
      if (family.empty()) continue;
      uint8_t charSet = FaceCharSet(set->fonts[i]);
      auto [it, inserted] = faces.emplace(Utf8ToSjis(family), charSet);
      if (!inserted && charSet == kCharSetShiftJis) it->second = charSet;
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  for (auto& [name, charSet] : faces) out.push_back({name, charSet});
  return out;
}

namespace detail {
namespace {

std::optional<FaceFile> MatchFamily(const std::string& family, bool exact) {
  if (!EnsureFontconfig()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<FaceFile> out;
  bool named = !exact;
  for (int i = 0; !named; ++i) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, i, &name) != FcResultMatch) break;
    named = FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
  }
  FcChar8* file = nullptr;
  int index = 0;
  if (named && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    out = FaceFile{reinterpret_cast<char*>(file), index};
  }
  FcPatternDestroy(match);
  return out;
}

}  // namespace

std::optional<FaceFile> ResolveFace(const std::string& sjis_face) {
  static std::map<std::string, std::optional<FaceFile>> cache;
  if (auto it = cache.find(sjis_face); it != cache.end()) return it->second;
  static const std::string gothic = Utf8ToSjis("標準ゴシック");
  static const std::string mincho = Utf8ToSjis("標準明朝");
  std::optional<FaceFile> file;
  if (sjis_face == mincho) {
    file = MatchFamily("IPAMincho", true);
  } else if (sjis_face != gothic && !sjis_face.empty()) {
    file = MatchFamily(SjisToUtf8(sjis_face), true);
  }
  // A face the system lacks is drawn in IPA Gothic, or whatever fontconfig
  // offers for Japanese when even that is missing.
  if (!file) file = MatchFamily("IPAGothic", true);
  if (!file) file = MatchFamily("IPAGothic", false);
  cache.emplace(sjis_face, file);
  return file;
}

}  // namespace detail

std::vector<std::string> MissingJapaneseFaces() {
  std::vector<std::string> missing;
  for (const char* family : {"IPAGothic", "IPAMincho"})
    if (!detail::MatchFamily(family, true)) missing.push_back(family);
  return missing;
}

}  // namespace plat
