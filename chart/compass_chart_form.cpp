/*
 * Shows where one chosen object, the Sun and the Moon stand in the sky at the current time, on an
 * altitude bar, a compass rose and, on tall screens, a 24-hour altitude track. The form procedure
 * turns window messages into paints and commands. CompassChartDraw settles which object is shown
 * and stores it in CompassObject, then CompassChartPaint does all the drawing from that record.
 * The clock and list commands call CompassChartPaint directly and so skip the choice of object.
 * CompassPaint and CompassTrack are cleared and refilled with the positions of what was drawn, and
 * the file-local form state holds the open dialog and its size.
 */
#include "chart/compass_chart_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "services/night_graph.h"
#include "catalog/object_info.h"
#include "catalog/object_pictures.h"
#include "catalog/object_selection.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_moon.h"
#include "skyview/chart_state.h"
#include "skyview/chart_symbols.h"
#include "skyview/star_layers.h"
#include "compute/altaz.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "compute/sidereal.h"
#include "ephemeris/body_position.h"
#include "ephemeris/quick_sunmoon.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/compass_chart_template.h"
#include "resources/ids.h"
#include "shell/color_scheme.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/popups.h"
#include "shell/title.h"

CompassObjectRecord CompassObject;
CompassPaintRecord CompassPaint;
CompassTrackRecord CompassTrack;

