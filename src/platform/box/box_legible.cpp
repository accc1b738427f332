/*
 * Turns a message box's Japanese text into English that the built-in font can draw, and lays the
 * box out in that font. LegibleBoxText runs the title and text through InEnglish, adds the file as
 * a paragraph of its own and then the missing-font note. LayOutLegibleBox passes that result to
 * LayOutBox with no file, then swaps the elision line for three dots and relabels and recentres
 * the buttons. MissingFontsLine builds the stderr line on its own, from the names of the missing
 * faces.
 */
#include "platform/box/box_legible.h"

#include <algorithm>
#include <vector>

#include "platform/visible_text.h"

namespace plat {
namespace {

// The words of the engine's boxes, each as it says it in English; longer
// ones are taken before the shorter ones inside them.
struct Words {
  std::string_view japanese, english;
};
// The order of the entries does not matter, because InEnglish tries longer Japanese entries first.
// Digits between entries pass through as ASCII, so "256色以下に設定されています。" becomes "256 colours or
// fewer.". The full-width space maps to a plain space.
constexpr Words kWords[] = {
    {"エラー発生", "Error"},
    {"メッセージ", "Message"},
    {"BMPファイルを読み込めません", "cannot load the BMP file"},
    {"WAVEファイルを読み込めません", "cannot load the WAVE file"},
    {"WAVEリソースが見つかりません", "the WAVE resource is not found"},
    {"Bufferスプライトが生成できません", "cannot make the Buffer sprite"},
    {"Screenスプライトが生成できません", "cannot make the Screen sprite"},
    {"Fontスプライトが生成できません", "cannot make the Font sprite"},
    {"Fontバッファスプライトが生成できません", "cannot make the Font buffer sprite"},
    {"スプライトを作成できません", "cannot make the sprite"},
    {"表画面が生成できません", "cannot make the front screen"},
    {"裏画面が生成できません", "cannot make the back screen"},
    {"解像度が変更できません", "cannot change the resolution"},
    {"ピクセル情報が取得できません", "cannot read the pixel format"},
    {"画面をフルカラーにして下さい", "set the screen to full colour"},
    {"サーフェース間で展開できません", "cannot unpack between surfaces"},
    {"パックファイル名が指定されていません", "no pack file is named"},
    {"パックファイルに書き込めません", "cannot write to the pack file"},
    {"ファイル名またはリソース名が長すぎます", "the file or resource name is too long"},
    {"ファイル名が長すぎます", "the file name is too long"},
    {"オブジェクト数が多過ぎます", "too many objects"},
    {"ミックス数が多過ぎます", "too many sounds mixed"},
    {"サウンドバッファが生成できません", "cannot make the sound buffer"},
    {"ストリーミング再生できません", "cannot play it streamed"},
    {"再生フォーマットを変更できません", "cannot change the playback format"},
    {"ウェイトNoが範囲外です", "the wait number is out of range"},
    {"フルスクリーンに切り換えますか？", "Switch to full screen?"},
    {"フルスクリーンに設定し直しますか？", "Set full screen again?"},
    {"ウィンドウ状態で実行しようとしていますが、画面が", "The game is to run in a window, but the screen is set to "},
    {"色以下に設定されています。", " colours or fewer."},
    {"正しく動作させるには、", "To run it as it should, set it to "},
    {"色以上に設定するか、", " colours or more, or "},
    {"フルスクリーンで実行させて下さい。", "run it full screen."},
    {"1670万", "16.7 million"},
    {"　", " "},
};

// This note is always the last paragraph of the legible text, whether or not a file was named.
constexpr const char* kMissingNote =
    "(No Japanese font is installed, so this box is in English: install fonts-ipafont-gothic and "
    "fonts-ipafont-mincho to read it in Japanese.)";
// The built-in font's pixels, at 2 by 2 screen pixels: about the size of a
// desktop dialog's text.
constexpr int32_t kLegibleScale = 2;

// The text in English where the engine's words are known, every other
// character the built-in font lacks as "?".
std::string InEnglish(std::string_view text) {
  // The table is copied and sorted on every call. The stable sort keeps table order among entries
  // of equal length.
  std::vector<Words> words(std::begin(kWords), std::end(kWords));
  std::stable_sort(words.begin(), words.end(),
                   [](const Words& a, const Words& b) { return a.japanese.size() > b.japanese.size(); });
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const auto known = std::find_if(words.begin(), words.end(), [&](const Words& w) {
      // This compares bytes at the current offset. Near the end of the text the compare is cut
      // short, so an entry longer than what remains never matches.
      return text.compare(at, w.japanese.size(), w.japanese) == 0;
    });
    if (known != words.end()) {
      out += known->english;
      at += known->japanese.size();
      continue;
    }
    // At most 4 bytes are decoded, which is the longest UTF-8 character, and only the first
    // character is used.
    const std::vector<Utf8Char> one = DecodeUtf8Text(text.substr(at, std::min<size_t>(4, text.size() - at)));
    const Utf8Char& c = one.front();
    // Only a newline and printable ASCII are kept. Any other character, such as a Japanese one
    // missing from the table, becomes a single "?" whatever its byte length.
    out += c.code == U'\n' || (c.code >= 0x20 && c.code < 0x7F) ? static_cast<char>(c.code) : '?';
    at += c.length;
  }
  return out;
}

}  // namespace

