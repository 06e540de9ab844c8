/*
 * Runs the preference page dialogs from layout tables: one shared dialog procedure builds the
 * controls a layout lists, paints them and turns taps into commands. Opening a page fills
 * `current` first, then sets up the controls, then loads their values through PrefPageInit.
 * PrefsCommand takes the open page from `current`, so it answers 0 while no page is open. Leaving
 * a page goes through PrefPageSave, and a 0 from it keeps the page on screen. Row drawing and
 * typed-letter lookup find their popup by list id in the same layout.
 */
#include "settings/pref_pages.h"

#include <cstdio>
#include <string>

#include "catalog/eyepiece_popup.h"
#include "services/mode_icon.h"
#include "platform/color.h"
#include "platform/controls.h"
#include "platform/core/info.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"
#include "services/serial_port.h"
#include "shell/display_scale.h"
#include "shell/color_scheme.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/modal_dialogs.h"
#include "shell/popups.h"
#include "shell/title.h"

namespace {

constexpr plat::Color kPrefPagesInfoKey = plat::Rgb(0, 255, 0);
// The same id stands as a plain number in kBindings and in PrefPage1Save, so all of them must
// change together.
constexpr int kDriveTrigger = 1409;
constexpr int kEyepieceTrigger = 1467;

// The id is that of an info button; PrefsCommand searches the table for it. The bullets are byte
// 0x95 of Windows-1252, and a space follows each one because a hex escape would swallow a hex
// digit standing right after it.
struct HelpText {
  int id;
  const char* first;
  // Empty, not null, when the help has a single text.
  const char* second;
};
// Each help shows its first text, a line break and its second text.
constexpr HelpText kHelp[] = {
    {1485,
     "\x95 Select your drive from the list or tap None if yours is not present.\n\x95 Encoders require binary input "
     "pulses and negative value for a reverse setting!",
     "\x95 If applicable set Scope Port, GPS Port,and Camera Port."},
    {1487,
     "\x95 A star's position will be corrected for refraction and/or Earth effects of aberration, precession & "
     "nutation.",
     "\x95 Use Polar for polar aligned scopes and 2-Star for all others.\n\x95 Horizon is used to compute rise and "
     "set."},
    {1488,
     "\x95 These items are used, along with the Sun's and Moon's brightness, to compute your naked eye visual "
     "magnitude limit.",
     "\x95 It is a NightTripper selection criteria."},
    {1489, "\x95 Scope Diameter (in mm) and F-Ratio are used to compute an object's visibility indicator.",
     "\x95 Mount Type is used for the 2- and N-StarAlignment tools."},
    {1490, "\x95 The number selected is the set of objects to be displayed on the SkyChart.",
     "\x95 Time mode allows you to manually enter a date and time.\n\x95 Night Mode will darken and redden the "
     "display to preserve night vision."},
    {1469, "\x95 Set Rendering to Precision to get more accurate star and object positions.",
     "\x95 Select your eyepiece to display its field of view within Skychart."},
    {1623, "Set Star and Object magnitude limit for each Zoom Level.", ""},
    {1492, "\x95 Jupiter's Great Red Spot (GRS) longitude is used to compute its transit time.",
     "\x95 DeltaT (difference between \"Terrestrial Time\" TT, and \"Universal Time\" UT) is used to compute "
     "Topocentric positions."},
    {1486, "Set the format for RA and Dec.", ""},
};

// These three popups share one port list, so they take their rows, their drawing and their row
// names from the serial port service instead of the layout.
bool IsPortPopup(int trigger) { return trigger == 1407 || trigger == 1401 || trigger == 1428; }

// State of the one page that is open. It is replaced whole when a page opens and cleared when that
// page closes or is destroyed.
struct PageWindow {
  plat::WindowId dialog = 0;
  const PrefPageLayout* layout = nullptr;
  // Set to 1 once a page is fully initialised. While it is nonzero a paint also places the
  // buttons; PaintForm and HandleFormActivate receive it too.
  int justOpened = 0;
  ShellActivationRecord activation;
};
PageWindow current;

const PrefPageLayout* CurrentLayout() { return current.layout; }

// Draw and notify messages carry the list's id, not the trigger's, so this maps back to the layout
// item. Null means no page is open or the list is not a popup of this page.
const PrefItem* FindByList(int listId) {
  if (!current.layout) return nullptr;
  for (const PrefItem& p : current.layout->items)
    if ((p.kind == PrefKind::kPopup || p.kind == PrefKind::kIconPopup) && p.listId == listId) return &p;
  return nullptr;
}

// Null means the popup shows plain text rows.
RowDrawFunc RowDrawerOf(const PrefItem& p) {
  if (p.kind == PrefKind::kIconPopup) return DrawModeIcon;
  if (IsPortPopup(p.id)) return DrawPortName;
  if (p.id == kEyepieceTrigger) return DrawEyepieceListItem;
  return nullptr;
}

void InitPagePopup(plat::WindowId dialog, const PrefItem& p) {
  plat::WindowId list = plat::GetDialogItem(dialog, p.listId);
  // The layout's own row count holds only for fixed lists; the branches below replace it where the
  // rows are known at run time.
  int rows = static_cast<int>(p.rows.size());
  if (p.kind == PrefKind::kIconPopup) {
    rows = kZoomViewRows;
  } else if (IsPortPopup(p.id)) {
    // The port list has to be built before SerialPortCount is asked for its length.
    BuildPortList();
    rows = SerialPortCount();
  } else if (p.id == kEyepieceTrigger) {
    // One row more than there are eyepieces, for the choice of no eyepiece.
    rows = EyepieceCount() + 1;
  }
  // Without row texts the list gets only a row count, and its rows are drawn by callback.
  if (p.rows.empty())
    SetListChoices(list, nullptr, rows);
  else
    SetListChoices(list, p.rows.data(), rows);
  // A visible row limit is passed on only when it really shortens the list: a limit of 8 with 20
  // rows gives 8, but with 5 rows it gives -1.
  InitPopup(dialog, p.id, p.listId, rows, p.visibleRows > 0 && p.visibleRows < rows ? p.visibleRows : -1, 0);
  // Icon popups are left out because their trigger shows a bitmap, set through SetPopupIcon,
  // rather than a drawn row.
  if (RowDrawFunc draw = RowDrawerOf(p); draw && p.kind != PrefKind::kIconPopup) SetPopupDrawFunc(dialog, p.id, draw);
}

void InitPageControls(plat::WindowId dialog, const PrefPageLayout& page) {
  for (const PrefItem& p : page.items) {
    switch (p.kind) {
      case PrefKind::kTitle: break;
      case PrefKind::kSection: InitLabel(dialog, p.id); break;  // bold
      case PrefKind::kLabel: break;
      case PrefKind::kPopup:
      case PrefKind::kIconPopup: InitPagePopup(dialog, p); break;
      case PrefKind::kField: InitField(dialog, p.id, 0); break;
      case PrefKind::kInfo: InitButtonIcon(dialog, p.id, kBmpInfo, 1, kPrefPagesInfoKey); break;
      case PrefKind::kCheck:
      case PrefKind::kButton: break;
    }
  }
}

// The title is freed by its own id; items that have no control carry kNoControlId and are skipped.
void FreePageControls(plat::WindowId dialog, const PrefPageLayout& page) {
  FreeControl(dialog, page.titleId);
  for (const PrefItem& p : page.items)
    if (p.id != kNoControlId) FreeControl(dialog, p.id);
}

// Ok down by the extra height, Prev and Next also right by the extra width;
// on pages 4 and 5 of a short screen the three move up instead.
void LayoutPage(plat::WindowId dialog, const PrefPageLayout& page, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy);
  int screenWidth = 0, screenHeight = 0;
  GetScreenSize(&screenWidth, &screenHeight);
  // The limit is 260 layout units turned into pixels: at a vertical scale of 1.5 a screen of 390
  // pixels or less counts as short.
  const bool shortScreen = screenHeight <= static_cast<int>(260 * DisplayScaleY);
  if ((page.page == 4 || page.page == 5) && shortScreen) {
    // An id of 0 means the page has no such button.
    for (int id : {page.okId, page.prevId, page.nextId})
      if (id) MoveControlBy(dialog, id, 0, -ScaledY(20), 0, 0);
  } else if (dx != 0 || dy != 0) {
    if (page.okId) MoveControlBy(dialog, page.okId, 0, dy, 0, 0);
    for (int id : {page.prevId, page.nextId})
      if (id) MoveControlBy(dialog, id, dx, dy, 0, 0);
  }
  // 1398 is the Cursor trigger. Hiding it does not take it out of the save: PrefPage3Save still
  // reads its list, which holds the row loaded from Preferences.
  if (page.page == 3) {
    ShowControl(dialog, 148, !shortScreen);
    ShowControl(dialog, 1398, !shortScreen);
  }
}

