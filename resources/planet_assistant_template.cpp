#include "resources/planet_assistant_template.h"

#include <string_view>
#include <vector>

#include "resources/design_units.h"
#include "resources/ids.h"

namespace {
using plat::DialogItem;
namespace ctl = plat::ctl;

struct PlanetAssistantBuilder {
  std::vector<DialogItem> items;
  void Add(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy) {
    items.push_back({cls, text, id, style, DesignUnitsX(x), DesignUnitsY(y), DesignUnitsX(cx), DesignUnitsY(cy)});
  }
  void Text(std::string_view text, int id, int x, int y, int cx, int cy = 16) {
    Add(plat::kStaticClass, text, id, ctl::kNoWrap, x, y, cx, cy);
  }
  void Button(std::string_view text, int id, int x, int y, int cx, int cy = 16) {
    Add(plat::kButtonClass, text, id, ctl::kPushButton, x, y, cx, cy);
  }
  void Popup(int trigger, int list, int x, int y, int cx, int listHeight = 40) {
    Text("", trigger, x, y, cx);
    Add(plat::kListViewClass, "", list, ctl::kHidden | ctl::kBorder, x, y + 16, cx, listHeight);
  }
};

struct PlanetAssistantBuilt {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// The view popup and "Inf" in the title row; the Charts and Events choices
// under it; the event list; back, sky chart, date, time (or the Sky View's
// field and period) and now along the bottom.
const PlanetAssistantBuilt& PlanetAssistantBuiltTemplate() {
  static PlanetAssistantBuilt b = [] {
    PlanetAssistantBuilder k;
    k.Text("", kCtlPlanetTitle, 0, 0, 96);
    k.Popup(kCtlPlanetView, kCtlPlanetViewList, 110, 3, 100, 120);
    k.Button("Inf", kCtlPlanetInfo, 218, 2, 20);
    k.Popup(kCtlPlanetChart, kCtlPlanetChartList, 4, 27, 140, 80);
    k.Text("Period", kCtlPlanetPeriodLabel, 4, 27, 40);
    k.Popup(kCtlPlanetSpan, kCtlPlanetSpanList, 44, 27, 70, 64);
    k.Text("Filter", kCtlPlanetFilterLabel, 124, 27, 34);
    k.Popup(kCtlPlanetFilter, kCtlPlanetFilterList, 160, 27, 70, 80);
    k.Add(plat::kListViewClass, "", kCtlPlanetEvents, ctl::kBorder | ctl::kOwnerDraw | ctl::kOwnerData, 0, 46, 240,
          194);
    k.Button("", kCtlPlanetBack, 4, 300, 18, 18);
    k.Button("", kCtlPlanetSkyChart, 28, 300, 18, 18);
    k.Text("", kCtlPlanetDate, 96, 301, 72);
    k.Text("", kCtlPlanetTime, 172, 301, 40);
    // The Sky View's popups take the places of the sky chart button and the
    // time field, which that view hides.
    k.Popup(kCtlPlanetSkyField, kCtlPlanetSkyFieldList, 48, 301, 44, 120);
    k.Popup(kCtlPlanetSkyPeriod, kCtlPlanetSkyPeriodList, 172, 301, 42, 120);
    k.Button("", kCtlPlanetNow, 220, 300, 18, 18);
    PlanetAssistantBuilt d;
    d.items = std::move(k.items);
    d.t = {static_cast<int>(kFormPlanetAssistant), "PlanetAssistant", plat::dlg::kFullScreen, 0, 0, 138, 186,
           d.items};
    return d;
  }();
  return b;
}
}  // namespace

const plat::DialogTemplate& PlanetAssistantTemplate() { return PlanetAssistantBuiltTemplate().t; }

void RegisterPlanetAssistantTemplate() { plat::RegisterDialogTemplate(PlanetAssistantTemplate()); }
