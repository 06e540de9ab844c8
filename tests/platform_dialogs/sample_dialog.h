// A dialog with one control of every kind, and a procedure that records what
// reaches it. Rows of the owner-drawn list are drawn as "Row n".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/syscolor.h"
#include "platform/text.h"

namespace sample {

using namespace plat;

// GetDialogItem finds a control by its id, so each number here stays distinct. The OK and Cancel
// buttons use kIdOk and kIdCancel instead.
constexpr int kName = 10, kEdit = 11, kGo = 12, kGrid = 13, kLines = 14, kDay = 15, kNight = 16, kNotes = 17,
              kList = 18, kMore = 19;

// The array size must follow the entries: a 13th would not compile, and a removed one would leave
// a blank item at the end. The hidden More button spans x 50 to 80, between OK, which ends at 44,
// and Cancel, which starts at 92.
inline constexpr std::array<DialogItem, 12> kItems = {{
    {kStaticClass, "Name:", kName, ctl::kNoWrap, 4, 4, 40, 10},
    {kEditClass, "Vega", kEdit, ctl::kBorder, 46, 3, 86, 12},
    {kButtonClass, "Go", kGo, ctl::kPushButton, 4, 20, 40, 12},
    {kButtonClass, "Grid", kGrid, ctl::kAutoCheckBox, 50, 19, 40, 10},
    {kButtonClass, "Lines", kLines, ctl::kAuto3State, 50, 30, 40, 10},
    {kButtonClass, "Day", kDay, ctl::kAutoRadioButton | ctl::kGroup, 95, 19, 40, 10},
    {kButtonClass, "Night", kNight, ctl::kAutoRadioButton, 95, 30, 40, 10},
    {kEditClass, "Notes wrap at blanks when the line is full", kNotes, ctl::kMultiLine | ctl::kBorder, 4, 44, 128, 24},
    {kListViewClass, "", kList, ctl::kOwnerDraw | ctl::kOwnerData | ctl::kVScroll | ctl::kBorder, 4, 72, 128, 60},
    {kButtonClass, "More", kMore, ctl::kPushButton | ctl::kHidden, 50, 140, 30, 12},
    {kButtonClass, "OK", kIdOk, ctl::kDefPushButton, 4, 140, 40, 12},
    {kButtonClass, "Cancel", kIdCancel, ctl::kPushButton, 92, 140, 40, 12},
}};

inline constexpr DialogTemplate kTemplate{500, "Sample", dlg::kFullScreen, 0, 0, 137, 180, kItems};

struct Seen {
  std::vector<uint32_t> messages;
  std::vector<int> commands;  // MakeCommandParam values
  std::vector<NotifyRecord> notes;
  // In the order of the draw requests; a row drawn twice is listed twice.
  std::vector<int> drawnRows;
  intptr_t initParam = 0;
  // When false, OK and Cancel are still recorded but leave the dialog open.
  bool endOnOk = true;
};

// Records messages; ends on OK/Cancel with the id; draws list rows.
inline DialogProc Recorder(Seen& seen) {
  // Holds seen by reference, so seen must outlive every call of the procedure.
  return [&seen](WindowId d, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
    // Comes before the switch, so messages answered with 0 are recorded too.
    seen.messages.push_back(m);
    switch (m) {
      case msg::kInitDialog:
        seen.initParam = lp;
        // Gives the list a row count and no text; each row's text is made in kDrawItem.
        ListViewSetCount(GetDialogItem(d, kList), 40);
        return 1;
      case msg::kCommand:
        seen.commands.push_back(static_cast<int>(wp));
        if (seen.endOnOk && (CommandId(wp) == kIdOk || CommandId(wp) == kIdCancel)) EndDialog(d, CommandId(wp));
        return 1;
      case msg::kNotify:
        // Copied, so the entry stays valid whatever becomes of lp after the return.
        seen.notes.push_back(*reinterpret_cast<NotifyRecord*>(lp));
        return 1;
      case msg::kDrawItem: {
        auto* r = reinterpret_cast<DrawItemRecord*>(lp);
        seen.drawnRows.push_back(r->item);
        const bool sel = r->state & ctl::kItemSelected;
        // The fill must come before the text, whose transparent background would leave old pixels
        // showing.
        r->dc->FillRect(r->rect, GetSysColor(sel ? syscolor::kHighlight : syscolor::kWindow));
        r->dc->SetTextColor(GetSysColor(sel ? syscolor::kHighlightText : syscolor::kWindowText));
        r->dc->SetBackMode(BackMode::Transparent);
        // Only this copy is indented, so the fill keeps the row's full width.
        Rect t = r->rect;
        t.left += 3;
        r->dc->DrawText(Utf8ToU32("Row " + std::to_string(r->item)), t, text::kVCenter | text::kSingleLine);
        return 1;
      }
      default:
        return 0;
    }
  };
}

// Centre of a control in screen pixels.
inline Point CentreOf(WindowId control) {
  const Rect r = GetWindowRect(control);
  // Integer division: edges 10 and 21 give 15.
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace sample
