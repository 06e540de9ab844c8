/*
 * Lays out the dialog templates for the two-star and N-star alignment forms in code. A builder
 * collects items at places given in pixels of the 240 x 320 design screen and converts them to
 * dialog units as they are added. Each form's function runs its layout once, on the first call,
 * and keeps items and template in a function static, so the pointers handed out stay valid until
 * the program ends. Lookup goes by form id, and registration goes through that same lookup.
 */
#include "resources/alignment_templates.h"

#include <vector>

#include "resources/design_units.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

struct Builder {
  std::vector<DialogItem> items;
  void Add(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy) {
    // Position and size are rounded separately, so a converted edge can land a unit off: y 48 with
    // height 16 gives 30 and 10, ending at 40, while pixel 64 itself converts to 39.
    items.push_back({cls, text, id, style, DesignUnitsX(x), DesignUnitsY(y), DesignUnitsX(cx), DesignUnitsY(cy)});
  }
  void Text(std::string_view text, int id, int x, int y, int cx, int cy = 16) {
    Add(plat::kStaticClass, text, id, ctl::kNoWrap, x, y, cx, cy);
  }
  void Button(std::string_view text, int id, int x, int y, int cx, int cy = 16) {
    Add(plat::kButtonClass, text, id, ctl::kPushButton, x, y, cx, cy);
  }
  // The trigger takes Text's default height of 16, which is why the list starts at y + 16; the two
  // must change together. A popup at y 134 has its hidden list from 150 to 210.
  void Popup(int trigger, int list, int x, int y, int cx) {
    Text("", trigger, x, y, cx);
    Add(plat::kListViewClass, "", list, ctl::kHidden | ctl::kBorder, x, y + 16, cx, 60);
  }
};

