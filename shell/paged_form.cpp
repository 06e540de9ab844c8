/*
 * Runs forms made of several pages from a PagedForm, which holds the page table, the callbacks and
 * pointers to the form's state. Window messages enter through PagedFormMessage; page drawing,
 * drags and lifts are looked up by page number and passed to that page's own function. PagedRedraw
 * wraps a handler between choosing the draw window and saving the picture. The handle behind
 * form.dialog is shared by these steps, and zero there means no window.
 */
#include "shell/paged_form.h"

#include <cstdio>

#include "compute/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/popups.h"
#include "shell/title.h"

void InitRowsPopup(plat::WindowId dialog, int trigger, int list, const char* const* rows, int count) {
  // Each row goes in on top: the last first.
  for (int i = count - 1; i >= 0; --i) AddListItem(dialog, list, rows[i]);
  InitPopup(dialog, trigger, list, -1, -1, 0);
}

// Filled from the last page down, so that a list row has the same number as its page, as
// ChoosePage expects.
void InitPagePopup(const PagedForm& form, plat::WindowId dialog) {
  for (int i = form.pageCount - 1; i >= 0; --i) AddListItem(dialog, form.pageList, form.pages[i].name);
  InitPopup(dialog, form.pageTrigger, form.pageList, -1, -1, 0);
}

void WriteDateStrip(int dateField, int timeField, int year, int month, int day, int hour, int minute) {
  char text[32];
  DateToStr(text, day, month, year, sizeof text);
  SetField(dateField, text);
  // A timeField of 0 stands for no time field, so only the date is written.
  if (timeField == 0) return;
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  SetField(timeField, text);
}

namespace {
const PagedFormPage* PageAt(const PagedForm& form, int page) {
  // Null for a page outside the table; the callers then do nothing or return 0, as they do for a
  // page without that callback.
  return page >= 0 && page < form.pageCount ? &form.pages[page] : nullptr;
}
}  // namespace

void DrawPagedPage(const PagedForm& form, int page, int32_t item) {
  const PagedFormPage* p = PageAt(form, page);
  if (p && p->draw) p->draw(item);
}

int PagedDrag(const PagedForm& form, int page, int x, int y) {
  const PagedFormPage* p = PageAt(form, page);
  return p && p->drag ? p->drag(x, y) : 0;
}

int PagedLift(const PagedForm& form, int page, int x, int y) {
  const PagedFormPage* p = PageAt(form, page);
  return p && p->lift ? p->lift(x, y) : 0;
}

PageChoice ChoosePage(const PagedForm& form, int row, int current) {
  // The range is tested first, so row -1 gives kNone even when current is -1.
  if (row < 0 || row >= form.pageCount) return PageChoice::kNone;
  return row == current ? PageChoice::kSame : PageChoice::kOther;
}

int PagedRedraw(const PagedForm& form, const PagedRedrawStyle& style, const std::function<int()>& handler) {
  using Underline = PagedRedrawStyle::Underline;
  const plat::WindowId dialog = *form.dialog;
  // With no window the handler still runs, but nothing is erased, underlined or saved.
  if (!dialog) return handler();
  if (style.fresh) FreeFormOffscreen();
  if (style.invalidate) plat::InvalidateRect(dialog, nullptr, false);
  plat::DC dc = plat::GetDC(dialog);
  SetDrawWindow(dialog, dc);
  if (style.erase) EraseWindow(dialog);
  if (style.eraseBand) EraseBottomBand(dialog);
  if (style.underline == Underline::kBefore) DrawTitleUnderline(dialog, *GetDrawDC());
  const int result = handler();
  // The draw DC is read again here because the handler may have changed it; kAfterOnFirst keeps to
  // the one taken before the handler.
  if (style.underline == Underline::kAfter) DrawTitleUnderline(dialog, *GetDrawDC());
  if (style.underline == Underline::kAfterOnFirst) DrawTitleUnderline(dialog, dc);
  // Saved last, so the picture includes the underline; a result of 0 skips the save unless
  // saveAlways is set.
  if (style.saveAlways || result) SaveFormOffscreen();
  return result;
}

bool IsPagedFormKey(int key) {
  namespace k = plat::key;
  return key == k::kPageUp || key == k::kPageDown || (key >= k::kLeft && key <= k::kDown);
}

// True means the message was taken and result is set; false leaves result untouched for the
// caller.
bool PagedFormMessage(PagedForm& form, plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam,
                      intptr_t* result) {
  namespace msg = plat::msg;
  const auto close = [&form, dialog] {
    form.close(dialog);
    // Cleared after form.close, and only if it still names this window, so another window's handle
    // is kept.
    if (*form.dialog == dialog) *form.dialog = 0;
  };
  switch (message) {
    case msg::kPaint:
      if (*form.justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        form.layout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, form.init, form.justOpened, ScaledY(22), 1);
      *result = 1;
      return true;
    case msg::kEraseBackground: *result = 1; return true;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &form.activation, *form.justOpened);
      *result = 0;
      return true;
    case msg::kCommand:
      if (plat::CommandId(wparam) != kCmdCloseForm) return false;
      close();
      CloseForm(static_cast<int>(form.formId));
      *result = 1;
      return true;
    case msg::kClose:
      close();
      *result = 0;
      return true;
    case msg::kDestroy:
      if (*form.dialog == dialog) *form.dialog = 0;
      *result = 0;
      return true;
  }
  return false;
}
