/*
 * Turns a pen tap on the chart into a chosen object and hands that object to the information form.
 * ChartPenUp filters the tap and passes it to ChartTapSelect for chart types 2 and up, otherwise
 * to ChartTapInfoBox, which searches through ChartSelectAt. Both searches try the list's entries
 * first, then drill-down objects, bright stars and star-file stars, and settle for the bare sky
 * point. The result lands in ChartTarget, SelectionList.currentRow and the frame's targetX and
 * targetY, from which the marker is drawn. The old marker has to be wiped before the area under
 * the new one is saved.
 */
#include "chart/chart_taps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "catalog/catalog_files.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/named_lists.h"
#include "catalog/object_files.h"
#include "catalog/object_info.h"
#include "catalog/object_place.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "catalog/star_files.h"
#include "skyview/chart_buffers.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_colours.h"
#include "chart/chart_draw.h"
#include "chart/chart_interaction.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_list.h"
#include "chart/chart_pan.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_scope.h"
#include "skyview/chart_state.h"
#include "skyview/chart_symbols.h"
#include "skyview/chart_view.h"
#include "chart/chart_zoom.h"
#include "skyview/projection_engine.h"
#include "skyview/star_buffers.h"
#include "skyview/star_field_labels.h"
#include "skyview/star_field_pick.h"
#include "skyview/star_field_view.h"
#include "compute/altaz.h"
#include "compute/angle_format.h"
#include "compute/angles.h"
#include "compute/calendar.h"
#include "compute/fixed_trig.h"
#include "compute/number_text.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "services/scope_seam.h"
#include "shell/compat.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "shell/forms.h"
#include "shell/text_buffer.h"

// Holds the label of the star-file star chosen last; ChooseFileStar overwrites it.
char ChartLabelBuffer[32] = {};
ChartPenDownRecord ChartPenDown;
// Nonzero: a tap also writes the angular distance from the object tapped before.
int32_t ChartTapInfo = 0;
// Magnitude line that ShowChartObjectInfo fills for an object outside the list.
char ChartStarMagnitudeText[64] = {};
// May stay null; a tap on the thumbnail is then swallowed without effect.
void (*ChartThumbnailTapped)() = nullptr;


