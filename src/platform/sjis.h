// Shift-JIS (code page 932) text at the platform's edges: the engine keeps
// and counts Shift-JIS bytes, the desktop wants UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A lead byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsSjisLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Conversions; an unconvertible byte sequence becomes '?' rather than failing.
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);

// The byte length of the longest prefix of text that fits in max_bytes
// without cutting a double-byte character in two.
size_t SjisFitLength(std::string_view text, size_t max_bytes);

// ASCII a-z upper-cased, the second bytes of double-byte characters left
// alone (a trail byte may fall in 'a'..'z').
std::string SjisUpperAscii(std::string_view text);

// The index of the last path separator ('\\' or '/') that is a character of
// its own, not the second byte of a double-byte one (0x5C is a valid trail
// byte: the "ソ" of カーソル); npos when there is none.
size_t SjisLastSeparator(std::string_view text);

// The parts of a path split at its separators, empty parts dropped, with
// the same care for second bytes.
std::vector<std::string> SjisSplitPath(std::string_view path);

}  // namespace plat
