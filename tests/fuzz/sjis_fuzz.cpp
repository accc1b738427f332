// The Shift-JIS helpers on any bytes: fits never cut a character, the upper
// case keeps the length, the separators found are characters of their own.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sjis.h"

namespace {

// Whether the byte at i starts a character (is no second byte).
bool StartsCharacter(std::string_view s, size_t i) {
  size_t at = 0;
  while (at < i) at += plat::IsSjisLeadByte(static_cast<uint8_t>(s[at])) && at + 1 < s.size() ? 2 : 1;
  return at == i;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t fit = plat::SjisFitLength(text, size > 0 ? data[0] % 64 : 0);
  if (fit > text.size() || (fit < text.size() && !StartsCharacter(text, fit))) __builtin_trap();
  if (plat::SjisUpperAscii(text).size() != text.size()) __builtin_trap();
  const size_t cut = plat::SjisLastSeparator(text);
  if (cut != std::string_view::npos && (cut >= text.size() || !StartsCharacter(text, cut))) __builtin_trap();
  for (const std::string& part : plat::SjisSplitPath(text))
    if (part.empty()) __builtin_trap();
  // The conversions are bounded by their input (iconv sets the pace: a
  // short prefix is enough to find its faults).
  const std::string_view head = text.substr(0, 256);
  plat::Utf8ToSjis(plat::SjisToUtf8(head));
  plat::SjisToUtf8(plat::Utf8ToSjis(head));
  return 0;
}