namespace {

constexpr char kTitle[] = "CompassChart";
constexpr int kListRows = 110;
constexpr int kVisibleRows = 12;
constexpr int kPlanetTypeIndex = 27, kStarTypeIndex = 30, kHrCatalog = 28;
constexpr int kLastBodyIcon = 12;
constexpr int kChartForm = 1900;
constexpr double kCompassChartPi = 3.14159265358979323846;

// dialog is 0 while no form is open, and the drawing code tests it before it touches a control.
// justOpened goes by address to PaintForm, and the controls are laid out only in paints that find
// it set.
struct CompassFormState {
  plat::WindowId dialog = 0;
  int justOpened = 1;
  ShellActivationRecord activation;
  int width = 240, height = 320;
} form;

// Colours of the drawings (0x00BBGGRR): paper, ink and the greys, red at night.
struct Palette {
  uint32_t paper, ink, grey, blueGrey, lightGrey;
};
Palette Colours() {
  if (Preferences.NightMode != 0) {
    // The greys as reds below the level's night red, as bright as the rest.
    const int level = GetNightRedLevel();
    // At a night level of 200 the ink becomes red 195, both greys 150 and the light grey 200; the
    // paper is black.
    const int red = (level - 5) & 0xFF;
    return {plat::Rgb(0, 0, 0), plat::Rgb(red, 0, 0), plat::Rgb(level * 3 / 4, 0, 0), plat::Rgb(level * 3 / 4, 0, 0),
            plat::Rgb(level, 0, 0)};
  }
  return {plat::Rgb(255, 255, 255), plat::Rgb(0, 0, 0), plat::Rgb(153, 153, 153), plat::Rgb(153, 153, 204),
          plat::Rgb(204, 204, 204)};
}

// Layout units to pixels, cut toward zero: 5 units at scale 1.5 give 7 pixels. The scale is read
// at each call, so results must not be kept across a change of scale.
int CompassChartSx(double v) { return static_cast<int>(v * DisplayScaleX); }
int CompassChartSy(double v) { return static_cast<int>(v * DisplayScaleY); }

// Texts over the drawings leave their background; the rose's letters
// (Opaque) stand on the paper colour.
void CompassChartText(const char* text, int x, int y) {
  const int transparent = TransparentTextFlag;
  SetTransparentText(1);
  DrawTextAtCurrentFont(text, static_cast<int>(std::strlen(text)), x, y);
  SetTransparentText(transparent);
}
// Only opaque when the caller has turned transparent text off and set the back colour, as
// DrawCompassRose does before its letters.
void Opaque(const char* text, int x, int y) { DrawChars(text, static_cast<int>(std::strlen(text)), x, y); }

// Puts the fore colour back, because CompassChartPaint sets the ink once and counts on it through
// its nested drawing calls. An empty or negative size draws nothing.
void Fill(int x, int y, int w, int h, uint32_t colour) {
  if (w <= 0 || h <= 0) return;
  const uint32_t previous = SetForeColor(colour);
  const Rect r{x, y, w, h};
  FillRectangle(&r, 0);
  SetForeColor(previous);
}

// A disc of radius r filled with fill, outlined in outline.
void Disc(int cx, int cy, int r, uint32_t fill, uint32_t outline) {
  // Without a drawing context, or with a radius that small windows have shrunk to nothing, the
  // disc is skipped. The old pen and brush go back into the context after use.
  plat::DC* dc = GetDrawDC();
  if (!dc || r <= 0) return;
  const plat::Brush brush = dc->SetBrush({plat::Brush::Solid, fill});
  const plat::Pen pen = dc->SetPen({plat::Pen::Solid, 1, outline});
  dc->Ellipse({cx - r, cy - r, cx + r + 1, cy + r + 1});
  dc->SetPen(pen);
  dc->SetBrush(brush);
}

void Line(int x1, int y1, int x2, int y2, uint32_t colour) {
  const uint32_t previous = SetForeColor(colour);
  DrawLine(x1, y1, x2, y2);
  SetForeColor(previous);
}

// Checks the index against both the count and the real size of the vector, as the two are separate
// values. The null result also covers the -1 that stands for no entry.
const SelectionEntry* EntryAt(int index) {
  const SelectionListRecord& l = SelectionList;
  if (index < 0 || index >= l.entryCount || static_cast<size_t>(index) >= l.entries.size()) return nullptr;
  return &l.entries[static_cast<size_t>(index)];
}

// A list entry becomes the object.
bool TakeEntry(int index) {
  // On a bad index the object is left as it was and false is returned, so callers must handle the
  // label or state themselves.
  const SelectionEntry* e = EntryAt(index);
  if (!e) return false;
  CompassObjectRecord& o = CompassObject;
  o.record = ChartRecordOfEntry(*e);
  // Where the chart draws it: a body where the site sees it now, not where
  // it stood when the list was built.
  o.ra = o.record.Ra;
  o.dec = o.record.Dec;
  // Cuts the name to 14 characters; the picture lookup and the picture command later use this cut
  // name.
  std::snprintf(o.name, sizeof o.name, "%.14s", e->Name());
  o.type = e->TypeIndex();
  o.recordIndex = e->RecordIndex();
  o.listCode = e->ListCodeValue();
  o.entryIndex = index;
  o.valid = 1;
  // State 2 together with a chosen position makes the paint label this object instead of the Sun.
  o.state = 2;
  return true;
}

// Rows count only the entries the filter shows, so a row has to be turned into an entry index
// before the list is read.
bool TakeRow(int row) { return TakeEntry(ShownSelectionEntry(row)); }

// The chart's chosen object that the list does not hold becomes the object.
void TakeChartTarget() {
  // The entry index of -1 marks an object outside the list: the paint then leaves the popup's
  // label alone, and the information command passes the record itself rather than a list position.
  CompassObjectRecord& o = CompassObject;
  const ObjectRecord& t = ChartTarget;
  o.ra = t.Ra;
  o.dec = t.Dec;
  std::snprintf(o.name, sizeof o.name, "%.14s", t.Name);
  o.type = t.Type;
  o.recordIndex = t.Number;
  o.listCode = KindToListCode(&t);
  o.entryIndex = -1;
  o.valid = 1;
  o.state = 2;
  o.record = t;
}

// The symbol of a type and number, when both are ones the symbols know.
void Symbol(int type, int number, int x, int y) {
  // Types outside 0..41 draw nothing. Sun, Moon and planets share one type and are told apart by
  // number, so only there is the number limited, to 0..12.
  if (type < 0 || type > 41) return;
  if (type == kPlanetTypeIndex && (number < 0 || number > kLastBodyIcon)) return;
  DrawObjectSymbol(type, number, GetScreenDensity(), x, y);
}

void ShowHelp() {
  ShowInfo("\x95 Display object azimuth and altitude.",
           "\x95 Evolution of altitude of the object during the next hours is also displayed on wide screens.");
}

void DeviceClockNow() {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // Replaces the current date and time that all later computations read, so it must run before the
  // Moon state and the paint.
  GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
  SetCurrentDateTime(y, mo, d, h, mi, s);
}

void InitControls(plat::WindowId dialog) {
  const bool night = Preferences.NightMode != 0;
  InitTitle(dialog, kCtlCompassTitle, kTitle);
  InitPopup(dialog, kCtlCompassObject, kCtlCompassObjectList, kListRows, kVisibleRows, 0);
  // The popup's face uses the same painter as the rows of its list, which are painted from the
  // draw-item message.
  SetPopupDrawFunc(dialog, kCtlCompassObject, DrawCompassListRow);
  InitButtonIcon(dialog, kCtlCompassHelp, kBmpInfo, 1, plat::Rgb(0, 255, 0));
  InitButtonIcon(dialog, kCtlCompassBack, kBmpCompassBack, 1, 0);
  InitButtonIcon(dialog, kCtlCompassInfo, kBmpCompassInfo, 1, 0);
  if (night) {
    InitButtonIcon(dialog, kCtlCompassFinder, kBmpCompassFinderNight, 0, 0);
    InitButtonIcon(dialog, kCtlCompassChart, kBmpCompassChartNight, 0, 0);
  } else {
    InitButtonIcon(dialog, kCtlCompassFinder, kBmpCompassFinderDay, 1, plat::kWhite);
    InitButtonIcon(dialog, kCtlCompassChart, kBmpCompassChartDay, 1, plat::kWhite);
  }
  InitButtonIcon(dialog, kCtlCompassPicture, kBmpCompassPicture, 1, 0);
  InitButtonIcon(dialog, kCtlCompassNow, kBmpClock, 1, 0);
  InitField(dialog, kCtlCompassDate, 0);
  InitField(dialog, kCtlCompassTime, 0);
}

// A command's drawing on the form erased first, the title's rule drawn, and
// the picture kept afterwards.
void CommandOnErasedForm(int id) {
  // The dialog is remembered because the command may close the form or leave it. The window is
  // erased first since the paint fills only its own areas.
  const plat::WindowId dialog = form.dialog;
  if (!dialog) {
    CompassChartCommand(id);
    return;
  }
  plat::DC dc = plat::GetDC(dialog);
  SetDrawWindow(dialog, dc);
  EraseWindow(dialog);
  DrawTitleUnderline(dialog, dc);
  CompassChartCommand(id);
  // When the command has ended this form there is nothing of it to keep, so the picture is saved
  // only while the same dialog is still open.
  if (form.dialog != dialog) return;
  SaveFormOffscreen();
}

}  // namespace

