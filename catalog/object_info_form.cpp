// Form 112 "ObjectInfo": the catalogue tabs, the object popup, the keys that
// step through a tab, and the buttons to the finder, the chart, the
// telescope, the picture and the details.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/catalog_forms.h"
#include "catalog/default_stars.h"
#include "catalog/dreyer.h"
#include "catalog/object_files.h"
#include "catalog/object_info.h"
#include "catalog/object_info_services.h"
#include "catalog/object_place.h"
#include "catalog/object_pictures.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "compute/altaz.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/object_info_template.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/key_repeat.h"
#include "shell/messages.h"
#include "shell/popups.h"
#include "shell/title.h"

namespace {

constexpr char kObjectInfoTitle[] = "ObjectInfo";
constexpr plat::Color kObjectInfoGreenKey = plat::Rgb(0, 255, 0);
constexpr plat::Color kObjectInfoBlackKey = plat::Rgb(0, 0, 0);
constexpr plat::Color kObjectInfoWhiteKey = plat::Rgb(255, 255, 255);
// Windows virtual-key codes, compared with the wparam of the key message. ObjectInfoKey maps them
// to a step direction.
constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kKeyLeft = 37, kObjectInfoKeyUp = 38, kKeyRight = 39, kObjectInfoKeyDown = 40;

// Added in this order so that they show reversed: the shown row is the tab.
constexpr const char* kTabRowsAdded[] = {"Finder", "User Catalog", "SAC",           "Planet",
                                         "Meteor", "Messier",      "Hershel",       "Constellation",
                                         "Comet/Asteroid", "Caldwell", "BrightStars"};
// Must equal the number of rows in kTabRowsAdded. Because the rows show reversed, BrightStars is
// tab 0, Messier 5, User Catalog 9 and Finder 10.
constexpr int kTabs = 11;

// What the chart button hands to the criteria and the chart list, by tab.
struct ChartPreset {
  int listCode, type;
};
// Indexed by tab, so the order must follow the shown rows from BrightStars (0) to SAC (8). The
// User Catalog and Finder tabs have no preset; ChartObject works out their codes itself. A type of
// 0 leaves the record's own type alone.
constexpr ChartPreset kChartPresets[9] = {{kListStar, 30},   {kListCaldwell, 0}, {kListComet, 13},
                                          {kListConstellation, 0}, {kListHerschel, 0}, {kListMessier, 0},
                                          {kListMeteorShower, 29}, {kListBody, 27}, {kListBestNgc, 0}};

// ObjectInfoInit sets up the controls of this table and the next one in a loop, and
// ObjectInfoClose frees them the same way, so an id added here gets both.
constexpr int kFields[] = {kCtlInfoRa,       kCtlInfoDec,      kCtlInfoAz,   kCtlInfoAlt,
                           kCtlInfoConstellation, kCtlInfoType, kCtlInfoClass, kCtlInfoMagnitude,
                           kCtlInfoEyepiece, kCtlInfoSize,     kCtlInfoDate, kCtlInfoTime};
constexpr int kObjectInfoLabels[] = {kCtlInfoSizeLabel,  kCtlInfoMagnitudeLabel, kCtlInfoEyepieceLabel,
                           kCtlInfoRaLabel,    kCtlInfoDecLabel,       kCtlInfoAzLabel,
                           kCtlInfoAltLabel,   kCtlInfoConstellationLabel, kCtlInfoRiseSetLabel,
                           kCtlInfoBestPeriodLabel};
// This table serves the freeing in ObjectInfoClose. A new button also needs its own InitButtonIcon
// line in ObjectInfoInit, since icon, flag and key colour differ.
constexpr int kButtons[] = {kCtlInfoHelp,  kCtlInfoDetails, kCtlInfoPicture, kCtlInfoBack, kCtlInfoFinder,
                            kCtlInfoChart, kCtlInfoGoto,    kCtlInfoClock,   kCtlInfoThumbnail, kCtlInfoRating};

// 0 while no dialog is open. The drawing code tests it first, so SetInfoTab can also run without a
// window and then changes just the state.
plat::WindowId objectInfoFormDialog = 0;
// Nonzero from the dialog's creation until its first paint has been dealt with. PaintForm gets its
// address, and closing sets it again for the next opening.
int objectInfoJustOpened = 1;
ShellActivationRecord objectInfoActivation;

bool ObjectInfoNight() { return Preferences.NightMode != 0; }

// Takes unscaled design coordinates and scales them here, so callers must not scale first.
void ObjectInfoEraseDesign(int x, int y, int w, int h) {
  const Rect r{ScaledX(x), ScaledY(y), ScaledX(w), ScaledY(h)};
  EraseRect(&r, 0);
}

// A handler's drawing on the form window, kept as the form's picture.
template <typename Action>
void ObjectInfoRepaint(Action action) {
  if (!objectInfoFormDialog) return;
  SetActiveForm(objectInfoFormDialog);
  SetDrawWindow(objectInfoFormDialog, plat::GetDC(objectInfoFormDialog));
  action();
  // The action may have left the form, as Back does, and ObjectInfoClose then sets the handle to
  // 0. There is no window left to draw on or to save.
  if (!objectInfoFormDialog) return;
  // The action may have moved the drawing elsewhere: the picture viewer, for one, makes its own
  // window the draw window. Without this the underline would go to the wrong place.
  SetDrawWindow(objectInfoFormDialog, plat::GetDC(objectInfoFormDialog));
  if (plat::DC* dc = GetDrawDC()) DrawTitleUnderline(objectInfoFormDialog, *dc);
  SaveFormOffscreen();
}

// Handed to PaintForm as the opening step, so it runs from a paint and not from kInitDialog.
void ObjectInfoOpen() {
  ObjectInfoStateRecord& s = ObjectInfoState;
  PushFormHistory(kFormObjectInfo);
  GetScreenSize(&s.screenWidth, &s.screenHeight);
  if (InfoServices().selectSymbolBitmaps) InfoServices().selectSymbolBitmaps(0);
  FreeInfoStarField();
  // An object selected elsewhere decides the tab by its kind; otherwise the tab of the last visit
  // comes back, as the state outlives the dialog. A kind outside 0 to 10 falls back to the Finder
  // tab.
  const int kind = HasSelectedObject() ? GetSelectionKind() : s.tab;
  SetInfoTab(kind >= 0 && kind < kTabs ? kind : kInfoTabFinder);
}

// The bottom buttons follow the lower edge, the date, time and clock follow the lower right
// corner, and the help button follows the right edge. Nothing moves when LayoutOffset reports no
// offset.
void ObjectInfoRelayout(plat::WindowId dialog, int width, int height) {
  int dx = 0, dy = 0;
  if (!LayoutOffset(dialog, width, height, &dx, &dy)) return;
  for (int id : {kCtlInfoBack, kCtlInfoFinder, kCtlInfoChart, kCtlInfoGoto}) MoveControlBy(dialog, id, 0, dy, 0, 0);
  for (int id : {kCtlInfoDate, kCtlInfoTime, kCtlInfoClock}) MoveControlBy(dialog, id, dx, dy, 0, 0);
  MoveControlBy(dialog, kCtlInfoHelp, dx, 0, 0, 0);
  // The object list takes the room a taller screen gives.
  MoveControlBy(dialog, kCtlInfoObjectList, 0, 0, 0, height - ScaledY(240));
}

// Reached from both kCmdCloseForm and kClose. It leaves the sky view's surface alone, so both
// callers free that with FreeInfoStarField afterwards.
void ObjectInfoClose(plat::WindowId dialog) {
  KeepInfoSelection();
  for (int id : kFields) FreeControl(dialog, id);
  for (int id : kObjectInfoLabels) FreeControl(dialog, id);
  for (int id : kButtons) FreeControl(dialog, id);
  for (int id : {kCtlInfoObject, kCtlInfoTab, kCtlInfoTitle}) FreeControl(dialog, id);
  objectInfoJustOpened = 1;
  // Compared first, so that closing one dialog cannot clear the handle of another that has taken
  // its place.
  if (objectInfoFormDialog == dialog) objectInfoFormDialog = 0;
}

void ObjectInfoShowHelp() {
  ShowInfo("\x95 Use the popup to choose the object type,\n\x95 Use Up or Down keys to go to next or previous object,",
           "\x95 Tap on underlined fields or graphics to get more information,\n\x95 Tap on the date/hours fields or "
           "clock icon to update the date.");
}

void ShowPicture() {
  const ObjectInfoStateRecord& s = ObjectInfoState;
  if (s.lastIndex == -1 || !s.objectValid) return;
  // The Messier tab names its picture by the object last composed, the other tabs by the current
  // index.
  const int index = s.tab == kInfoTabMessier ? s.lastIndex : s.currentIndex;
  const std::string name = InfoPictureName(s.tab, index, s.infoObject);
  // The sixth argument asks for the modal viewer, which draws at the full screen size; the 160 by
  // 160 box plays no part there. A missing file makes the call return 0 with no viewer opened.
  ShowImage(name.c_str(), 0, 0, 160, 160, 1, kPictureImg);
  // The viewer has covered the form, so the whole of it is marked for painting.
  if (objectInfoFormDialog) plat::InvalidateRect(objectInfoFormDialog, nullptr, true);
}

// Shows the object of a 0-based list row. It serves both a choice in the popup and the first row
// that InfoTabChosen opens a tab with.
void ChooseObjectRow(int row) {
  ObjectInfoStateRecord& s = ObjectInfoState;
  // Outside the comet tab the chosen row wins over an object selected elsewhere. On the comet tab
  // that selection stays, and the next line then returns without loading the row.
  if (GetListSelection(kCtlInfoTabList) != kInfoTabComets) ClearSelectedObject();
  // A row of -1 means no choice, and a row already shown is not loaded again. With currentIndex 5,
  // row 4 is the one shown.
  if (row < 0 || row == s.currentIndex - 1 || HasSelectedObject()) return;
  SetListSelection(kCtlInfoObjectList, row);
  // The state counts from 1 and the list from 0: row 12 becomes index 13, and 0 stays free to mean
  // none.
  s.currentIndex = row + 1;
  SelectionList.currentRow = -1;
  ClearSelectedObject();
  LoadInfoObject();
}

void ObjectInfoChooseDate() {
  const ObjectInfoServices& services = InfoServices();
  if (!services.selectDateTime) return;
  // The date form works on copies, so a cancelled form leaves the program's clock as it was.
  int y = CurrentYear, mo = CurrentMonth, d = CurrentDay, h = CurrentHour, mi = CurrentMinute, s = CurrentSecond;
  if (!services.selectDateTime(&y, &mo, &d, &h, &mi, &s)) return;
  SetCurrentDateTime(y, mo, d, h, mi, s);
  // The repaint starts after the date form has returned, and the object is composed again because
  // its position depends on the time.
  ObjectInfoRepaint([] { LoadInfoObject(); });
}

// Returns 1 for an id it handles, even when there is no object to act on, and 0 for others, such
// as the thumbnail and the rating.
int ObjectInfoCommand(int id) {
  const ObjectInfoStateRecord& s = ObjectInfoState;
  // lastIndex alone is not enough: an object selected elsewhere may have no row in the tab.
  const bool known = s.lastIndex >= 0 || HasSelectedObject();
  switch (id) {
    case kCtlInfoPicture: ShowPicture(); return 1;
    case kCtlInfoConstellation:
    case kCtlInfoType:
      if (known && s.objectValid) ShowFieldHelp(id == kCtlInfoConstellation ? 0 : 1, s.infoObject);
      return 1;
    case kCtlInfoMagnitude:
    case kCtlInfoEyepiece:
    case kCtlInfoSize:
      if (s.objectValid)
        ShowFieldHelp(id == kCtlInfoMagnitude ? 11 : id == kCtlInfoEyepiece ? 16 : 17, s.infoObject);
      return 1;
    case kCtlInfoHelp: ObjectInfoShowHelp(); return 1;
    case kCtlInfoBack: ReturnToPreviousForm(); return 1;
    case kCtlInfoFinder:
      SelectionList.currentRow = -1;
      // The Finder tab stands for no single catalogue, so it passes -1 in place of a catalogue
      // code.
      OpenFinder(kFormObjectInfo, s.tab == kInfoTabFinder ? -1 : InfoTabCatalogCode(s.tab));
      return 1;
    case kCtlInfoChart: ShowInfoObjectOnChart(); return 1;
    case kCtlInfoGoto: GotoInfoObject(); return 1;
    case kCtlInfoClock: ObjectInfoRepaint([] { SetInfoTimeNow(); }); return 1;
    case kCtlInfoDetails:
      if (s.objectValid) ShowInfoDetails();
      return 1;
    case kCtlInfoDate:
    case kCtlInfoTime: ObjectInfoChooseDate(); return 1;
  }
  return 0;
}

// Up, Left and Page Down step back; Down, Right and Page Up step forward. PictureViewerKey uses
// the same directions, so the two should change together.
int ObjectInfoKey(int key) {
  bool next = false;
  switch (key) {
    case kObjectInfoKeyUp:
    case kKeyLeft:
    case kKeyPageDown: next = false; break;
    case kObjectInfoKeyDown:
    case kKeyRight:
    case kKeyPageUp: next = true; break;
    default: return 0;
  }
  KeyRepeat repeat(key);
  // The first step is taken at once and further ones while the key is held. The handle is tested
  // before repeating, since the form may have closed during a step.
  do ObjectInfoRepaint(next ? NextInfoObject : PreviousInfoObject);
  while (objectInfoFormDialog && repeat.Again());
  return 1;
}

void ObjectInfoInit(plat::WindowId dialog) {
  InitFormDialog(dialog);
  plat::SetWindowText(dialog, kObjectInfoTitle);
  InitTitle(dialog, kCtlInfoTitle, kObjectInfoTitle);
  objectInfoFormDialog = dialog;
  // The tab number is the shown row, so the order of the strings must agree with kChartPresets and
  // the kInfoTab values.
  for (const char* row : kTabRowsAdded) AddListItem(dialog, kCtlInfoTabList, row);
  InitPopup(dialog, kCtlInfoTab, kCtlInfoTabList, kTabs, -1, 0);
  SetListChoices(plat::GetDialogItem(dialog, kCtlInfoObjectList), nullptr, 110);
  InitPopup(dialog, kCtlInfoObject, kCtlInfoObjectList, 110, 12, 0);
  // The closed popup uses the same row drawer as the open list in kDrawItem, so an object looks
  // alike in both.
  SetPopupDrawFunc(dialog, kCtlInfoObject, DrawInfoListRow);
  for (int id : kFields) InitField(dialog, id, 0);
  for (int id : kObjectInfoLabels) InitLabel(dialog, id);
  // Night mode is read once here. A change while the dialog is open does not swap these icons.
  const bool night = ObjectInfoNight();
  InitButtonIcon(dialog, kCtlInfoHelp, kBmpInfo, 1, kObjectInfoGreenKey);
  InitButtonIcon(dialog, kCtlInfoDetails, kBmpInfoDetails, 1, kObjectInfoBlackKey);
  InitButtonIcon(dialog, kCtlInfoPicture, kBmpInfoCamera, 1, kObjectInfoBlackKey);
  InitButtonIcon(dialog, kCtlInfoBack, 5074, 1, kObjectInfoBlackKey);
  InitButtonIcon(dialog, kCtlInfoClock, kBmpClock, 1, kObjectInfoBlackKey);
  InitButtonIcon(dialog, kCtlInfoThumbnail, kBmpInfoThumbnail, 0, kObjectInfoWhiteKey);
  InitButtonIcon(dialog, kCtlInfoRating, night ? kBmpInfoRatingNight : kBmpInfoRating, 1, kObjectInfoWhiteKey);
  InitButtonIcon(dialog, kCtlInfoFinder, night ? kBmpInfoFinderNight : kBmpInfoFinder, !night, kObjectInfoWhiteKey);
  InitButtonIcon(dialog, kCtlInfoChart, night ? kBmpInfoChartNight : kBmpInfoChart, !night, kObjectInfoWhiteKey);
  InitButtonIcon(dialog, kCtlInfoGoto, night ? kBmpInfoGotoNight : kBmpInfoGoto, !night, kObjectInfoWhiteKey);
  // The picture button starts hidden, as no object has been composed yet.
  ShowControl(dialog, kCtlInfoPicture, 0);
  objectInfoJustOpened = 1;
}

// The object handed to the chart, with its list code and the index that
// list code reads the catalogue by (-1: the record's number).
ObjectRecord ChartObject(int* listCode, int* type, int32_t* recordIndex) {
  const ObjectInfoStateRecord& s = ObjectInfoState;
  // Works on a copy: the number and type may be rewritten for the chart, while the object shown
  // must stay as it is.
  ObjectRecord rec = s.infoObject;
  *listCode = 0;
  *type = 0;
  *recordIndex = -1;
  if (s.tab >= 0 && s.tab < 9) {
    *listCode = kChartPresets[s.tab].listCode;
    *type = kChartPresets[s.tab].type;
    // A named list's object keeps its catalogue number (M13 is NGC 6205, as
    // the list's own entry has it); the other tabs number by row.
    const int code = *listCode;
    // With M13 shown, lastIndex 13 gives recordIndex 12 and Number stays 6205. On the planet tab,
    // lastIndex 1 gives Number 0 and recordIndex stays -1. A comet keeps its own number and also
    // passes -1.
    if (code == kListMessier || code == kListCaldwell || code == kListHerschel || code == kListBestNgc)
      *recordIndex = s.lastIndex - 1;
    else if (s.tab != kInfoTabComets)
      rec.Number = s.lastIndex - 1;
    if (*type) rec.Type = *type;
  } else if (s.tab == kInfoTabUser) {
    // As the user-objects list has the line: the program's object under its
    // list code and index, the user's own line under list code 0 with its
    // written catalogue and number (the chart then takes its entry).
    *listCode = kCatUser;
    ObjectRecord line{};
    int32_t index = -1;
    // If the line cannot be read, the shown object goes out under kCatUser with index -1.
    if (GetUserObjectRecord(s.currentIndex - 1, &line)) {
      *listCode = ProgramObjectOfLine(line, &index);
      *recordIndex = index;
      if (*listCode == kListMemo) rec = line;
    }
    *type = rec.Type;
  } else if (HasSelectedObject()) {
    // The Finder tab has no rows to number by, so the selected record itself goes to the chart.
    // Without a selection, the codes stay 0 and the index -1.
    rec = SelectedObject.record;
    *listCode = ObjectTypeClass(rec.Type);
    // A user's own object of the planet type is no body.
    if (*listCode == kListBody && !RecordIsProgramBody(rec)) *listCode = kListMemo;
  }
  return rec;
}

// Altitude in degrees at the observer's site, for the program's date, hour and minute; the caller
// supplies the second.
double InfoAltitude(const ObjectRecord& rec, int second) {
  const double lst = LocalSiderealTime(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, second,
                                       ObserverSite.Longitude, ObserverSite.GmtOffset);
  return AltitudeDeg(lst, rec.Ra, rec.Dec, ObserverSite.Latitude);
}

}  // namespace