void DrawPage() {
  if (!current.layout || !current.dialog) return;
  plat::DC* dc = GetDrawDC();
  if (!dc) return;
  // A rule in the selection colour just below each section title.
  const int width = plat::GetClientRect(current.dialog).width();
  for (const PrefItem& p : current.layout->items) {
    if (p.kind != PrefKind::kSection) continue;
    const plat::WindowId label = plat::GetDialogItem(current.dialog, p.id);
    if (!label) continue;
    const plat::Rect r = plat::GetWindowRect(label);
    // The label's rectangle is in screen coordinates, while the fill needs client coordinates of
    // the page.
    const int bottom = plat::ScreenToClient(current.dialog, {r.left, r.bottom}).y;
    dc->FillRect({0, bottom, width, bottom + ScaledY(2)}, GetSelectColor());
  }
}

void RedrawPage(plat::WindowId dialog) {
  EraseWindow(dialog);
  plat::InvalidateRect(dialog, nullptr, true);
  // The children are invalidated one by one so that controls are repainted too, not just the page
  // behind them.
  for (plat::WindowId c : plat::GetChildren(dialog)) plat::InvalidateRect(c, nullptr, true);
}

const PrefPageLayout* PageNumber(int n) {
  auto pages = PreferencePageLayouts();
  // Pages count from 1, so page 1 is element 0. Any number outside the table gives null.
  return n >= 1 && n <= static_cast<int>(pages.size()) ? &pages[static_cast<size_t>(n - 1)] : nullptr;
}

