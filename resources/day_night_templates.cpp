/*
 * Lays out two full-screen forms, the day and night map and the twilight graph, as dialog
 * templates. The builder takes places in pixels of the 240 x 320 design screen and converts them
 * on entry. Each form's function fills one builder, moves its items beside the template made from
 * them and keeps the result in a function static. The first request for a template therefore
 * builds it, and later ones return the same object. Registration asks for both, so it also builds
 * one that has not been requested yet.
 */
#include "resources/day_night_templates.h"

#include <string_view>
#include <vector>

#include "resources/design_units.h"
#include "resources/ids.h"

namespace {
using plat::DialogItem;
namespace ctl = plat::ctl;

struct DayNightBuilder {
  std::vector<DialogItem> items;
  void Add(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy) {
    items.push_back({cls, text, id, style, DesignUnitsX(x), DesignUnitsY(y), DesignUnitsX(cx), DesignUnitsY(cy)});
  }
  void Text(std::string_view text, int id, int x, int y, int cx, int cy = 16) {
    Add(plat::kStaticClass, text, id, ctl::kNoWrap, x, y, cx, cy);
  }
  void Button(int id, int x, int y) { Add(plat::kButtonClass, "", id, ctl::kPushButton, x, y, 20, 20); }
  // listHeight is in design pixels like the other arguments, and the list starts where the
  // 16-pixel trigger ends: the twilight time popup at y 3 gets a list from 19 to 68.
  void Popup(int trigger, int list, int x, int y, int cx, int listHeight) {
    Text("", trigger, x, y, cx);
    Add(plat::kListViewClass, "", list, ctl::kHidden | ctl::kBorder, x, y + 16, cx, listHeight);
  }
};

struct DayNightBuilt {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// The map fills rows 24 to 144; four rows of fields under it; the day and
// twilight texts from row 213 are drawn, not controls; back at the bottom.
const DayNightBuilt& DayNight() {
  static DayNightBuilt b = [] {
    DayNightBuilder k;
    k.Text("", kCtlDayNightTitle, 0, 0, 96);
    k.Button(kCtlDayNightHelp, 218, 2);
    // The field rows start 16 pixels apart, at 146, 162, 178 and 194, which is exactly the text
    // height; the last ends at 210, just clear of the drawn texts at 213.
    k.Text("", kCtlDayNightSite, 2, 146, 88);
    k.Text("", kCtlDayNightLatitude, 94, 146, 72);
    k.Text("", kCtlDayNightLongitude, 168, 146, 70);
    k.Text("Date", kCtlDayNightLabelDate, 2, 162, 28);
    k.Text("", kCtlDayNightDate, 32, 162, 64);
    k.Text("Time", kCtlDayNightLabelTime, 100, 162, 28);
    k.Text("", kCtlDayNightTime, 130, 162, 34);
    k.Text("UT", kCtlDayNightLabelUt, 170, 162, 18);
    k.Text("", kCtlDayNightUt, 190, 162, 36);
    k.Text("GMT", kCtlDayNightLabelGmt, 2, 178, 28);
    k.Text("", kCtlDayNightGmt, 32, 178, 40);
    k.Text("LST", kCtlDayNightLabelLst, 100, 178, 24);
    // Placed two pixels above its row, so that the 20-pixel button is centred on the 16-pixel
    // texts beside it.
    k.Button(kCtlDayNightClock, 124, 176);
    k.Text("", kCtlDayNightLst, 148, 178, 36);
    k.Text("Eq of Time", kCtlDayNightLabelEquation, 2, 194, 60);
    k.Text("", kCtlDayNightEquation, 64, 194, 50);
    k.Text("Sun Dec", kCtlDayNightLabelSunDec, 148, 194, 46);
    k.Text("", kCtlDayNightSunDec, 196, 194, 36);
    k.Button(kCtlDayNightBack, 2, 299);
    DayNightBuilt d;
    d.items = std::move(k.items);
    d.t = {static_cast<int>(kFormDayNight), "Day&&Night", plat::dlg::kFullScreen, 0, 0, 138, 186, d.items};
    return d;
  }();
  return b;
}

// The night graph covers the screen between the title row (time popup and
// help) and the bottom row (back, finder, planet, date, clock).
const DayNightBuilt& Twilight() {
  static DayNightBuilt b = [] {
    DayNightBuilder k;
    k.Text("", kCtlTwilightTitle, 0, 0, 80);
    k.Popup(kCtlTwilightTime, kCtlTwilightTimeList, 74, 3, 142, 3 * 15 + 4);
    k.Button(kCtlTwilightHelp, 218, 2);
    k.Button(kCtlTwilightBack, 2, 299);
    k.Button(kCtlTwilightFinder, 26, 299);
    k.Popup(kCtlTwilightPlanet, kCtlTwilightPlanetList, 50, 301, 90, 8 * 15 + 4);
    k.Text("", kCtlTwilightDate, 146, 301, 68);
    k.Button(kCtlTwilightClock, 218, 299);
    DayNightBuilt d;
    d.items = std::move(k.items);
    d.t = {static_cast<int>(kFormTwilight), "Twilight", plat::dlg::kFullScreen, 0, 0, 138, 186, d.items};
    return d;
  }();
  return b;
}
}  // namespace

const plat::DialogTemplate& DayNightTemplate() { return DayNight().t; }
const plat::DialogTemplate& TwilightTemplate() { return Twilight().t; }

void RegisterDayNightTemplates() {
  plat::RegisterDialogTemplate(DayNightTemplate());
  plat::RegisterDialogTemplate(TwilightTemplate());
}
