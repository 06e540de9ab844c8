#include "resources/orbit_template.h"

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

// Title, page popup and "Inf" along the top; the comet popup and its
// information button on the second row; the Data page's labels and fields
// (hidden until that page shows them); back, the date step, the date, the
// time, the field of view or the zoom buttons and now along the bottom.
const Built& Template() {
  static Built b = [] {
    Builder k;
    const uint32_t hidden = ctl::kHidden;
    k.Text("", kCtlOrbitTitle, 0, 0, 120);
    k.Popup(kCtlOrbitPage, kCtlOrbitPageList, 150, 3, 62, 4 * 14);
    k.Button("Inf", kCtlOrbitHelp, 218, 2, 20);
    k.Popup(kCtlOrbitComet, kCtlOrbitCometList, 2, 25, 190, 12 * 15, 0,
            ctl::kOwnerDraw | ctl::kOwnerData | ctl::kVScroll);
    k.Button("Inf", kCtlOrbitInfo, 200, 24, 18);

    // Data page: one row of label, value and unit every 20 pixels.
    k.Text("", kCtlOrbitName, 4, 48, 150, hidden);
    k.Button("Comet", kCtlOrbitIsComet, 166, 46, 68, hidden);
    k.Button("Asteroid", kCtlOrbitIsAsteroid, 166, 46, 68, hidden);
    k.Text("Time of perihelion", 138, 4, 70, 104, hidden);
    k.Text("", kCtlOrbitYear, 110, 70, 36, hidden);
    k.Text("", kCtlOrbitMonth, 150, 70, 22, hidden);
    k.Text("", kCtlOrbitDay, 176, 70, 58, hidden);
    k.Text("q", 139, 4, 90, 14, hidden);
    k.Text("Perihelion Distance", 140, 20, 90, 112, hidden);
    k.Text("", kCtlOrbitDistance, 136, 90, 72, hidden);
    k.Text("AU", 141, 212, 90, 24, hidden);
    k.Text("M", 142, 4, 110, 14, hidden);
    k.Text("Mean Anomaly", 143, 20, 110, 112, hidden);
    k.Text("", kCtlOrbitMeanAnomaly, 136, 110, 72, hidden);
    k.Text("\xB0", 144, 212, 110, 24, hidden);
    k.Text("e", 145, 4, 130, 14, hidden);
    k.Text("Orbit Eccentricity", 146, 20, 130, 112, hidden);
    k.Text("", kCtlOrbitEccentricity, 136, 130, 72, hidden);
    k.Text("Argmt. of Perihelion", 147, 20, 150, 112, hidden);
    k.Text("", kCtlOrbitArgPerihelion, 136, 150, 72, hidden);
    k.Text("\xB0", 148, 212, 150, 24, hidden);
    k.Text("Longitude Asc. Node", 149, 20, 170, 112, hidden);
    k.Text("", kCtlOrbitNode, 136, 170, 72, hidden);
    k.Text("\xB0", 150, 212, 170, 24, hidden);
    k.Text("i", 151, 4, 190, 14, hidden);
    k.Text("Inclination", 152, 20, 190, 112, hidden);
    k.Text("", kCtlOrbitInclination, 136, 190, 72, hidden);
    k.Text("\xB0", 153, 212, 190, 24, hidden);
    k.Text("Absolute Magnitude", 154, 4, 210, 128, hidden);
    k.Text("", kCtlOrbitMagnitude, 136, 210, 72, hidden);

    k.Button("", kCtlOrbitBack, 4, 300, 18);
    k.Popup(kCtlOrbitStep, kCtlOrbitStepList, 26, 301, 40, 9 * 14);
    k.Text("", kCtlOrbitDate, 70, 301, 66);
    k.Text("", kCtlOrbitTime, 138, 301, 36);
    k.Popup(kCtlOrbitFov, kCtlOrbitFovList, 150, 301, 56, 13 * 14, hidden);
    k.Button("-", kCtlOrbitZoomOut, 176, 300, 18, hidden);
    k.Button("+", kCtlOrbitZoomIn, 196, 300, 18, hidden);
    k.Button("", kCtlOrbitNow, 218, 300, 18);
    // Made, never shown: the form stores nothing.
    k.Button("Save", kCtlOrbitSave, 4, 278, 40, hidden);
    k.Button("Del", kCtlOrbitDelete, 50, 278, 40, hidden);
    k.Button("New", kCtlOrbitNew, 96, 278, 40, hidden);
    Built d;
    d.items = std::move(k.items);
    d.t = {kFormOrbitAssistant, "OrbitAssistant", plat::dlg::kFullScreen, 0, 0, 138, 180, d.items};
    return d;
  }();
  return b;
}
}  // namespace

const plat::DialogTemplate& OrbitFormTemplate() { return Template().t; }

void RegisterOrbitTemplate() { plat::RegisterDialogTemplate(OrbitFormTemplate()); }