void CompassChartLayout(plat::WindowId dialog, int width, int height) {
  int dx = 0, dy = 0;
  // Help follows the right edge, the button row the bottom edge, and the date, time and clock
  // both. The object list gets the height beyond 240 units, which is 80 pixels on a 320 pixel high
  // window at scale 1.
  if (!LayoutOffset(dialog, width, height, &dx, &dy)) return;
  MoveControlBy(dialog, kCtlCompassHelp, dx, 0, 0, 0);
  for (int id : {kCtlCompassBack, kCtlCompassFinder, kCtlCompassInfo, kCtlCompassPicture, kCtlCompassChart})
    MoveControlBy(dialog, id, 0, dy, 0, 0);
  for (int id : {kCtlCompassDate, kCtlCompassTime, kCtlCompassNow}) MoveControlBy(dialog, id, dx, dy, 0, 0);
  MoveControlBy(dialog, kCtlCompassObjectList, 0, 0, 0, height - CompassChartSy(240));
}

void CompassChartDraw() {
  PushFormHistory(kFormCompassChart);
  // With TimeUpdate 0 each full draw takes the device clock; otherwise the time set elsewhere
  // stays. The Moon state follows because it is computed from that time.
  if (Preferences.TimeUpdate == 0) DeviceClockNow();
  ComputeMoonState(CurrentYear, CurrentMonth, CurrentDay, CurrentHour);
  CompassObjectRecord& o = CompassObject;
  SelectionListRecord& l = SelectionList;
  // takeSelection is raised when the Finder is opened from here. This step only fetches the
  // selection and adds it to the list; the branches further down still decide which object is
  // shown.
  if (o.takeSelection && HasSelectedObject()) {
    int32_t index = 0;
    GetSelectedObject(&o.record, &index);
    AddSelectedToChartList();
  } else if (l.entryCount <= 0) {
    // Only an empty list gives way to the planets: a filter that shows no
    // row leaves tonight's list as it is.
    SelectChartObjects(7, 45, 27);
    if (form.dialog) EraseWindow(form.dialog);
  }
  // A negative count is treated as no rows, both for the list control and for the range check of
  // the current row.
  const int rows = std::max(l.shownCount, 0);
  if (form.dialog) SetListItemCount(plat::GetDialogItem(form.dialog, kCtlCompassObjectList), rows);
  // Order of preference: the entry chosen on the chart, then a chart object the list lacks, then
  // the list's row. An entry handed over switches off the first two.
  const int chosen = ChosenEntry();
  if (chosen >= 0 && !ChartChoice.handed) {
    // The object chosen on the chart, in the list's popup when it shows it.
    TakeEntry(chosen);
    // A filter can hide the chosen entry. The row is then negative, so the popup cannot show it by
    // row and its label is set from the name instead.
    l.currentRow = FindShownSelectionRow(chosen);
    if (l.currentRow < 0 && form.dialog) SetPopupLabel(kCtlCompassObject, o.name);
  } else if (ChartChoice.made && !ChartChoice.handed) {
    TakeChartTarget();
    l.currentRow = -1;
    if (form.dialog) SetPopupLabel(kCtlCompassObject, o.name);
  } else {
    // An entry handed over shows at its row. With none chosen the list's
    // first object is shown: an empty popup took no key and showed nothing
    // although the list held objects.
    if (ChartChoice.handed && ChartChoice.handedEntry >= 0) {
      const int row = FindShownSelectionRow(ChartChoice.handedEntry);
      if (row >= 0) l.currentRow = row;
    }
    // A row left over from a longer list falls back to the first: row 12 of a list now 12 rows
    // long becomes 0. An empty list gives -1.
    if (l.currentRow < 0 || l.currentRow >= rows) l.currentRow = rows > 0 ? 0 : -1;
    if (rows == 0 || l.currentRow < 0 || !TakeRow(l.currentRow)) {
      if (form.dialog) SetPopupLabel(kCtlCompassObject, "");
    }
  }
  // Cleared once used, so that a later redraw does not add the same selection again.
  o.takeSelection = 0;
  GetScreenSize(&form.width, &form.height);
  // A negative right ascension means no object. The paint tests this sign, and then labels and
  // tracks the Sun.
  if (o.valid == 0) o.ra = -1.0f;
  CompassChartPaint();
}

