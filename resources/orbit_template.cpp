#include "resources/orbit_template.h"

#include "resources/ids.h"
#include "resources/paged_template.h"

namespace {
namespace ctl = plat::ctl;

// Title, page popup and "Inf" along the top; the comet popup and its
// information button on the second row; the Data page's labels and fields
// (hidden until that page shows them); back, the date step, the date, the
// time, the field of view or the zoom buttons and now along the bottom.
const PagedTemplate& OrbitBuiltTemplate() {
  static PagedTemplate b = [] {
    PagedTemplateBuilder k;
    const uint32_t hidden = ctl::kHidden;
    k.Top(kCtlOrbitTitle, 120, kCtlOrbitPage, kCtlOrbitPageList, 128, 86, 4 * 14, kCtlOrbitHelp, "Inf");
    k.Popup(kCtlOrbitComet, kCtlOrbitCometList, 2, 25, 190, 12 * 15, 0,
            ctl::kOwnerDraw | ctl::kOwnerData | ctl::kVScroll);
    k.Button("Inf", kCtlOrbitInfo, 200, 24, 18);

    // Data page: one row of label, value and unit every 18 pixels, above the
    // bottom row also on a landscape screen.
    k.Text("", kCtlOrbitName, 4, 46, 150, hidden);
    k.Button("Comet", kCtlOrbitIsComet, 166, 46, 68, hidden);
    k.Button("Asteroid", kCtlOrbitIsAsteroid, 166, 46, 68, hidden);
    k.Text("Time of perihelion", 138, 4, 66, 118, hidden);
    k.Text("", kCtlOrbitYear, 124, 66, 34, hidden);
    k.Text("", kCtlOrbitMonth, 162, 66, 20, hidden);
    k.Text("", kCtlOrbitDay, 186, 66, 50, hidden);
    k.Text("q", 139, 4, 84, 14, hidden);
    k.Text("Perihelion Distance", 140, 20, 84, 130, hidden);
    k.Text("", kCtlOrbitDistance, 152, 84, 60, hidden);
    k.Text("AU", 141, 214, 84, 24, hidden);
    k.Text("M", 142, 4, 102, 14, hidden);
    k.Text("Mean Anomaly", 143, 20, 102, 130, hidden);
    k.Text("", kCtlOrbitMeanAnomaly, 152, 102, 60, hidden);
    k.Text("\xC2\xB0", 144, 214, 102, 24, hidden);
    k.Text("e", 145, 4, 120, 14, hidden);
    k.Text("Orbit Eccentricity", 146, 20, 120, 130, hidden);
    k.Text("", kCtlOrbitEccentricity, 152, 120, 60, hidden);
    k.Text("Argmt. of Perihelion", 147, 20, 138, 130, hidden);
    k.Text("", kCtlOrbitArgPerihelion, 152, 138, 60, hidden);
    k.Text("\xC2\xB0", 148, 214, 138, 24, hidden);
    k.Text("Longitude Asc. Node", 149, 20, 156, 130, hidden);
    k.Text("", kCtlOrbitNode, 152, 156, 60, hidden);
    k.Text("\xC2\xB0", 150, 214, 156, 24, hidden);
    k.Text("i", 151, 4, 174, 14, hidden);
    k.Text("Inclination", 152, 20, 174, 130, hidden);
    k.Text("", kCtlOrbitInclination, 152, 174, 60, hidden);
    k.Text("\xC2\xB0", 153, 214, 174, 24, hidden);
    k.Text("Absolute Magnitude", 154, 4, 192, 146, hidden);
    k.Text("", kCtlOrbitMagnitude, 152, 192, 60, hidden);

    k.Back(kCtlOrbitBack);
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
    return MakePagedTemplate(std::move(k), kFormOrbitAssistant, "OrbitAssistant");
  }();
  return b;
}
}  // namespace

const plat::DialogTemplate& OrbitFormTemplate() { return OrbitBuiltTemplate().t; }

void RegisterOrbitTemplate() { plat::RegisterDialogTemplate(OrbitFormTemplate()); }