LegibleBox LegibleBoxText(std::string_view title, std::string_view text, std::string_view file) {
  LegibleBox box{InEnglish(title), InEnglish(text)};
  while (!box.text.empty() && box.text.back() == '\n') box.text.pop_back();
  // The name is first made visible by VisibleName, then put into the font's characters like the
  // rest.
  if (!file.empty()) box.text += "\n\nFile: " + InEnglish(VisibleName(file));
  box.text += std::string("\n\n") + kMissingNote;
  return box;
}

std::string LegibleLabel(std::string_view label) {
  // "はい" and "いいえ" map directly to Yes and No; any other label, such as "OK", goes through
  // InEnglish unchanged or converted.
  return label == "はい" ? "Yes" : label == "いいえ" ? "No" : InEnglish(label);
}

Font* OpenLegibleBoxFont() { return OpenBuiltinFont(kLegibleScale); }

BoxLayout LayOutLegibleBox(Font* font, const LegibleBox& box, uint32_t type, const BoxRoom& room) {
  // The file is already a paragraph of box.text, so it is passed as empty. When the box is too
  // tall, the middle of the whole text gives way, not the file's lines alone.
  BoxLayout layout = LayOutBox(font, box.title, box.text, "", type, room);
  // The line that stands for the lines given up, in the font's characters.
  for (BoxLine& line : layout.lines)
    if (line.text == "…") line.text = "...";
  for (int i = 0; i < layout.buttons.count; ++i) {
    BoxLine& label = layout.buttonLabel[i];
    label.text = LegibleLabel(label.text);
    const BoxRect& r = layout.buttonRect[i];
    // The button rectangle keeps the width LayOutBox gave it for the Japanese label, so only the
    // label's x is recentred for the English width; its y is unchanged.
    label.x = r.x + (r.w - TextWidth(font, label.text)) / 2;
  }
  return layout;
}

std::string MissingFontsLine(const std::vector<std::string>& missingFaces) {
  std::string faces;
  // The names are joined with " and ", so two names A and B give ": A and B are missing".
  for (size_t i = 0; i < missingFaces.size(); ++i) faces += (i > 0 ? " and " : "") + missingFaces[i];
  // An empty list means no face is missing by name, so the line gives the generic reason instead.
  const std::string which = missingFaces.empty()       ? " (the IPA faces fontconfig finds have none of its characters)"
                            : missingFaces.size() == 1 ? ": " + faces + " is missing"
                                                       : ": " + faces + " are missing";
  return "VARNOSK: no font can draw the game's Japanese text" + which +
         ": install the Debian packages fonts-ipafont-gothic and fonts-ipafont-mincho (sudo apt-get install "
         "fonts-ipafont-gothic fonts-ipafont-mincho); until then the title's help line is not drawn and a box "
         "shows its text in English\n";
}

}  // namespace plat