void CompassChartPaint() {
  CompassObjectRecord& o = CompassObject;
  CompassPaintRecord& p = CompassPaint;
  // Clearing first means that fields of parts not drawn this time, such as the track's height on a
  // short screen, read as zero instead of keeping old values.
  p = CompassPaintRecord{};
  int W = form.width, H = form.height;
  GetScreenSize(&W, &H);
  form.width = W;
  form.height = H;
  // One sidereal time serves both the bar and the rose, so altitude and azimuth belong to the same
  // instant.
  const double lst = LocalSiderealTime(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute,
                                       CurrentSecond, ObserverSite.Longitude, ObserverSite.GmtOffset);
  const double latitude = ObserverSite.Latitude;
  const int top = CompassChartSy(24);
  const Palette c = Colours();
  // The rose keeps the layout's size on a window larger than the layout at
  // its scale: on its right and above the track.
  const int R = std::min(std::min(W, H) / 3, CompassChartSx(80));
  // The radius at which symbols sit, 10 units inside the rim. At 240 x 320 and scale 1, R is
  // min(240 / 3, 80) = 80 and R2 is 70.
  const int R2 = R - CompassChartSx(10);

  const bool chosen = !(o.ra < 0);  // NaN counts as chosen, and is then not placed
  if (form.dialog) {
    ShowControl(form.dialog, kCtlCompassPicture, chosen && o.valid && o.name[0] && ImageExists(o.name, 0));
    char text[32];
    DateToStr(text, CurrentDay, CurrentMonth, CurrentYear, sizeof text);
    SetField(kCtlCompassDate, text);
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(CurrentHour), static_cast<int>(CurrentMinute));
    SetField(kCtlCompassTime, text);
    // Only a listed object is shown by row; for others the label that CompassChartDraw set must
    // stay.
    if (o.entryIndex >= 0 && SelectionList.currentRow >= 0)
      SetPopupList(kCtlCompassObject, kCtlCompassObjectList, SelectionList.currentRow);
  }

  // The bar and rose are built in a square offscreen picture and copied in one go. If it cannot be
  // created, the same calls draw straight on the form.
  OffscreenWindow* picture = CreateOffscreen(W, W, 16, 0);
  OffscreenWindow* screen = picture ? SetDrawTarget(picture) : nullptr;
  Fill(0, top, W, CompassChartSy(200), c.paper);
  if (picture) Fill(0, 0, W, W, c.paper);

  // Bodies: 0 the Sun, 1 the Moon, 2 the object.
  double ra[3] = {}, dec[3] = {};
  int type[3] = {kPlanetTypeIndex, kPlanetTypeIndex, SymbolTypeOf(o.record)};
  int number[3] = {0, 1, o.recordIndex};
  QuickSunPosition(&ra[0], &dec[0], CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute,
                   CurrentSecond);
  BodyPosition moon{};
  ComputeBodyPosition(&moon, kBodyMoon, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute,
                      CurrentSecond);
  ra[1] = moon.ra;
  dec[1] = moon.dec;
  ra[2] = o.ra;
  dec[2] = o.dec;
  // The Sun and Moon always have a position. The object needs a finite one, or its NaN would reach
  // the conversions to pixel coordinates.
  p.placed[0] = p.placed[1] = 1;
  p.placed[2] = chosen && std::isfinite(o.ra) && std::isfinite(o.dec);
  // The labelled body gets the Alt and Az texts, the pointer lines and the track. Index 0, the
  // Sun, stands in when no object is taken.
  p.labelled = o.state == 2 && chosen ? 2 : 0;

  const uint32_t ink = SetForeColor(c.ink);
  const uint32_t textColour = SetDrawTextColor(c.ink);
  const uint32_t back = SetBackColor(c.paper);
  SetTransparentText(1);
  char text[32];

  // A third of the width beyond 240 units goes to the left of the bar: at 320 pixels and scale 1
  // that is 80 / 3 = 26, and the bar starts at 58.
  const int xR = (W - CompassChartSx(240)) / 3;
  p.radius = R;
  p.barLeft = xR + CompassChartSx(32);
  DrawAltitudeBar(xR + CompassChartSx(32), top + CompassChartSy(12), CompassChartSx(40), 2 * R);
  SetTransparentText(1);
  SetDrawTextColor(c.ink);
  // The object comes last, so its symbol lies over those of the Sun and Moon where they meet.
  for (int b = 0; b < 3; ++b) {
    if (!p.placed[b]) continue;
    const double h = AltitudeDeg(lst, ra[b], dec[b], latitude);
    p.altitude[b] = h;
    const int x = xR + CompassChartSx(52);
    // The zenith is at the top of the bar and the nadir at the bottom. With R 80 the bar is 160
    // high: altitude 45 falls 40 pixels down, the horizon 80.
    const int y = top + CompassChartSx(12) + static_cast<int>((90.0 - h) * 2 * R / 180.0);
    p.barX[b] = x;
    p.barY[b] = y;
    if (b == p.labelled) {
      // The cast drops the fraction toward zero, so 45.9 reads 45 and -0.5 reads 0.
      std::snprintf(text, sizeof text, "Alt %d\xb0", static_cast<int>(h));
      CompassChartText(text, xR + CompassChartSx(78), top);
      Line(x - CompassChartSx(24), y, x + CompassChartSx(24), y, c.ink);
    }
    Symbol(type[b], number[b], x, y);
  }

  const int xA = (W - CompassChartSx(240)) / 4 + CompassChartSx(32);
  // Right of the altitude bar, the east rim on the screen.
  p.centreX = std::min(p.barLeft + CompassChartSx(47) + R, W - 1 - R);
  // At 240 x 320 and scale 1 both bounds for the centre's x give 159 (32 + 47 + 80 and 240 - 1 -
  // 80), and y is 24 + 80 + 12 = 116.
  p.centreY = top + R + CompassChartSx(12);
  DrawCompassRose(p.centreX, p.centreY, R, 0);
  // The rose leaves text opaque after its letters, so transparency is set again for the Az text.
  SetTransparentText(1);
  SetDrawTextColor(c.ink);
  SetBackColor(c.paper);
  for (int b = 0; b < 3; ++b) {
    if (!p.placed[b]) continue;
    const double A = AzimuthDeg(lst, ra[b], dec[b], latitude);
    p.azimuth[b] = A;
    // Azimuth runs from north through east, so the sine goes to x and the cosine is subtracted
    // from y: 0 points up and 90 to the right, matching the rose's letters.
    const double s = std::sin(A * kCompassChartPi / 180.0), co = std::cos(A * kCompassChartPi / 180.0);
    const int rimX = static_cast<int>(p.centreX + CompassChartSx(2) + R * s);
    const int rimY = static_cast<int>(top + CompassChartSx(12) + R - R * co);
    if (b == p.labelled) {
      std::snprintf(text, sizeof text, "Az %d\xb0", static_cast<int>(A));
      CompassChartText(text, xA + CompassChartSx(165), top);
      Line(p.centreX, top + R + CompassChartSy(12) - static_cast<int>(DisplayScaleY), rimX, rimY, c.ink);
    }
    p.roseX[b] = static_cast<int>(p.centreX + CompassChartSx(2) + R2 * s);
    p.roseY[b] = static_cast<int>(top + CompassChartSx(12) + R - R2 * co);
    Symbol(type[b], number[b], p.roseX[b], p.roseY[b]);
  }

  if (picture) {
    // The form has to be the target again before the copy, and the picture may be deleted only
    // after it.
    SetDrawTarget(screen);
    // The picture's rows from the top on land on the same rows of the form,
    // down to where the picture or the form's bottom band begins.
    const Rect area{0, top, W, std::min(W, H - CompassChartSy(22)) - top};
    // At 240 x 320 and scale 1 the copy takes min(240, 298) - 24 = 216 rows. On a very low window
    // the height is not positive and nothing is copied.
    if (area.height > 0) CopyOffscreenRect(picture, screen, &area, 0, top, 0);
    DeleteOffscreen(picture);
  }

  // The track needs 320 units of height and a body with a position. It is drawn after the copy
  // because the copied rows can reach into it: at 240 x 320 they end at 240, while the track
  // starts at 205.
  if (CompassChartSx(320) <= H && (p.labelled != 2 || p.placed[2])) {
    const int b = p.labelled;
    p.trackTop = CompassChartSx(205);
    p.trackHeight = CompassChartSx(85);
    DrawAltitudeTrack(0, CompassChartSx(205), W, CompassChartSx(85), ra[b], dec[b], CurrentYear, CurrentMonth, CurrentDay, CurrentHour,
                      CurrentMinute);
  }
  // Colours return to what the caller had, while text is left opaque whatever it was before.
  SetTransparentText(0);
  SetBackColor(back);
  SetDrawTextColor(textColour);
  SetForeColor(ink);
}

