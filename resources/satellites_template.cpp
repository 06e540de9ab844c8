#include "resources/satellites_template.h"

#include "resources/paged_template.h"

namespace {
namespace ctl = plat::ctl;

// Title, page popup and "Inf" along the top; the satellite and the minimum
// elevation on the second row; the pass list in the middle; the element-set
// fields of the Data page; back, the time step (or the field of view), the
// sky-track button, the date, the time, now and "Export" along the bottom.
const PagedTemplate& SatellitesBuiltTemplate() {
  static PagedTemplate b = [] {
    PagedTemplateBuilder k;
    const uint32_t hidden = ctl::kHidden;
    k.Top(kCtlSatTitle, 120, kCtlSatPage, kCtlSatPageList, 160, 50, 6 * 14, kCtlSatInfo, "Inf");
    // The names' list as wide as a name of 24 characters needs.
    k.Popup(kCtlSatName, kCtlSatNameList, 2, 26, 150, 18 * 14, 0, ctl::kOwnerDraw | ctl::kOwnerData | ctl::kVScroll,
            232);
    k.Popup(kCtlSatMinElevation, kCtlSatMinElevationList, 172, 26, 62, 10 * 14, hidden);
    k.Add(plat::kListViewClass, "", kCtlSatPasses, hidden | ctl::kBorder | ctl::kOwnerDraw | ctl::kOwnerData | ctl::kVScroll,
          0, 46, 240, 190);
    // An element line of 69 characters wraps at its blanks: four rows each.
    k.Add(plat::kStaticClass, "", kCtlSatLine1, hidden, 5, 62, 230, 66);
    k.Add(plat::kStaticClass, "", kCtlSatLine2, hidden, 5, 153, 230, 66);
    k.Back(kCtlSatBack);
    k.Popup(kCtlSatStep, kCtlSatStepList, 26, 301, 48, 6 * 14);
    k.Popup(kCtlSatFov, kCtlSatFovList, 26, 301, 48, 12 * 14, hidden);
    k.Button("", kCtlSatSkyTrack, 70, 300, 18, hidden);
    k.Text("", kCtlSatDate, 94, 301, 72);
    k.Text("", kCtlSatTime, 170, 301, 40);
    k.Button("", kCtlSatNow, 216, 300, 18);
    k.Button("Export", kCtlSatExport, 170, 300, 60, hidden);
    return MakePagedTemplate(std::move(k), kFormSatellites, "SatellitesAssistant");
  }();
  return b;
}
}  // namespace

const plat::DialogTemplate& SatellitesFormTemplate() { return SatellitesBuiltTemplate().t; }

void RegisterSatellitesTemplate() { plat::RegisterDialogTemplate(SatellitesFormTemplate()); }