// Makes a tab current and composes its object. It is used both on opening, where the tab may be
// unchanged, and by InfoTabChosen.
void SetInfoTab(int tab) {
  ObjectInfoStateRecord& s = ObjectInfoState;
  if (tab < 0 || tab >= kTabs) tab = kInfoTabFinder;
  SetPopupList(kCtlInfoTab, kCtlInfoTabList, tab);
  ApplyInfoDateRule();
  // The stars are loaded before the rows are counted on the next line, so the count can include
  // them.
  if (tab == kInfoTabBrightStars) LoadDefaultStars(0);
  const int32_t rows = InfoTabRowCount(tab);
  if (rows == 0) s.lastIndex = 0;
  const plat::WindowId list = objectInfoFormDialog ? plat::GetDialogItem(objectInfoFormDialog, kCtlInfoObjectList) : 0;
  if (list) {
    SetListItemCount(list, rows);
    // s.tab still holds the previous tab here. A return to the same tab scrolls back to the last
    // object's place; a different tab, or an index beyond the row count, starts at the top.
    if (tab == s.tab && s.lastIndex >= 0 && s.lastIndex < rows)
      MakeListRowVisible(list, s.lastIndex);
    else if (rows > 0)
      MakeListRowVisible(list, 0);
  }
  // On a real change the old tab's index, name and field texts are dropped, as an index means
  // nothing in another list. On the same tab they stay, so LoadInfoObject can bring the same
  // object back.
  if (tab != s.tab) {
    s.ownObject = 0;
    s.lastIndex = s.currentIndex = 0;
    s.name[0] = '\0';
    s.tab = tab;
    SetPopupLabel(kCtlInfoObject, "");
    SetListSelection(kCtlInfoObjectList, -1);
    for (int id : {kCtlInfoRa, kCtlInfoDec, kCtlInfoAz, kCtlInfoAlt, kCtlInfoConstellation, kCtlInfoType,
                   kCtlInfoClass, kCtlInfoMagnitude, kCtlInfoEyepiece, kCtlInfoSize})
      SetField(id, "");
    if (objectInfoFormDialog) ObjectInfoEraseDesign(110, 60, 12, 10);
  }
  LoadInfoObject();
}

