// Row texts of the settings popups (Windows-1252, as every narrow text of
// the form layer), in displayed order (row 0 first). The
// stored value of a popup is its row, so a table's order is part of the
// settings file and never changes. The preference pages show them; the
// accessors that turn rows into values read the same tables.
#pragma once

#include <array>
#include <span>

using RowTexts = std::span<const char* const>;

inline constexpr std::array kScopeDriveRows = {
    "None",        "AAM Skyvector",     "AutoStar",       "BBox",      "Dave Ek",
    "LX200",       "Magelan-I",         "Magelan-II",     "Nexstar 5&8", "NexStar old GT",
    "NexStarGPS,GT,CGE", "NGC-Max",     "Ouranos",        "ServoCat",  "Takahashi",
    "Ultima2000",  "Intelliscope",      "Losmandy",       "SiderealTech", "SkyCommander"};
inline constexpr std::array kConnectionRows = {"Upon need", "Persistent"};
inline constexpr std::array kCorrectionRows = {"Geocentric", "Geoc. + Refract", "Topocentric", "Topo + Refract"};
inline constexpr std::array kAlignMethodRows = {"Orvinelle 2 Stars", "External"};
inline constexpr std::array kHorizonRows = {"0\xB0", "2\xB0", "4\xB0", "5\xB0",
                                            "6\xB0", "8\xB0", "10\xB0"};

inline constexpr std::array kExperienceRows = {"Beginner", "Hobbyist", "Expert"};
inline constexpr std::array kAgeRows = {"15", "25", "35", "45", "55", "65", "75", "85", ">95"};
inline constexpr std::array kVisionRows = {"2/10", "3/10", "4/10", "5/10",  "6/10", "7/10",
                                           "8/10", "9/10", "10/10", "11/10", "12/10"};
inline constexpr std::array kDiameterRows = {"50",  "60",  "80",  "90",  "100", "125", "150", "166", "180",
                                             "203", "235", "254", "280", "368", "457", "558", "635", "762"};
inline constexpr std::array kFRatioRows = {"4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"};
inline constexpr std::array kMountTypeRows = {"Equatorial", "Azimuth"};
inline constexpr std::array kMaxSelectedRows = {"25",  "50",  "100", "150", "200", "250",
                                                "300", "350", "400", "450", "500"};
inline constexpr std::array kTimeUpdateRows = {"Automatic", "Manual"};
inline constexpr std::array kNightModeRows = {"Off", "Dark", "Medium", "Bright"};

inline constexpr std::array kStarColorRows = {"Color", "Black&White"};
inline constexpr std::array kBackgroundRows = {"Black", "Dark Blue", "White"};
inline constexpr std::array kLineColorRows = {"Blue", "Red", "Gray", "Black"};
inline constexpr std::array kStarsShownRows = {"All", "Only Constellation", "Only default stars"};
inline constexpr std::array kCardCatalogRows = {"No expansion card", "Hipparcos 16K",  "Hipparcos 32K",
                                                "Hipparcos 64K",    "Hipparcos 110K", "Tycho 390K",
                                                "Tycho 2.5 Million"};
inline constexpr std::array kConstLineStyleRows = {"Classic", "Rey Lines"};
inline constexpr std::array kChartTypeRows = {"Sky Map", "Horizon View", "Whole Sky", "Visible Sky",
                                              "Equatorial Sky"};
inline constexpr std::array kFontSizeRows = {"Small", "Medium", "Large"};
inline constexpr std::array kTimeStepRows = {"None",   "1 mn",    "2 mn",      "5 mn",    "10 mn",   "15 mn",
                                             "1 Hour", "6 Hours", "1 Day",     "1 Sid. Day", "2 Days", "5 Days",
                                             "10 Days", "14 Days", "1 Lunation", "30 Days", "60 Days", "90 Days"};
inline constexpr std::array kCursorRows = {"Fix", "Blinking"};

inline constexpr std::array kDeltaTFormulaRows = {"Chapront&Touz\xE9 1997", "JPL Horizon"};
inline constexpr std::array kRaFormatRows = {"23.75", "23:45:00", "23h45m00", "23h45.0"};
inline constexpr std::array kDecFormatRows = {"-70.75", "-70:45:00", "-70\xB0" "45'00", "-70\xB0" "45.0"};

// Page 4: one line per chart zoom level 0..9. The star rows of levels 0..4
// are the fixed "<5"; "<x" stands for magnitude x, "All" for no limit,
// "Scope" and "Eyes" for the telescope and naked-eye limits of the moment.
inline constexpr std::array kZoomFovTexts = {"180\xB0", "150\xB0", "120\xB0", "90\xB0",
                                             "60\xB0",  "45\xB0",  "30\xB0",  "20\xB0",
                                             "10\xB0",  "<10\xB0"};
inline constexpr std::array kStarRows5 = {"<5", "<6", "<6.5", "<7", "<7.5", "Scope", "Eyes"};
inline constexpr std::array kStarRows6 = {"<5", "<6", "<6.5", "<7", "<7.5", "<8", "Scope", "Eyes"};
inline constexpr std::array kStarRows7 = {"<5", "<7", "<7.5", "<8", "<8.5", "<9", "Scope", "Eyes"};
inline constexpr std::array kStarRows8 = {"<5", "<8", "<8.5", "<9", "<9.5", "<10", "Scope", "Eyes"};
inline constexpr std::array kStarRows9 = {"<10", "<10.5", "<11", "<11.5", "<12", "Scope", "Eyes"};
inline constexpr std::array kObjectRows01 = {"All", "<3", "<4", "<5", "Scope", "Eyes"};
inline constexpr std::array kObjectRows2 = {"All", "<4", "<5", "<6", "<7", "Scope", "Eyes"};
inline constexpr std::array kObjectRows3 = {"All", "<5", "<6", "<7", "<8", "<9", "Scope", "Eyes"};
inline constexpr std::array kObjectRows4 = {"All", "<6", "<7", "<8", "<9", "<10", "Scope", "Eyes"};
inline constexpr std::array kObjectRows56 = {"All", "<7", "<8", "<9", "<10", "<11", "Scope", "Eyes"};
inline constexpr std::array kObjectRows78 = {"All", "<8", "<9", "<10", "<11", "<12", "Scope", "Eyes"};
inline constexpr std::array kObjectRows9 = {"All", "<9", "<10", "<11", "<12", "<13", "Scope", "Eyes"};

// The star rows of zoom levels 5..9 (index zoom - 5) and the object rows of 0..9.
inline constexpr std::array<RowTexts, 5> kZoomStarRows = {kStarRows5, kStarRows6, kStarRows7, kStarRows8,
                                                          kStarRows9};
inline constexpr std::array<RowTexts, 10> kZoomObjectRows = {kObjectRows01, kObjectRows01, kObjectRows2,
                                                             kObjectRows3,  kObjectRows4,  kObjectRows56,
                                                             kObjectRows56, kObjectRows78, kObjectRows78,
                                                             kObjectRows9};
// The four view orientations of a zoom level, drawn as icons.
inline constexpr int kZoomViewRows = 4;
