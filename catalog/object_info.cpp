/*
 * Keeps the object information form on one current object: callers set a target in
 * ObjectInfoState, and LoadInfoObject resolves it to a record, then fills the label, thumbnail and
 * buttons before composing the panel. The target is a row of a list page, the globally selected
 * object, or an object of the form's own, kept with its name. Page indexes count from 1 while the
 * catalogue readers count from 0. A selected object or a current list row overrides the stored
 * index, so code that sets another target has to clear the selection first.
 */
#include "catalog/object_info.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/catalog_lookup.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/feature_records.h"
#include "catalog/info_panels.h"
#include "catalog/named_lists.h"
#include "catalog/object_files.h"
#include "catalog/object_info_services.h"
#include "catalog/object_pictures.h"
#include "catalog/object_tables.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "platform/color.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/object_info_template.h"
#include "shell/color_scheme.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/icon_buttons.h"
#include "shell/popups.h"

namespace {

// Catalogue code of each page, indexed by tab number. The order must agree with the page
// constants, because the loader and the row functions index it directly by tab.
constexpr int kTabCodes[10] = {54, 9, 12, 13, 25, 40, 41, 45, 49, 63};
constexpr int kNameBytes = 64;

// Cuts the text to size - 1 bytes and terminates it; a null text gives an empty string. The
// buffers must not overlap.
void CopyText(char* dest, size_t size, const char* text) {
  if (size == 0) return;
  const size_t n = text ? strnlen(text, size - 1) : 0;
  if (n) std::memcpy(dest, text, n);
  dest[n] = '\0';
}

const char* ObjectInfoPrefix(uint32_t code) { return code < kCatalogCodes ? CatalogCodeTable[code].Prefix : ""; }


// The shown time field read into CurrentDateTime with the date field; false
// when the time field is empty.
bool ReadInfoDateTime() {
  char text[32];
  int day = CurrentDay, month = CurrentMonth, year = CurrentYear;
  // The date goes through locals, so a date that doesn't parse leaves the current one untouched
  // and the time is still read.
  if (GetField(kCtlInfoDate, text, sizeof text) && StrToDate(text, &day, &month, &year)) {
    CurrentDay = day;
    CurrentMonth = month;
    CurrentYear = year;
  }
  int hour = 0, minute = 0, second = 0;
  if (!GetField(kCtlInfoTime, text, sizeof text)) return ActiveForm == 0;  // no form: the program's time stands
  if (!ParseSexagesimal(text, ':', &hour, &minute, &second)) return false;
  CurrentHour = hour;
  CurrentMinute = minute;
  CurrentSecond = second;
  return true;
}

// Spares a strip of 24 scaled units at the top of the form and 22 at the bottom.
void EraseInfoGraphics() {
  if (!ActiveForm) return;
  const plat::Rect client = plat::GetClientRect(ActiveForm);
  SetDrawWindow(ActiveForm, plat::GetDC(ActiveForm));
  if (plat::DC* dc = GetDrawDC())
    dc->FillRect({0, ScaledY(24), client.width(), client.height() - ScaledY(22)}, GetBackColor());
}

// No object: empty fields, and neither a picture nor a rating of one.
void ShowNoInfoObject() {
  ObjectInfoState.objectValid = 0;
  SetPopupLabel(kCtlInfoObject, "");
  if (ActiveForm)
    for (int id : {kCtlInfoThumbnail, kCtlInfoPicture, kCtlInfoRating}) ShowControl(ActiveForm, id, 0);
}

// A star of a star catalogue as the catalogue names it ("HR7001",
// "HIP91262", "TYC 1234-567-1"), followed where it has one by its proper
// name, else its Flamsteed designation: "HR7001, Vega", "HR8498, 1 Lac".
// False for any other object.
bool StarRowText(const ObjectRecord& rec, char* text, size_t size) {
  if (rec.Type != 30 || (rec.Catalog != 26 && rec.Catalog != 28 && rec.Catalog != 60)) return false;
  char number[40];
  // These numbers pack two parts as first * 100000 + second: 123400567 is printed as 1234-567-1.
  if (rec.Catalog == 60)
    std::snprintf(number, sizeof number, "%.8s %ld-%ld-1", ObjectInfoPrefix(rec.Catalog), static_cast<long>(rec.Number / 100000),
                  static_cast<long>(rec.Number % 100000));
  else
    std::snprintf(number, sizeof number, "%.8s%ld", ObjectInfoPrefix(rec.Catalog), static_cast<long>(rec.Number));
  LoadDefaultStars(0);
  const int star = rec.Catalog == 28   ? DefaultStarOfHr(rec.Number)
                   : rec.Catalog == 26 ? DefaultStarOfHip(rec.Number)
                                       : -1;
  char name[32] = "";
  if (star >= 0) {
    BrightStarRecord bright{};
    // The search stops at the first nonempty name. The designation below is tried only while the
    // name is still empty, which is what gives a proper name precedence.
    for (int32_t i = 0, n = BrightStarCount(); i < n && !name[0]; ++i)
      if (GetBrightStarRecord(i, &bright) && bright.StarIndex == star)
        std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof bright.Name), bright.Name);
    const DefaultStarRecord& d = DefaultStarList[static_cast<size_t>(star)];
    if (!name[0] && d.Flamsteed > 0 && d.Constellation >= 0 && d.Constellation < kConstellationRows)
      std::snprintf(name, sizeof name, "%d %.3s", d.Flamsteed, ConstellationTable[d.Constellation].Abbreviation);
  }
  if (name[0])
    std::snprintf(text, size, "%s, %s", number, name);
  else
    std::snprintf(text, size, "%s", number);
  return true;
}

