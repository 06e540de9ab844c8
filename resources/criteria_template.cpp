#include "resources/criteria_template.h"

#include <string_view>
#include <vector>

#include "resources/design_units.h"
#include "resources/ids.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

constexpr int kNoId = 0xFFFF;  // texts that nothing addresses

struct CriteriaBuilder {
  std::vector<DialogItem> items;
  void Add(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy) {
    items.push_back({cls, text, id, style, DesignUnitsX(x), DesignUnitsY(y), DesignUnitsX(cx), DesignUnitsY(cy)});
  }
  void Text(std::string_view text, int id, int x, int y, int cx, int cy = 16) {
    Add(plat::kStaticClass, text, id, ctl::kNoWrap, x, y, cx, cy);
  }
  void Button(int id, int x, int y) { Add(plat::kButtonClass, "", id, ctl::kPushButton, x, y, 20, 20); }
  // A labelled popup row: the label, the trigger and its hidden list below it.
  void Popup(std::string_view label, int trigger, int list, int y, bool ownerDrawn = false, bool scroll = false,
             int listWidth = 134) {
    Text(label, kNoId, 4, y, 96);
    Text("", trigger, 102, y, 134);
    uint32_t style = ctl::kHidden | ctl::kBorder;
    if (ownerDrawn) style |= ctl::kOwnerDraw | ctl::kOwnerData;
    if (scroll) style |= ctl::kVScroll;
    Add(plat::kListViewClass, "", list, style, 102, y + 16, listWidth, 40);
  }
};

struct CriteriaBuilt {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// Three sections under their titles (vision, object, date and time), each
// title with its trash button on the right; back, N and + at the bottom
// left, - alone at the bottom right.
const CriteriaBuilt& CriteriaBuiltTemplate() {
  static CriteriaBuilt b = [] {
    CriteriaBuilt d;
    CriteriaBuilder k;
    k.Text("", kCtlCriteriaTitle, 0, 0, 180);
    k.Button(kCtlCriteriaHelp, 218, 2);
    k.Text("Vision Criteria", kCtlCriteriaVisionLabel, 4, 27, 200);
    k.Button(kCtlCriteriaVisionTrash, 216, 23);
    k.Popup("Visibility", kCtlCriteriaVisibility, kCtlCriteriaVisibilityList, 49);
    // Eyepiece rows name the eyepiece and its focal length: nearly the
    // screen's width.
    k.Popup("Best Eyepiece", kCtlCriteriaEyepiece, kCtlCriteriaEyepieceList, 67, true, true, 232);
    k.Popup("Magnitude", kCtlCriteriaMagnitude, kCtlCriteriaMagnitudeList, 85);
    k.Text("Object Criteria", kCtlCriteriaObjectLabel, 4, 108, 200);
    k.Button(kCtlCriteriaObjectTrash, 216, 104);
    k.Popup("Catalog", kCtlCriteriaCatalog, kCtlCriteriaCatalogList, 130, false, true);
    // The type names are long: their list reaches left over the labels.
    k.Popup("Type", kCtlCriteriaType, kCtlCriteriaTypeList, 148, false, true, 232);
    k.Popup("Constellation", kCtlCriteriaConstellation, kCtlCriteriaConstellationList, 166, false, true);
    k.Popup("Sky Elevation", kCtlCriteriaElevation, kCtlCriteriaElevationList, 184);
    k.Text("Time & Date Criteria", kCtlCriteriaTimeLabel, 4, 207, 200);
    k.Text("", kCtlCriteriaDate, 4, 231, 84);
    k.Text("", kCtlCriteriaTime, 102, 231, 44);
    k.Button(kCtlCriteriaNow, 156, 229);
    k.Button(kCtlCriteriaBack, 4, 298);
    k.Button(kCtlCriteriaNew, 40, 298);
    k.Button(kCtlCriteriaAdd, 68, 298);
    k.Button(kCtlCriteriaRemove, 216, 298);
    d.items = k.items;
    d.t = {static_cast<int>(kFormSelectionCriteria), "Choose Selection Criteria", plat::dlg::kFullScreen, 0, 0, 138,
           180, d.items};
    return d;
  }();
  return b;
}

}  // namespace

const plat::DialogTemplate& CriteriaTemplate() { return CriteriaBuiltTemplate().t; }

void RegisterCriteriaTemplate() { plat::RegisterDialogTemplate(CriteriaTemplate()); }