namespace {

constexpr double kTapRadToDeg = 57.29577951308232;
constexpr double kChartTapsQ24 = 1.0 / 16777216.0;
// Upper bound on the buffered stars that ChartSelectAt searches.
constexpr int kMostFileStars = 1481;
constexpr uint32_t kObjectInfoForm = 112;

// Scales a length and cuts the fraction: 21 at scale 1.5 is 31.5 and gives 31.
int ChartTapsSx(double v) { return static_cast<int>(v * DisplayScaleX); }
int ChartTapsSy(double v) { return static_cast<int>(v * DisplayScaleY); }

void ShowRow(int row) {
  if (ChartForm.showListRow) ChartForm.showListRow(row);
}

// The angles are radians with 24 fraction bits: 16777216 is one radian, about 57.2958 degrees or
// 3.8197 hours.
double FixToHours(int32_t a) { return a * kChartTapsQ24 * kTapRadToDeg / 15.0; }
double FixToDegrees(int32_t a) { return a * kChartTapsQ24 * kTapRadToDeg; }

// Tests a square, not a circle, and the radius itself is outside: radius 3 accepts offsets up to
// 2. With a wrap of 720, an object at x 723 also counts as lying at 3, so a tap at 5 finds it.
bool Near(int px, int py, int x, int y, int radius, int wrap) {
  const auto near = [&](int qx) { return std::abs(qx - x) < radius && std::abs(py - y) < radius; };
  if (near(px)) return true;
  return wrap > 0 && (near(px + wrap) || near(px - wrap));
}

// Pixels that a full turn of azimuth takes, so that an object can be hit across the seam. A
// pixelScaleX of 131072 gives 131072 / 16777216 * 360 * 256 = 720. Other chart types get 0, which
// switches wrapping off in Near.
int HorizonWrapPixels() {
  if (Preferences.ChartType != 1) return 0;
  return std::abs(static_cast<int32_t>(static_cast<double>(ChartFrame.pixelScaleX) * kChartTapsQ24 * 360.0 * 256.0));
}

// A bright star's own name in plain text, as its label reads: Flamsteed
// number, Bayer letter (the usual three-letter form) and its index, and the
// constellation ("58 alf Ori", "alf2 Cen", "61 Cyg"), else "HR7001".
void DefaultStarName(const DefaultStarRecord& s, char* out, size_t size) {
  // Indexed by the letter code minus 'a'. The table has 25 entries for 24 letters because sigma
  // takes two places, its final form included, so codes 'r' and 's' both read "sig" and 'y' is
  // "ome".
  static constexpr const char* kGreek[] = {"alf", "bet", "gam", "del", "eps", "zet", "eta", "the", "iot",
                                           "kap", "lam", "mu",  "nu",  "xi",  "omi", "pi",  "rho", "sig",
                                           "sig", "tau", "ups", "phi", "chi", "psi", "ome"};
  const int letter = s.BayerLetter >= 'a' && s.BayerLetter < 'a' + int(std::size(kGreek)) ? s.BayerLetter - 'a' : -1;
  // Neither a number nor a letter: the HR number is the name.
  if (s.Flamsteed == 0 && letter < 0) {
    std::snprintf(out, size, "HR%d", s.Hr);
    return;
  }
  // An index outside the table falls back to row 0, which keeps the lookup below in bounds.
  const int c = s.Constellation >= 0 && s.Constellation < kConstellationRows ? s.Constellation : 0;
  char number[8] = "", greek[8] = "", index[8] = "";
  if (s.Flamsteed != 0) std::snprintf(number, sizeof number, "%d ", s.Flamsteed);
  if (letter >= 0) std::snprintf(greek, sizeof greek, "%s", kGreek[letter]);
  // The index is written only beside a letter. The Flamsteed number brings its own trailing space,
  // while the space after the letter is added by the final format.
  if (letter >= 0 && s.BayerIndex != 0) std::snprintf(index, sizeof index, "%d", s.BayerIndex);
  std::snprintf(out, size, "%s%s%s%s%.3s", number, greek, index, letter >= 0 ? " " : "",
                ConstellationTable[c].Abbreviation);
}

// A tapped default star becomes the chosen object, named after itself.
void ChooseDefaultStar(const DefaultStarRecord& s, bool starField) {
  ObjectRecord t{};
  DefaultStarName(s, t.Name, sizeof t.Name);
  t.Catalog = 28;
  t.Number = s.Hr;
  t.Type = 30;
  t.Constellation = s.Constellation;
  t.Ra = static_cast<float>(FixToHours(s.Ra));
  t.Dec = static_cast<float>(FixToDegrees(s.Dec));
  // The magnitude is stored in sixteenths: 40 gives 2.5.
  t.Magnitude = s.Magnitude16 / 16.0f;
  if (starField) t.Size1 = t.Size2 = 0.1f;
  t.ClassCode = s.ColourCode;
  ChooseChartObject(t, -1);
}

// A tapped star-file star becomes the chosen object: false when the buffer
// record names no star of the file.
bool ChooseFileStar(const StarBufferEntry& sb, int32_t limit) {
  StarPosition pos{};
  // A return of 0 means no such star; the chosen object is then left untouched and the caller goes
  // on searching.
  const uint32_t n = GetStarEntry(sb.index, pos);
  if (n == 0) return false;
  const int32_t count = StarFileStarCount();
  ObjectRecord t{};
  // The same comparison decides between HIP and TYC in StarFileLabel, so catalogue and name agree
  // as long as both get the same limit.
  t.Catalog = count < limit ? 26 : 60;
  t.Number = static_cast<int32_t>(n);
  t.Type = 30;
  t.Ra = static_cast<float>(FixToHours(pos.Ra));
  t.Dec = static_cast<float>(FixToDegrees(pos.Dec));
  t.Magnitude = StarFileMagnitude(int32_t(t.Catalog), t.Number, pos.MagnitudeCode);
  t.ClassCode = static_cast<int16_t>(pos.ColourCode);
  // The sky-point record is built just to learn which constellation the place lies in.
  t.Constellation = SkyPointRecord(t.Ra, t.Dec, 0).Constellation;
  StarFileLabel(ChartLabelBuffer, sizeof ChartLabelBuffer, n, count, limit);
  std::snprintf(t.Name, sizeof t.Name, "%.19s", ChartLabelBuffer);
  ChooseChartObject(t, -1);
  return true;
}

// Adds whatever ChartTarget holds, so the object must be chosen first. The row is shown after the
// refresh, once the list includes it.
void AddTargetToList() {
  AddToChartList(&ChartTarget, -1);
  RefreshChartList();
  ShowRow(SelectionList.currentRow);
}

// A drill-down object joins the list; its entry index, -1 when it is neither
// added nor listed.
int AddDrillDown(const ObjectBufferEntry& ob) {
  SelectionListRecord& l = SelectionList;
  // Cleared first, so that a value still negative after the add tells that the object did not get
  // into the list.
  l.currentRow = -1;
  const int listCode = ObjectTypeClass(ChartTarget.Type);
  AddToChartList(&ChartTarget, listCode);
  const int index = ChosenEntry();
  if (l.currentRow < 0 || index < 0 || index >= static_cast<int>(l.entries.size())) return -1;
  // The object may be listed already under another code (NGC 7000 as C20):
  // there the record index means that list's, and stays.
  SelectionEntry& entry = l.entries[static_cast<size_t>(index)];
  if (entry.ListCodeValue() == static_cast<uint16_t>(listCode)) entry.SetRecordIndex(ob.record);
  if (Preferences.ChartType >= 2) l.classFilter = 0;
  return index;
}

// The chart's clip without the strip of the tool bar; narrowBy is ignored while the bar is hidden.
Rect ChartClip(int narrowBy) {
  const ChartRect& c = ChartFrame.clipRect;
  Rect r{c.x, c.y, c.w, c.h};
  if (!Preferences.HideToolBar) r.width -= narrowBy;
  return r;
}

uint32_t MarkerColour() {
  return Preferences.Background == 2 && !Preferences.NightMode ? ChartColours.black : ChartColours.red;
}

// The thumbnail as the drawing shows it for the new target: the chart put
// back under the earlier object's picture, then the target's own, if any.
void ShowTargetPicture() {
  // With any other StarColor value no thumbnail work is done.
  if (Preferences.StarColor != 0 && Preferences.StarColor != 1) return;
  if (ChartForm.thumbnailRect.width > 0) SaveThumbnailArea(1, &ChartForm.thumbnailRect);
  // Type 30, which the tapped stars get, and types 0 and 27 have no picture of their own, so for
  // them the chart put back above is the final state.
  const int type = ChartTarget.Type;
  if (type != 30 && type != 0 && type != 27)
    DrawListObjectPicture(ChartSurface(), 0, ChartFrame.top, SelectionList.currentRow, ChartTarget.ClassCode);
}

// Measures from ChartTargetRa and ChartTargetDec, which must still hold the earlier object:
// callers store the new place there only after this call.
void DrawDistanceText(int x, int y, double ra, double dec) {
  const double distance = AngularDistanceDeg(ChartTargetRa, ChartTargetDec, ra, dec);
  char text[40];
  DMSToStr(text, distance, sizeof text);
  SetTransparentText(0);
  SetDrawTextColor(ChartColours.labels);
  SetBackColor(ChartColours.background);
  if (ChartDensity() > 1) FontSet(4);
  DrawChars(text, static_cast<int>(std::strlen(text)), x, y);
  // Font and text mode go back to font 0 and mode 1 for whatever draws next.
  FontSet(0);
  SetTransparentText(1);
}

}  // namespace