// Whether a star's class code is its B-V: a star of the program's star
// catalogues holds one; a user's own line holds none.
bool HoldsColourIndex(const ObjectRecord& rec) {
  switch (rec.Catalog) {
    case kCatHipparcos:
    case kCatHr:
    case kCatTycho: return true;
    case kCatBrightStars: {
      int32_t index = 0;
      return ProgramObjectOfLine(rec, &index) == kListStar;
    }
    default: return false;
  }
}

// The form's own object: the record as handed and its whole name.
void KeepOwnObject(const ObjectRecord& rec, const char* name) {
  // ownObject tells LoadInfoObject to take this record as it stands, without a selected object or
  // a page row. Both indexes become -1 because the finder page has no rows to count.
  ObjectInfoStateRecord& s = ObjectInfoState;
  s.infoObject = rec;
  s.tab = kInfoTabFinder;
  s.currentIndex = s.lastIndex = -1;
  s.objectValid = 1;
  s.ownObject = 1;
  CopyText(s.ownName, sizeof s.ownName, name);
  CopyText(s.name, sizeof s.name, name);
}

// The page of a list code whose objects are a page's rows whatever their
// record; -1 for any other code.
int PageOfListCode(int listCode) {
  switch (listCode) {
    case kListMessier: return kInfoTabMessier;
    case kListCaldwell: return kInfoTabCaldwell;
    case kListHerschel: return kInfoTabHerschel;
    case kListBestNgc: return kInfoTabBestNgc;
    case kListComet: return kInfoTabComets;
    case kListConstellation: return kInfoTabConstellations;
    case kListMeteorShower: return kInfoTabMeteorShowers;
    case kListUserCatalog: return kInfoTabUser;
    default: return -1;
  }
}

// The page whose rows an entry's record index counts; -1 for an entry no
// page lists by it (a user's own object, an object of the object file).
int PageOfEntry(const SelectionEntry& e) {
  // A user's own line is ruled out before its list code is considered, so it can't be taken for a
  // row of the page that code would name.
  if (EntryIsOwnLine(e)) return -1;
  switch (e.ListCodeValue()) {
    case kListBody: return EntryIsProgramBody(e) ? kInfoTabPlanets : -1;
    case kListStar: return e.CatalogCode() == kCatBrightStars ? kInfoTabBrightStars : -1;
    default: return PageOfListCode(e.ListCodeValue());
  }
}

}  // namespace

