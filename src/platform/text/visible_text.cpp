/*
 * Decodes UTF-8 into code points that keep their byte offsets and lengths, and uses that to render
 * raw bytes as printable text. Undecodable bytes, control characters and invisible format
 * characters become hex escapes, so a name reads unambiguously in a message.
 */
#include "platform/visible_text.h"

namespace plat {

std::vector<Utf8Char> DecodeUtf8Text(std::string_view s) {
  std::vector<Utf8Char> out;
  auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(s[i])); };
  auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  for (size_t i = 0; i < s.size();) {
    const char32_t c = b(i);
    // n is the sequence length given by the first byte; it is 0 for a stray continuation byte or
    // for a byte of 0xF8 and above.
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    char32_t code = 0xFFFD;
    bool ok = n > 0;
    for (size_t k = 1; ok && k < n; ++k) ok = cont(i + k);
    if (ok) {
      code = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
      for (size_t k = 1; k < n; ++k) code = (code << 6) | (b(i + k) & 0x3F);
      // Overlong forms and surrogates are not characters.
      static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
      // C0 80 decodes to 0, which is below 0x80 and so is rejected as overlong.
      if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) ok = false;
    }
    if (!ok) {
      // An invalid sequence yields one U+FFFD for its first byte only; decoding resumes at the
      // next byte.
      out.push_back({0xFFFD, i, 1});
      ++i;
      continue;
    }
    out.push_back({code, i, n});
    i += n;
  }
  return out;
}

std::string VisibleName(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto hex = [](std::string& out, const char* lead, uint32_t v, int digits) {
    out += lead;
    for (int d = digits - 1; d >= 0; --d) out += kDigits[(v >> (4 * d)) & 0xF];
  };
  std::string out;
  for (const Utf8Char& ch : DecodeUtf8Text(bytes)) {
    const char32_t c = ch.code;
    // A U+FFFD that really appears in the text has length 3 and is copied as it is; length 1 marks
    // a byte that failed to decode.
    if (c == 0xFFFD && ch.length == 1) {
      hex(out, "\\x", static_cast<uint8_t>(bytes[ch.offset]), 2);
    } else if (c == U'\\') {
      // Doubling the backslash keeps a literal "\x41" distinguishable from an escape.
      out += "\\\\";
    } else if (c == U'\n' || c == U'\r' || c == U'\t') {
      out += c == U'\n' ? "\\n" : c == U'\r' ? "\\r" : "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      // 0x1B, for example, is written as "\x1b".
      hex(out, "\\x", c, 2);
    } else if ((c >= 0x80 && c < 0xA0) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
               (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF) {
      // C1 controls; zero-width, line and paragraph separators, direction marks and overrides.
      hex(out, "\\u", c, 4);
    } else {
      out.append(bytes.substr(ch.offset, ch.length));
    }
  }
  return out;
}

}  // namespace plat