// Built in layers, each covering part of the last, so the order matters. With R 80 and density 1
// the inner paper discs leave the ten-degree marks between radius 76 and 80 and the diagonals
// between 60 and 80. The axes come after both and stay whole.
void DrawCompassRose(int cx, int cy, int R, int mode) {
  const Palette c = Colours();
  const int d = GetScreenDensity();
  Disc(cx, cy, R, c.grey, c.ink);
  // Eighteen full diameters, 10 degrees apart, make the 36 marks of the rim.
  for (int i = 0; i < 18; ++i) {
    const double a = i * 10.0 * kCompassChartPi / 180.0;
    const int dx = static_cast<int>(R * std::cos(a)), dy = static_cast<int>(R * std::sin(a));
    Line(cx - dx, cy - dy, cx + dx, cy + dy, c.ink);
  }
  Disc(cx, cy, R - 4 * d, c.paper, c.ink);
  // R times the cosine of 45 degrees, so the diagonals end on the rim: 80 gives 56.
  const int half = static_cast<int>(R * 0.707106781186548);
  Line(cx - half, cy - half, cx + half, cy + half, c.ink);
  Line(cx - half, cy + half, cx + half, cy - half, c.ink);
  Disc(cx, cy, R - 20 * d, c.paper, c.paper);
  Line(cx - R, cy, cx + R, cy, c.ink);
  Line(cx, cy - R, cx, cy + R, c.ink);
  // A mode other than 0 gives the rose without letters and leaves the text settings untouched.
  if (mode != 0) return;
  const uint32_t text = SetDrawTextColor(c.ink);
  const uint32_t back = SetBackColor(c.paper);
  SetTransparentText(0);
  Opaque(" W ", cx - R + 8 * d, cy - 5 * d);
  Opaque(" E ", cx + R - 16 * d, cy - 5 * d);
  Opaque("N", cx - 2 * d, cy - R + 8 * d);
  Opaque("S", cx - 2 * d, cy + R - 19 * d);
  SetBackColor(back);
  SetDrawTextColor(text);
}