// The user's own choice of a tab, unlike SetInfoTab on opening: it wipes the drawn parts of the
// old object and gives up an object selected elsewhere.
void InfoTabChosen(int tab) {
  if (objectInfoFormDialog) {
    ObjectInfoEraseDesign(61, 132, 155, 10);
    ObjectInfoEraseDesign(110, 90, 50, 30);
    const Rect r = ObjectInfoState.starFieldRect;
    if (r.width > 0 && r.height > 0) EraseRect(&r, 0);
  }
  // Must come before the first row is chosen: on the comet tab ChooseObjectRow returns early while
  // a selection exists.
  ClearSelectedObject();
  SetInfoTab(tab);
  // A tab of a catalogue opens on its first object rather than on nothing.
  if (objectInfoFormDialog && tab < kInfoTabFinder && !ObjectInfoState.objectValid && InfoTabRowCount(tab) > 0)
    ChooseObjectRow(0);
}

// Sets the criteria, gives the chart its time and target, adds the object to the list, then looks
// up its entry. The lookup has to follow the adding, or a new object would not be found.
void ShowInfoObjectOnChart() {
  ObjectInfoStateRecord& s = ObjectInfoState;
  if (!s.objectValid) {
    ShowInfo("Please select at least one object.", "");
    return;
  }
  ApplyInfoDateRule();
  int listCode = 0, type = 0;
  int32_t recordIndex = -1;
  ObjectRecord rec = ChartObject(&listCode, &type, &recordIndex);
  PresetSelectionCriteria(0, listCode, type);
  // A count of -1 is turned into an empty list before anything is added.
  if (SelectionList.shownCount == -1) SelectionList.shownCount = 0;
  const ObjectInfoServices& services = InfoServices();
  if (services.setChartTimeAndTarget)
    services.setChartTimeAndTarget(&rec, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute);
  if (services.addToChartList) services.addToChartList(&rec, listCode, recordIndex);
  // The chart takes the object's entry; the list's current row is the row
  // that shows it.
  const int entry = SelectionList.entries.empty() ? -1 : FindSelectionEntry(SelectionList.entries.data(), rec);
  // entry counts through all entries, while currentRow counts through the shown rows, so the two
  // numbers can differ. An object without an entry gives -1 for both.
  SelectionList.currentRow = entry < 0 ? -1 : FindShownSelectionRow(entry);
  if (services.handChartEntry) services.handChartEntry(entry);
  const int mode = Preferences.ChartType;
  // Chart types 2 and 4 skip the horizon test. The altitude is taken at second 0, matching the
  // chart's time, which is set to the minute.
  if (mode != 2 && mode != 4 && InfoAltitude(rec, 0) < 0) {
    // An answer other than 0 stays on this form. The chart's target and list entry have been set
    // by then and remain.
    if (AskYesNo("This object is below horizon and will not be displayed in your current chart.\n\n",
                 "Do you want to change your chart to see it?") != 0)
      return;
    // The type is written to the preferences, so it stays changed after this visit. The time and
    // cache calls follow it, so that the chart is worked out for the new type.
    Preferences.ChartType = 2;
    if (services.updateCurrentTime) services.updateCurrentTime(1);
    if (services.invalidateChartCache) services.invalidateChartCache();
  }
  GotoForm(kFormSkyChart);
}