// A field tapped: the text entry, then the range check; a refused text puts
// the field's previous text back.
void EditPageField(plat::WindowId dialog, int fieldId) {
  // A field without an entry in the range table cannot be edited here.
  const FieldRange* range = FindFieldRange(fieldId);
  if (!range) return;
  // The old text must be read before the dialog runs, since the dialog writes the field itself.
  char before[kGetFieldMaxSize] = "";
  GetField(fieldId, before, sizeof before);
  EditFieldDialog(dialog, fieldId, range->entryLabel, range->entryLength);
  char after[kGetFieldMaxSize] = "";
  GetField(fieldId, after, sizeof after);
  // Only the verdict matters here; the number is dropped, and the page's save parses the field's
  // text again.
  double value = 0;
  if (!ParseFieldValue(*range, after, &value)) {
    SetField(fieldId, before);
    ShowInfo(range->message, "");
  }
}

intptr_t PreferenceFormProc(int pageNumber, plat::WindowId dialog, uint32_t message, uintptr_t wparam,
                            intptr_t lparam) {
  namespace msg = plat::msg;
  // The page comes from the caller's fixed number and not from `current`, which is not yet set
  // when kInitDialog arrives.
  const PrefPageLayout* page = PageNumber(pageNumber);
  if (!page) return 0;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, std::string(page->title));
      InitTitle(dialog, page->titleId, std::string(page->title).c_str());
      // `current` is filled before the controls are set up, so that a draw or notify message sent
      // during the setup already finds its popup.
      current = PageWindow{};
      current.dialog = dialog;
      current.layout = page;
      InitPageControls(dialog, *page);
      // Values are loaded after InitPageControls because selecting a row needs a list that already
      // has its rows.
      PrefPageInit(page->page);
      current.justOpened = 1;
      return 1;
    case msg::kPaint:
      if (current.dialog != dialog) return 0;
      // The buttons are moved by offsets, not to fixed places, so this must be tied to the opening
      // of the page; done at every paint, the moves could add up.
      if (current.justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        LayoutPage(dialog, *page, client.width(), client.height());
      }
      PaintForm(dialog, DrawPage, &current.justOpened, 0, 1);
      return 1;
    case msg::kEraseBackground:
      // Reports the background as dealt with, which leaves all the painting to kPaint.
      return 1;
    case msg::kActivate:
      if (current.dialog == dialog)
        HandleFormActivate(dialog, wparam, lparam, &current.activation, current.justOpened);
      return 0;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      const PrefItem* p = record ? FindByList(record->controlId) : nullptr;
      if (!p) return 0;
      // The trigger and its open list use the same drawing function, so a row looks alike in both.
      if (RowDrawFunc draw = RowDrawerOf(*p)) DrawListItem(dialog, record, draw);
      return 1;
    }
    case msg::kNotify: {
      // The drawn rows' names, for the letters typed in an open list.
      const auto* record = reinterpret_cast<const plat::NotifyRecord*>(lparam);
      const PrefItem* p = record ? FindByList(record->id) : nullptr;
      if (!p) return 0;
      // Drawn rows have no text in the list, so their names are supplied on request. Popups with
      // plain text fall through to 0.
      if (p->id == kEyepieceTrigger) return AnswerRowName(lparam, p->listId, EyepieceRowName);
      if (IsPortPopup(p->id))
        return AnswerRowName(lparam, p->listId, [](int row) {
          char name[64] = "";
          GetSerialPortName(row, name, sizeof name);
          return std::string(name);
        });
      return 0;
    }
    case kMsgFieldTapped:
      EditPageField(dialog, static_cast<int>(wparam));
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        FreePageControls(dialog, *page);
        // Cleared only if it still belongs to this dialog; otherwise a page opened in the meantime
        // would lose its state.
        if (current.dialog == dialog) current = PageWindow{};
        CloseForm(static_cast<int>(page->formId));
        return 1;
      }
      // The general Ok command is turned into the page's own Ok button, so both take the same
      // saving path.
      if (id == kCmdOk) return PrefsCommand(page->okId);
      return PrefsCommand(id);
    }
    case msg::kDestroy:
      if (current.dialog == dialog) current = PageWindow{};
      return 0;
  }
  return 0;
}

