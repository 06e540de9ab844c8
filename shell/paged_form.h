// What the paged assistants (comet, satellites, planets, eclipses) share: a
// page popup over a table of pages, the date strip along the bottom, the redraw
// around a handler and the messages every such form answers alike.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/messages.h"
#include "shell/forms.h"

// One page: its row in the page popup, what draws it for the form's item
// and what a pen drag or lift does on it (nullptr: nothing, 0).
struct PagedFormPage {
  const char* name;
  void (*draw)(int32_t item);
  int (*drag)(int x, int y);
  int (*lift)(int x, int y);
};

// A paged form: its id, the page popup and the page table. *dialog is the
// open form's window, else 0, kept where the form's pages read it.
struct PagedForm {
  uint32_t formId;
  int pageTrigger, pageList;
  const PagedFormPage* pages;
  int pageCount;
  // The form's own steps: first-paint layout, first-paint draw, and what
  // closing the window ends (the form's state, then its controls).
  int (*layout)(plat::WindowId dialog, int clientWidth, int clientHeight);
  FormDrawFunc init;
  void (*close)(plat::WindowId dialog);
  int* justOpened;
  plat::WindowId* dialog;
  ShellActivationRecord activation{};
};

// The number of pages of a form's page table.
template <int N>
constexpr int PageCount(const PagedFormPage (&)[N]) {
  return N;
}

// A popup's list filled with rows, first row on top, and the popup made
// (every row shown, none remembered).
void InitRowsPopup(plat::WindowId dialog, int trigger, int list, const char* const* rows, int count);
// The page popup from the page names.
void InitPagePopup(const PagedForm& form, plat::WindowId dialog);

// The date strip's fields of the active form: the date as the preferences
// write it, then "hh:mm" when there is a time field (not 0).
void WriteDateStrip(int dateField, int timeField, int year, int month, int day, int hour, int minute);

// Routing by page; a page out of the table does nothing (0).
void DrawPagedPage(const PagedForm& form, int page, int32_t item);
int PagedDrag(const PagedForm& form, int page, int x, int y);
int PagedLift(const PagedForm& form, int page, int x, int y);

// A row chosen in the page popup against the page shown: out of the table,
// the same page again (the popup's command erased it) or another page.
enum class PageChoice { kNone, kSame, kOther };
PageChoice ChoosePage(const PagedForm& form, int row, int current);

// How a handler's drawing is framed on the open form: invalidated, the
// picture dropped first, the window and the bottom band erased, the title's
// underline before or after the handler (after: on the context the handler
// left, or on the first one), the picture kept always or only when the
// handler reports a change.
struct PagedRedrawStyle {
  bool invalidate = true;
  bool fresh = false;
  bool erase = false;
  bool eraseBand = false;
  enum class Underline { kNone, kBefore, kAfter, kAfterOnFirst } underline = Underline::kNone;
  bool saveAlways = true;
};
// Without an open form the handler runs alone. Returns the handler's result.
int PagedRedraw(const PagedForm& form, const PagedRedrawStyle& style, const std::function<int()>& handler);

// The keys the forms take: page up and down and the four arrows.
bool IsPagedFormKey(int key);

// Paint (layout at the first), background, activation, close and destroy,
// and the close-form command, alike for every paged form: true when the
// message was one of them, with the answer in *result.
bool PagedFormMessage(PagedForm& form, plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam,
                      intptr_t* result);
