// Form 2900 "Import Memo File": the memo files of userlists/ in a list, a
// tap previews one, "Import" reads the chosen one into the caller's buffer.
#include <cstdint>
#include <cstring>
#include <string>

#include "catalog/list_files.h"
#include "catalog/memo.h"
#include "compute/calendar.h"
#include "platform/controls.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/selection_criteria.h"
#include "resources/ids.h"
#include "resources/memo_template.h"
#include "shell/display_scale.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/modal_dialogs.h"
#include "shell/popups.h"
#include "shell/title.h"

namespace {

// Lets the user pick a memo file in a modal form, previews it on a tap, and reads the chosen one
// into a string owned by the caller. ImportMemo parks the caller's pointers in memoForm, the one
// state the dialog procedure and its helpers share, and clears them once the modal run ends.
// Opening sets justOpened, so the first paint lays the controls out and hands ImportMemoOpen to
// PaintForm to fill the list. Success shows in the text being non-empty, not in the form's result,
// and ImportListFromMemo relies on that before it replaces the list.
constexpr char kMemoTitle[] = "Import Memo File";

// There is a single instance, so two import forms cannot run at once. The two string pointers are
// set only while ImportMemo is running.
struct MemoFormState {
  std::string* text = nullptr;  // the caller's
  std::string* path = nullptr;  // the caller's, or null
  // 0 while no form is open; the list helpers test it before they ask for the list control.
  plat::WindowId dialog = 0;
  plat::WindowId previousForm = 0;
  // Nonzero makes the next kPaint run the relayout before it draws.
  int justOpened = 0;
};
MemoFormState memoForm;

// The range check must come before NameArrayAt, which grows the array for an index at or past the
// count: with 3 names, asking for row 3 would make the count 4 and add an empty name.
void DrawMemoRow(int16_t row, Rect* bounds, int /*selected*/) {
  if (!bounds || row < 0 || row >= MemoNames.count) return;
  const char* name = NameArrayAt(MemoNames, row);
  DrawNameRow(name, static_cast<int>(strnlen(name, kNameSlotBytes)), bounds);
}

// The list takes the extra size; "Ok" moves down, "Import" down and right.
void ImportMemoRelayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return;
  MoveControlBy(dialog, kCtlMemoOk, 0, dy, 0, 0);
  MoveControlBy(dialog, kCtlMemoImport, dx, dy, 0, 0);
  MoveControlBy(dialog, kCtlMemoList, 0, 0, dx, dy);
}

// The folder is listed first because the control's item count has to match the rows MemoNames then
// holds. It is passed to PaintForm as a callback rather than called from kInitDialog.
void ImportMemoOpen() {
  const int count = ListMemoFiles();
  if (memoForm.dialog) SetListItemCount(plat::GetDialogItem(memoForm.dialog, kCtlMemoList), count);
}

// A selection outside MemoNames gives the same -1 as no selection, so callers need only test for a
// negative row.
int MemoChosenRow() {
  const int row = GetListSelection(kCtlMemoList);
  return row >= 0 && row < MemoNames.count ? row : -1;
}

// The file is looked up through MemoFileName, not through the row's text: that text is cut to 63
// bytes and has control characters replaced by '?', so it may not name the file on disk.
void ShowPreview() {
  const int row = MemoChosenRow();
  if (row < 0) return;
  // The tapped row is marked before the preview's box comes up over the list.
  if (memoForm.dialog) plat::UpdateWindow(plat::GetDialogItem(memoForm.dialog, kCtlMemoList));
  std::string message, second;
  PreviewMemo(MemoFileName(row), &message, &second);
  ShowInfo(message, second);
}

// Goes through the dialog's own kCommand branch, so the buttons end in EndMemoForm just as
// kIdCancel and kCmdCloseForm do, and the teardown stays in one place.
void CloseMemoForm(plat::WindowId dialog) {
  plat::SendMessage(dialog, plat::msg::kCommand, plat::MakeCommandParam(plat::kIdOk));
}

// Import: only with a chosen row of a list that has names; the form then closes.
void ImportChosenMemo(plat::WindowId dialog) {
  const int row = MemoChosenRow();
  if (MemoNames.count < 1 || row < 0) return;
  const char* name = MemoFileName(row);
  // The conditions run left to right: the path is stored only after ReadMemoFile returned 1. A
  // failed read leaves both strings empty, and the form closes all the same.
  if (memoForm.text && ReadMemoFile(name, memoForm.text) && memoForm.path) *memoForm.path = MemoFilePath(name);
  CloseMemoForm(dialog);
}

