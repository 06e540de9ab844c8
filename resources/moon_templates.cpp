/*
 * Lays out two full-screen forms, the Moon assistant and the Moon map, as lists of controls and
 * hands them to the platform's dialog registration. A builder collects the controls in design
 * pixels and converts each rectangle as it is added; the finished list then moves into a static
 * object beside the template made from it. Each layout is built on first use and reused after
 * that, so its coordinates are converted once only.
 */
#include "resources/moon_templates.h"

#include <string_view>
#include <vector>

#include "resources/design_units.h"
#include "resources/ids.h"

namespace {
using plat::DialogItem;
namespace ctl = plat::ctl;

struct MoonBuilder {
  std::vector<DialogItem> items;
  // Takes plain design pixels; a value already passed through DesignUnitsX or DesignUnitsY would
  // be converted twice.
  void Add(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy) {
    items.push_back({cls, text, id, style, DesignUnitsX(x), DesignUnitsY(y), DesignUnitsX(cx), DesignUnitsY(cy)});
  }
  void Text(std::string_view text, int id, int x, int y, int cx, int cy = 16) {
    Add(plat::kStaticClass, text, id, ctl::kNoWrap, x, y, cx, cy);
  }
  void Button(std::string_view text, int id, int x, int y, int cx, int cy = 16, uint32_t extra = 0) {
    Add(plat::kButtonClass, text, id, ctl::kPushButton | extra, x, y, cx, cy);
  }
  // The list starts hidden, 16 pixels below the trigger's top, because 16 is Text's default
  // height: a trigger at y 24 ends at 40, where its list begins.
  void Popup(int trigger, int list, int x, int y, int cx, int listHeight) {
    Text("", trigger, x, y, cx);
    Add(plat::kListViewClass, "", list, ctl::kHidden | ctl::kBorder, x, y + 16, cx, listHeight);
  }
  void OwnerPopup(int trigger, int list, int x, int y, int cx, int listHeight) {
    Text("", trigger, x, y, cx);
    Add(plat::kListViewClass, "", list, ctl::kHidden | ctl::kBorder | ctl::kOwnerDraw | ctl::kOwnerData, x, y + 16,
        cx, listHeight);
  }
};

struct MoonBuilt {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// Title row: the view popup and help; the Features and Terminator choices
// under it; the terminator list on the left; back, picture, date, time and
// today along the bottom.
const MoonBuilt& Assistant() {
  static MoonBuilt b = [] {
    MoonBuilder k;
    k.Text("", kCtlMoonTitle, 0, 0, 96);
    k.Popup(kCtlMoonView, kCtlMoonViewList, 120, 3, 92, 120);
    k.Button("", kCtlMoonHelp, 220, 2, 18, 18);
    k.Popup(kCtlMoonType, kCtlMoonTypeList, 2, 24, 70, 120);
    k.OwnerPopup(kCtlMoonFeature, kCtlMoonFeatureList, 76, 24, 160, 12 * 15);
    // Has the same corner (2, 24) as the type popup, and neither trigger starts hidden, so the
    // template does not settle which of the two is seen.
    k.Popup(kCtlMoonSize, kCtlMoonSizeList, 2, 24, 64, 64);
    k.Button("Size", kCtlMoonSortSize, 70, 24, 30);
    k.Button("Name", kCtlMoonSortName, 102, 24, 34);
    k.Button("Lat", kCtlMoonSortLat, 138, 24, 26);
    k.Add(plat::kListViewClass, "", kCtlMoonTerminatorList, ctl::kBorder | ctl::kOwnerDraw | ctl::kOwnerData, 0, 42,
          136, 254);
    k.Button("", kCtlMoonPicture, 194, 2, 18, 18);
    k.Button("", kCtlMoonBack, 4, 300, 18, 18);
    k.Button("", kCtlMoonBackHidden, 4, 300, 18, 18, ctl::kHidden);
    k.Text("", kCtlMoonDate, 90, 301, 76);
    k.Text("", kCtlMoonTime, 170, 301, 40);
    k.Button("", kCtlMoonToday, 218, 300, 18, 18);
    MoonBuilt d;
    // The items must be in d before d.t is filled from d.items; the other way round the template
    // would be made from an empty list.
    d.items = std::move(k.items);
    d.t = {static_cast<int>(kFormMoonAssistant), "MoonAssistant", plat::dlg::kFullScreen, 0, 0, 138, 186, d.items};
    return d;
  }();
  return b;
}

// No title: the map fills the form above a band of controls.
const MoonBuilt& Map() {
  static MoonBuilt b = [] {
    MoonBuilder k;
    k.Button("", kCtlMoonMapBack, 2, 300, 18, 18);
    k.Add(plat::kStaticClass, "", kCtlMoonMapOrientation, ctl::kNoWrap, 22, 300, 22, 18);
    // Not an OwnerPopup, which would put the list under its trigger: this one lies above it, from
    // y 220 over 80 pixels to 300, the trigger's top.
    k.Add(plat::kListViewClass, "", kCtlMoonMapOrientationList, ctl::kHidden | ctl::kBorder | ctl::kOwnerDraw | ctl::kOwnerData, 22,
          220, 26, 80);
    k.Button("", kCtlMoonMapInfo, 46, 300, 18, 18);
    k.Button("", kCtlMoonMapPicture, 50, 300, 18, 18);
    k.OwnerPopup(kCtlMoonMapFeature, kCtlMoonMapFeatureList, 70, 302, 108, 19 * 15);
    k.Button("-", kCtlMoonMapZoomOut, 182, 300, 16, 18);
    k.Button("+", kCtlMoonMapZoomIn, 200, 300, 16, 18);
    k.Button("", kCtlMoonMapDate, 220, 300, 18, 18);
    MoonBuilt d;
    d.items = std::move(k.items);
    d.t = {static_cast<int>(kFormMoonMap), "", plat::dlg::kFullScreen, 0, 0, 138, 186, d.items};
    return d;
  }();
  return b;
}
}  // namespace

const plat::DialogTemplate& MoonAssistantTemplate() { return Assistant().t; }
const plat::DialogTemplate& MoonMapTemplate() { return Map().t; }

void RegisterMoonTemplates() {
  plat::RegisterDialogTemplate(MoonAssistantTemplate());
  plat::RegisterDialogTemplate(MoonMapTemplate());
}
