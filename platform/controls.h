// Controls of dialogs: static text, push/check/radio buttons, single- and
// multi-line edit fields and the one-column list view with owner-drawn rows.
//
// Every control is an ordinary window of a registered class, so any of them
// can be subclassed with SetWindowProc: the new procedure sees each message
// first and hands the rest to the procedure it replaced. Controls keep their
// own state outside the window's user data, which stays free for the program.
// Their operations are messages (ctl::k...) with thin wrappers below, so a
// subclass sees them too. Texts are UTF-8; colours come from the system
// colours (platform/syscolor.h) at each paint, so night colours apply at once.
//
// Notifications go to the parent:
// - a button click: msg::kCommand, wparam MakeCommandParam(id, ctl::kClicked), lparam the button;
// - an edit change: msg::kCommand with code ctl::kEditChanged;
// - list view events: msg::kNotify, lparam a NotifyRecord*;
// - owner-drawn list rows: msg::kDrawItem, wparam the list's id, lparam a DrawItemRecord*.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace plat {

// Class names.
inline constexpr std::string_view kStaticClass = "static";
inline constexpr std::string_view kButtonClass = "button";
inline constexpr std::string_view kEditClass = "edit";
inline constexpr std::string_view kListViewClass = "listview";

// Registers the control classes (again after a Startup); harmless when done.
void RegisterControlClasses();

namespace ctl {

// --- styles (the low bits belong to platform/window.h's style flags)
constexpr uint32_t kBorder = 1u << 8;  // a one-pixel frame in the window-frame colour
constexpr uint32_t kGroup = 1u << 9;   // starts a group of radio buttons
constexpr uint32_t kTabStop = 1u << 10;

// static text: alignment, and whether long text wraps (default) or stays on one line
constexpr uint32_t kAlignLeft = 0, kAlignCenter = 1u << 12, kAlignRight = 2u << 12;
constexpr uint32_t kAlignMask = 3u << 12;
constexpr uint32_t kNoWrap = 1u << 14;

// button kinds, in bits 16 to 19
constexpr uint32_t kPushButton = 0u << 16;
constexpr uint32_t kDefPushButton = 1u << 16;  // the default button: thicker frame, Return presses it
constexpr uint32_t kCheckBox = 2u << 16;       // the parent sets the check itself
constexpr uint32_t kAutoCheckBox = 3u << 16;   // a click toggles it
constexpr uint32_t k3State = 4u << 16;
constexpr uint32_t kAuto3State = 5u << 16;     // a click steps unchecked, checked, indeterminate
constexpr uint32_t kRadioButton = 6u << 16;
constexpr uint32_t kAutoRadioButton = 7u << 16;  // a click checks it and clears its group
constexpr uint32_t kButtonKindMask = 15u << 16;

// edit
constexpr uint32_t kMultiLine = 1u << 16;  // wraps at word boundaries; Return starts a new line
constexpr uint32_t kReadOnly = 1u << 17;
// With kMultiLine: the text wraps to be seen whole but holds one line; Return
// goes to the dialog (its OK), never into the text.
constexpr uint32_t kOneLine = 1u << 18;

// list view (report view, one column, no header, one selected row at most)
constexpr uint32_t kOwnerDraw = 1u << 16;  // rows drawn by the parent through msg::kDrawItem
constexpr uint32_t kOwnerData = 1u << 17;  // virtual: only a row count, texts asked for (kGetText)
constexpr uint32_t kVScroll = 1u << 18;    // a vertical scroll bar while rows overflow

// --- notification codes
constexpr int kClicked = 0;          // button, in a command
constexpr int kEditChanged = 0x300;  // edit, in a command after the user changed the text
constexpr int kNotifyClick = 1;      // list view: a tap on a row (item) or beside the rows (-1)
constexpr int kNotifySelection = 2;  // list view: the selected row changed by tap or key (item)
constexpr int kNotifyGetText = 3;    // list view: the parent fills text for item (virtual lists)

// Check states.
constexpr int kUnchecked = 0, kChecked = 1, kIndeterminate = 2;

// Owner-draw state bits.
constexpr uint32_t kItemSelected = 1, kItemFocus = 16;

// --- messages (between the window system's and the program's numbers)
constexpr uint32_t kTextChanged = 0x140;  // the window text was replaced: update and repaint

constexpr uint32_t kGetCheck = 0x150;  // -> check state
constexpr uint32_t kSetCheck = 0x151;  // wparam state
constexpr uint32_t kClick = 0x152;     // acts as a tap on the button

constexpr uint32_t kSetLimit = 0x160;   // wparam: most characters (0: no limit but the default 30000)
constexpr uint32_t kGetLimit = 0x161;
constexpr uint32_t kSetCaret = 0x162;   // wparam: character index (clamped)
constexpr uint32_t kGetCaret = 0x163;
// wparam: the marked text's start, lparam its end (-1: the text's end), the
// caret at the end; typing replaces the marked text. Any caret move unmarks it.
constexpr uint32_t kSetSelection = 0x164;
constexpr uint32_t kGetSelection = 0x165;  // -> start in the low 16 bits, end in the high 16

constexpr uint32_t kLvGetCount = 0x170;
constexpr uint32_t kLvSetCount = 0x171;     // wparam count: the rows of a virtual list (others keep their rows)
constexpr uint32_t kLvInsertItem = 0x172;   // wparam index, lparam const std::string*: -> the row index
constexpr uint32_t kLvDeleteAll = 0x173;
constexpr uint32_t kLvGetText = 0x174;      // wparam row, lparam std::string* out
constexpr uint32_t kLvSetText = 0x175;      // wparam row, lparam const std::string*
constexpr uint32_t kLvGetMark = 0x176;      // -> selection mark (-1: none)
constexpr uint32_t kLvSetMark = 0x177;      // wparam row: -> previous mark
constexpr uint32_t kLvSetSelected = 0x178;  // wparam row (-1: every row), lparam 1 select / 0 clear
constexpr uint32_t kLvGetSelected = 0x179;  // -> the selected row, -1 when none
constexpr uint32_t kLvEnsureVisible = 0x17A;  // wparam row
constexpr uint32_t kLvHitTest = 0x17B;      // lparam MakePointParam(x, y) in client pixels: -> row or -1
constexpr uint32_t kLvGetTop = 0x17C;
constexpr uint32_t kLvGetPerPage = 0x17D;   // rows that fit whole
constexpr uint32_t kLvSetColumnWidth = 0x17E;  // wparam pixels
constexpr uint32_t kLvGetColumnWidth = 0x17F;
constexpr uint32_t kLvGetRowRect = 0x180;   // wparam row, lparam Rect* out (client pixels)
constexpr uint32_t kLvSetBackColor = 0x181;      // wparam Color: the list's background
constexpr uint32_t kLvSetTextColor = 0x182;      // wparam Color
constexpr uint32_t kLvSetTextBackColor = 0x183;  // wparam Color: behind row texts
constexpr uint32_t kLvScroll = 0x184;       // wparam rows (signed): scrolls by that many rows
constexpr uint32_t kLvGetRowHeight = 0x185;
constexpr uint32_t kLvSetRowHeight = 0x186;  // wparam pixels (0: the text's line and one scaled pixel)
constexpr uint32_t kLvSetScrollBar = 0x187;  // wparam 1: a scroll bar while rows overflow, as kVScroll gives
constexpr uint32_t kLvHasScrollBar = 0x188;  // -> 1 while the scroll bar shows

}  // namespace ctl

