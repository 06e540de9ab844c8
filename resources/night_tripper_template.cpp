#include "resources/night_tripper_template.h"

#include <string_view>
#include <vector>

#include "resources/design_units.h"
#include "resources/ids.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

struct TripBuilder {
  std::vector<DialogItem> items;
  void Add(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy) {
    items.push_back({cls, text, id, style, DesignUnitsX(x), DesignUnitsY(y), DesignUnitsX(cx), DesignUnitsY(cy)});
  }
  void Text(std::string_view text, int id, int x, int y, int cx, int cy = 14, uint32_t more = 0) {
    Add(plat::kStaticClass, text, id, ctl::kNoWrap | more, x, y, cx, cy);
  }
  void Button(std::string_view text, int id, int x, int y, int cx, int cy = 20, uint32_t more = 0) {
    Add(plat::kButtonClass, text, id, ctl::kPushButton | more, x, y, cx, cy);
  }
};

struct TripBuilt {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// Design pixels of a 240 x 320 screen: the filter, Add and Del over the list
// on the left, the sort buttons under it; the panel on the right (name,
// thumbnail box at (198, 26) drawn by the form, position, information, and
// the eyepiece, transit and rise-and-set rows shown on tall screens only);
// the icon buttons along the bottom. The rating's word is written under its
// button, beside the short right-ascension field. The list, the sort and the
// bottom buttons start hidden: the form shows them after its first relayout.
const TripBuilt& NightTripperBuiltTemplate() {
  static TripBuilt b = [] {
    TripBuilt d;
    TripBuilder k;
    const uint32_t h = ctl::kHidden;
    k.Text("", kCtlTripTitle, 0, 0, 100, 16);
    k.Button("", kCtlTripHelp, 218, 2, 20, 20);
    k.Text("", kCtlTripFilter, 2, 24, 62, 16);
    k.Add(plat::kListViewClass, "", kCtlTripFilterList, h | ctl::kBorder, 2, 40, 80, 40);
    k.Button("Add", kCtlTripAdd, 66, 24, 25, 16);
    k.Button("Del", kCtlTripDel, 93, 24, 25, 16);
    k.Add(plat::kListViewClass, "", kCtlTripList, h | ctl::kBorder | ctl::kVScroll | ctl::kOwnerDraw | ctl::kOwnerData,
          0, 42, 119, 234);
    k.Button("Nam.", kCtlTripSortName, 2, 278, 36, 16, h);
    k.Button("Mag.", kCtlTripSortMag, 42, 278, 36, 16, h);
    // The panel.
    k.Text("", kCtlTripName, 122, 24, 74, 14);
    k.Button("", kCtlTripPicture, 176, 44, 20, 20, h);
    // As wide as its word: the rating's widest word ("Very difficult") runs
    // left of its button to beside it.
    k.Text("Position", kCtlTripPositionLabel, 122, 82, 52);
    // The place's rows start below the rating's word, each value after its
    // name; the RA and Dec are named whose place they are ("Top Dec").
    k.Text("Geo RA", kCtlTripRaLabel, 122, 98, 54);
    k.Text("", kCtlTripRa, 177, 98, 61);
    k.Text("Geo Dec", kCtlTripDecLabel, 122, 112, 54);
    k.Text("", kCtlTripDec, 177, 112, 61);
    k.Text("Alt", kCtlTripAltLabel, 122, 126, 54);
    k.Text("", kCtlTripAlt, 177, 126, 61);
    k.Text("Az", kCtlTripAzLabel, 122, 140, 54);
    k.Text("", kCtlTripAz, 177, 140, 61);
    k.Text("Information", kCtlTripInfoLabel, 122, 156, 100);
    k.Text("Mag", kCtlTripMagLabel, 122, 172, 33);
    k.Text("", kCtlTripMag, 156, 172, 82);
    k.Button("", kCtlTripRating, 200, 69, 31, 15);
    k.Text("", kCtlTripConstellation, 122, 188, 34);
    k.Text("", kCtlTripType, 158, 188, 80);
    k.Text("Size", kCtlTripSizeLabel, 122, 204, 33);
    k.Text("", kCtlTripSize, 156, 204, 82);
    k.Text("Eyep", kCtlTripEyepieceLabel, 122, 220, 33, 14, h);
    k.Text("", kCtlTripEyepiece, 156, 220, 82, 14, h);
    k.Text("Alt at Transit", kCtlTripTransitLabel, 122, 236, 78, 14, h);
    k.Text("", kCtlTripTransit, 202, 236, 36, 14, h);
    k.Text("Rise & Set", kCtlTripRiseSetLabel, 122, 255, 100, 14, h);
    // The bottom row.
    k.Button("", kCtlTripBack, 4, 298, 20, 20, h);
    k.Button("", kCtlTripChart, 30, 298, 20, 20, h);
    k.Button("", kCtlTripGoto, 56, 298, 20, 20, h);
    k.Button("", kCtlTripListManager, 140, 298, 20, 20, h);
    k.Button("", kCtlTripCriteria, 166, 298, 20, 20, h);
    k.Button("", kCtlTripSlideShow, 192, 298, 20, 20, h);
    k.Button("", kCtlTripTrash, 218, 298, 20, 20, h);
    d.items = std::move(k.items);
    d.t = {static_cast<int>(kFormNightTripper), "NightTripper", plat::dlg::kFullScreen, 0, 0, 138, 197, d.items};
    return d;
  }();
  return b;
}

}  // namespace

const plat::DialogTemplate& NightTripperTemplate() { return NightTripperBuiltTemplate().t; }

void RegisterNightTripperTemplate() { plat::RegisterDialogTemplate(NightTripperTemplate()); }
