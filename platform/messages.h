// Message numbers, key codes and the message record of the window system.
//
// Key messages are 256 to 264 and mouse (stylus) messages 512 to 521; the
// program's own messages start at msg::kUser. A mouse message's lparam holds
// x in its low 16 bits and y in the next 16, both signed (MakePointParam);
// a command's wparam holds the command id in its low 16 bits and a
// notification code in the high 16, its lparam the sending window.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace plat {

using WindowId = uint32_t;  // 0: no window

namespace msg {
constexpr uint32_t kNull = 0;
constexpr uint32_t kCreate = 1;       // lparam: const CreateParams*
constexpr uint32_t kDestroy = 2;
constexpr uint32_t kClose = 3;        // default: destroy the window
constexpr uint32_t kQuit = 4;         // wparam: exit code; never dispatched
constexpr uint32_t kPaint = 5;
constexpr uint32_t kEraseBackground = 6;  // wparam: DC*; return nonzero when erased
constexpr uint32_t kShow = 7;         // wparam: 1 shown, 0 hidden
constexpr uint32_t kMove = 8;
constexpr uint32_t kSize = 9;         // lparam: MakePointParam(width, height)
constexpr uint32_t kActivate = 10;    // wparam: 1 active, 0 inactive; lparam: the other window
constexpr uint32_t kSetFocus = 11;    // wparam: window that lost the focus
constexpr uint32_t kKillFocus = 12;   // wparam: window that gets the focus
constexpr uint32_t kTimer = 13;       // wparam: timer id
constexpr uint32_t kCommand = 14;     // wparam: MakeCommandParam(id, code); lparam: sender
constexpr uint32_t kNotify = 15;      // control notifications with a record in lparam
constexpr uint32_t kInitDialog = 16;
constexpr uint32_t kDrawItem = 17;    // owner-drawn item; lparam: record of the control layer
constexpr uint32_t kSettingChange = 18;
constexpr uint32_t kCaptureChanged = 19;  // lparam: window that takes the capture

constexpr uint32_t kKeyFirst = 256;
constexpr uint32_t kKeyDown = 256;    // wparam: key code; lparam: KeyParam
constexpr uint32_t kKeyUp = 257;
constexpr uint32_t kChar = 258;       // wparam: Unicode character
constexpr uint32_t kKeyLast = 264;

constexpr uint32_t kMouseFirst = 512;
constexpr uint32_t kMouseMove = 512;  // wparam: mouse button flags
constexpr uint32_t kLButtonDown = 513;
constexpr uint32_t kLButtonUp = 514;
constexpr uint32_t kLButtonDoubleClick = 515;
constexpr uint32_t kRButtonDown = 516;
constexpr uint32_t kRButtonUp = 517;
constexpr uint32_t kRButtonDoubleClick = 518;
constexpr uint32_t kMButtonDown = 519;
constexpr uint32_t kMButtonUp = 520;
constexpr uint32_t kMButtonDoubleClick = 521;
constexpr uint32_t kMouseLast = 521;
// The mouse wheel, to the top-level window under the pointer: no stylus
// message (outside kMouseFirst..kMouseLast). wparam: WheelParam(notches);
// lparam: the pointer in the window's client coordinates.
constexpr uint32_t kMouseWheel = 522;

constexpr uint32_t kUser = 1024;  // first number free for the program's own messages
}  // namespace msg

// Button flags in the wparam of mouse messages.
constexpr uintptr_t kMouseLeft = 1;

// Key codes. The handheld keys keep their numbers: page up 33, page down 34,
// arrows 37 to 40, power 223; letters and digits are their upper-case ASCII.
namespace key {
constexpr int kLeftButton = 1;  // the stylus, in the key-state table
constexpr int kBack = 8, kTab = 9, kReturn = 13, kShift = 16, kControl = 17, kAlt = 18;
constexpr int kEscape = 27, kSpace = 32, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46;
constexpr int kF1 = 112;
constexpr int kPower = 223;
constexpr int kCount = 256;
}  // namespace key

// Modifier flags of a key message, at the moment the key went down.
constexpr uint32_t kModControl = 1, kModShift = 2, kModAlt = 4;

struct Message {
  WindowId window = 0;
  uint32_t message = 0;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
  uint64_t time = 0;  // clock ticks when it was queued
  Point point;        // screen position of the stylus when it was queued
};

constexpr intptr_t MakePointParam(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}
constexpr int ParamX(intptr_t lp) { return static_cast<int16_t>(lp & 0xFFFF); }
constexpr int ParamY(intptr_t lp) { return static_cast<int16_t>((lp >> 16) & 0xFFFF); }
constexpr uintptr_t MakeCommandParam(int id, int code = 0) {
  return (static_cast<uintptr_t>(code & 0xFFFF) << 16) | static_cast<uintptr_t>(id & 0xFFFF);
}
constexpr int CommandId(uintptr_t wp) { return static_cast<int>(wp & 0xFFFF); }
constexpr int CommandCode(uintptr_t wp) { return static_cast<int>((wp >> 16) & 0xFFFF); }
// lparam of key messages: repeat count 1, modifiers in bits 16 to 18, and
// bit 30 set on a key-down that the keyboard's auto-repeat made (the key was
// already down).
constexpr intptr_t kKeyRepeatBit = intptr_t{1} << 30;
constexpr intptr_t MakeKeyParam(uint32_t modifiers, bool repeat = false) {
  return static_cast<intptr_t>(1 | (modifiers << 16)) | (repeat ? kKeyRepeatBit : 0);
}
constexpr uint32_t KeyModifiers(intptr_t lp) { return static_cast<uint32_t>((lp >> 16) & 7); }
constexpr bool IsKeyRepeat(intptr_t lp) { return (lp & kKeyRepeatBit) != 0; }

// The wheel's notches in a kMouseWheel's wparam, positive away from the user.
constexpr uintptr_t WheelParam(int notches) { return static_cast<uintptr_t>(static_cast<intptr_t>(notches)); }
constexpr int WheelNotches(uintptr_t wp) { return static_cast<int>(static_cast<intptr_t>(wp)); }

// Command codes of accelerators in the high word of a command's wparam.
constexpr int kCommandFromAccelerator = 1;

}  // namespace plat