// Draws the scale lines across the full width and then blanks the middle, which leaves short marks
// along both edges. The text colour is changed and not put back, so CompassChartPaint sets it
// again afterwards.
void DrawAltitudeBar(int x, int y, int w, int h) {
  const Palette c = Colours();
  const int d = GetScreenDensity();
  plat::DC* dc = GetDrawDC();
  if (dc && w > 0 && h > 0) {
    const plat::Brush brush = dc->SetBrush({plat::Brush::Solid, c.grey});
    const plat::Pen pen = dc->SetPen({plat::Pen::Solid, 1, c.ink});
    dc->Rectangle(plat::Rect::FromSize(x, y, w, h));
    dc->SetPen(pen);
    dc->SetBrush(brush);
  }
  SetDrawTextColor(Preferences.NightMode != 0 ? GetForeColor() : c.ink);
  for (int a = -80; a <= 80; a += 10) {
    const int ly = y + (a + 90) * h / 180;
    Line(x, ly, x + w, ly, c.ink);
  }
  if (d > 1) FontSet(4);
  char text[16];
  // Steps through 90, 45, 0, -45 and -90 degrees. Only the lines are drawn at density 1; the 0 is
  // skipped here because it is written at every density below.
  for (int k = 0; k <= 4; ++k) {
    const int ty = y + k * 45 * h / 180;
    Line(x - 5 * d, ty, x + w, ty, c.ink);
    if (d > 1 && k != 2) {
      std::snprintf(text, sizeof text, "%d\xb0", 90 - 45 * k);
      CompassChartText(text, x - 16 * d, ty - 3 * d);
    }
  }
  CompassChartText("0\xb0", x - 13 * d, y + h / 2 - 3 * d);
  FontSet(0);
  Fill(x + 4 * d, y + 1, w - 8 * d, h - 1, c.paper);
  // The horizon line was blanked with the middle and has to be drawn again.
  Line(x + 4 * d, y + h / 2, x + w - 4 * d, y + h / 2, c.ink);
}

