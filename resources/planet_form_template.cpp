#include "resources/planet_form_template.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "resources/ids.h"

namespace {
using plat::DialogItem;
namespace ctl = plat::ctl;

// Design pixels to dialog units (7 x 13 base units).
int UnitsX(int px) { return static_cast<int>(std::lround(px * 4.0 / 7.0)); }
int UnitsY(int px) { return static_cast<int>(std::lround(px * 8.0 / 13.0)); }

struct Builder {
  std::vector<DialogItem> items;
  void Add(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy) {
    items.push_back({cls, text, id, style, UnitsX(x), UnitsY(y), UnitsX(cx), UnitsY(cy)});
  }
  void Text(std::string_view text, int id, int x, int y, int cx, uint32_t extra = 0) {
    Add(plat::kStaticClass, text, id, ctl::kNoWrap | extra, x, y, cx, 16);
  }
  void Button(std::string_view text, int id, int x, int y, int cx, uint32_t extra = 0) {
    Add(plat::kButtonClass, text, id, ctl::kPushButton | extra, x, y, cx, 18);
  }
  void Popup(int trigger, int list, int x, int y, int cx, int listHeight, uint32_t extra = 0,
             uint32_t listExtra = 0) {
    Text("", trigger, x, y, cx, extra);
    Add(plat::kListViewClass, "", list, ctl::kHidden | ctl::kBorder | listExtra, x, y + 16, cx, listHeight);
  }
};

struct Built {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// Title, page popup and "Inf" along the top; back, the camera or the
// orientation icons or "Adjust", the Mars filter and chooser, the span, the
// date, the time and the clock along the bottom.
const Built& Template() {
  static Built b = [] {
    Builder k;
    k.Text("", kCtlPfTitle, 0, 0, 96);
    k.Popup(kCtlPfPage, kCtlPfPageList, 120, 3, 90, 60);
    k.Button("", kCtlPfInfo, 218, 2, 20);
    k.Button("", kCtlPfBack, 4, 300, 18);
    k.Button("", kCtlPfCamera, 24, 300, 18, ctl::kHidden);
    k.Popup(kCtlPfOrientation, kCtlPfOrientationList, 26, 301, 24, 4 * 18, 0, ctl::kOwnerDraw | ctl::kOwnerData);
    k.Button("Adjust", kCtlPfAdjust, 26, 300, 44, ctl::kHidden);
    k.Popup(kCtlPfMarsType, kCtlPfMarsTypeList, 46, 301, 54, 120, ctl::kHidden);
    k.Popup(kCtlPfFeature, kCtlPfFeatureList, 104, 301, 130, 16 * 14, ctl::kHidden,
            ctl::kOwnerDraw | ctl::kOwnerData);
    k.Popup(kCtlPfSpan, kCtlPfSpanList, 56, 301, 34, 64);
    k.Text("", kCtlPfDate, 94, 301, 70);
    k.Text("", kCtlPfTime, 168, 301, 40);
    k.Button("", kCtlPfClock, 216, 300, 18);
    Built d;
    d.items = std::move(k.items);
    d.t = {static_cast<int>(kFormPlanet), "JupiterAssistant", plat::dlg::kFullScreen, 0, 0, 138, 180, d.items};
    return d;
  }();
  return b;
}
}  // namespace

const plat::DialogTemplate& PlanetFormTemplate() { return Template().t; }

void RegisterPlanetFormTemplate() { plat::RegisterDialogTemplate(PlanetFormTemplate()); }
