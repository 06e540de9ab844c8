#include "resources/observer_log_template.h"

#include <string_view>
#include <vector>

#include "resources/design_units.h"
#include "resources/ids.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

struct ObserverLogBuilder {
  std::vector<DialogItem> items;
  void Add(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy) {
    items.push_back({cls, text, id, style, DesignUnitsX(x), DesignUnitsY(y), DesignUnitsX(cx), DesignUnitsY(cy)});
  }
  void Text(std::string_view text, int id, int x, int y, int cx, int cy = 16, uint32_t more = 0) {
    Add(plat::kStaticClass, text, id, ctl::kNoWrap | more, x, y, cx, cy);
  }
  void Button(std::string_view text, int id, int x, int y, int cx, int cy = 16, uint32_t more = 0) {
    Add(plat::kButtonClass, text, id, ctl::kPushButton | more, x, y, cx, cy);
  }
  // A popup: its trigger and its hidden list below it.
  // The list opens listWidth wide (cx when 0), moved left as far as the
  // screen's edge asks.
  void Popup(int trigger, int list, int x, int y, int cx, bool ownerDrawn = false, int listWidth = 0) {
    Text("", trigger, x, y, cx, 16, ctl::kHidden);
    uint32_t style = ctl::kHidden | ctl::kBorder;
    if (ownerDrawn) style |= ctl::kOwnerDraw | ctl::kOwnerData | ctl::kVScroll;
    Add(plat::kListViewClass, "", list, style, x, y + 16, listWidth ? listWidth : cx, 40);
  }
};

struct ObserverLogBuilt {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// Both modes share the screen: the list and its buttons, and the note's
// labels, fields and popups (hidden until the form shows its mode). The
// column right of x = 190 between y = 60 and 100 is left for the Moon and
// the Sun drawn beside the fields.
const ObserverLogBuilt& ObserverLogBuiltTemplate() {
  static ObserverLogBuilt b = [] {
    ObserverLogBuilt d;
    ObserverLogBuilder k;
    const uint32_t h = ctl::kHidden;
    k.Text("", kCtlObsLogTitle, 0, 0, 96);
    k.Button("", kCtlObsLogHelp, 218, 2, 20, 20);
    // List mode.
    k.Add(plat::kListViewClass, "", kCtlObsLogList, h | ctl::kBorder | ctl::kVScroll | ctl::kOwnerDraw | ctl::kOwnerData,
          0, 26, 240, 270);
    k.Button("", kCtlObsLogBack, 4, 298, 20, 20, h);
    k.Button("", kCtlObsLogNew, 34, 298, 20, 20, h);
    k.Button("Memo", kCtlObsLogMemo, 132, 300, 44, 16, h);
    k.Button("", kCtlObsLogOpen, 186, 298, 20, 20, h);
    k.Button("", kCtlObsLogDelete, 216, 298, 20, 20, h);
    // Edit mode.
    k.Text("Date&Time", kCtlObsLogDateLabel, 4, 28, 82, 16, h);
    k.Text("", kCtlObsLogDate, 88, 28, 64, 16, h);
    k.Text("", kCtlObsLogTime, 156, 28, 32, 16, h);
    k.Button("", kCtlObsLogClock, 194, 26, 20, 20, h);
    k.Text("Location", kCtlObsLogLocationLabel, 4, 46, 82, 16, h);
    k.Text("", kCtlObsLogLocation, 88, 46, 148, 16, h);
    k.Text("Transparency", kCtlObsLogTransparencyLabel, 4, 64, 82, 16, h);
    k.Popup(kCtlObsLogTransparency, kCtlObsLogTransparencyList, 88, 64, 90);
    k.Text("Seeing", kCtlObsLogSeeingLabel, 4, 82, 82, 16, h);
    k.Popup(kCtlObsLogSeeing, kCtlObsLogSeeingList, 88, 82, 90);
    k.Text("Visual Limit", kCtlObsLogVisualLimitLabel, 4, 100, 82, 16, h);
    k.Text("", kCtlObsLogVisualLimit, 88, 100, 50, 16, h);
    k.Text("Filter", kCtlObsLogFilterLabel, 4, 118, 82, 16, h);
    k.Text("", kCtlObsLogFilter, 88, 118, 148, 16, h);
    k.Text("Scope", kCtlObsLogScopeLabel, 4, 136, 82, 16, h);
    k.Text("", kCtlObsLogScope, 88, 136, 46, 16, h);
    // Eyepiece rows name the eyepiece and its focal length: nearly the
    // screen's width.
    k.Popup(kCtlObsLogEyepiece, kCtlObsLogEyepieceList, 138, 136, 98, true, 232);
    k.Text("Object/Event", kCtlObsLogObjectLabel, 4, 154, 82, 16, h);
    k.Text("", kCtlObsLogObject, 88, 154, 124, 16, h);
    k.Button("", kCtlObsLogFinder, 216, 152, 20, 20, h);
    k.Popup(kCtlObsLogDifficulty, kCtlObsLogDifficultyList, 4, 174, 84);
    k.Popup(kCtlObsLogBrightness, kCtlObsLogBrightnessList, 96, 174, 70);
    k.Button("", kCtlObsLogPicture, 216, 172, 20, 20, h);
    k.Text("Comments", kCtlObsLogCommentsLabel, 4, 194, 82, 16, h);
    k.Text("", kCtlObsLogComments, 4, 212, 232, 82, h);
    k.Button("", kCtlObsLogCancel, 4, 298, 20, 20, h);
    k.Button("", kCtlObsLogSave, 216, 298, 20, 20, h);
    d.items = k.items;
    d.t = {static_cast<int>(kFormObserverLog), "ObserverLog", plat::dlg::kFullScreen, 0, 0, 138, 180, d.items};
    return d;
  }();
  return b;
}

}  // namespace

const plat::DialogTemplate& ObserverLogTemplate() { return ObserverLogBuiltTemplate().t; }

void RegisterObserverLogTemplate() { plat::RegisterDialogTemplate(ObserverLogTemplate()); }