// Does nothing without a buffer. In the TYC form the number packs two parts, the lower one in the
// last five digits: 123400567 becomes "TYC1234-567-1".
void StarFileLabel(char* out, std::size_t size, uint32_t number, int32_t starCount, int32_t limit) {
  if (!out || size == 0) return;
  if (starCount < limit)
    std::snprintf(out, size, "HIP%u", number);
  else
    std::snprintf(out, size, "TYC%u-%u-1", number / 100000u, number % 100000u);
}

// Finds what lies at (x, y) and makes it the chosen object, the first match winning in the order
// of the blocks below. It returns 1 in every case; a caller learns from currentRow whether a list
// row was hit, since bare sky leaves it at -1.
int32_t ChartSelectAt(int32_t x, int32_t y, int32_t radius) {
  SelectionListRecord& l = SelectionList;
  ChartFrameRecord& f = ChartFrame;
  const int wrap = HorizonWrapPixels();
  // Rows of the list, as the last drawing placed them.
  const int rows = std::min<int>(l.shownCount, static_cast<int>(l.shownIndex.size()));
  for (int r = 0; r < rows; ++r) {
    const int e = l.shownIndex[static_cast<size_t>(r)];
    // Skips row indices that no longer fit the entries.
    if (e < 0 || e >= l.entryCount || e >= static_cast<int>(l.entries.size())) continue;
    if (!SelectionEntryPassesFilter(e)) continue;
    const SelectionEntry& entry = l.entries[static_cast<size_t>(e)];
    // A set mark means the entry was not seen in the projection, so its screen position is not to
    // be used.
    if (entry.ScreenMark()) continue;
    f.targetX = entry.ScreenX();
    f.targetY = entry.ScreenY();
    if (!Near(entry.ScreenX(), entry.ScreenY(), x, y, radius, wrap)) continue;
    ChooseChartEntry(e);
    l.currentRow = r;
    ShowRow(r);
    return 1;
  }
  // Objects of the drill-down layer.
  const int o = radius > 0 ? HitTestObjectBuffer(x, y, radius - 1) : -1;
  // The test used radius - 1, so a radius of 3 searches with 2, the widest offset Near accepts. If
  // the record cannot be read or does not join the list, the search goes on with the stars, and a
  // later block replaces the chosen object.
  if (o >= 0) {
    const ObjectBufferEntry ob = GetObjectBufferEntry(o);
    ObjectRecord rec{};
    if (GetObjectRecord(ob.record, &rec)) {
      ChooseChartObject(rec, -1);
      const int e = AddDrillDown(ob);
      if (e >= 0) {
        SelectionEntry& entry = l.entries[static_cast<size_t>(e)];
        int32_t v = 0, u = 0;
        // Uses the projection the frame is set to, so the new entry lands where the drawing shows
        // the object. Its directions and pixel position are filled in here because it joined the
        // list after that drawing.
        const int seen = f.fixedProjection
                             ? ProjectPoint(ChartLst.fix, HoursToFix(rec.Ra), DegreesToFix(rec.Dec), &v, &u)
                             : ProjectPointFloat(ChartLst.hours, rec.Ra, rec.Dec, &v, &u);
        entry.SetScreenMark(seen ? 0 : 1);
        entry.SetDirection(0, v);
        entry.SetDirection(1, u);
        ChartPlaneToPixel(v, u, &f.targetX, &f.targetY);
        entry.SetScreen(f.targetX, f.targetY);
        ShowRow(l.currentRow);
        return 1;
      }
    }
  }
  // Default stars no fainter than the drawing's limit.
  for (int i = 0; i < kDefaultStarCount; ++i) {
    const DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
    // The shift drops the fraction of the magnitude: 104 sixteenths is 6.5 and counts as 6, so it
    // passes a limit of 6.
    if (s.Flag != 0 || (s.Magnitude16 >> 4) > f.starLimitInt) continue;
    if (!Near(s.X, s.Y, x, y, radius, wrap)) continue;
    f.targetX = s.X;
    f.targetY = s.Y;
    ChooseDefaultStar(s, false);
    AddTargetToList();
    return 1;
  }
  // Stars of the star file.
  if (f.zoom > 4) {
    // Star-file stars are searched only above zoom 4, and never past the buffer's own count.
    const int n = std::min(StarBufferCount(), kMostFileStars);
    for (int i = 0; i < n; ++i) {
      const StarBufferEntry sb = GetStarBufferEntry(i);
      if (!Near(sb.x, sb.y, x, y, radius, wrap)) continue;
      // A buffer record that names no star is passed over and the search continues.
      if (!ChooseFileStar(sb, 140000)) continue;
      f.targetX = sb.x;
      f.targetY = sb.y;
      l.currentRow = -1;
      AddTargetToList();
      return 1;
    }
  }
  // Empty sky: the tapped point.
  f.targetX = x;
  // The marker goes to the tapped pixel itself. The point becomes the chosen object but is not
  // added to the list.
  f.targetY = y;
  ShowRow(-1);
  float ra = 0, dec = 0;
  ScreenToRaDec(x, y, &ra, &dec);
  ChooseChartObject(SkyPointRecord(ra, dec, 0), -1);
  l.currentRow = -1;
  return 1;
}

