#include "resources/satellites_template.h"

#include <cmath>
#include <string_view>
#include <vector>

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
             uint32_t listExtra = 0, int listWidth = 0) {
    Text("", trigger, x, y, cx, extra);
    Add(plat::kListViewClass, "", list, ctl::kHidden | ctl::kBorder | listExtra, x, y + 16, listWidth ? listWidth : cx,
        listHeight);
  }
};

struct Built {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// Title, page popup and "Inf" along the top; the satellite and the minimum
// elevation on the second row; the pass list in the middle; the element-set
// fields of the Data page; back, the time step (or the field of view), the
// sky-track button, the date, the time, now and "Export" along the bottom.
const Built& Template() {
  static Built b = [] {
    Builder k;
    const uint32_t hidden = ctl::kHidden;
    k.Text("", kCtlSatTitle, 0, 0, 120);
    k.Popup(kCtlSatPage, kCtlSatPageList, 160, 3, 50, 6 * 14);
    k.Button("Inf", kCtlSatInfo, 218, 2, 20);
    // The names' list as wide as a name of 24 characters needs.
    k.Popup(kCtlSatName, kCtlSatNameList, 2, 26, 150, 18 * 14, 0, ctl::kOwnerDraw | ctl::kOwnerData | ctl::kVScroll,
            232);
    k.Popup(kCtlSatMinElevation, kCtlSatMinElevationList, 172, 26, 62, 10 * 14, hidden);
    k.Add(plat::kListViewClass, "", kCtlSatPasses, hidden | ctl::kBorder | ctl::kOwnerDraw | ctl::kOwnerData | ctl::kVScroll,
          0, 46, 240, 190);
    // An element line of 69 characters wraps at its blanks: four rows each.
    k.Add(plat::kStaticClass, "", kCtlSatLine1, hidden, 5, 62, 230, 66);
    k.Add(plat::kStaticClass, "", kCtlSatLine2, hidden, 5, 153, 230, 66);
    k.Button("", kCtlSatBack, 4, 300, 18);
    k.Popup(kCtlSatStep, kCtlSatStepList, 26, 301, 48, 6 * 14);
    k.Popup(kCtlSatFov, kCtlSatFovList, 26, 301, 48, 12 * 14, hidden);
    k.Button("", kCtlSatSkyTrack, 70, 300, 18, hidden);
    k.Text("", kCtlSatDate, 94, 301, 72);
    k.Text("", kCtlSatTime, 170, 301, 40);
    k.Button("", kCtlSatNow, 216, 300, 18);
    k.Button("Export", kCtlSatExport, 170, 300, 60, hidden);
    Built d;
    d.items = std::move(k.items);
    d.t = {kFormSatellites, "SatellitesAssistant", plat::dlg::kFullScreen, 0, 0, 138, 180, d.items};
    return d;
  }();
  return b;
}
}  // namespace

const plat::DialogTemplate& SatellitesFormTemplate() { return Template().t; }

void RegisterSatellitesTemplate() { plat::RegisterDialogTemplate(SatellitesFormTemplate()); }
