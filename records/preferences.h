// The settings record and the observing site: global records that every
// subsystem reads directly. Layouts are fixed word by word so that the settings
// file and the word-indexed defaults can address them.
#pragma once

#include <cstddef>
#include <cstdint>

// Settings record: 244 32-bit words. Popup choices hold the displayed row.
struct PreferencesRecord {
  int32_t ScopeDrive;        // 0  ScopeDriveId
  int32_t ScopePort;         // 1  row of the serial port list
  int32_t reserved2;         // 2
  int32_t GpsPort;           // 3
  int32_t reserved4;         // 4
  int32_t RaFormat;          // 5  AngleFormat
  int32_t DecFormat;         // 6  AngleFormat
  int32_t reserved7;         // 7
  int32_t AlignMethod;       // 8  0 own two-star matrix, 1 external
  int32_t MountType;         // 9  0 equatorial, 1 alt-azimuth
  int32_t Correction;        // 10 CorrectionMode
  int32_t EncoderAzSteps;    // 11 steps per turn, negative reverses
  int32_t EncoderAltSteps;   // 12
  int32_t Diameter;          // 13 aperture row
  int32_t FRatio;            // 14 focal-ratio row (f/4 + row)
  int32_t reserved15[3];     // 15-17
  int32_t MaxSelectedItems;  // 18 row of 25, 50, 100 ... 500
  int32_t Experience;        // 19 0 Beginner, 1 Hobbyist, 2 Expert
  int32_t Age;               // 20 row of 15, 25 ... 95 years
  int32_t Vision;            // 21 row of acuity 2/10 .. 12/10
  int32_t Horizon;           // 22 horizon row
  int32_t TimeUpdate;        // 23 0 automatic, 1 manual
  int32_t NightMode;         // 24 NightModeLevel
  int32_t StarColor;         // 25
  int32_t Background;        // 26 0 Black, 1 Dark Blue, 2 White
  int32_t LineColor;         // 27
  int32_t StarsShown;        // 28
  int32_t TimeStep;          // 29
  int32_t reserved30[5];     // 30-34
  int32_t Rendering;         // 35
  int32_t reserved36;        // 36
  float GrsLongitude;        // 37 degrees, System II
  float PolarResolution;     // 38
  float CurrentDeltaT;       // 39 seconds
  int32_t ChartDrawState;    // 40
  int32_t ObjNames;          // 41
  int32_t HideGrid;          // 42
  int32_t Telrad;            // 43
  int32_t FovCcd;            // 44
  int32_t FovEyepiece;       // 45
  int32_t Eyepiece;          // 46
  int32_t StarsLegend;       // 47
  int32_t CcdCamera;         // 48
  int32_t CcdChipWidth;      // 49 0.01 mm
  int32_t CcdChipHeight;     // 50 0.01 mm
  int32_t CcdPixelWidth;     // 51 0.01 um
  int32_t CcdPixelHeight;    // 52 0.01 um
  int32_t CcdFocal;          // 53 mm
  int32_t StarLimit[5];      // 54-58 star limit rows of zoom levels 5..9
  int32_t reserved59[6];     // 59-64
  int32_t ObjectLimit[10];   // 65-74 object limit rows of zoom levels 0..9
  int32_t reserved75;        // 75
  int32_t ChartKeyFlip;      // 76
  int32_t reserved77[38];    // 77-114
  int32_t CardCatalog;       // 115 main star file
  int32_t FontSize;          // 116
  int32_t ChartType;         // 117 ChartMode
  int32_t reserved118[2];    // 118-119
  int32_t StarsSymbols;      // 120
  int32_t ConstNames;        // 121
  int32_t ConstLines;        // 122
  int32_t MoreStars;         // 123
  int32_t MoreObjects;       // 124
  int32_t AlignPickMode;     // 125
  int32_t AltAzGrid;         // 126
  int32_t Ecliptic;          // 127
  int32_t TelradRadius[3];   // 128-130 tenths of a degree
  int32_t ShowGrid;          // 131
  int32_t StarsAsPixel;      // 132
  int32_t CameraPort;        // 133
  int32_t ExitDateTime[5];   // 134-138 year, month, day, hour, minute
  int32_t LastForm;          // 139
  int32_t ZoomView[10];      // 140-149
  int32_t reserved150;       // 150
  int32_t SatelliteFormState;  // 151
  int32_t reserved152;       // 152
  int32_t ChartSavedState;   // 153
  double SavedAlignJD;       // 154-155
  int32_t SavedAlignStars[64];  // 156-219 two 128-byte alignment star records
  int32_t EncoderAltOffset;  // 220 counts
  int32_t EncoderAzOffset;   // 221 counts
  char UserCatalogName[52];  // 222-234 zero-terminated file name
  int32_t HideToolBar;       // 235
  int32_t StarFieldOption;   // 236
  int32_t ObjDrilldown;      // 237
  int32_t Cursor;            // 238
  int32_t DeltaTFormula;     // 239
  int32_t HideInfoBar;       // 240
  int32_t HideCompass;       // 241
  int32_t Connection;        // 242
  int32_t ConstLineStyle;    // 243
};