int ClassOrTypePicture(const ObjectRecord& rec) {
  // A star's class code is its spectral class, not a morphological class:
  // only the type's picture (a double star's) stands for a star.
  const bool star = rec.Type >= kStarTypeFirst && rec.Type <= kStarTypeLast;
  // A class picture takes precedence over the type's. Table pictures count from 1, so picture 1 is
  // bitmap 3000, and a result of 0 means that there is none.
  const int picture = star ? 0 : ObjectClassToStr(nullptr, rec.ClassCode);
  if (picture > 0) return 2999 + picture;
  if (rec.Type >= 0 && rec.Type < kObjectTypes && ObjectTypeTable[rec.Type].Picture > 0)
    return 2999 + ObjectTypeTable[rec.Type].Picture;
  return 0;
}

// These counts bound the index check in LoadInfoObject, the stepping and the list rows. The finder
// page falls to the default and has 0 rows, so callers treat it separately.
int32_t InfoTabRowCount(int tab) {
  switch (tab) {
    case kInfoTabBrightStars: return BrightStarCount();
    case kInfoTabCaldwell: return 109;
    case kInfoTabComets: return CometCount();
    case kInfoTabConstellations: return 89;
    case kInfoTabHerschel: return 400;
    case kInfoTabMessier: return 110;
    case kInfoTabMeteorShowers: return kMeteorShowers;
    case kInfoTabPlanets: return 10;
    case kInfoTabBestNgc: return 110;
    case kInfoTabUser: return UserObjectCount();
    default: return 0;
  }
}

int InfoTabCatalogCode(int tab) { return tab >= 0 && tab < 10 ? kTabCodes[tab] : -1; }

int InfoTabOfListCode(int listCode, const ObjectRecord& rec) {
  switch (listCode) {
    case kListBody: return kInfoTabPlanets;
    case kListStar: return rec.Catalog == kCatBrightStars ? kInfoTabBrightStars : -1;
    default:
      if (const int page = PageOfListCode(listCode); page >= 0) return page;
      // Any other code in the tabs' range is the tab itself; beyond it the
      // object is handed over as the selected object.
      return listCode >= 0 && listCode <= kInfoTabFinder ? listCode : -1;
  }
}

void SetObjectInfoOwnTarget(const ObjectRecord* rec, const char* name) {
  if (!rec) return;
  // The selection has to go first: LoadInfoObject drops ownObject as soon as it finds a selected
  // object on the finder page.
  ClearSelectedObject();
  KeepOwnObject(*rec, name);
}

void SetObjectInfoEntry(const SelectionEntry& e, const ObjectRecord& rec, const char* name) {
  ObjectInfoStateRecord& s = ObjectInfoState;
  const int page = PageOfEntry(e);
  if (page < 0) {
    SetObjectInfoOwnTarget(&rec, name);
    return;
  }
  ClearSelectedObject();
  s.ownObject = 0;
  s.infoObject = rec;
  s.tab = page;
  // An entry's record index counts from 0 and the page from 1: record index 30 on the Messier page
  // becomes 31, shown as M31.
  s.currentIndex = s.lastIndex = e.RecordIndex() + 1;
  s.objectValid = 1;
}

// Turns the selected object on the finder page into the form's own, so that it stays displayed
// once the selection is cleared. The name must be fetched before that, since GetSelectedName may
// be its source. On other pages the selection is simply dropped.
void KeepInfoSelection() {
  ObjectInfoStateRecord& s = ObjectInfoState;
  if (!HasSelectedObject()) return;
  if (s.tab == kInfoTabFinder && s.objectValid) {
    char name[kNameBytes] = "";
    if (!StarRowText(s.infoObject, name, sizeof name)) GetSelectedName(name, sizeof name);
    // KeepOwnObject overwrites s.infoObject, so it gets a separate copy rather than a reference to
    // its own destination.
    const ObjectRecord rec = s.infoObject;
    KeepOwnObject(rec, name);
  }
  ClearSelectedObject();
}