int32_t ChartTapInfoBox(int32_t x, int32_t y) {
  ChartFrameRecord& f = ChartFrame;
  // Consumes the pen-down flag, so a second call without a new pen-down does nothing.
  if (ChartPenDown.flag == 0) return 0;
  ChartPenDown.flag = 0;
  // Taps outside the window or in the strip above the chart are refused.
  if (x < 0 || y < ChartTapsSy(21) || x >= f.width || y >= f.height) return 0;
  // While tracking with a drive that is not an encoder drive, a tap in this box brings the hint
  // about the arrow keys and selects nothing.
  const Rect scopeBox{ChartTapsSx(15), ChartTapsSy(21), ChartTapsSx(40), ChartTapsSy(30)};
  if (ScopeTracking && !ScopeSeam.IsEncoderDrive() && PointInRect(x, y, &scopeBox)) {
    ShowInfo("Please use the arrow keys to control your scope", "");
    return 1;
  }
  const int d = ChartDensity();
  ChartSelectAt(x, y, 3 * d);
  SelectionListRecord& l = SelectionList;
  // The row is turned into an entry index. When the list gives none, the row number itself serves
  // as the index, checked against the size before use.
  if (l.currentRow >= 0) {
    const int e = ShownSelectionEntry(l.currentRow);
    const int index = e >= 0 ? e : l.currentRow;
    if (index < static_cast<int>(l.entries.size())) l.entries[static_cast<size_t>(index)].SetChartFlag(1);
  }
  OffscreenWindow* target = GetDrawTarget();
  const Rect clip = ChartClip(ChartTapsSx(13));
  SetClip(&clip);
  // Wipes the previous marker. It has to run before SaveChartArea, which replaces the saved
  // picture.
  RestoreChartArea(&clip, target);
  SetDrawTextColor(ChartColours.labels);
  // The tapped object's own place, not the one the title kept from before.
  const ShownPlace place =
      ObjectPlaceAt(ChartTarget, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond);
  DrawChartIndicator(f.bottom, DegreesToFix(place.azimuth), DegreesToFix(place.altitude));
  DrawChartTitle(ChartLst.hours, &ChartTarget);
  SetBackColor(d == 1 ? ChartColours.black : ChartColours.background);
  // Saved before the picture and the marker are drawn, so that a later restore brings back the
  // bare chart. At scale 1 a target at (100, 80) saves from (84, 64).
  SaveChartArea(target, f.targetX - ChartTapsSx(16), f.targetY - ChartTapsSy(16));
  ShowTargetPicture();
  DrawScopeMarker(MarkerColour(), f.targetX, f.targetY);
  if (ChartTapInfo) DrawDistanceText(f.targetX + ChartTapsSx(4), f.targetY - ChartTapsSy(16), ChartTarget.Ra, ChartTarget.Dec);
  // From here on this object is the starting point for the next distance, so the text above had to
  // be drawn first.
  ChartTargetRa = ChartTarget.Ra;
  ChartTargetDec = ChartTarget.Dec;
  ResetClip();
  // A target within 15 scaled pixels of an edge leads to a full redraw. The clip is already reset
  // by then.
  if (f.targetX < f.left + ChartTapsSx(15) || f.targetX > f.right - ChartTapsSx(15) || f.targetY < f.top + ChartTapsSy(15) ||
      f.targetY > f.bottom - ChartTapsSy(15)) {
    f.lastCentred = -2;
    DrawSkyChart();
  }
  return 1;
}

