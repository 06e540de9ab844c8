#include "shell/modal_dialogs.h"

#include <cstdio>
#include <string>
#include <utility>

#include "compute/angle_format.h"
#include "platform/controls.h"
#include "platform/core/info.h"
#include "platform/system.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "resources/modal_dialog_templates.h"
#include "shell/control_blocks.h"
#include "shell/fields.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/title.h"

namespace {

// The text-entry dialog's state; the dialog is modal, so one use at a time.
struct EntryState {
  std::string text;   // narrow, at most 255 characters
  std::string label;  // narrow, at most 63 characters
  int maximumLength = 0;
  int ended = 0;
  EntryLines lines = EntryLines::kOne;
} entry;

struct PositionState {
  std::string name, first, second;  // narrow, at most 25 characters each
  int mode = 0;
  int result = 0;
} position;

std::string Cut(std::string text, size_t most) {
  if (text.size() > most) text.resize(most);
  return text;
}

const plat::DialogTemplate* Template(int id) {
  if (!plat::FindDialogTemplate(id)) RegisterModalDialogTemplates();
  return plat::FindDialogTemplate(id);
}

intptr_t RunOver(int id, plat::WindowId owner, plat::DialogProc proc) {
  const plat::DialogTemplate* t = Template(id);
  if (!t) return -1;
  // A quit ends the dialog's loop without its own close: the controls it set
  // up leave the registry as their windows go, and the form under it closes
  // clean.
  return plat::RunModalDialog(*t, owner, std::move(proc));
}

// Copies at most 14 characters and a terminator into a caller's buffer of 15.
void GiveBack(char* out, const std::string& text) {
  if (!out) return;
  std::snprintf(out, kPositionTextMax + 1, "%s", text.c_str());
}

std::string FieldText(plat::WindowId dialog, int id) {
  return NarrowText(plat::GetWindowText(ControlOf(dialog, id)));
}

void SetNightLevel(plat::WindowId dialog, int level) {
  Preferences.NightMode = level;
  char text[64];
  std::snprintf(text, sizeof text, "Current Mode: <%s> mode", NightModeLevelName(level));
  SetField(kCtlNightModeCurrent, text);
  ApplyNightColors(level);
  plat::InvalidateRect(dialog, nullptr, true);
  for (plat::WindowId c : plat::GetChildren(dialog)) plat::InvalidateRect(c, nullptr, true);
}

// The draw DC as it is before a modal dialog, to make it current again after.
std::unique_ptr<plat::DC> NoteDrawDC() {
  return DrawTarget.dc ? std::make_unique<plat::DC>(*DrawTarget.dc) : nullptr;
}

void RestoreDrawWindow(plat::WindowId owner, const std::unique_ptr<plat::DC>& dc) {
  if (dc)
    SetDrawWindow(owner, *dc);
  else
    SetDrawWindow(owner, plat::GetDC(owner));
}

void PaintRule(plat::WindowId dialog, int titleId) {
  plat::DC dc = plat::BeginPaint(dialog);
  DrawRuleUnderControl(dialog, dc, titleId);
  plat::EndPaint(dialog);
}

}  // namespace

const char* NightModeLevelName(int level) {
  static const char* const names[4] = {"Normal", "Dark", "Medium", "Bright"};
  return level >= 0 && level < 4 ? names[level] : names[0];
}

int RunModalForm(int dialogId, plat::DialogProc proc) {
  plat::WindowId owner = GetActiveForm();
  std::unique_ptr<plat::DC> dc = NoteDrawDC();
  // The modal form keeps a picture of its own: the form under it paints from
  // its own picture again afterwards, not from the modal form's (a box or a
  // menu closed over it then leaves nothing behind).
  OffscreenWindow* ownerPicture = std::exchange(offscreenSaved, nullptr);
  RunOver(dialogId, owner, std::move(proc));
  FreeFormOffscreen();
  offscreenSaved = ownerPicture;
  if (plat::IsWindow(owner)) {
    // The modal form's own close gives the owner back; a quit ends it
    // without that close, and the caller goes on with the owner's fields.
    SetActiveForm(owner);
    RestoreDrawWindow(owner, dc);
    EraseWindow(owner);
    plat::InvalidateRect(owner, nullptr, true);
    plat::SetFocus(owner);
  }
  return 1;
}