void SetObjectInfoTarget(const ObjectRecord* rec, int listCode) {
  if (!rec) return;
  ObjectInfoStateRecord& s = ObjectInfoState;
  s.ownObject = 0;
  ClearSelectedObject();
  s.infoObject = *rec;
  // The record's number serves as page index for now; an object without a page has both indexes
  // reset to -1 by KeepOwnObject below.
  s.currentIndex = s.lastIndex = rec->Number;
  s.objectValid = 1;
  const int tab = InfoTabOfListCode(listCode, *rec);
  if (tab == kInfoTabBrightStars && listCode == kListStar) {
    s.tab = tab;
    s.lastIndex = rec->Number - 1;
  } else if (tab >= 0) {
    s.tab = tab;
  } else {
    // A star no page lists: the form's own, named as its catalogue names it.
    char name[kNameBytes] = "";
    if (!StarRowText(*rec, name, sizeof name))
      std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof rec->Name), rec->Name);
    KeepOwnObject(*rec, name);
  }
}

void ShowInfoDateTime(int year, int month, int day, int hour, int minute, int second) {
  char text[32];
  DateToStr(text, day, month, year, sizeof text);
  SetField(kCtlInfoDate, text);
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
  SetField(kCtlInfoTime, text);
}

// With TimeUpdate 0 every load takes the clock. Otherwise the current date stands once it is set,
// year 0 meaning that it isn't yet. In either case the fields are rewritten, so ReadInfoDateTime
// later in the same load reads back these values.
void ApplyInfoDateRule() {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (Preferences.TimeUpdate == 0) {
    GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
    SetCurrentDateTime(y, mo, d, h, mi, s);
  } else if (CurrentYear == 0) {
    // The list's date, while the list holds entries (shown or not).
    const SelectionCriteriaRecord& c = SelectionCriteria;
    if (SelectionList.entryCount >= 1)
      SetCurrentDateTime(c.Year, c.Month, c.Day, c.Hour, c.Minute, 0);
    else {
      GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
      SetCurrentDateTime(y, mo, d, h, mi, s);
    }
  }
  ShowInfoDateTime(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond);
}

// Takes the clock whatever the preference. The date rule run by LoadInfoObject then finds a
// nonzero year and keeps this time, or with TimeUpdate 0 reads the clock again.
void SetInfoTimeNow() {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
  SetCurrentDateTime(y, mo, d, h, mi, s);
  ShowInfoDateTime(y, mo, d, h, mi, s);
  LoadInfoObject();
}

// The name depends on the page first and on the record only for the remaining pages, so index 31
// on the Messier page gives "M31" whatever the record holds. A body index outside 1 to 10 gives an
// empty name, which LoadInfoObject takes as no picture. The star name is printed with a length
// limit, so it need not be terminated.
std::string InfoPictureName(int tab, int index, const ObjectRecord& rec) {
  char text[64];
  if (tab == kInfoTabMessier)
    std::snprintf(text, sizeof text, "M%d", index);
  else if (tab == kInfoTabPlanets)
    CopyText(text, sizeof text, index >= 1 && index <= 10 ? BodyNames[index - 1] : "");
  else if (tab == kInfoTabBrightStars)
    std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof rec.Name), rec.Name);
  else
    std::snprintf(text, sizeof text, "%s%ld", ObjectInfoPrefix(rec.Catalog), static_cast<long>(rec.Number));
  return text;
}