// Covers 24 hours, from two before the given time to 22 after. The path is placed by azimuth
// across and altitude down, so it is read against the scale on the top edge; the hour marks on the
// horizon are an evenly spaced scale of their own.
void DrawAltitudeTrack(int x, int y, int w, int h, double ra, double dec, int year, int month, int day, int hour,
                       int minute) {
  CompassTrackRecord& t = CompassTrack;
  t = CompassTrackRecord{};
  const Palette c = Colours();
  const int d = GetScreenDensity();
  const double latitude = ObserverSite.Latitude;
  const double lonWest = ObserverSite.Longitude;
  const int offset = ObserverSite.GmtOffset;
  // The height spans 135 degrees, from 90 down to -45. With h 85, altitude 45 lies 28 pixels down,
  // the horizon 56 and -45 at 85.
  auto altitudeY = [&](double a) { return y + static_cast<int>((90.0 - a) * h / 135.0); };
  if (d > 1) FontSet(4);
  Fill(x, y, w, h, c.paper);
  const int x0 = x + 12 * d, w0 = w - 12 * d;
  Fill(x0, y + 90 * h / 135, w0, 45 * h / 135, Preferences.NightMode != 0 ? c.paper : c.lightGrey);
  const uint32_t textColour = SetDrawTextColor(c.ink);
  SetTransparentText(1);
  Line(x0, y, x0, y + h, c.ink);
  char text[16];
  for (int a : {90, 45, 0, -45}) {
    const int ly = altitudeY(a);
    Line(x0, ly, x0 + w0, ly, c.ink);
    if (a == 45) {
      std::snprintf(text, sizeof text, "%d\xb0", a);
      CompassChartText(text, x0 - 11 * d, ly - 3 * d);
    } else if (a == 0) {
      CompassChartText("T", x0 - 6 * d, ly - 3 * d);
    }
  }

  // Azimuth scale along the top edge, from the azimuth two hours back.
  const double lstStart = LocalSiderealTime(year, month, day, hour - 2, minute, 0, lonWest, offset);
  // Rounded, then cut to a multiple of ten, which the tests for 90 and 45 below depend on: 127.3
  // gives 120, 129.6 gives 130.
  t.a0 = 10 * (static_cast<int>(AzimuthDeg(lstStart, ra, dec, latitude) + 0.5) / 10);
  for (int k = 0; k < 36; ++k) {
    const int A = t.a0 + 10 * k;
    const int px = x0 + k * w0 / 36;
    Line(px, y, px, y + d, c.ink);
    if (A % 90 == 0) {
      Line(px, y, px, y + 4 * d, c.ink);
      // The scale runs on past 360, so the remainder keeps the index in 0..3: A = 450 gives 90 /
      // 90 = 1, the letter E.
      const char letter = "NESW"[(A % 360) / 90];
      std::snprintf(text, sizeof text, "%c", letter);
      CompassChartText(text, px - d, y + 4 * d);
      if (t.letters < 8) {
        t.letter[t.letters] = letter;
        t.letterX[t.letters++] = px;
      }
    }
    // A is a multiple of ten, so this matches only 45, 135, 225 and 315. These lie halfway between
    // two marks, hence the extra 5 degrees in the position.
    if ((A + 5) % 45 == 0) {
      const int lx = x0 + ((10 * k + 5) % 360) * w0 / 360;
      Line(lx, y, lx, y + 2 * d, c.ink);
      std::snprintf(text, sizeof text, "%d\xb0", (A + 5) % 360);
      CompassChartText(text, lx - 5 * d, y + 2 * d);
      if (t.labels < 8) t.label[t.labels++] = (A + 5) % 360;
    }
  }

  // Time scale on the horizon line, every hour, labelled every second hour;
  // its labels and the path on the band's light grey.
  const uint32_t back = SetBackColor(c.lightGrey);
  const int y0 = y + 90 * h / 135;
  for (int k = -2; k <= 22; ++k) {
    const int tx = x0 + (k + 2) * w0 / 24;
    Line(tx, y0, tx, y0 - 2 * d, c.ink);
    if (k >= 0 && k % 2 == 0) {
      // Adding 24 keeps the sum positive and the remainder wraps past midnight: hour 23 with k 2
      // gives 01.
      std::snprintf(text, sizeof text, "%02d", (hour + k + 24) % 24);
      // The last tick lies on the right edge: a label that would end past
      // it is left out.
      if (tx - 2 * d + CharsWidth(text, static_cast<int>(std::strlen(text))) <= x + w) CompassChartText(text, tx - 2 * d, y0 + d);
    }
  }

  // The path: one point an hour above -45 degrees; no segment across the
  // wrap of azimuth (points 40 pixels or more apart).
  int shift = 0, previousX = 0, previousY = 0;
  bool havePrevious = false;
  for (int k = -2; k <= 22; ++k) {
    // The day stays the same while the hour may leave 0..23: starting at 23 the loop asks for
    // hours 21 to 45, and LocalSiderealTime has to accept them.
    const double lst = LocalSiderealTime(year, month, day, hour + k, minute, 0, lonWest, offset);
    const double alt = AltitudeDeg(lst, ra, dec, latitude);
    // Written as a negated test so that a NaN altitude is skipped too.
    if (!(alt >= -45.0)) continue;
    const double az = AzimuthDeg(lst, ra, dec, latitude);
    const int py = altitudeY(alt);
    int px = x0 + static_cast<int>(az * w0 / 360.0);
    // The first point moves to the left edge and the rest shift with it. With w0 228, a start at
    // 127.3 degrees gives a shift of 80; a later point at 90 degrees comes to 57 - 80 = -23 and
    // wraps to 205.
    if (k == -2) shift = px - x0;
    px -= shift;
    if (px < x0) px += w0;
    if (havePrevious && std::abs(px - previousX) < 40) {
      Line(previousX, previousY, px, py, c.ink);
      ++t.segments;
    }
    // The loop has 25 steps, from -2 to 22, so the limit of 25 holds the whole path.
    if (t.points < 25) {
      t.pointX[t.points] = px;
      t.pointY[t.points] = py;
      t.pointAltitude[t.points] = alt;
      t.pointAzimuth[t.points] = az;
      t.pointHour[t.points++] = k;
    }
    previousX = px;
    previousY = py;
    havePrevious = true;
  }
  // Transparent text stays on here; CompassChartPaint turns it off when it finishes.
  SetBackColor(back);
  SetDrawTextColor(textColour);
  if (d > 1) FontSet(0);
}

// Returns 1 for an id it knows, even when there is nothing to do, and 0 for others. Commands that
// repaint expect the draw window to be set already.
int CompassChartCommand(int id) {
  CompassObjectRecord& o = CompassObject;
  switch (id) {
    case kCtlCompassHelp: ShowHelp(); return 1;
    case kCmdOk:
    case kCtlCompassBack: ReturnToPreviousForm(); return 1;
    case kCtlCompassFinder:
      OpenFinder(kFormCompassChart, -1);
      o.takeSelection = 1;
      return 1;
    // Takes the device clock even when TimeUpdate keeps another time. It paints without
    // CompassChartDraw, so the object stays the same.
    case kCtlCompassNow:
      DeviceClockNow();
      ComputeMoonState(CurrentYear, CurrentMonth, CurrentDay, CurrentHour);
      CompassChartPaint();
      return 1;
    case kCtlCompassObjectList: {
      // A pick here is the user's choice, the chart's too.
      const int row = GetListSelection(kCtlCompassObjectList);
      ChooseChartEntry(ShownSelectionEntry(row));
      SelectionList.currentRow = row;
      if (row < 0 || !TakeRow(row)) {
        // Without a usable row the label and track pass to the Sun; the former object's position
        // is kept.
        o.state = 0;
        SetPopupLabel(kCtlCompassObject, "");
      }
      CompassChartPaint();
      return 1;
    }
    case kCtlCompassInfo: {
      if (o.entryIndex < 0 || KindToInfoTab(&o.record) == kInfoTabFinder) {
        SetSelectedObject(&o.record, 10);
      } else {
        // The information's tabs take the entry's record index, from 1.
        ObjectRecord r = o.record;
        r.Number = o.recordIndex + 1;
        SetObjectInfoTarget(&r, o.listCode);
      }
      GotoForm(kFormObjectInfo);
      return 1;
    }
    case kCtlCompassPicture: ShowImage(o.name, 0, 0, 160, 160, 1, 0); return 1;
    case kCtlCompassChart: GotoForm(kChartForm); return 1;
    case kCtlCompassDate:
    case kCtlCompassTime:
    case kCtlCompassObject:
    case kCtlCompassUnused: return 1;
  }
  return 0;
}