// A View row chosen: stored at once, and the trigger shows its icon.
void StoreZoomView(const PrefItem& p) {
  const int row = GetListSelection(p.listId);
  // The View triggers are the even ids from 1662 to 1680, one for each zoom level: 1668 gives
  // (1668 - 1662) / 2 = 3. PrefPage4Init uses the reverse formula.
  const int zoom = (p.id - 1662) / 2;
  // No chosen row, or an id outside the ten levels, leaves Preferences untouched and the array
  // index in range.
  if (row < 0 || row >= kZoomViewRows || zoom < 0 || zoom > 9) return;
  Preferences.ZoomView[zoom] = row;
  WritePreferencesFile();
  SetPopupIcon(current.dialog, p.id, ModeIconBitmap(row), 1, plat::kWhite);
  RedrawControl(current.dialog, p.id);
}

void LeavePage(const PrefPageLayout& page, uint32_t nextForm) {
  // The save has to come first: it reads the controls of the page that is about to go away.
  if (!PrefPageSave(page.page)) return;
  if (nextForm)
    GotoForm(nextForm);
  else
    ReturnToPreviousForm();
}

}  // namespace

void PrefPageInit(int page) {
  switch (page) {
    case 1: PrefPage1Init(); break;
    case 2: PrefPage2Init(); break;
    case 3: PrefPage3Init(); break;
    case 4: PrefPage4Init(); break;
    case 5: PrefPage5Init(); break;
    case 6: PrefPage6Init(); break;
  }
}

int PrefPageSave(int page) {
  // An unknown page number ends in 0, which LeavePage takes as a refusal to leave.
  switch (page) {
    case 1: return PrefPage1Save();
    case 2: return PrefPage2Save();
    case 3: return PrefPage3Save();
    case 4: return PrefPage4Save();
    case 5: return PrefPage5Save();
    case 6: return PrefPage6Save();
  }
  return 0;
}