// The star-field counterpart of ChartTapInfoBox: it selects, moves the marker, sets the view
// centre to the object's place and rewrites the information line, without a full redraw.
int32_t ChartTapSelect(int32_t x, int32_t y) {
  SelectionListRecord& l = SelectionList;
  ChartFrameRecord& f = ChartFrame;
  const int d = ChartDensity();
  const ChartRect& cr = f.chartRect;
  const Rect rect{cr.x, cr.y, cr.w, cr.h};
  int markX = x, markY = y;
  bool done = false;
  // The passes use k = 1 and 3: at density 1 entries are hit within 2 and then 6 pixels, stars
  // within 1 and then 3. The second pass runs only after a drill-down object was hit but could not
  // be listed; otherwise the first pass ends with a result, if need be the sky point.
  for (int k = 1; k <= 3 && !done; k += 2) {
    SelectionEntry* entries = l.entries.empty() ? nullptr : l.entries.data();
    const int count = std::min<int>(l.entryCount, static_cast<int>(l.entries.size()));
    const int e = count > 0 ? HitTestEntries(entries, count, rect, x, y, 2 * d * k) : -1;
    if (e >= 0) {
      SelectionEntry& entry = l.entries[static_cast<size_t>(e)];
      ChooseChartEntry(e);
      l.currentRow = FindShownSelectionRow(e);
      ShowRow(l.currentRow);
      entry.SetChartFlag(1);
      // Entries and bright stars keep positions relative to the chart rectangle, so its origin is
      // added. Drill-down objects and star-file stars are used as stored.
      markX = entry.ScreenX() + rect.x;
      markY = entry.ScreenY() + rect.y;
      done = true;
      break;
    }
    if (Preferences.ObjDrilldown) {
      const int o = HitTestObjectBuffer(x, y, 2 * d * k);
      if (o >= 0) {
        const ObjectBufferEntry ob = GetObjectBufferEntry(o);
        ObjectRecord rec{};
        if (GetObjectRecord(ob.record, &rec)) {
          ChooseChartObject(rec, -1);
          const int idx = AddDrillDown(ob);
          if (idx >= 0) {
            SelectionEntry& entry = l.entries[static_cast<size_t>(idx)];
            int32_t v[3];
            // An entry of these views needs the full direction vector of three components, where
            // the flat charts store two. It is set here because the entry is new and no drawing
            // has placed it yet.
            RaDecToVector(HoursToFix(rec.Ra), DegreesToFix(rec.Dec), &v[0], &v[1], &v[2]);
            for (int a = 0; a < 3; ++a) entry.SetDirection(a, v[a]);
            entry.SetScreenMark(0);
            ShowRow(l.currentRow);
            markX = ob.x;
            markY = ob.y;
            done = true;
            break;
          }
        }
        continue;  // the wider pass
      }
    }
    const int s = HitTestDefaultStars(rect, x, y, d * k);
    if (s >= 0) {
      l.currentRow = -1;
      const DefaultStarRecord& star = DefaultStarList[static_cast<size_t>(s)];
      ChooseDefaultStar(star, true);
      markX = star.X + rect.x;
      markY = star.Y + rect.y;
    } else {
      const int b = HitTestStarBuffer(x, y, d * k);
      const StarBufferEntry sb = b >= 0 ? GetStarBufferEntry(b) : StarBufferEntry{};
      // Both a missing hit and a record without a star lead on to the sky point.
      if (b >= 0 && ChooseFileStar(sb, 120000)) {
        l.currentRow = -1;
        markX = sb.x;
        markY = sb.y;
      } else {
        l.currentRow = -1;
        FixAngle ra = 0, dec = 0;
        ScreenToSky(x, y, &ra, &dec);
        ChooseChartObject(SkyPointRecord(FixToHours(ra), FixToDegrees(dec), -1), -1);
        ShowRow(-1);
        markX = x;
        markY = y;
      }
    }
    // The sky point is made with number -1, and this test keeps it out of the list.
    if (ChartTarget.Number >= 0) AddTargetToList();
    done = true;
  }

  if (l.currentRow >= 0) {
    const int e = ShownSelectionEntry(l.currentRow);
    const int index = e >= 0 ? e : l.currentRow;
    if (index < static_cast<int>(l.entries.size())) l.entries[static_cast<size_t>(index)].SetChartFlag(1);
  }
  const int32_t rq = static_cast<int32_t>(ChartTarget.Ra * kFixPerHour);
  const int32_t dq = static_cast<int32_t>(ChartTarget.Dec * kFixPerDegree);
  OffscreenWindow* target = GetDrawTarget();
  const Rect clip = ChartClip(13 * d);
  RestoreChartArea(&clip, target);
  f.targetX = markX;
  f.targetY = markY;
  int32_t vx = 0, vy = 0, vz = 0;
  // The last argument says whether the place is of date already. The angles computed from this
  // vector serve as view centre and for the information line.
  RaDecToVector(rq, dq, &vx, &vy, &vz, PlaceIsOfDate(ChartTarget));
  double L = std::atan2(vx * kChartTapsQ24, vy * kChartTapsQ24) * kTapRadToDeg;
  while (L >= 360) L -= 360;
  while (L < 0) L += 360;
  // Clamped because rounding can push the value just past 1, where asin gives NaN.
  const double B = std::asin(std::clamp(vz * kChartTapsQ24, -1.0, 1.0)) * kTapRadToDeg;
  ChartViewCentre.longitude = static_cast<float>(L);
  ChartViewCentre.latitude = static_cast<float>(B);
  SetClip(&clip);
  // The area is saved before picture and marker are drawn, or the next tap would restore them
  // along with the chart.
  SaveChartArea(target, f.targetX - 8 * d, f.targetY - 8 * d);
  ShowTargetPicture();
  DrawScopeMarker(MarkerColour(), f.targetX, f.targetY);
  if (ChartTapInfo) DrawDistanceText(f.targetX + 2 * d, f.targetY - 8 * d, ChartTarget.Ra, ChartTarget.Dec);
  ChartTargetRa = ChartTarget.Ra;
  ChartTargetDec = ChartTarget.Dec;
  ResetClip();
  FixAngle a = 0, b = 0;
  if (!Preferences.AltAzGrid) {
    // As the other modes and the object information write it: of date.
    const ShownPlace place =
        ObjectPlaceAt(ChartTarget, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond);
    InfoBarRaDec(place.ra, place.dec, &a, &b);
  } else {
    InfoBarAltAz(static_cast<int32_t>(L * kFixPerDegree), static_cast<int32_t>(B * kFixPerDegree), &a, &b);
  }
  // Stays null when no list row is current, as after a tap on bare sky.
  const SelectionEntry* shown = nullptr;
  if (l.currentRow >= 0) {
    const int e = ShownSelectionEntry(l.currentRow);
    const int index = e >= 0 ? e : l.currentRow;
    if (index < static_cast<int>(l.entries.size())) shown = &l.entries[static_cast<size_t>(index)];
  }
  const Rect bar{cr.x, cr.y, cr.w, f.height};
  DrawStarFieldInfo(bar, shown, a, b, static_cast<int32_t>(L * kFixPerDegree),
                    static_cast<int32_t>(B * kFixPerDegree));
  // The form keeps the picture with the new mark: a box or a popup closed
  // over the chart brings back this one, not the last drawing's.
  return 1;
}

