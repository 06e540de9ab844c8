/*
 * Builds the dialog templates of three full-screen forms in code and hands them out by form id.
 * Two forms are laid out in design pixels through a builder that converts to dialog units as items
 * are added; the third gives dialog units directly. Each template is made on first request in a
 * function-local static that keeps the item list beside the template, so the returned pointers
 * stay valid until the program ends. Registration goes through the same lookup and so passes on
 * the same objects.
 */
#include "resources/scope_templates.h"

#include <vector>

#include "resources/design_units.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"

namespace {

using plat::DialogItem;
namespace ctl = plat::ctl;

// Collects items in the order of the calls. Callers give design pixels throughout; values already
// in dialog units would be scaled a second time.
struct ScopeBuilder {
  std::vector<DialogItem> items;
  // Design pixels.
  void Add(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy) {
    items.push_back({cls, text, id, style, DesignUnitsX(x), DesignUnitsY(y), DesignUnitsX(cx), DesignUnitsY(cy)});
  }
  // One line of text, 16 pixels high unless the caller says otherwise, as the camera's description
  // does with 40.
  void Text(std::string_view text, int id, int x, int y, int cx, int cy = 16) {
    Add(plat::kStaticClass, text, id, ctl::kNoWrap, x, y, cx, cy);
  }
  void Button(std::string_view text, int id, int x, int y, int cx, int cy = 16) {
    Add(plat::kButtonClass, text, id, ctl::kPushButton, x, y, cx, cy);
  }
  // A popup: its trigger and its hidden list below it.
  void Popup(int trigger, int list, int x, int y, int cx, bool ownerDrawn = false) {
    // The trigger gets the default height of 16, which is why the list starts at y + 16: the ISO
    // trigger at 120 has its list at 136.
    Text("", trigger, x, y, cx);
    uint32_t style = ctl::kHidden | ctl::kBorder;
    // With these styles the list stores no rows and the form draws them; the CCD camera popup is
    // the one that asks for it.
    if (ownerDrawn) style |= ctl::kOwnerDraw | ctl::kOwnerData;
    Add(plat::kListViewClass, "", list, style, x, y + 16, cx, 40);
  }
};

// Keeps the items next to the template made from them, so both have the same lifetime. The items
// must not change once t is set.
struct ScopeBuilt {
  std::vector<DialogItem> items;
  plat::DialogTemplate t;
};

// Form 2470: positions in dialog units.
const ScopeBuilt& PolarTemplate() {
  // The lambda runs once, on the first call; later calls return the same object.
  static ScopeBuilt b = [] {
    ScopeBuilt d;
    auto& v = d.items;
    // Stores the numbers as given. ScopeBuilder is not used here because it would convert these
    // dialog units as if they were pixels.
    const auto item = [&](std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx,
                          int cy) { v.push_back({cls, text, id, style, x, y, cx, cy}); };
    item(plat::kStaticClass, "", kCtlPolarTitle, ctl::kNoWrap, 0, 0, 62, 10);
    item(plat::kButtonClass, "Inf", kCtlPolarInfo, ctl::kPushButton, 124, 1, 10, 10);
    item(plat::kStaticClass, "", kCtlPolarMethod, ctl::kNoWrap, 66, 2, 56, 10);
    item(plat::kListViewClass, "", kCtlPolarMethodList, ctl::kHidden | ctl::kBorder, 66, 10, 56, 6);
    item(plat::kButtonClass, "", kCtlPolarBack, ctl::kPushButton, 5, 171, 10, 10);
    item(plat::kStaticClass, "", kCtlPolarDate, ctl::kNoWrap, 63, 171, 38, 12);
    item(plat::kStaticClass, "", kCtlPolarTime, ctl::kNoWrap, 103, 171, 22, 12);
    item(plat::kButtonClass, "", kCtlPolarClock, ctl::kPushButton, 126, 171, 10, 10);
    // Set after the last push_back, so that it covers the full list and no later growth can move
    // the vector's storage.
    d.t = {static_cast<int>(kFormPolarAssistant), "PolarAssistant", plat::dlg::kFullScreen, 0, 0, 138, 180, v};
    return d;
  }();
  return b;
}

// Form 5300: the exposure setup, the shot's information, the log and the
// buttons along the bottom (Start and Stop share a place).
const ScopeBuilt& CameraTemplate() {
  static ScopeBuilt b = [] {
    ScopeBuilder k;
    k.Text("", kCtlCameraTitle, 0, 0, 96);
    k.Button("Inf", kCtlCameraInfo, 218, 2, 20);
    k.Text("Exposure Setup", kCtlCameraSetupLabel, 4, 26, 150);
    // Captions that are not addressed later share kNoControlId; the section headings have ids of
    // their own.
    k.Text("Nb of Shots", kNoControlId, 10, 44, 84);
    k.Text("", kCtlCameraShots, 100, 44, 50);
    k.Text("Time in Sec", kNoControlId, 10, 62, 84);
    k.Text("", kCtlCameraExposure, 100, 62, 50);
    k.Text("Delay in Sec", kNoControlId, 10, 80, 84);
    k.Text("", kCtlCameraDelay, 100, 80, 50);
    k.Text("Information", kCtlCameraInfoLabel, 4, 102, 150);
    k.Text("ISO", kNoControlId, 10, 120, 84);
    k.Popup(kCtlCameraIso, kCtlCameraIsoList, 100, 120, 60);
    k.Text("Date/Time", kNoControlId, 10, 138, 84);
    k.Text("", kCtlCameraDate, 100, 138, 72);
    k.Text("", kCtlCameraTime, 176, 138, 60);
    k.Text("Filename", kNoControlId, 10, 156, 84);
    k.Text("", kCtlCameraFilename, 100, 156, 136);
    k.Text("Description", kNoControlId, 10, 174, 84);
    k.Text("", kCtlCameraDescription, 10, 192, 226, 40);
    k.Add(plat::kListViewClass, "", kCtlCameraLog, ctl::kBorder, 10, 236, 226, 56);
    k.Button("Ok", kCtlCameraOk, 4, 300, 40);
    // Neither button is hidden by the template, so which of the two shows is left to the code that
    // runs the form.
    k.Button("Start", kCtlCameraStart, 50, 300, 44);
    k.Button("Stop", kCtlCameraStop, 50, 300, 44);
    k.Button("Clear", kCtlCameraClear, 100, 300, 44);
    k.Button("Save", kCtlCameraSave, 150, 300, 40);
    k.Button("Del", kCtlCameraDel, 196, 300, 40);
    ScopeBuilt d;
    // The items move into d before t is made from d.items, because the builder k is gone once the
    // lambda returns.
    d.items = std::move(k.items);
    d.t = {static_cast<int>(kFormCameraControl), "CameraControl", plat::dlg::kFullScreen, 0, 0, 138, 186, d.items};
    return d;
  }();
  return b;
}

// Form 1550: the camera popup in the title row, the chip, the scope and the
// results, back and "Fd" at the bottom corners.
const ScopeBuilt& CcdTemplate() {
  static ScopeBuilt b = [] {
    ScopeBuilder k;
    k.Text("", kCtlCcdTitle, 0, 0, 96);
    k.Popup(kCtlCcdCamera, kCtlCcdCameraList, 100, 3, 114, true);
    k.Button("Inf", kCtlCcdInfo, 218, 2, 20);
    k.Text("CCD Chip Information", kCtlCcdChipLabel, 4, 28, 200);
    k.Text("Width in mm", kNoControlId, 10, 46, 130);
    k.Text("", kCtlCcdChipWidth, 150, 46, 60);
    k.Text("Height in mm", kNoControlId, 10, 64, 130);
    k.Text("", kCtlCcdChipHeight, 150, 64, 60);
    // The two escapes are the UTF-8 bytes of the micro sign. The m after them is no hex digit, so
    // the escape ends where it should.
    k.Text("Pixel Width in \xC2\xB5m", kNoControlId, 10, 82, 130);
    k.Text("", kCtlCcdPixelWidth, 150, 82, 60);
    k.Text("Pixel Height in \xC2\xB5m", kNoControlId, 10, 100, 130);
    k.Text("", kCtlCcdPixelHeight, 150, 100, 60);
    k.Text("CCD Scope Configuration", kCtlCcdScopeLabel, 4, 124, 200);
    k.Text("Scope Focal in mm", kNoControlId, 10, 142, 130);
    k.Text("", kCtlCcdFocal, 150, 142, 60);
    k.Text("CCD Optical Specifications", kCtlCcdOpticsLabel, 4, 166, 200);
    k.Text("FOV", kNoControlId, 10, 184, 60);
    // Width, "x" and height share one row: 76 to 148, 152 to 162 and 164 to 236, within the 240
    // pixels of the screen.
    k.Text("", kCtlCcdFovWidth, 76, 184, 72);
    k.Text("x", kNoControlId, 152, 184, 10);
    k.Text("", kCtlCcdFovHeight, 164, 184, 72);
    k.Text("Diag FOV", kNoControlId, 10, 202, 60);
    k.Text("", kCtlCcdFovDiagonal, 76, 202, 72);
    k.Text("Pixel FOV", kNoControlId, 10, 220, 60);
    k.Text("", kCtlCcdPixelFovWidth, 76, 220, 50);
    k.Text("'' x ", kNoControlId, 128, 220, 22);
    k.Text("", kCtlCcdPixelFovHeight, 152, 220, 50);
    k.Text("''", kNoControlId, 204, 220, 14);
    k.Button("", kCtlCcdBack, 4, 298, 20, 20);
    k.Button("Fd", kCtlCcdUpdate, 216, 298, 20, 20);
    ScopeBuilt d;
    d.items = std::move(k.items);
    d.t = {static_cast<int>(kFormCcdAssistant), "CCD Assistant", plat::dlg::kFullScreen, 0, 0, 138, 186, d.items};
    return d;
  }();
  return b;
}

}  // namespace

// Builds only the form asked for. The casts are needed because callers pass an int while the form
// ids are unsigned.
const plat::DialogTemplate* ScopeFormTemplate(int formId) {
  switch (formId) {
    case static_cast<int>(kFormPolarAssistant): return &PolarTemplate().t;
    case static_cast<int>(kFormCameraControl): return &CameraTemplate().t;
    case static_cast<int>(kFormCcdAssistant): return &CcdTemplate().t;
  }
  return nullptr;
}

void RegisterScopeTemplates() {
  // The result is dereferenced without a test, so an id added to this list also needs a case in
  // ScopeFormTemplate.
  for (uint32_t id : {kFormPolarAssistant, kFormCameraControl, kFormCcdAssistant})
    plat::RegisterDialogTemplate(*ScopeFormTemplate(static_cast<int>(id)));
}