int PrefsCommand(int controlId) {
  const PrefPageLayout* page = CurrentLayout();
  if (!page) return 0;
  if (controlId == page->okId) {
    LeavePage(*page, 0);
    return 1;
  }
  if (page->nextId && controlId == page->nextId) {
    // The result of PageNumber is used unchecked, so a layout may carry a nextId only if a page
    // follows it, and a prevId only if one precedes it.
    LeavePage(*page, PageNumber(page->page + 1)->formId);
    return 1;
  }
  if (page->prevId && controlId == page->prevId) {
    LeavePage(*page, PageNumber(page->page - 1)->formId);
    return 1;
  }
  for (const HelpText& h : kHelp)
    if (h.id == controlId) {
      ShowInfo(h.first, h.second);
      return 1;
    }
  const PrefItem* item = FindPrefItem(*page, controlId);
  if (!item) return 0;
  if (page->page == 1 && controlId == kDriveTrigger) {
    // The drive takes effect at once; the page comes back as stored, so the
    // encoder fields follow the drive.
    const int row = GetListSelection(item->listId);
    // With no row chosen (a negative selection) the stored drive stays, but the page is still
    // reloaded.
    if (row >= 0) Preferences.ScopeDrive = row;
    WritePreferencesFile();
    // PrefPage1Init decides from Preferences.ScopeDrive whether the encoder fields show, so the
    // new drive must be stored before this call.
    PrefPage1Init();
    RedrawPage(current.dialog);
    return 1;
  }
  if (item->kind == PrefKind::kIconPopup) {
    StoreZoomView(*item);
    return 1;
  }
  // Other popups and check boxes need nothing now; their state is read from the controls when the
  // page is saved.
  return 0;
}

namespace {

// A port's name in the width it has. Too long, it gives up the "COM1: " of
// row 1 first, then the start of its device path behind an ellipsis: the end
// of a path names the device.
std::string PortNameIn(std::string name, int width) {
  const auto fits = [width](const std::string& t) { return CharsWidth(t.c_str(), static_cast<int>(t.size())) <= width; };
  if (fits(name)) return name;
  const size_t colon = name.find(": ");
  // In "COM1: /dev/ttyUSB0" the colon is at 4, so six characters go and "/dev/ttyUSB0" remains.
  if (name.rfind("COM", 0) == 0 && colon != std::string::npos) name.erase(0, colon + 2);
  if (fits(name)) return name;
  while (name.size() > 1 && !fits("\x85" + name)) name.erase(0, 1);
  // The loop stops at one character, so a very narrow width still shows the ellipsis and the last
  // letter, even if that does not fit.
  return "\x85" + name;
}

}  // namespace

void DrawPortName(int16_t row, Rect* bounds, int) {
  if (!bounds) return;
  char name[512] = "";
  GetSerialPortName(row, name, sizeof name);
  const int inset = static_cast<int>(2 * DisplayScaleX);
  // The text starts inset from the left edge, so that much less width is left for it.
  const std::string shown = PortNameIn(name, bounds->width - inset);
  DrawTextAtCurrentFont(shown.c_str(), static_cast<int>(shown.size()), bounds->x + inset, bounds->y);
}

// The dialog callback has no argument for a page number, so each page has its own entry point that
// supplies it.
intptr_t Preference1FormProc(plat::WindowId d, uint32_t m, uintptr_t w, intptr_t l) {
  return PreferenceFormProc(1, d, m, w, l);
}
intptr_t Preference2FormProc(plat::WindowId d, uint32_t m, uintptr_t w, intptr_t l) {
  return PreferenceFormProc(2, d, m, w, l);
}
intptr_t Preference3FormProc(plat::WindowId d, uint32_t m, uintptr_t w, intptr_t l) {
  return PreferenceFormProc(3, d, m, w, l);
}
intptr_t Preference4FormProc(plat::WindowId d, uint32_t m, uintptr_t w, intptr_t l) {
  return PreferenceFormProc(4, d, m, w, l);
}
intptr_t Preference5FormProc(plat::WindowId d, uint32_t m, uintptr_t w, intptr_t l) {
  return PreferenceFormProc(5, d, m, w, l);
}
intptr_t Preference6FormProc(plat::WindowId d, uint32_t m, uintptr_t w, intptr_t l) {
  return PreferenceFormProc(6, d, m, w, l);
}