int32_t ChartPenUp(int32_t x, int32_t y) {
  // Keeps the low 16 bits as a signed number, so 65535 becomes -1 and fails the range tests.
  x = static_cast<int16_t>(x);
  y = static_cast<int16_t>(y);
  ChartFrameRecord& f = ChartFrame;
  // Pen-ups in the top 15 pixels are left to others: 0 comes back and the pen-down flag stays as
  // it was.
  if (x >= 0 && x < f.width && y >= 0 && y < 15) return 0;
  // Only a pen-up whose pen-down set the flag to 1 counts as a tap.
  if (ChartPenDown.flag != 1) {
    ChartPenDown.flag = 0;
    return 0;
  }
  // Takes the scope cross off the picture first, so that the areas saved during the tap do not
  // contain it.
  if (ScopeTracking) {
    const int d = ChartDensity();
    const ChartRect& c = f.clipRect;
    const Rect clip{c.x, c.y, c.w, c.h};
    RestoreMarkerArea(ScopeMarkerPos.x - 8 * d, ScopeMarkerPos.y - 8 * d, &clip, GetDrawTarget());
    FreeMarkerArea();
  }
  const Rect thumb{0, ChartTapsSy(21), ChartTapsSx(40), ChartTapsSy(40)};
  if (PointInRect(x, y, &thumb)) {
    if (ChartThumbnailTapped) ChartThumbnailTapped();
    ChartPenDown.flag = 0;
    return 1;
  }
  // The flag is cleared after this call, because ChartTapInfoBox returns at once when it finds the
  // flag at 0.
  const int32_t r = Preferences.ChartType >= 2 ? ChartTapSelect(x, y) : ChartTapInfoBox(x, y);
  ChartPenDown.flag = 0;
  return r;
}