void GotoInfoObject() {
  const ObjectInfoStateRecord& s = ObjectInfoState;
  if (!s.objectValid) {
    ShowInfo("Please select at least one object.", "");
    return;
  }
  GotoPlace g{};
  // Fills in the place and mode sent to the telescope below. A refusal ends the goto here.
  if (!GotoAllowedNow(s.infoObject, &g)) return;
  // The first test knows the Sun by its row in the planet tab, the second by its record, so it is
  // also caught when reached through the finder or a user's list.
  if ((s.tab == kInfoTabPlanets && s.lastIndex == 1) || (RecordIsProgramBody(s.infoObject) && s.infoObject.Number == 0)) {
    ShowInfo("Sorry, GoTo to Sun is disabled.", "");
    return;
  }
  if (InfoServices().scopeGoto) InfoServices().scopeGoto(g.ra, g.dec, g.mode);
}

// Does not test objectValid itself; ObjectInfoCommand does so before calling.
void ShowInfoDetails() {
  const ObjectInfoStateRecord& s = ObjectInfoState;
  const ObjectRecord& rec = s.infoObject;
  const ObjectInfoServices& services = InfoServices();
  if (rec.Catalog == 12) {
    if (services.setOrbitPage) services.setOrbitPage(3);
    GotoForm(kFormOrbitAssistant);
    return;
  }
  if (RecordIsProgramBody(rec)) {
    // Number 1 is the Moon, and 4 to 6 are Mars, Jupiter and Saturn. Other bodies, such as the Sun
    // with number 0, have no details form, and the button does nothing.
    if (rec.Number == 1) {
      GotoForm(kFormMoonAssistant);
    } else if (rec.Number >= 4 && rec.Number <= 6) {
      if (services.selectPlanetForm) services.selectPlanetForm(rec.Number);
      GotoForm(kFormPlanet);
    }
    return;
  }
  // The descriptions are built from a file the user supplies: without them
  // the box says which file is missing and how to build it.
  if (!DreyerDescriptionsInstalled()) {
    const std::string path = plat::MapPath(std::string(kDataFolder) + kDescriptionFile);
    ShowInfo(std::string("The Dreyer descriptions (") + kDescriptionFile + ") are not installed.",
             "Missing: " + path +
                 "\nBuild it from a copy of the descriptions with ppcbuild --descriptions FILE --out DATA-FOLDER "
                 "(docs/catalogue-data.md, \"Dreyer descriptions\").");
    return;
  }
  char code[70] = "";
  // The sign is tested before the cast: -1 would turn into 4294967295 as an unsigned number.
  if (rec.Number < 0 || !GetDreyerDescription(rec.Catalog, static_cast<uint32_t>(rec.Number), code)) {
    ShowInfo("No description available.", "");
    return;
  }
  char expanded[256] = "";
  ExpandDreyerDescription(code, expanded);
  // The fixed text takes 27 characters and a code in its 70-byte buffer at most 69, together 96,
  // so 128 leaves room for the closing zero.
  char first[128];
  std::snprintf(first, sizeof first, "Dreyer code:\n%s\n\nTranslation:", code);
  ShowInfo(first, expanded);
}