void DrawCompassListRow(int16_t row, Rect* bounds, int /*selected*/) {
  if (!bounds) return;
  // A negative row stands for the object now shown instead of a list row; with an object outside
  // the list the index is -1 and nothing is drawn.
  const int index = row >= 0 ? ShownSelectionEntry(row) : CompassObject.entryIndex;
  const SelectionEntry* e = EntryAt(index);
  if (!e) return;
  const int x = bounds->x, y = bounds->y;
  const int transparent = TransparentTextFlag;
  SetTransparentText(1);
  const bool sprite = EntrySymbolType(*e) == kStarTypeIndex;
  if (sprite) {
    DrawStarSprite(GetDrawTarget(), 2, (e->Magnitude10() / 10) >> 4, e->ClassCode(), x + CompassChartSx(6), y + CompassChartSy(6));
  } else {
    Symbol(EntrySymbolType(*e), e->ObjectNumber(), x + CompassChartSx(8), y + CompassChartSy(7));
  }
  // Stars of this catalogue are written by BrightStarName at the given place. Other entries show
  // their own name only when drawn with a symbol; those drawn as star sprites get no text.
  if (e->CatalogCode() == kHrCatalog) {
    BrightStarName(e->ObjectNumber(), x + CompassChartSx(18), y, 0);
  } else if (!sprite) {
    char name[16];
    std::snprintf(name, sizeof name, "%.14s", e->Name());
    DrawTextAt(name, static_cast<int>(std::strlen(name)), x + CompassChartSx(18), y);
  }
  SetTransparentText(transparent);
}

void CompassChartRelease() { FreePlanetOffscreen(); }

void CompassChartClose(plat::WindowId dialog) {
  // Set again so that the next opening lays out its controls anew.
  form.justOpened = 1;
  for (int id : {kCtlCompassTitle, kCtlCompassObject, kCtlCompassHelp, kCtlCompassBack, kCtlCompassFinder,
                 kCtlCompassPicture, kCtlCompassInfo, kCtlCompassChart, kCtlCompassDate, kCtlCompassTime,
                 kCtlCompassNow})
    FreeControl(dialog, id);
  // Compared first, so that closing one dialog does not clear the handle of another. The destroy
  // message makes the same test, and running both does no harm.
  if (form.dialog == dialog) form.dialog = 0;
}

intptr_t CompassChartFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kTitle);
      form.dialog = dialog;
      InitControls(dialog);
      form.justOpened = 1;
      return 1;
    case msg::kPaint:
      // The controls have to be in place before PaintForm runs CompassChartDraw, which fills and
      // shows them.
      if (form.justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        CompassChartLayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, CompassChartDraw, &form.justOpened, CompassChartSy(22), 1);
      return 1;
    case msg::kEraseBackground:
      EraseBottomBand(dialog);
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &form.activation, form.justOpened);
      return 0;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record || record->controlId != kCtlCompassObjectList) return 0;
      DrawListItem(dialog, record, DrawCompassListRow);
      return 1;
    }
    case msg::kNotify: return AnswerRowName(lparam, kCtlCompassObjectList, ShownSelectionName);
    case kMsgFieldTapped:
      return 1;  // the date and time fields only show them
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        CompassChartRelease();
        CompassChartClose(dialog);
        CloseForm(static_cast<int>(kFormCompassChart));
        return 1;
      }
      // A pick in the popup arrives with the popup's id as the command and the list's id as the
      // code, and is passed on as the list's command.
      if (id == kCtlCompassObject && plat::CommandCode(wparam) == kCtlCompassObjectList) {
        CommandOnErasedForm(kCtlCompassObjectList);
        return 1;
      }
      if (id == kCtlCompassNow) {
        CommandOnErasedForm(id);
        return 1;
      }
      // Relies on the button ids from Help to Chart being consecutive. The popup pick and the
      // clock are taken out earlier because they redraw the form and need it erased first.
      if (id == kCmdOk || (id >= kCtlCompassHelp && id <= kCtlCompassChart)) {
        if (form.dialog) SetDrawWindow(dialog, plat::GetDC(dialog));
        CompassChartCommand(id);
        return 1;
      }
      return 0;
    }
    case msg::kClose:
      CompassChartRelease();
      CompassChartClose(dialog);
      return 0;
    case msg::kDestroy:
      if (form.dialog == dialog) form.dialog = 0;
      return 0;
  }
  return 0;
}