namespace {

// The record the object information takes for the chosen entry, and the
// list code it goes by: a page's own object by its 1-based row of that
// page, any other (a user's own line among them) by its number and the name
// its list shows.
int ChosenInfoRecord(const SelectionEntry& entry, ObjectRecord* t) {
  // A result of 0 or more is a list code under which t->Number is a row; -1 tells the caller to
  // pass the record as an object of its own.
  int code = entry.ListCodeValue();
  // A planet-class object that is no body (a user's own) is shown as itself.
  if (code == kListBody && !EntryIsProgramBody(entry)) code = kListMemo;
  if (EntryIsOwnLine(entry)) {
    // A user's own line: its name, or the one every road gives an unnamed
    // line ("Comet0", "5" under the blank prefix), under the user catalogue.
    t->Number = entry.ObjectNumber();
    t->Catalog = EntryRecordCatalog(entry);
    const int cat = entry.CatalogCode();
    // A catalogue code outside the table cannot be used to build a name, so the entry's name is
    // taken even when it is empty.
    if (entry.Name()[0] || cat < 0 || cat >= kCatalogCodes)
      std::snprintf(t->Name, sizeof t->Name, "%.19s", entry.Name());
    else
      UnnamedLineName(cat, t->Number, t->Name, sizeof t->Name);
    return -1;
  }
  switch (code) {
    case 1: case 2: case 3: case 7: case 9: case 11: case 12: case 13: case 14: case 15:
      // Record indexes count from 0 and these pages from 1: index 0 becomes row 1.
      t->Number = entry.RecordIndex() + 1;
      return code;
    default: {
      t->Number = entry.ObjectNumber();
      const int cat = entry.CatalogCode();
      // A user's own object under a body's or star's number goes by its
      // own name.
      const bool ownLine = (cat == kCatPlanet || cat == kCatBrightStars) && entry.Name()[0];
      // Builds the name from the catalogue prefix and the number. The bound on t->Catalog protects
      // the table lookup; the excluded catalogues show the entry's own name.
      if (cat != 63 && cat != 0 && cat != 41 && !ownLine && t->Catalog < kCatalogCodes)
        std::snprintf(t->Name, sizeof t->Name, "%.12s%d", CatalogCodeTable[t->Catalog].Prefix, t->Number);
      else
        std::snprintf(t->Name, sizeof t->Name, "%.19s", entry.Name());
      return -1;
    }
  }
}

}  // namespace