// The result is 1 however the form was closed, so it does not tell an import from a cancel. The
// previous form is made active again only if its window still exists.
void EndMemoForm(plat::WindowId dialog) {
  FreeControl(dialog, kCtlMemoTitle);
  FreeControl(dialog, kCtlMemoList);
  memoForm.justOpened = 1;
  if (memoForm.dialog == dialog) memoForm.dialog = 0;
  if (memoForm.previousForm && plat::IsWindow(memoForm.previousForm)) SetActiveForm(memoForm.previousForm);
  plat::EndDialog(dialog, 1);
}

intptr_t ImportMemoFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kMemoTitle);
      // Must be read before SetActiveForm below, or the form would remember itself as the one to
      // return to.
      memoForm.previousForm = GetActiveForm();
      InitDialogTitle(dialog, kCtlMemoTitle, kMemoTitle);
      SetActiveForm(dialog);
      memoForm.dialog = dialog;
      InitList(dialog, kCtlMemoList, 0, -1, 1);
      memoForm.justOpened = 1;
      return 1;
    case msg::kPaint:
      // The controls are moved before PaintForm draws, so the first picture already shows them in
      // their final places.
      if (memoForm.justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        ImportMemoRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, ImportMemoOpen, &memoForm.justOpened, ScaledY(22), 1);
      return 1;
    // Answering 1 claims the erase as done and leaves the background to kPaint.
    case msg::kEraseBackground:
      return 1;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record || record->controlId != kCtlMemoList) return 0;
      DrawListItem(dialog, record, DrawMemoRow);
      return 1;
    }
    // NameArrayName is used here because it answers "" for a row outside the count and leaves the
    // array as it is, where NameArrayAt would extend it.
    case msg::kNotify: return AnswerRowName(lparam, kCtlMemoList, [](int row) { return NameArrayName(MemoNames, row); });
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == plat::kIdOk || id == plat::kIdCancel || id == kCmdCloseForm) {
        EndMemoForm(dialog);
        return 1;
      }
      // The notification code is not looked at: any command from the list leads here, and
      // ShowPreview returns at once when no row is chosen.
      if (id == kCtlMemoList) ShowPreview();
      else if (id == kCtlMemoImport) ImportChosenMemo(dialog);
      else if (id == kCtlMemoOk) CloseMemoForm(dialog);
      return 1;
    }
    case msg::kDestroy:
      // Covers a window destroyed without passing through EndMemoForm, so that no helper goes on
      // using its id.
      if (memoForm.dialog == dialog) memoForm.dialog = 0;
      return 0;
  }
  return 0;
}

}  // namespace

// Both strings are emptied before the form runs, so a cancel or a failed read leaves them empty.
// The return value is the modal form's result; callers learn whether a memo was read from text.
int ImportMemo(std::string* text, std::string* path) {
  if (!text) return 0;
  text->clear();
  if (path) path->clear();
  memoForm.text = text;
  memoForm.path = path;
  const int result = RunModalForm(kDialogImportMemo, ImportMemoFormProc);
  // The caller's strings may be locals, as in ImportListFromMemo, so the pointers must not outlive
  // this call.
  memoForm.text = nullptr;
  memoForm.path = nullptr;
  return result;
}

int ImportListFromMemo() {
  std::string memo, path;
  ImportMemo(&memo, &path);
  // This is the test for a cancelled form as well as for a failed read, since ImportMemo's result
  // does not separate them.
  if (memo.empty()) return 0;
  if (!ImportListText(memo, path)) return 0;
  // Reached only after ImportListText accepted the memo, so a refused one leaves the criteria
  // untouched.
  SelectionCriteria.Year = static_cast<int16_t>(CurrentYear);
  SelectionCriteria.Month = static_cast<int16_t>(CurrentMonth);
  SelectionCriteria.Day = static_cast<int16_t>(CurrentDay);
  SelectionCriteria.Hour = static_cast<int16_t>(CurrentHour);
  SelectionCriteria.Minute = static_cast<int16_t>(CurrentMinute);
  GotoForm(kFormNightTripper);
  return 1;
}
