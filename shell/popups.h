// Popup triggers and lists, both on the platform's one-column list view.
//
// A plain list notifies its form with a command carrying its id on a tap on
// a row and on Up, Down, Page Up, Page Down and typed letters. Every list
// longer than its box shows a scroll bar. A popup trigger shows an icon and
// the chosen row of a hidden list; a tap opens the list below the trigger
// (above the bottom band when there is no room, moved left to stay on the
// form) and the form receives a command with
// the trigger id in the low word and the list id in the high word once a
// row is touched and the pen lifted on it. Operations without a dialog
// argument act on ActiveForm; ids are taken modulo 65536.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/controls.h"
#include "platform/messages.h"
#include "shell/rect.h"

// Draws one row on the draw target; selected nonzero for a selected row.
using RowDrawFunc = void (*)(int16_t row, Rect* bounds, int selected);

inline constexpr int kPopupLabelMax = 63;
inline constexpr int kListItemMax = 63;

// rows < 0: the list's current count; visibleRows < 1: rows + 1.
void InitPopup(plat::WindowId dialog, int triggerId, int listId, int rows, int visibleRows, int rememberedRow);
intptr_t PopupProc(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam);
void SetPopupIcon(plat::WindowId dialog, int triggerId, int bitmapId, int transparent, plat::Color color);
// 1 when the trigger has a popup block.
int SetPopupDrawFunc(plat::WindowId dialog, int triggerId, RowDrawFunc draw);
// Clears the label; row -1 shows a single blank instead of the chosen row,
// any other row becomes the list's selection.
void SetPopupList(int triggerId, int listId, int row);
// The label shown instead of the chosen row (at most 63 characters); "" shows
// a single blank, null clears it. Repaints the trigger at once; 1 when shown.
int SetPopupLabel(int triggerId, const char* text);
// head + tail as the active form's trigger has room for it: where it is too
// wide, head loses its end (an ellipsis marks the cut) and tail stays whole.
std::string FitPopupLabel(int triggerId, std::string head, const std::string& tail);

// rows < 0: the list's current count; initialRow < 0: none selected.
void InitList(plat::WindowId dialog, int listId, int rows, int initialRow, int scrollBar);
intptr_t ListProc(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Inserts the text (at most 63 characters) as the first row: rows added one
// by one show in the reverse order of the calls. Returns 0, or the list
// window as a number when the text is null.
intptr_t AddListItem(plat::WindowId dialog, int listId, const char* text);
// texts null: the virtual row count becomes count. Otherwise appends the
// texts in order (rows already in a plain list stay).
void SetListChoices(plat::WindowId list, const char* const* texts, int count);
void SetListItemCount(plat::WindowId list, int count);
int16_t GetListRowCount(plat::WindowId list);
void SelectListRow(plat::WindowId list, int row);
void MakeListRowVisible(plat::WindowId list, int row);
// rows x 15 pixels high, same place and width, without repaint; 0 without
// active form or list.
int SetListHeight(int listId, int rows);
// The selection mark of the active form's list, -1 when none.
int GetListSelection(int listId);
// Returns the previous mark (or row when it is already marked). Row -1
// unselects every row but keeps the mark.
int SetListSelection(int listId, int row);
// Answers the text request of the list's rows (a notification's lparam)
// with the row's name, narrow as the catalogues keep it: typed letters reach
// the rows by it. 1 when the request was that list's.
int AnswerRowName(intptr_t lparam, int listId, const std::function<std::string(int row)>& name);
// Page Up, Page Down and typed letters that reach the form while its list
// is the thing they walk: handed to the list, which moves by the rows it
// shows or to the next row whose name starts with the letter, and tells the
// form as a tap does. 1 when the list took the key.
int WalkListByKey(plat::WindowId dialog, int listId, uint32_t message, uintptr_t wparam);
// Answers a virtual list's text request with "Item <row>".
int DefaultListItemText(plat::WindowId dialog, plat::NotifyRecord* record);
// Draws an owner-drawn row with the callback in the scheme's colours; the
// draw target in force before is in force after.
void DrawListItem(plat::WindowId dialog, plat::DrawItemRecord* record, RowDrawFunc draw);
// A row's name in the list's own font (the size of the form's other texts),
// on the row's colour, a little in from the left.
void DrawNameRow(const char* name, int length, const Rect* bounds);
// Invalidates the control with erasing and paints it now; 1 when it exists.
int RedrawControl(plat::WindowId dialog, int id);

// For tests and the form layer: whether the popup's list is open, its rows' height.
bool PopupIsOpen(plat::WindowId trigger);
int PopupRowHeight(plat::WindowId trigger);
