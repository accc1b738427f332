// The numeric constants of the window-message interface: virtual-key codes,
// message identifiers, message-box flags and answers, MCI notify codes.
// Each value is the documented number of the desktop interface the engine
// was written against; the names are ours.
#pragma once
#include <cstdint>

namespace plat {

// Virtual-key codes. Letters and digits are their upper-case ASCII codes.
inline constexpr int kKeyLeftButton = 0x01;  // mouse buttons in key lists
inline constexpr int kKeyRightButton = 0x02;
inline constexpr int kKeyBack = 0x08;
inline constexpr int kKeyTab = 0x09;
inline constexpr int kKeyReturn = 0x0D;
inline constexpr int kKeyShift = 0x10;    // either Shift key
inline constexpr int kKeyControl = 0x11;  // either Ctrl key
inline constexpr int kKeyMenu = 0x12;     // either Alt key
inline constexpr int kKeyPause = 0x13;
inline constexpr int kKeyCapital = 0x14;
inline constexpr int kKeyEscape = 0x1B;
inline constexpr int kKeySpace = 0x20;
inline constexpr int kKeyPrior = 0x21;
inline constexpr int kKeyNext = 0x22;
inline constexpr int kKeyEnd = 0x23;
inline constexpr int kKeyHome = 0x24;
inline constexpr int kKeyLeft = 0x25;
inline constexpr int kKeyUp = 0x26;
inline constexpr int kKeyRight = 0x27;
inline constexpr int kKeyDown = 0x28;
inline constexpr int kKeyInsert = 0x2D;
inline constexpr int kKeyDelete = 0x2E;
inline constexpr int kKey0 = 0x30;        // '0'..'9' = 0x30..0x39
inline constexpr int kKeyA = 0x41;        // 'A'..'Z' = 0x41..0x5A
inline constexpr int kKeyNumpad0 = 0x60;  // keypad digits 0x60..0x69
inline constexpr int kKeyMultiply = 0x6A;
inline constexpr int kKeyAdd = 0x6B;
inline constexpr int kKeySubtract = 0x6D;
inline constexpr int kKeyDecimal = 0x6E;
inline constexpr int kKeyDivide = 0x6F;
inline constexpr int kKeyF1 = 0x70;  // F1..F12 = 0x70..0x7B
inline constexpr int kKeyF4 = 0x73;
inline constexpr int kKeyF5 = 0x74;
inline constexpr int kKeyF6 = 0x75;
inline constexpr int kKeyF10 = 0x79;
inline constexpr int kKeyF12 = 0x7B;
inline constexpr int kKeyNumLock = 0x90;
inline constexpr int kKeyScrollLock = 0x91;
inline constexpr int kKeyOemSemicolon = 0xBA;
inline constexpr int kKeyOemPlus = 0xBB;
inline constexpr int kKeyOemComma = 0xBC;
inline constexpr int kKeyOemMinus = 0xBD;
inline constexpr int kKeyOemPeriod = 0xBE;
inline constexpr int kKeyOemSlash = 0xBF;
inline constexpr int kKeyOemBackquote = 0xC0;
inline constexpr int kKeyOemLeftBracket = 0xDB;
inline constexpr int kKeyOemBackslash = 0xDC;
inline constexpr int kKeyOemRightBracket = 0xDD;
inline constexpr int kKeyOemQuote = 0xDE;
inline constexpr int kKeyCount = 256;  // codes are 0..255

constexpr int KeyLetter(char upper) { return static_cast<unsigned char>(upper); }
constexpr int KeyF(int n) { return kKeyF1 + n - 1; }  // F1..F12

// Window messages delivered to the window procedure.
inline constexpr uint32_t kMsgDestroy = 0x0002;
inline constexpr uint32_t kMsgMove = 0x0003;
inline constexpr uint32_t kMsgClose = 0x0010;
inline constexpr uint32_t kMsgQuit = 0x0012;
inline constexpr uint32_t kMsgActivateApp = 0x001C;  // wParam: 1 active, 0 inactive
inline constexpr uint32_t kMsgSetCursor = 0x0020;
inline constexpr uint32_t kMsgKeyDown = 0x0100;
inline constexpr uint32_t kMsgKeyUp = 0x0101;
inline constexpr uint32_t kMsgSysKeyDown = 0x0104;  // Alt held, Alt itself, F10
inline constexpr uint32_t kMsgSysKeyUp = 0x0105;
inline constexpr uint32_t kMsgSysCommand = 0x0112;
inline constexpr uint32_t kMsgMouseMove = 0x0200;  // lParam: x low word, y high word
inline constexpr uint32_t kMsgLButtonDown = 0x0201;
inline constexpr uint32_t kMsgLButtonUp = 0x0202;
inline constexpr uint32_t kMsgLButtonDblClk = 0x0203;
inline constexpr uint32_t kMsgRButtonDown = 0x0204;
inline constexpr uint32_t kMsgRButtonUp = 0x0205;
inline constexpr uint32_t kMsgRButtonDblClk = 0x0206;
inline constexpr uint32_t kMsgMciNotify = 0x03B9;  // wParam: notify code below

// MCI notify codes (wParam of kMsgMciNotify).
inline constexpr uintptr_t kMciNotifySuccessful = 0x0001;
inline constexpr uintptr_t kMciNotifySuperseded = 0x0002;
inline constexpr uintptr_t kMciNotifyAborted = 0x0004;
inline constexpr uintptr_t kMciNotifyFailure = 0x0008;

// Message-box type flags and answers.
inline constexpr uint32_t kBoxOk = 0x0000;
inline constexpr uint32_t kBoxYesNo = 0x0004;
inline constexpr uint32_t kBoxIconQuestion = 0x0020;
inline constexpr uint32_t kBoxIconWarning = 0x0030;
inline constexpr uint32_t kBoxSystemModal = 0x1000;
inline constexpr uint32_t kBoxButtonsMask = 0x000F;
inline constexpr uint32_t kBoxIconMask = 0x00F0;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// Mouse double clicks: a second press of the same button within this time
// and this distance of the first is a double click.
inline constexpr uint32_t kDoubleClickMs = 500;
inline constexpr int kDoubleClickWidth = 4;  // the box is centred on the first press
inline constexpr int kDoubleClickHeight = 4;

// Packing of the message parameters.
constexpr intptr_t MakeLParam(int low, int high) {
  return static_cast<intptr_t>(
      static_cast<uint32_t>((static_cast<uint32_t>(low) & 0xFFFFu) | ((static_cast<uint32_t>(high) & 0xFFFFu) << 16)));
}
constexpr uint32_t LowWord(intptr_t v) { return static_cast<uint32_t>(v) & 0xFFFFu; }
constexpr uint32_t HighWord(intptr_t v) { return (static_cast<uint32_t>(v) >> 16) & 0xFFFFu; }

}  // namespace plat