void LoadInfoObject() {
  ObjectInfoStateRecord& s = ObjectInfoState;
  ApplyInfoDateRule();
  if (ActiveForm) ShowControl(ActiveForm, kCtlInfoPicture, 0);
  EraseInfoGraphics();

  // The index is settled in rising precedence: the stored one, then the selected object's source
  // row, then the list's current row if it belongs to this page.
  if (HasSelectedObject() && GetSelectionKind() != kInfoTabFinder) s.currentIndex = SelectedObject.sourceIndex;
  // The list's current object, on its own page only: its record index
  // counts no other page's rows.
  const SelectionListRecord& list = SelectionList;
  if (list.currentRow >= 0 && list.currentRow < list.shownCount &&
      static_cast<size_t>(list.currentRow) < list.shownEntries.size() && list.shownEntries[list.currentRow] &&
      PageOfEntry(*list.shownEntries[list.currentRow]) == s.tab)
    s.currentIndex = list.shownEntries[list.currentRow]->RecordIndex() + 1;

  const int tab = s.tab;
  const int32_t n = InfoTabRowCount(tab);
  bool valid = false;
  if (tab >= 0 && tab < kInfoTabFinder) {
    // ValidInfoIndex returns 0 when no usable row results, for which the form is emptied below.
    if (const int index = ValidInfoIndex(s.currentIndex, s.lastIndex, n); index != 0) {
      s.currentIndex = index;
      valid = true;
    }
  } else if (tab == kInfoTabFinder) {
    if (HasSelectedObject()) s.ownObject = 0;
    if (s.ownObject) {
      valid = true;  // the list's own object, as it was handed
    } else if (HasSelectedObject()) {
      s.infoObject = SelectedObject.record;
      valid = true;
      if (GetSelectionKind() == kInfoTabMessier) {
        s.currentIndex = s.lastIndex = s.infoObject.Number;
        // A selection made from the Messier list is read again from that list, number 1 to 110
        // becoming row 0 to 109, and replaces the record that came with the selection.
        if (s.currentIndex >= 1 && s.currentIndex <= 110) GetMessierObject(s.currentIndex - 1, &s.infoObject);
      }
    } else {
      s.currentIndex = s.lastIndex = -1;
    }
  }
  if (!valid) {
    ShowNoInfoObject();
    return;
  }

  const bool timed = ReadInfoDateTime();
  const int i = s.currentIndex;
  ObjectRecord& rec = s.infoObject;
  char name[kNameBytes] = "", second[kNameBytes] = "", text[2 * kNameBytes + 16] = "";
  int picture = 0;
  // The page and row the picture is named by: a user line's body's or star's.
  int pictureTab = tab, pictureIndex = i;
  bool found = true;
  switch (tab) {
    case kInfoTabBrightStars:
    case kInfoTabComets:
    case kInfoTabConstellations:
    case kInfoTabMeteorShowers:
    case kInfoTabPlanets:
    case kInfoTabUser:
      // Without a readable time these two pages stop here, before the label, name and thumbnail
      // change; the other pages carry on without it.
      if ((tab == kInfoTabBrightStars || tab == kInfoTabPlanets) && !timed) return;
      if (tab == kInfoTabBrightStars) LoadDefaultStars(0);
      if (tab == kInfoTabComets && InfoServices().setOrbitComet) InfoServices().setOrbitComet(i - 1);
      found = GetCatalogObject(kTabCodes[tab], i - 1, &rec, name, second, 1, nullptr) != 0;
      if (tab == kInfoTabConstellations)
        std::snprintf(text, sizeof text, "%s, %s", name, second);
      else
        CopyText(text, sizeof text, name);
      if (tab == kInfoTabUser) SetRecordName(&rec, name);
      if (tab == kInfoTabComets) picture = 3996;
      // Bodies count from 1 on their page but from 0 in a user line, and both must reach the same
      // bitmap: page row 5 gives 4000 + 5 - 1 = 4004, as does body index 4 below. Likewise M31 is
      // 2999 + 31 = 3030 here and 3000 + 30 for a user line.
      if (tab == kInfoTabPlanets) picture = 4000 + i - 1;
      if (tab == kInfoTabUser && found) {
        // A line that is the program's object is wholly that object (the
        // record read is already its); any other is wholly the line's.
        ObjectRecord line{};
        int32_t index = 0;
        // A line that can't be read counts as kListMemo, which falls through to the picture of its
        // class or type. A program star gets no thumbnail.
        const int program = GetUserObjectRecord(i - 1, &line) ? ProgramObjectOfLine(line, &index) : kListMemo;
        if (program == kListBody)
          picture = 4000 + index;
        else if (program == kListMessier)
          picture = 3000 + index;
        else if (program != kListStar)
          picture = ClassOrTypePicture(rec);
        // The picture is then looked up under the name the body's or star's own page would use,
        // with the 0-based index turned into a page row.
        if (program == kListBody || (program == kListStar && line.Catalog == kCatBrightStars)) {
          pictureTab = program == kListBody ? kInfoTabPlanets : kInfoTabBrightStars;
          pictureIndex = index + 1;
        }
      }
      break;
    case kInfoTabCaldwell:
    case kInfoTabHerschel:
    case kInfoTabMessier:
    case kInfoTabBestNgc: {
      // The result is dereferenced at once, so each of these four pages needs an entry in the
      // named lists under its code.
      const NamedList& named = *FindNamedList(kTabCodes[tab]);
      found = named.get(i - 1, &rec) != 0;
      // With the letter "M", the prefix "NGC" and the number 224, row 31 reads "M31, NGC224"; a
      // list without a letter shows only the catalogue designation.
      if (named.ownLetter)
        std::snprintf(text, sizeof text, "%s%d, %s%ld", named.ownLetter, i, ObjectInfoPrefix(rec.Catalog),
                      static_cast<long>(rec.Number));
      else
        std::snprintf(text, sizeof text, "%s%ld", ObjectInfoPrefix(rec.Catalog), static_cast<long>(rec.Number));
      picture = tab == kInfoTabMessier ? 2999 + i : ClassOrTypePicture(rec);
      break;
    }
    default:
      if (s.ownObject)
        CopyText(text, sizeof text, s.ownName);
      else if (!StarRowText(rec, text, sizeof text))
        GetSelectedName(text, sizeof text);
      picture = ClassOrTypePicture(rec);
      break;
  }
  if (!found) {
    ShowNoInfoObject();
    return;
  }
  CopyText(s.secondName, sizeof s.secondName, second);
  SetPopupLabel(kCtlInfoObject, text);
  // The stored name is cut to 19 characters, while the label has already received the full text.
  std::snprintf(s.name, sizeof s.name, "%.19s", text);
  // The graphics were erased while the button stood there: the whole place
  // of the last picture is erased, the button hidden, before the next one is
  // set (the button takes its picture's size, so a smaller picture, or
  // none, would leave the last one around it).
  if (ActiveForm) {
    const plat::WindowId thumbnail = plat::GetDialogItem(ActiveForm, kCtlInfoThumbnail);
    // The rectangle is measured before the new icon changes the button's size. It is in screen
    // coordinates, so its corner is converted to the form's before filling.
    const plat::Rect r = thumbnail ? plat::GetWindowRect(thumbnail) : plat::Rect{};
    ShowControl(ActiveForm, kCtlInfoThumbnail, 0);
    SetDrawWindow(ActiveForm, plat::GetDC(ActiveForm));
    if (plat::DC* dc = thumbnail ? GetDrawDC() : nullptr) {
      const plat::Point at = plat::ScreenToClient(ActiveForm, {r.left, r.top});
      dc->FillRect({at.x, at.y, at.x + r.width(), at.y + r.height()}, GetBackColor());
    }
  }
  if (picture > 0 && ActiveForm) {
    SetButtonIcon(ActiveForm, kCtlInfoThumbnail, picture, 0, plat::Rgb(255, 255, 255));
    ShowControl(ActiveForm, kCtlInfoThumbnail, 1);
  }
  if (ActiveForm) ShowControl(ActiveForm, kCtlInfoRating, 1);
  const std::string pictureName = InfoPictureName(pictureTab, pictureIndex, rec);
  if (ActiveForm && !pictureName.empty() && ImageExists(pictureName.c_str(), kPictureImg))
    ShowControl(ActiveForm, kCtlInfoPicture, 1);
  s.objectValid = 1;
  s.colourIndex = tab == kInfoTabBrightStars || HoldsColourIndex(rec);
  ComposeObjectInfo(rec);
  // On the list pages only a completed load moves lastIndex here; one that finds no object leaves
  // it as it was.
  s.lastIndex = s.currentIndex;
}

