/*
 * Describes the eclipse form as one template that holds the controls of several views at once.
 * Places are given directly in dialog units, with no conversion from pixels. Controls of different
 * views share the same space, so what is on screen depends on showing and hiding them at run time.
 * The template is built on first use and kept in a function static, and the accessor and the
 * registration both use that one object.
 */
#include "resources/eclipse_templates.h"

#include <utility>

#include "resources/ids.h"
#include "resources/paged_template.h"

namespace {

namespace ctl = plat::ctl;

// Places in dialog units; the views show and hide the controls.
const PagedTemplate& EclipseTemplate() {
  static PagedTemplate b = [] {
    PagedTemplateBuilder k;
    const uint32_t hidden = ctl::kHidden;
    k.AddUnits(plat::kStaticClass, "", kCtlEclipseTitle, ctl::kNoWrap, 0, 0, 45, 9);
    k.AddUnits(plat::kStaticClass, "", kCtlEclipseView, ctl::kNoWrap, 70, 1, 40, 10);
    k.AddUnits(plat::kListViewClass, "", kCtlEclipseViewList, hidden | ctl::kBorder, 70, 10, 60, 6);
    k.AddUnits(plat::kButtonClass, "", kCtlEclipseHelp, ctl::kPushButton, 124, 1, 10, 10);
    // Covers units 14 to 85 down the screen, where the time and location fields also lie; both
    // groups start hidden, so a view shows one and leaves the other.
    k.AddUnits(plat::kListViewClass, "", kCtlEclipseList,
               hidden | ctl::kBorder | ctl::kOwnerDraw | ctl::kOwnerData | ctl::kVScroll, 0, 14, 137, 71);
    k.AddUnits(plat::kStaticClass, "Time", kCtlEclipseTimeLabel, hidden | ctl::kNoWrap, 2, 15, 25, 10);
    k.AddUnits(plat::kStaticClass, "", kCtlEclipseTime, hidden | ctl::kNoWrap, 32, 15, 32, 10);
    k.AddUnits(plat::kButtonClass, "Set", kCtlEclipseSetTime, hidden | ctl::kPushButton, 116, 15, 20, 10);
    k.AddUnits(plat::kStaticClass, "Location", kCtlEclipsePlaceLabel, hidden | ctl::kNoWrap, 1, 25, 30, 10);
    k.AddUnits(plat::kStaticClass, "", kCtlEclipseLongitude, hidden | ctl::kNoWrap, 32, 25, 40, 10);
    k.AddUnits(plat::kStaticClass, "", kCtlEclipseLatitude, hidden | ctl::kNoWrap, 76, 25, 40, 10);
    k.AddUnits(plat::kButtonClass, "Set", kCtlEclipseSetPlace, hidden | ctl::kPushButton, 116, 25, 20, 10);
    k.AddUnits(plat::kButtonClass, "", kCtlEclipseBack, ctl::kPushButton, 2, 171, 10, 10);
    k.AddUnits(plat::kButtonClass, "", kCtlEclipseToInfo, ctl::kPushButton, 16, 171, 10, 10);
    // Same place as kCtlEclipseToInfo, and neither starts hidden, so a view has to hide one of the
    // two.
    k.AddUnits(plat::kButtonClass, "", kCtlEclipseToList, ctl::kPushButton, 16, 171, 10, 10);
    k.AddUnits(plat::kButtonClass, "", kCtlEclipseMapToInfo, ctl::kPushButton, 30, 171, 10, 10);
    // Shares its corner with kCtlEclipseMapToInfo but is 26 units wide instead of 10; again only
    // one should be visible.
    k.AddUnits(plat::kButtonClass, "", kCtlEclipseToMap, ctl::kPushButton, 30, 171, 26, 10);
    k.AddUnits(plat::kStaticClass, "", kCtlEclipseYear, ctl::kNoWrap, 108, 171, 18, 10);
    k.AddUnits(plat::kButtonClass, "", kCtlEclipseClock, ctl::kPushButton, 126, 171, 10, 10);
    // The builder is given away here, so every control has to be added before this call.
    return MakePagedTemplate(std::move(k), static_cast<int>(kFormEclipseAssistant), "EclipseAssistant");
  }();
  return b;
}

}  // namespace

const plat::DialogTemplate& EclipseFormTemplate() { return EclipseTemplate().t; }

void RegisterEclipseTemplates() { plat::RegisterDialogTemplate(EclipseFormTemplate()); }