intptr_t ObjectInfoFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      ObjectInfoInit(dialog);
      return 1;
    case msg::kPaint:
      // The controls are moved before PaintForm runs ObjectInfoOpen, so the first drawing already
      // uses their final places.
      if (objectInfoJustOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        ObjectInfoRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, ObjectInfoOpen, &objectInfoJustOpened, ScaledY(22), 1);
      return 1;
    // Reports the background as erased, so the system does not wipe the form before it is painted.
    case msg::kEraseBackground: return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &objectInfoActivation, objectInfoJustOpened);
      return 0;
    case msg::kKeyDown: return ObjectInfoKey(static_cast<int>(wparam));
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record || record->controlId != kCtlInfoObjectList) return 0;
      DrawListItem(dialog, record, DrawInfoListRow);
      return 1;
    }
    case msg::kNotify:
      // A row's name, for the letters typed in the open object list.
      return AnswerRowName(lparam, kCtlInfoObjectList, InfoListRowName);
    case kMsgFieldTapped: {
      const int id = static_cast<int>(wparam);
      // These two skip the outer repaint, because ObjectInfoChooseDate does its own once the date
      // form has closed.
      if (id == kCtlInfoDate || id == kCtlInfoTime) {
        ObjectInfoCommand(id);
        return 1;
      }
      ObjectInfoRepaint([id] { ObjectInfoCommand(id); });
      return 1;
    }
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      const int code = plat::CommandCode(wparam);
      if (id == kCmdCloseForm) {
        ObjectInfoClose(dialog);
        FreeInfoStarField();
        CloseForm(static_cast<int>(kFormObjectInfo));
        return 1;
      }
      // A popup reports a choice with its own id and, in the code part, the id of its list. The
      // chosen row is then read from that list.
      if (id == kCtlInfoTab && code == kCtlInfoTabList) {
        const int row = GetListSelection(kCtlInfoTabList);
        if (row >= 0 && row < kTabs) ObjectInfoRepaint([row] { InfoTabChosen(row); });
        return 1;
      }
      if (id == kCtlInfoObject && code == kCtlInfoObjectList) {
        const int row = GetListSelection(kCtlInfoObjectList);
        ObjectInfoRepaint([row] { ChooseObjectRow(row); });
        return 1;
      }
      // The dialog's standard OK command, which Enter sends, acts as the Back button.
      if (id == plat::kIdOk) return ObjectInfoCommand(kCtlInfoBack);
      // Messages from the lists themselves are taken and dropped; a choice arrives through the
      // popup ids above.
      if (id == kCtlInfoObjectList || id == kCtlInfoTabList) return 1;
      return ObjectInfoCommand(id);
    }
    case msg::kClose:
      ObjectInfoClose(dialog);
      FreeInfoStarField();
      return 0;
    // Covers a dialog destroyed without the closing steps, so later drawing finds no stale handle.
    case msg::kDestroy:
      if (objectInfoFormDialog == dialog) objectInfoFormDialog = 0;
      return 0;
  }
  return 0;
}
