#include "platform/box/box_layout.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/sjis.h"

namespace plat {
namespace {

constexpr int32_t kMargin = 16;
constexpr int32_t kSignSize = 32;
constexpr int32_t kSignGap = 14;
constexpr int32_t kWrapWidth = 440;  // a desktop box's text column
constexpr int32_t kMinWidth = 300;
constexpr int32_t kButtonMinWidth = 88;
constexpr int32_t kButtonGap = 8;
constexpr int32_t kLineGap = 4;
constexpr const char* kFileLabel = "ファイル: ";
// Em heights in pixels: a desktop dialog's text, and its sign's mark.
constexpr int32_t kTextEm = -15;
constexpr int32_t kSignEm = -26;

FontRequest Gothic(int32_t height, int32_t weight) {
  FontRequest r;
  r.face = Utf8ToSjis("標準ゴシック");
  r.height = height;
  r.weight = weight;
  return r;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// Japanese text breaks between any two characters (ASCII words do not).
bool IsWide(char32_t c) { return c >= 0x2E80; }

int32_t Width(Font* font, const std::vector<Utf8Char>& chars, size_t from, size_t to) {
  int32_t w = 0;
  for (size_t i = from; i < to; ++i) w += CharAdvance(font, chars[i].code);
  return w;
}

}  // namespace

BoxButtons ButtonsFor(uint32_t type) {
  BoxButtons b;
  if ((type & kBoxButtonsMask) == kBoxYesNo) {
    b.button[0] = {"はい", kAnswerYes};
    b.button[1] = {"いいえ", kAnswerNo};
    b.count = 2;
    b.returnAnswer = kAnswerYes;
    b.escapeAnswer = kAnswerNo;
  } else {
    b.button[0] = {"OK", kAnswerOk};
    b.count = 1;
    b.returnAnswer = b.escapeAnswer = kAnswerOk;
  }
  return b;
}

FontRequest BoxTextFont() { return Gothic(kTextEm, 0); }
FontRequest BoxSignFont() { return Gothic(kSignEm, 700); }

BoxSign SignFor(uint32_t type) {
  switch (type & kBoxIconMask) {
    case 0x10: return BoxSign::kStop;
    case kBoxIconQuestion: return BoxSign::kQuestion;
    case kBoxIconWarning: return BoxSign::kWarning;
    case 0x40: return BoxSign::kInformation;
    default: return BoxSign::kNone;
  }
}

int32_t TextWidth(Font* font, std::string_view utf8) {
  const std::vector<Utf8Char> chars = DecodeUtf8Text(utf8);
  return Width(font, chars, 0, chars.size());
}

std::vector<std::string> WrapText(Font* font, std::string_view utf8, int32_t width) {
  std::vector<std::string> lines;
  const std::vector<Utf8Char> chars = DecodeUtf8Text(utf8);
  const auto piece = [&](size_t from, size_t to) {
    if (from >= to) return std::string();
    const size_t begin = chars[from].offset, end = chars[to - 1].offset + chars[to - 1].length;
    return std::string(utf8.substr(begin, end - begin));
  };
  size_t start = 0;  // the first character of the line being filled
  while (start <= chars.size()) {
    size_t end = start;  // one past the last character that fits
    int32_t w = 0;
    size_t lastBreak = start;  // a break found: the line ends before it
    bool spaceBreak = false;
    for (; end < chars.size() && chars[end].code != U'\n'; ++end) {
      const char32_t c = chars[end].code;
      if (IsSpace(c)) {
        lastBreak = end;
        spaceBreak = true;
      } else if (end > start && (IsWide(c) || IsWide(chars[end - 1].code) || chars[end - 1].code == U'/')) {
        lastBreak = end;
        spaceBreak = false;
      }
      const int32_t advance = CharAdvance(font, c);
      if (w + advance > width && end > start && !IsSpace(c)) break;
      w += advance;
    }
    const bool paragraphEnd = end >= chars.size() || chars[end].code == U'\n';
    if (paragraphEnd) {
      lines.push_back(piece(start, end));
      if (end >= chars.size()) break;
      start = end + 1;
      continue;
    }
    // The line is full before chars[end]: break at the last chance, or in
    // the word when the line holds no chance.
    const size_t cut = lastBreak > start ? lastBreak : end;
    lines.push_back(piece(start, cut));
    // The space broken at starts no line.
    start = spaceBreak && lastBreak > start ? cut + 1 : cut;
  }
  return lines;
}

namespace {

constexpr const char* kEllipsis = "…";

// Lines [from, to) cut down to keep lines: their start and end, the middle
// given up for one line "…" (the end, where a path has its file's name, keeps
// the larger half); at least the line "…" and one more are kept.
void ElideMiddle(std::vector<std::string>* lines, size_t from, size_t to, size_t keep) {
  keep = std::max<size_t>(keep, 2);
  if (to - from <= keep) return;
  const size_t head = (keep - 1) / 2, tail = keep - 1 - head;
  lines->erase(lines->begin() + static_cast<ptrdiff_t>(from + head),
               lines->begin() + static_cast<ptrdiff_t>(to - tail));
  lines->insert(lines->begin() + static_cast<ptrdiff_t>(from + head), kEllipsis);
}

// The longest start of the text that fits the width with "…" after it; the
// text itself where it fits whole.
std::string CutToWidth(Font* font, std::string_view utf8, int32_t width) {
  if (TextWidth(font, utf8) <= width) return std::string(utf8);
  const std::vector<Utf8Char> chars = DecodeUtf8Text(utf8);
  int32_t w = TextWidth(font, kEllipsis);
  size_t end = 0;
  for (; end < chars.size() && w + CharAdvance(font, chars[end].code) <= width; ++end)
    w += CharAdvance(font, chars[end].code);
  return std::string(utf8.substr(0, end > 0 ? chars[end - 1].offset + chars[end - 1].length : 0)) + kEllipsis;
}

}  // namespace

BoxLayout LayOutBox(Font* font, std::string_view title, std::string_view message, std::string_view file, uint32_t type,
                    const BoxRoom& room) {
  BoxLayout L;
  const int32_t cell = std::max<int32_t>(FontCellHeight(font), 1);
  L.buttons = ButtonsFor(type);
  L.sign = SignFor(type);

  const int32_t buttonHeight = cell + 12;
  int32_t buttonsWidth = 0;
  int32_t buttonWidth[2] = {};
  for (int i = 0; i < L.buttons.count; ++i) {
    buttonWidth[i] = std::max(kButtonMinWidth, TextWidth(font, L.buttons.button[i].label) + 24);
    buttonsWidth += buttonWidth[i] + (i > 0 ? kButtonGap : 0);
  }
  const int32_t signSpace = L.sign == BoxSign::kNone ? 0 : kSignSize + kSignGap;
  const int32_t textX = kMargin + signSpace;
  const int32_t bandHeight = room.titleBand ? cell + 10 : 0;
  const int32_t bodyTop = bandHeight + kMargin;
  const int32_t lineStep = cell + kLineGap;
  // Everything but the lines: the band, the margins, the button strip.
  const int32_t frameHeight = bodyTop + kMargin + 12 + buttonHeight + 12;
  const size_t mostLines = static_cast<size_t>(std::max<int32_t>(1, (room.height - frameHeight + kLineGap) / lineStep));

  std::string text(message);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const std::string fileText = file.empty() ? std::string() : std::string(kFileLabel) + VisibleName(file);
  size_t messageLines = 0;
  const auto wrap = [&](int32_t width) {
    std::vector<std::string> lines = WrapText(font, text, width);
    messageLines = lines.size();
    if (!fileText.empty()) {
      lines.emplace_back();
      for (std::string& l : WrapText(font, fileText, width)) lines.push_back(std::move(l));
    }
    return lines;
  };
  std::vector<std::string> wrapped = wrap(kWrapWidth);
  // Too tall for the screen: as wide as it may be, then the middles go.
  const int32_t widest = std::max(kWrapWidth, room.width - textX - kMargin - 4);
  if (wrapped.size() > mostLines && widest > kWrapWidth) wrapped = wrap(widest);
  if (wrapped.size() > mostLines && !fileText.empty()) {
    const size_t over = wrapped.size() - mostLines, fileLines = wrapped.size() - messageLines - 1;
    ElideMiddle(&wrapped, messageLines + 1, wrapped.size(), fileLines > over ? fileLines - over : 0);
  }
  if (wrapped.size() > mostLines) {
    const size_t over = wrapped.size() - mostLines;
    ElideMiddle(&wrapped, 0, messageLines, messageLines > over ? messageLines - over : 0);
  }
  int32_t textWidth = 0;
  for (const std::string& l : wrapped) textWidth = std::max(textWidth, TextWidth(font, l));

  const int32_t leastWidth = std::max({kMinWidth, textX + textWidth + kMargin + 4, buttonsWidth + 2 * kMargin});
  L.width = leastWidth;
  if (room.titleBand) {
    const std::string shownTitle = CutToWidth(font, title, std::max(leastWidth, room.width) - 2 * kMargin);
    L.width = std::max(L.width, TextWidth(font, shownTitle) + 2 * kMargin);
    L.titleBand = {0, 0, L.width, bandHeight};
    L.title = {shownTitle, 10, 5};
  }

  const int32_t textHeight = static_cast<int32_t>(wrapped.size()) * lineStep - kLineGap;
  // A short text sits level with the middle of the sign.
  const int32_t textTop = bodyTop + std::max(0, (kSignSize - textHeight) / 2) * (signSpace > 0);
  for (size_t i = 0; i < wrapped.size(); ++i)
    L.lines.push_back({std::move(wrapped[i]), textX, textTop + static_cast<int32_t>(i) * lineStep});
  if (signSpace > 0) L.signArea = {kMargin, bodyTop, kSignSize, kSignSize};
  const int32_t bodyBottom = std::max(textTop + textHeight, signSpace > 0 ? bodyTop + kSignSize : 0) + kMargin;
  L.textArea = {0, bandHeight, L.width, bodyBottom - bandHeight};

  const int32_t buttonTop = bodyBottom + 12;
  int32_t x = L.width - kMargin - buttonsWidth;
  for (int i = 0; i < L.buttons.count; ++i) {
    L.buttonRect[i] = {x, buttonTop, buttonWidth[i], buttonHeight};
    const char* label = L.buttons.button[i].label;
    L.buttonLabel[i] = {label, x + (buttonWidth[i] - TextWidth(font, label)) / 2, buttonTop + 6};
    x += buttonWidth[i] + kButtonGap;
  }
  L.height = buttonTop + buttonHeight + 12;
  return L;
}

}  // namespace plat
