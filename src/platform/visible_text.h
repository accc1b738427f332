// UTF-8 text as the desktop and the terminal get it: its characters, and a
// name spelled out so that it draws in the box and keeps to its line on
// stderr. Also for the tools, which link this file alone.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The characters of a UTF-8 text; a byte that starts no valid sequence is
// one character of its own, shown as U+FFFD.
struct Utf8Char {
  char32_t code;
  size_t offset, length;
};
std::vector<Utf8Char> DecodeUtf8Text(std::string_view utf8);

// A file's name as the box shows it: its bytes where they are characters
// that draw, everything else spelled out so that the name keeps to its
// paragraph and can be read back: line ends and tabs as \n \r \t, other
// control bytes and bytes that start no valid UTF-8 sequence as \xNN,
// invisible and direction-changing characters as \uNNNN, and the backslash
// itself as \\.
std::string VisibleName(std::string_view bytes);

}  // namespace plat
