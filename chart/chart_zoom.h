// What changes where the chart looks without drawing it: the zoom, the
// direction the view faces, and the rows the chart's object list shows.
#pragma once

#include <cstdint>

struct ObjectRecord;

// Clamps zoom to 0..12, stores it as the Horizon View's zoom (mode 1) or the
// other modes' zoom, forces a recentre, empties the star and object buffers
// and reopens the star and index files for it. Returns the clamped zoom.
int SetChartZoom(int zoom);

// Rows of the direction popup: 0 "N" .. 7 "NW", azimuth 45 x row degrees.
inline constexpr int kViewDirections = 8;
// The Sky Map turn angle of a row (azimuth - 180) and the star-field
// longitude (the negated azimuth in [0, 360)).
int ViewDirectionTurnAngle(int row);
float ViewDirectionLongitude(int row);
// Turns the view to a row (outside 0..7 nothing) and redraws the chart.
void SetViewDirection(int row);

// The View setting (0..3) of the current zoom: word 140 + zoom, word 149 from
// zoom 10 on.
int GetZoomViewSetting();
// The Preferences word that holds the View setting of zoom (clamped).
int ZoomViewWord(int zoom);

// Filter rows of the type popup; 7 to 10 are list actions.
inline constexpr int kTypeRowClearList = 7;
inline constexpr int kTypeRowEditList = 8;
inline constexpr int kTypeRowLoadSaveList = 9;
inline constexpr int kTypeRowLoadCatalog = 10;
// What FillObjectList did besides rebuilding the rows: a form to open and the
// list manager's mode (-1 none).
struct ObjectListAction {
  int form = 0;
  int managerMode = -1;
};
// Stores the type popup's row as the class filter when it differs (setting
// the types' shown flags; a row outside 0..10 shows every type), then
// FillObjectList.
ObjectListAction ApplyTypeFilter(int row);
// By the class filter: "Clear List" empties the list; the other list actions
// reset the filter and name the form to open; otherwise rebuilds the shown
// rows for the chart mode (Visible Sky hides entries below the horizon,
// modes 0 and 1 those off the last drawing) and keeps the current entry.
ObjectListAction FillObjectList();

// Row count of the chart's object list control; the form binds it.
extern void (*ChartListRowCount)(int rows);
// Gives the object list control shownCount rows; nothing for a list never filled.
void RefreshChartList();

// Star-field mode change keeping the sky point under the chart centre; from
// or to modes 0 and 1 only the mode and the projection change. zoomRow is the
// zoom the popup shows, carried into the new mode.
void SwitchChartMode(int mode, int zoomRow);

// Manual position input: the record of a confirmed dialog. raDec 1: first
// text RA hours, second Dec degrees; 0: azimuth and altitude degrees turned
// into RA and Dec at the chart's sidereal time. Numbered from 30000 on.
// False, out untouched and no number used, when a text does not read
// (ReadPositionFields).
bool MakeManualInputRecord(int raDec, const char* name, const char* first, const char* second, ObjectRecord* out);
extern int32_t ManualInputCounter;

// Row painter of the chart's object list: the star sprite (magnitude tenths
// / 10, the class byte as colour) or the object symbol, then the name (HR
// stars by their bright-star name) 20 scaled pixels right of x.
void DrawChartListRow(int row, int x, int y);

// Where a pen-down on the chart form lands (screen W x H, unscaled pixels).
enum ChartPenZone { kPenTopRow, kPenCompass, kPenToolColumn, kPenCorner, kPenChart };
// Top row, compass corner (while the compass is shown), the tool column
// (while the tool bar is shown), the bottom-right corner, else the chart.
ChartPenZone ChartPenZoneAt(int x, int y, int width, int height);
