/*
 * Converts text between Shift-JIS (as CP932) and UTF-8 through iconv, and walks Shift-JIS strings
 * byte by byte without splitting a two-byte character. Convert takes a converter from the
 * per-thread cache in Converter, grows its output buffer as iconv asks, and writes '?' for input
 * iconv rejects. The path and case helpers step over the byte after a lead byte, so a trail byte
 * that equals '\\', '/' or a lowercase letter is never taken for one.
 */
#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

namespace plat {
namespace {

// Opening a converter loads its tables (most of the cost of a short text):
// each thread keeps the ones it has opened, reset to their first state.
iconv_t Converter(const char* to, const char* from) {
  struct Open {
    std::string to, from;
    iconv_t cd;
  };
  struct Cache {
    std::vector<Open> open;
    ~Cache() {
      for (const Open& o : open) iconv_close(o.cd);
    }
  };
  static thread_local Cache cache;
  for (const Open& o : cache.open) {
    if (o.to == to && o.from == from) {
      // Null input resets the converter's shift state, so a conversion that stopped midway cannot
      // affect the next text.
      iconv(o.cd, nullptr, nullptr, nullptr, nullptr);
      return o.cd;
    }
  }
  iconv_t cd = iconv_open(to, from);
  // A failed open is not cached, so later calls try again; Convert then returns its input
  // unchanged.
  if (cd != reinterpret_cast<iconv_t>(-1)) cache.open.push_back({to, from, cd});
  return cd;
}

std::string Convert(const char* to, const char* from, std::string_view in, size_t lead_skip_bytes) {
  iconv_t cd = Converter(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  // Four bytes per input byte plus 16: 10 input bytes give 56. On E2BIG the buffer doubles and the
  // bytes already written are kept.
  out.resize(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  while (src_left > 0) {
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dst_left = out.size() - used;
      continue;
    }
    // EILSEQ / EINVAL: replace the offending character and go on.
    if (dst_left < 1) {
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dst_left = out.size() - used;
    }
    *dst++ = '?';
    --dst_left;
    size_t skip = 1;
    // For Shift-JIS input, a rejected lead byte that has a byte after it is dropped together with
    // that byte, so the trail byte is not read as a character of its own. UTF-8 input drops one
    // byte per '?'.
    if (lead_skip_bytes == 2 && IsSjisLeadByte(static_cast<uint8_t>(*src)) && src_left >= 2) skip = 2;
    src += skip;
    src_left -= skip;
  }
  // Trims the buffer to the bytes actually written.
  out.resize(static_cast<size_t>(dst - out.data()));
  return out;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) { return Convert("UTF-8", "CP932", sjis, 2); }
std::string Utf8ToSjis(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8, 1); }

size_t SjisFitLength(std::string_view text, size_t max_bytes) {
  size_t i = 0;
  while (i < text.size()) {
    // A lead byte in the last position counts as one byte. For "a" followed by a two-byte
    // character, with max_bytes 2, the result is 1, so the character is never cut in half.
    size_t len = (IsSjisLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    if (i + len > max_bytes) break;
    i += len;
  }
  return i;
}

std::string SjisUpperAscii(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(out[i]);
    if (IsSjisLeadByte(c)) {
      // Skips the trail byte, which may fall in 'a'..'z' and must not be uppercased.
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

size_t SjisLastSeparator(std::string_view text) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (IsSjisLeadByte(c)) {
      ++i;
    } else if (c == '\\' || c == '/') {
      last = i;
    }
  }
  return last;
}

std::vector<std::string> SjisSplitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::string cur;
  for (size_t i = 0; i < path.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(path[i]);
    // A lead byte in the last position is not paired and goes through the other branches.
    if (IsSjisLeadByte(c) && i + 1 < path.size()) {
      cur += path[i];
      cur += path[++i];
    } else if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += path[i];
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

}  // namespace plat
