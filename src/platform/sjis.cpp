/*
 * Converts text between Shift-JIS (code page 932) and UTF-8 through iconv, and measures Shift-JIS
 * prefixes. Both conversions share one loop: it doubles the output when iconv reports E2BIG and
 * writes '?' for each sequence iconv rejects, so a conversion never fails outright. When iconv has
 * no such converter, the input comes back unchanged.
 */
#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace plat {
namespace {

std::string Convert(const char* to, const char* from, std::string_view in, size_t lead_skip_bytes) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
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
    // Only on the Shift-JIS side is a rejected lead byte skipped together with its trail byte, so
    // one bad double-byte character gives one '?', not two.
    if (lead_skip_bytes == 2 && IsSjisLeadByte(static_cast<uint8_t>(*src)) && src_left >= 2) skip = 2;
    src += skip;
    src_left -= skip;
  }
  out.resize(static_cast<size_t>(dst - out.data()));
  iconv_close(cd);
  return out;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) { return Convert("UTF-8", "CP932", sjis, 2); }
std::string Utf8ToSjis(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8, 1); }

size_t SjisFitLength(std::string_view text, size_t max_bytes) {
  size_t i = 0;
  while (i < text.size()) {
    // A lead byte at the very end counts as one byte. With max_bytes 3 and two double-byte
    // characters, the first fits and ends at 2, the second would end at 4, so the result is 2.
    size_t len = (IsSjisLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    if (i + len > max_bytes) break;
    i += len;
  }
  return i;
}

}  // namespace plat
