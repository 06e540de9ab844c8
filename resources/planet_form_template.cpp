#include "resources/planet_form_template.h"

#include "resources/ids.h"
#include "resources/paged_template.h"

namespace {
namespace ctl = plat::ctl;

// Title, page popup and "Inf" along the top; back, the camera or the
// orientation icons or "Adjust", the Mars filter and chooser, the span, the
// date, the time and the clock along the bottom.
const PagedTemplate& PlanetFormBuiltTemplate() {
  static PagedTemplate b = [] {
    PagedTemplateBuilder k;
    k.Top(kCtlPfTitle, 96, kCtlPfPage, kCtlPfPageList, 120, 90, 60, kCtlPfInfo, "");
    k.Back(kCtlPfBack);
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
    return MakePagedTemplate(std::move(k), static_cast<int>(kFormPlanet), "JupiterAssistant");
  }();
  return b;
}
}  // namespace

const plat::DialogTemplate& PlanetFormTemplate() { return PlanetFormBuiltTemplate().t; }

void RegisterPlanetFormTemplate() { plat::RegisterDialogTemplate(PlanetFormTemplate()); }