inline constexpr int kPreferencesWords = 244;
static_assert(sizeof(PreferencesRecord) == kPreferencesWords * 4);
static_assert(offsetof(PreferencesRecord, CurrentDeltaT) == 39 * 4);
static_assert(offsetof(PreferencesRecord, SavedAlignJD) == 154 * 4);
static_assert(offsetof(PreferencesRecord, UserCatalogName) == 222 * 4);
static_assert(offsetof(PreferencesRecord, ConstLineStyle) == 243 * 4);

// One stored site, 28 bytes.
struct SavedSite {
  char Name[12];      // at most 10 characters are copied in
  float Latitude;     // degrees, north positive
  float Longitude;    // degrees, WEST positive
  uint16_t Condition; // SkyCondition
  int16_t Elevation;  // metres
  int16_t GmtOffset;  // minutes, local minus UT, daylight saving included
  uint16_t DayLight;  // 0/1
};
static_assert(sizeof(SavedSite) == 28);

// The current observing site followed by the three stored sites.
struct ObserverSiteRecord {
  char Name[12];       // zero-terminated, at most 11 characters
  float Latitude;      // degrees, north positive
  float Longitude;     // degrees, WEST positive
  float SinLatitude;   // always sin(Latitude)
  float CosLatitude;   // always cos(Latitude)
  int16_t Elevation;   // metres
  int16_t GmtOffset;   // minutes, local civil time minus UT
  int16_t Temperature; // degrees C
  int16_t Pressure;    // mbar
  int16_t Humidity;    // percent, 0..99
  uint16_t Condition;  // SkyCondition 0..4
  SavedSite Saved[3];
  uint16_t DayLight;   // 0/1
};

enum SkyCondition { kBrightTown = 0, kTown = 1, kBrightCountry = 2, kCountry = 3, kDesertMountain = 4 };
enum CorrectionMode { kGeocentric = 0, kGeocentricRefract = 1, kTopocentric = 2, kTopocentricRefract = 3 };
enum NightModeLevel { kNightOff = 0, kNightDark = 1, kNightMedium = 2, kNightBright = 3 };

extern PreferencesRecord Preferences;
extern ObserverSiteRecord ObserverSite;
// Nonzero: the LX200 family and the encoder boxes run a simulated mount.
extern int32_t SimulationFlag;

// Word access by index (0..243) for table-driven code; out-of-range indexes
// read 0 and write nothing.
int32_t GetPreferencesWord(int index);
void SetPreferencesWord(int index, int32_t value);

// Accessors that turn stored popup rows into values. Rows come from popups
// that keep them in range.
int GetSkyQuality();       // 14, 19, 22, 24, 29 for sky condition 0..4
int GetHorizonAltitude();  // degrees: 0, 2, 4, 5, 6, 8, 10 for Horizon rows 0..6
int GetApertureMm();       // millimetres for the Diameter row
int GetFRatio();           // 4 + FRatio row
// Applies the view orientation of a zoom level (above 9 counts as 9) to two
// signs the caller set to 1: 1 flips y, 2 both, 3 x.
void ApplyZoomViewFlip(int zoom, int* xSign, int* ySign);