void EditFieldDialog(plat::WindowId form, int fieldId, const char* label, int maximumLength, EntryLines lines) {
  SaveFormOffscreen();
  plat::WindowId field = ControlOf(form, fieldId);
  entry.text = Cut(NarrowText(plat::GetWindowText(field)), kEntryTextMax);
  entry.label = Cut(label ? label : "", kEntryLabelMax);
  entry.maximumLength = maximumLength;
  entry.lines = lines;
  RunOver(kDialogEditField, form, EditFieldDialogProc);
  plat::InvalidateRect(form, nullptr, true);
  if (field) {
    SetControlTextOf(field, WidenText(entry.text));
    plat::InvalidateRect(field, nullptr, true);
  }
  // What the box covered is painted now: a drawing that follows, and the
  // form's picture saved after it, hold nothing of the box.
  if (plat::IsWindow(form)) {
    plat::UpdateWindow(form);
    for (plat::WindowId c : plat::GetChildren(form)) plat::UpdateWindow(c);
  }
}

intptr_t EditFieldDialogProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  switch (message) {
    case plat::msg::kInitDialog: {
      int width = 0, height = 0;
      GetScreenSize(&width, &height);
      // The lower part of the screen; the room below the controls is the on-screen keyboard's.
      int top = height - ScaledX(320) + ScaledX(136);
      plat::MoveWindow(dialog, plat::Rect::FromSize(0, top, width, height - ScaledX(136)), true);
      SetControlTextOf(ControlOf(dialog, kCtlEditFieldLabel), WidenText(entry.label));
      plat::WindowId edit = ControlOf(dialog, kCtlEditFieldText);
      // The box wraps a long text to show it whole; a one-line field's Return
      // goes to OK.
      const uint32_t style = plat::GetStyle(edit) & ~plat::ctl::kOneLine;
      plat::SetStyle(edit, entry.lines == EntryLines::kOne ? style | plat::ctl::kOneLine : style);
      if (entry.maximumLength > 1) plat::SetEditLimit(edit, std::min(entry.maximumLength - 1, kEntryTextMax));
      SetControlTextOf(edit, WidenText(entry.text));
      plat::SetFocus(edit);
      // A one-line value opens marked: what is typed replaces it, and an
      // arrow key or a tap keeps it to be mended.
      if (entry.lines == EntryLines::kOne) plat::SetEditSelection(edit, 0, -1);
      entry.ended = 0;
      return 1;
    }
    case plat::msg::kCommand:
      if (plat::CommandId(wparam) == plat::kIdOk) {
        int most = std::min(std::max(entry.maximumLength - 1, 0), kEntryTextMax);
        entry.text = Cut(FieldText(dialog, kCtlEditFieldText), static_cast<size_t>(most));
        // A break kept from an older text would hide in a one-line name.
        if (entry.lines == EntryLines::kOne)
          for (char& c : entry.text)
            if (c == '\n' || c == '\r') c = ' ';
        entry.ended = 1;
        plat::EndDialog(dialog, 1);
        return 1;
      }
      if (plat::CommandId(wparam) == plat::kIdCancel) {
        entry.ended = 1;
        plat::EndDialog(dialog, 2);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

int PositionInputDialog(plat::WindowId owner, int mode, char* name, char* first, char* second) {
  std::unique_ptr<plat::DC> dc = NoteDrawDC();
  position.name = Cut(name ? name : "", 25);
  position.first = Cut(first ? first : "", 25);
  position.second = Cut(second ? second : "", 25);
  position.result = 0;
  position.mode = mode;
  SaveFormOffscreen();
  intptr_t command = RunOver(kDialogPositionInput, owner, PositionInputDialogProc);
  SetActiveForm(owner);
  if (plat::IsWindow(owner)) RestoreDrawWindow(owner, dc);
  if (!position.result) return 0;
  GiveBack(name, position.name);
  GiveBack(first, position.first);
  GiveBack(second, position.second);
  return command == kCtlPositionCancel ? 0 : 1;
}

int ReadPositionFields(int mode, const char* first, const char* second, double* a, double* b) {
  const bool altAz = mode == 0;
  double x = 0, y = 0;
  if (!ReadTypedAngle(first, 0.0, altAz ? 360.0 : 24.0, &x)) return 1;
  if (!ReadTypedAngle(second, -90.0, 90.0, &y)) return 2;
  if (a) *a = x;
  if (b) *b = y;
  return 0;
}

const char* PositionFieldMessage(int mode, int field) {
  if (mode == 0)
    return field == 1 ? "Az: type ddd:mm:ss from 0 to 360 degrees." : "Alt: type dd:mm:ss from -90 to 90 degrees.";
  return field == 1 ? "RA: type hh:mm:ss from 0 to 24 hours." : "Dec: type dd:mm:ss from -90 to 90 degrees.";
}

void PositionInputFreeControls(plat::WindowId dialog) {
  for (int id : {kCtlPositionTitle, kCtlPositionName, kCtlPositionFirst, kCtlPositionSecond}) FreeControl(dialog, id);
}

intptr_t PositionInputDialogProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  switch (message) {
    case plat::msg::kInitDialog: {
      int width = 0;
      GetScreenSize(&width, nullptr);
      plat::MoveWindow(dialog, plat::Rect::FromSize(0, 0, width, ScaledX(120)), true);
      InitDialogTitle(dialog, kCtlPositionTitle, "Position input");
      for (int id : {kCtlPositionName, kCtlPositionFirst, kCtlPositionSecond}) InitField(dialog, id, 1);
      if (position.mode == 0) {
        SetControlTextOf(ControlOf(dialog, kCtlPositionFirstLabel), "Az");
        SetControlTextOf(ControlOf(dialog, kCtlPositionSecondLabel), "Alt");
      }
      SetControlTextOf(ControlOf(dialog, kCtlPositionName), WidenText(position.name));
      SetControlTextOf(ControlOf(dialog, kCtlPositionFirst), WidenText(position.first));
      SetControlTextOf(ControlOf(dialog, kCtlPositionSecond), WidenText(position.second));
      plat::SetFocus(dialog);
      entry.ended = 0;
      return 1;
    }
    case plat::msg::kCommand: {
      int id = plat::CommandId(wparam);
      if (id != plat::kIdOk && id != kCtlPositionOk && id != kCtlPositionCancel) return 0;
      if (id != kCtlPositionCancel) {
        std::string first = Cut(FieldText(dialog, kCtlPositionFirst), kPositionTextMax);
        std::string second = Cut(FieldText(dialog, kCtlPositionSecond), kPositionTextMax);
        // A place the list could not hold is refused here, the texts kept
        // for mending.
        if (const int field = ReadPositionFields(position.mode, first.c_str(), second.c_str(), nullptr, nullptr)) {
          ShowInfo(PositionFieldMessage(position.mode, field), "Nothing was added.");
          return 1;
        }
        position.name = Cut(FieldText(dialog, kCtlPositionName), kPositionTextMax);
        position.first = std::move(first);
        position.second = std::move(second);
      }
      position.result = 1;
      entry.ended = 1;
      PositionInputFreeControls(dialog);
      plat::EndDialog(dialog, id);
      return 1;
    }
    case plat::msg::kPaint:
      PaintRule(dialog, kCtlPositionTitle);
      return 1;
    default:
      return 0;
  }
}

int NightModeDialog() {
  plat::WindowId form = GetActiveForm();
  RunOver(kDialogNightMode, form, NightModeDialogProc);
  SetActiveForm(form);
  GotoForm(GetCurrentFormId());
  return 1;
}

intptr_t NightModeDialogProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  switch (message) {
    case plat::msg::kPaint:
      PaintRule(dialog, kCtlNightModeTitle);
      return 1;
    case plat::msg::kInitDialog: {
      int width = 0;
      GetScreenSize(&width, nullptr);
      plat::MoveWindow(dialog, plat::Rect::FromSize(0, 0, width, ScaledY(88)), true);
      InitDialogTitle(dialog, kCtlNightModeTitle, "NightMode Settings");
      SetActiveForm(dialog);
      char text[64];
      std::snprintf(text, sizeof text, "Current Mode: <%s> mode", NightModeLevelName(Preferences.NightMode));
      SetField(kCtlNightModeCurrent, text);
      // The level buttons stay at the right edge of wider screens.
      int dx = static_cast<int>(width - 240 * DisplayScaleX);
      for (int id : {kCtlNightModeDark, kCtlNightModeMedium, kCtlNightModeBright}) MoveControlBy(dialog, id, dx, 0, 0, 0);
      return 1;
    }
    case plat::msg::kCommand:
      switch (plat::CommandId(wparam)) {
        case kCtlNightModeDark: SetNightLevel(dialog, 1); return 1;
        case kCtlNightModeMedium: SetNightLevel(dialog, 2); return 1;
        case kCtlNightModeBright: SetNightLevel(dialog, 3); return 1;
        case kCtlNightModeOff: SetNightLevel(dialog, 0); return 1;
        case kCtlNightModeColors2003: LoadDefaultSysColors(2003); SetNightLevel(dialog, 0); return 1;
        case kCtlNightModeColors2005: LoadDefaultSysColors(2005); SetNightLevel(dialog, 0); return 1;
        case plat::kIdOk:
        case plat::kIdCancel:  // Escape or closing: the level in force stays
          FreeControl(dialog, kCtlNightModeTitle);
          plat::EndDialog(dialog, 1);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}