struct Built {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// Form 1300: star rows, then the telescope rows, buttons along the bottom.
const Built& TwoStarTemplate() {
  static Built b = [] {
    Builder k;
    k.Text("", kCtlTwoStarTitle, 0, 0, 110);
    k.Button("Inf", kCtlTwoStarInfo, 218, 2, 20);
    k.Add(plat::kStaticClass, "", kCtlTwoStarRefTime, ctl::kHidden, 120, 4, 60, 16);
    k.Text("RA", kNoControlId, 54, 28, 58);
    k.Text("Dec", kNoControlId, 120, 28, 58);
    k.Text("Time", kNoControlId, 186, 28, 52);
    const int rows[2] = {48, 70};
    // Entry i of each array belongs to star i + 1, so the order within a pair decides which row a
    // control lands in.
    const int choose[2] = {kCtlTwoStarChoose1, kCtlTwoStarChoose2}, ra[2] = {kCtlTwoStarRa1, kCtlTwoStarRa2},
              dec[2] = {kCtlTwoStarDec1, kCtlTwoStarDec2}, time[2] = {kCtlTwoStarTime1, kCtlTwoStarTime2},
              read[2] = {kCtlTwoStarRead1, kCtlTwoStarRead2}, hor[2] = {kCtlTwoStarHor1, kCtlTwoStarHor2},
              elv[2] = {kCtlTwoStarElv1, kCtlTwoStarElv2};
    for (int i = 0; i < 2; ++i) {
      k.Button(i == 0 ? "Star 1" : "Star 2", choose[i], 4, rows[i], 44);
      k.Text("", ra[i], 52, rows[i], 60);
      k.Text("|", kNoControlId, 113, rows[i], 4);
      k.Text("", dec[i], 118, rows[i], 62);
      k.Text("|", kNoControlId, 181, rows[i], 4);
      k.Text("", time[i], 186, rows[i], 52);
    }
    // These two captions carry ids of their own, unlike the RA, Dec and Time heads above, so they
    // can be addressed one by one.
    k.Text("Scope RA", kCtlTwoStarHorCaption, 54, 104, 62);
    k.Text("Scope Dec", kCtlTwoStarElvCaption, 120, 104, 62);
    const int readRows[2] = {124, 146};
    for (int i = 0; i < 2; ++i) {
      k.Button("Read", read[i], 4, readRows[i], 44);
      k.Text("", hor[i], 52, readRows[i], 60);
      k.Text("|", kNoControlId, 113, readRows[i], 4);
      k.Text("", elv[i], 118, readRows[i], 62);
    }
    k.Button("Ok", kCtlTwoStarOk, 4, 270, 56);
    k.Button("Align", kCtlTwoStarAlign, 92, 270, 56);
    k.Button("Clear", kCtlTwoStarClear, 180, 270, 56);
    Built d;
    // The items move in before the template is made from d.items; a template made earlier would be
    // given an empty list.
    d.items = std::move(k.items);
    d.t = {static_cast<int>(kFormTwoStar), "2-StarAlignment", plat::dlg::kFullScreen, 0, 0, 138, 180, d.items};
    return d;
  }();
  return b;
}

// Form 2100: the list and the star's rows, the two diagrams with their scale
// popups at their left, the star field below, buttons along the bottom.
const Built& NStarTemplate() {
  static Built b = [] {
    Builder k;
    k.Text("", kCtlNStarTitle, 0, 0, 110);
    k.Button("Inf", kCtlNStarInfo, 218, 2, 20);
    k.Button("Add", kCtlNStarAdd, 4, 24, 38);
    k.Button("Del", kCtlNStarDel, 46, 24, 38);
    k.Add(plat::kListViewClass, "", kCtlNStarList, ctl::kBorder | ctl::kVScroll | ctl::kOwnerDraw | ctl::kOwnerData, 4, 44, 66,
          80);
    k.Text("Star position", kCtlNStarLabel, 90, 24, 140);
    const int rows[3] = {44, 62, 80};
    const char* captions[3] = {"Obs :", "True:", "Calc:"};
    const int first[3] = {kCtlNStarObsRa, kCtlNStarTrueHor, kCtlNStarCalcHor},
              second[3] = {kCtlNStarObsDec, kCtlNStarTrueElv, kCtlNStarCalcElv};
    for (int i = 0; i < 3; ++i) {
      k.Text(captions[i], kNoControlId, 74, rows[i], 32);
      k.Text("", first[i], 106, rows[i], 64);
      k.Text("", second[i], 173, rows[i], 65);
    }
    k.Text("Mean Error :", kNoControlId, 74, 102, 90);
    k.Text("", kCtlNStarMeanError, 166, 102, 72);
    k.Popup(kCtlNStarScale1, kCtlNStarScale1List, 4, 134, 62);
    // At its template place the first scale list (150 to 210) lies over this trigger at 176 while
    // it is open.
    k.Popup(kCtlNStarScale2, kCtlNStarScale2List, 4, 176, 62);
    k.Button("Ok", kCtlNStarOk, 4, 274, 42);
    k.Button("Sync", kCtlNStarSync, 51, 274, 42);
    k.Button("Calc", kCtlNStarCalc, 98, 274, 42);
    k.Button("Save", kCtlNStarSave, 145, 274, 42);
    k.Button("Load", kCtlNStarLoad, 192, 274, 44);
    Built d;
    d.items = std::move(k.items);
    d.t = {static_cast<int>(kFormNStar), "   N-Star   ", plat::dlg::kFullScreen, 0, 0, 138, 180, d.items};
    return d;
  }();
  return b;
}

}  // namespace

const plat::DialogTemplate* AlignmentFormTemplate(int formId) {
  switch (formId) {
    case static_cast<int>(kFormTwoStar): return &TwoStarTemplate().t;
    case static_cast<int>(kFormNStar): return &NStarTemplate().t;
  }
  return nullptr;
}

void RegisterAlignmentTemplates() {
  // The result is dereferenced because both ids have a case in AlignmentFormTemplate; an id added
  // here needs a case there first.
  for (uint32_t id : {kFormTwoStar, kFormNStar})
    plat::RegisterDialogTemplate(*AlignmentFormTemplate(static_cast<int>(id)));
}