// The record of list view notifications (msg::kNotify).
struct NotifyRecord {
  WindowId from = 0;
  int id = 0;
  int code = 0;
  int item = -1;
  Point point;                  // client pixels of the list, for clicks
  std::string* text = nullptr;  // for ctl::kNotifyGetText: the parent writes the row's text
};

// The record of msg::kDrawItem: draw row `item` into `rect` with `dc`
// (a DC of the list, clipped to the row; coordinates are the list's client pixels).
struct DrawItemRecord {
  WindowId control = 0;
  int controlId = 0;
  int item = 0;
  uint32_t state = 0;  // ctl::kItemSelected, ctl::kItemFocus
  Rect rect;
  DC* dc = nullptr;
};

// --- common
// Replaces the text and lets the control know (ctl::kTextChanged).
void SetControlText(WindowId control, std::string text);
// Width of the vertical scroll bar at the display scale.
int ScrollBarWidth();

// --- buttons
int GetButtonCheck(WindowId button);  // ctl::kUnchecked, kChecked or kIndeterminate
// True only for kChecked: an indeterminate box reads as unchecked.
bool IsButtonChecked(WindowId button);
void SetButtonCheck(WindowId button, int state);

// --- edits
void SetEditLimit(WindowId edit, int characters);
int GetEditCaret(WindowId edit);
void SetEditCaret(WindowId edit, int index);
// Marks characters start to end (-1: to the text's end); typing replaces them.
void SetEditSelection(WindowId edit, int start, int end);
// The marked characters [start, end); start == end when none is marked.
std::pair<int, int> GetEditSelection(WindowId edit);

// --- list views
int ListViewCount(WindowId list);
void ListViewSetCount(WindowId list, int count);
int ListViewInsert(WindowId list, int index, const std::string& text);
std::string ListViewText(WindowId list, int row);
int ListViewMark(WindowId list);
// The first row after the mark, wrapping round, whose text starts with the
// typed letter or digit (case folded); -1 when none does. A list view with
// the focus moves to it by itself when the letter is typed.
int ListViewNextRowStartingWith(WindowId list, char32_t typed);
int ListViewSetMark(WindowId list, int row);
void ListViewSetSelected(WindowId list, int row, bool selected);
int ListViewSelected(WindowId list);
void ListViewEnsureVisible(WindowId list, int row);
int ListViewHitTest(WindowId list, Point client);
int ListViewTop(WindowId list);
int ListViewRowHeight(WindowId list);
// Every row of the list this many pixels high; 0 goes back to the default.
void ListViewSetRowHeight(WindowId list, int pixels);
Rect ListViewRowRect(WindowId list, int row);
// A scroll bar while the rows overflow, whatever the list's style says.
void ListViewSetScrollBar(WindowId list, bool on);
// Whether the scroll bar shows now (the list scrolls and its rows overflow).
bool ListViewHasScrollBar(WindowId list);

}  // namespace plat
