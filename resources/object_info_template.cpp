#include "resources/object_info_template.h"

#include <string_view>
#include <vector>

#include "resources/design_units.h"
#include "resources/ids.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

struct ObjectInfoBuilder {
  std::vector<DialogItem> items;
  void Add(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy) {
    items.push_back({cls, text, id, style, DesignUnitsX(x), DesignUnitsY(y), DesignUnitsX(cx), DesignUnitsY(cy)});
  }
  void Text(std::string_view text, int id, int x, int y, int cx) {
    Add(plat::kStaticClass, text, id, ctl::kNoWrap, x, y, cx, 16);
  }
  void Button(int id, int x, int y, int size = 20) { Add(plat::kButtonClass, "", id, ctl::kPushButton, x, y, size, size); }
  void Popup(int trigger, int list, int x, int y, int cx, int listHeight, uint32_t listExtra = 0) {
    Text("", trigger, x, y, cx);
    Add(plat::kListViewClass, "", list, ctl::kHidden | ctl::kBorder | listExtra, x, y + 16, cx, listHeight);
  }
};

struct ObjectInfoBuilt {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// Title, tab popup, details and help along the top; the object popup and the
// camera; positions on the left with the symbol beside them, type, class,
// picture and rating on the right; size, magnitude and eyepiece; the two bars
// (drawn by the form) at y 173 and 188; the sky view from y 204; back,
// finder, chart, goto, date, time and clock along the bottom.
const ObjectInfoBuilt& ObjectInfoBuiltTemplate() {
  static ObjectInfoBuilt b = [] {
    ObjectInfoBuilder k;
    k.Text("", kCtlInfoTitle, 0, 0, 82);
    k.Popup(kCtlInfoTab, kCtlInfoTabList, 84, 4, 108, 11 * 14);
    k.Button(kCtlInfoDetails, 196, 2);
    k.Button(kCtlInfoHelp, 218, 2);
    k.Popup(kCtlInfoObject, kCtlInfoObjectList, 2, 26, 180, 12 * 15,
            ctl::kOwnerDraw | ctl::kOwnerData | ctl::kVScroll);
    k.Button(kCtlInfoPicture, 204, 26);
    const struct {
      const char* label;
      int labelId, fieldId, y;
    } positions[] = {{"Obj. RA", kCtlInfoRaLabel, kCtlInfoRa, 48},
                     {"Obj. Dec", kCtlInfoDecLabel, kCtlInfoDec, 64},
                     {"Obj. Az", kCtlInfoAzLabel, kCtlInfoAz, 80},
                     {"Obj. Alt", kCtlInfoAltLabel, kCtlInfoAlt, 96}};
    for (const auto& p : positions) {
      // The bold "Obj. Dec" fills its 52 pixels at 96 dpi; the fields end
      // two pixels into the symbol's rectangle (x 110), room for "23h59m59".
      k.Text(p.label, p.labelId, 0, p.y, 52);
      k.Text("", p.fieldId, 52, p.y, 60);
    }
    k.Text("", kCtlInfoType, 124, 48, 48);
    k.Text("", kCtlInfoClass, 174, 48, 54);
    k.Add(plat::kButtonClass, "", kCtlInfoThumbnail, ctl::kPushButton, 130, 72, 20, 20);
    k.Add(plat::kButtonClass, "", kCtlInfoRating, ctl::kPushButton, 182, 68, 24, 24);
    k.Text("Constellation", kCtlInfoConstellationLabel, 2, 116, 82);
    k.Text("", kCtlInfoConstellation, 86, 116, 36);
    k.Text("Size", kCtlInfoSizeLabel, 2, 132, 50);
    k.Text("", kCtlInfoSize, 54, 132, 78);
    k.Text("Magnitude", kCtlInfoMagnitudeLabel, 2, 148, 66);
    k.Text("", kCtlInfoMagnitude, 70, 148, 60);
    k.Text("Eyepiece", kCtlInfoEyepieceLabel, 134, 132, 56);
    k.Text("", kCtlInfoEyepiece, 190, 132, 38);
    k.Text("Rise&Set", kCtlInfoRiseSetLabel, 2, 170, 70);
    k.Text("Best Period", kCtlInfoBestPeriodLabel, 2, 186, 70);
    k.Button(kCtlInfoBack, 2, 298);
    k.Button(kCtlInfoFinder, 27, 298);
    k.Button(kCtlInfoChart, 52, 298);
    k.Button(kCtlInfoGoto, 77, 298);
    // "21:00:00" needs 52 pixels at 96 dpi, the date 62.
    k.Text("", kCtlInfoDate, 99, 300, 66);
    k.Text("", kCtlInfoTime, 168, 300, 52);
    k.Button(kCtlInfoClock, 220, 298);
    ObjectInfoBuilt d;
    d.items = std::move(k.items);
    d.t = {static_cast<int>(kFormObjectInfo), "ObjectInfo", plat::dlg::kFullScreen, 0, 0, 138, 180, d.items};
    return d;
  }();
  return b;
}

}  // namespace

const plat::DialogTemplate& ObjectInfoTemplate() { return ObjectInfoBuiltTemplate().t; }

void RegisterObjectInfoTemplate() { plat::RegisterDialogTemplate(ObjectInfoTemplate()); }