// Sets the object for the information form without opening it. Works on a copy, so ChartTarget
// keeps its own number and name; without a chosen entry nothing happens.
void HandChosenEntryToInfo() {
  const int index = ChosenEntry();
  if (index < 0) return;
  ObjectRecord t = ChartTarget;
  const int code = ChosenInfoRecord(SelectionList.entries[static_cast<size_t>(index)], &t);
  if (code >= 0)
    SetObjectInfoTarget(&t, code);
  else
    SetObjectInfoOwnTarget(&t, t.Name);
}

// A chosen list entry goes to the form by page or as its own record. Any other object gets its
// text built here, joins the list if it is not a bare sky point, and is then handed over.
void ShowChartObjectInfo() {
  SelectionListRecord& l = SelectionList;
  // The chosen object as the information form takes it; the chart's own
  // record stays as it is.
  ObjectRecord t = ChartTarget;
  const int index = ChosenEntry();
  if (index >= 0) {
    const int code = ChosenInfoRecord(l.entries[static_cast<size_t>(index)], &t);
    if (code >= 0)
      SetObjectInfoTarget(&t, code);
    else
      SetSelectedObject(&t, 10);
    GotoForm(kObjectInfoForm);
    return;
  }
  if (t.Number != -1) {
    const int c = t.Constellation >= 0 && t.Constellation < kConstellationRows ? t.Constellation : 0;
    const ConstellationRow& row = ConstellationTable[c];
    char ra[32], dec[32], alt[32], az[32];
    const double lat = ObserverSite.Latitude;
    double placeRa = t.Ra, placeDec = t.Dec;
    // The chart's sidereal time needs a place of date, so a J2000 place is converted before
    // altitude and azimuth are computed.
    if (!PlaceIsOfDate(t)) ChartPlaceOfDate(&placeRa, &placeDec);
    DMSToStr(alt, AltitudeDeg(ChartLst.hours, placeRa, placeDec, lat), sizeof alt);
    DMSToStr(az, AzimuthDeg(ChartLst.hours, placeRa, placeDec, lat), sizeof az);
    const int bv = t.ClassCode;
    // The sign is written apart because whole division loses it: -3 must read "-0.3", but -3 / 10
    // is 0.
    const char* sign = bv < 0 ? "-" : "";
    const int absBv = std::abs(bv);
    const char* prefix = t.Catalog < kCatalogCodes ? CatalogCodeTable[t.Catalog].Prefix : "";
    // Below this star count the text gives prefix, number and coordinates. Otherwise the number is
    // split into the TYC parts and the coordinates are left out.
    if (StarFileStarCount() < 140000) {
      HMSToStr(ra, t.Ra, sizeof ra);
      DMSToStr(dec, t.Dec, sizeof dec);
      std::snprintf(txtBuffer, kTxtBufferSize,
                    "%s%d\n\x95 %s (%s)\n\x95 Ra   %s\n\x95 Dec  %s\n\x95 Alt  %s\n\x95 Az   %s\n\x95 BV  %s%d.%d",
                    prefix, t.Number, row.Genitive, row.Abbreviation, ra, dec, alt, az, sign, absBv / 10, absBv % 10);
    } else if (t.Number >= 0) {
      std::snprintf(txtBuffer, kTxtBufferSize, "TYC %d-%d-1\n\x95 %s (%s)\n\x95 Alt %s\n\x95 Az  %s\n\x95 BV %s%d.%d",
                    t.Number / 100000, t.Number % 100000, row.Genitive, row.Abbreviation, alt, az, sign, absBv / 10,
                    absBv % 10);
    }
    char mag[32];
    DoubleToStr(mag, t.Magnitude, 2, sizeof mag);
    std::snprintf(ChartStarMagnitudeText, sizeof ChartStarMagnitudeText, "\x95 Magnitude %s", mag);
    AddToChartList(&t, -1);
    RefreshChartList();
  }
  // A point of the star-field views (number -1) stays off the list but is
  // what the information shows.
  SetSelectedObject(&t, 6);
  GotoForm(kObjectInfoForm);
}
