// Fields, labels and the id-addressed text accessors of the form layer.
//
// A field shows its text with a dashed ruling. Set up with in-place flag 0,
// a tap sends the form message 9500 (kMsgFieldTapped, wparam: the field id), which the
// form answers with the text-entry dialog (EditFieldDialog); with the flag
// set, the field is an ordinary edit typed in place. SetField, GetField and
// the list operations without a dialog argument act on ActiveForm.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "platform/system.h"

inline constexpr int kSetFieldMaxText = 511;
inline constexpr int kGetFieldMaxSize = 256;
inline constexpr int kLabelMaxText = 63;

// Sets the text of the active form's control (at most 511 characters).
// 1 when set; 0 without active form or without that control (the latter
// shows "SetField: NULL Obj ptr" and the id).
int SetField(int id, const char* text);
// out[0] = 0, then at most size - 1 characters of the control's text and a
// terminator (size at most 256). 1 when copied; 0 when out is null, size is
// below 1, there is no active form, or the control is missing (the latter
// shows a box "GetField; Bad id <id>").
int GetField(int id, char* out, int size);
// Shows (flag nonzero) or hides a control; 0. A missing control shows "Show: NULL Obj ptr".
int ShowControl(plat::WindowId dialog, int id, int show);

void InitField(plat::WindowId dialog, int fieldId, int inPlace);
intptr_t FieldProc(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam);
void InitLabel(plat::WindowId dialog, int labelId);
intptr_t LabelProc(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Releases the block of any control of this layer and removes its id from
// the ControlRegistry; its messages no longer reach the layer's procedures.
void FreeControl(plat::WindowId dialog, int id);

// What GetNextEvent saw.
struct PenEvent {
  int32_t type = 0;  // 1 pen down, 2 pen up, 3 pen move, 4 key, 9 command
  uint8_t penDown = 0;
  int16_t x = 0, y = 0;  // client pixels of the window the pen message went to
  uint16_t commandId = 0;
  uint8_t keyCode = 0;  // arrows only: Page Up reads as Up, Page Down as Down
};
inline constexpr int32_t kPenEventDown = 1, kPenEventUp = 2, kPenEventMove = 3, kPenEventKey = 4,
                         kPenEventCommand = 9;

// Waits for the next message and describes it without dispatching it (code
// that tracks the pen itself); the window system's close reads as the
// command kCmdQuit. Always 0; the record is unchanged at quit.
int GetNextEvent(PenEvent* event);

// Accelerators that the form layer's own loops (GetNextEvent, an open popup
// list) translate, as the main loop does; the program's start-up sets them.
void SetLoopAccelerators(const plat::AcceleratorTable* table);
const plat::AcceleratorTable* LoopAccelerators();
// The program's Escape in the form layer's own loops (GetNextEvent), as the
// main loop takes it: true when it took the key (sent the form's Ctrl+Q
// step). An open popup list closes on Escape first and does not ask.
using LoopEscapeTaker = bool (*)(const plat::Message& m);
void SetLoopEscape(LoopEscapeTaker take);