// Returns an empty name for the finder page, a row out of range or a failed lookup, so callers
// need not check the row first.
std::string InfoListRowName(int row) {
  const ObjectInfoStateRecord& s = ObjectInfoState;
  if (row < 0 || s.tab < 0 || s.tab >= kInfoTabFinder || row >= InfoTabRowCount(s.tab)) return "";
  ObjectRecord rec{};
  char name[kNameBytes] = "", second[kNameBytes] = "";
  int symbol = 0;
  if (!GetCatalogObject(kTabCodes[s.tab], row, &rec, name, second, 0, &symbol)) return "";
  return std::string(name, strnlen(name, sizeof name));
}

void DrawInfoListRow(int16_t row, Rect* bounds, int /*selected*/) {
  if (!bounds || row < 0) return;
  const ObjectInfoServices& services = InfoServices();
  const ObjectInfoStateRecord& s = ObjectInfoState;
  ObjectRecord rec{};
  char name[kNameBytes] = "", second[kNameBytes] = "";
  int symbol = 0;
  bool found = false;
  // The finder row has no catalogue lookup: found stays false, so no symbol is drawn and the name
  // starts at the left edge.
  if (s.tab == kInfoTabFinder) {
    if (s.ownObject)
      CopyText(name, sizeof name, s.ownName);
    else
      GetSelectedName(name, sizeof name);
  } else if (s.tab >= 0 && s.tab < kInfoTabFinder && row < InfoTabRowCount(s.tab)) {
    found = GetCatalogObject(kTabCodes[s.tab], row, &rec, name, second, 0, &symbol) != 0;
  }
  // Sprite and symbol offsets are multiples of this unit; keeping it at 1 or more stops them from
  // collapsing onto the row's corner at small scales.
  const int sx = ScaledX(1) > 0 ? ScaledX(1) : 1;
  const int x = bounds->x, y = bounds->y;
  int nameX = x;
  if (found) {
    if (rec.Type == 30) {
      if (services.drawStarSprite)
        services.drawStarSprite(4, static_cast<int>(rec.Magnitude), rec.ClassCode, x + 5 * sx, y + 6 * sx);
    } else if (symbol && services.drawObjectSymbol) {
      services.drawObjectSymbol(SymbolTypeOf(rec), rec.Number, 0, x + 6 * sx, y + 6 * sx);
    }
    // The indent applies to every row that was found, even if no symbol was drawn, so that the
    // names line up.
    nameX = x + ScaledX(15);
  } else if (rec.Type == 29) {
    nameX = x + ScaledX(15);
  }
  // The transparency flag is shared drawing state, so the previous value is saved here and put
  // back after the texts.
  const int transparent = TransparentTextFlag;
  SetTransparentText(1);
  if (found && rec.Catalog == 28 && services.brightStarName)
    services.brightStarName(rec.Number, nameX, y, 0);
  else
    DrawTextAt(name, static_cast<int>(strnlen(name, sizeof name)), nameX, y);
  if (second[0]) DrawTextAt(second, static_cast<int>(strnlen(second, sizeof second)), nameX + ScaledX(38), y);
  SetTransparentText(transparent);
}

namespace {

void StepInfoObject(bool next) {
  ObjectInfoStateRecord& s = ObjectInfoState;
  if (s.tab == kInfoTabFinder) {
    // The finder page holds a single object, so there is nothing to step to and no reload.
    s.currentIndex = 0;
    return;
  }
  // The list row and the selection are released before the step; otherwise LoadInfoObject would
  // put their index back in place of the new one.
  SelectionList.currentRow = -1;
  ClearSelectedObject();
  const int32_t n = InfoTabRowCount(s.tab);
  s.currentIndex = next ? NextInfoIndex(s.currentIndex, n) : PreviousInfoIndex(s.currentIndex, n);
  if (ActiveForm && s.currentIndex >= 1) {
    // List rows count from 0, so index 1 selects row 0. The list follows before the load, and an
    // index below 1 leaves its selection alone.
    SetListSelection(kCtlInfoObjectList, s.currentIndex - 1);
    MakeListRowVisible(plat::GetDialogItem(ActiveForm, kCtlInfoObjectList), s.currentIndex - 1);
  }
  LoadInfoObject();
}

}  // namespace

void PreviousInfoObject() { StepInfoObject(false); }
void NextInfoObject() { StepInfoObject(true); }
