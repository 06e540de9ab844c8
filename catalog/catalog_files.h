// The standing catalogue slots: the star files, the object file and its
// index, Moon and Mars features, descriptions, comets, satellites and the
// user objects; and the choice of the main star file for a chart level.
#pragma once

#include <cstdint>

#include "catalog/record_file.h"

// Results: 1 = success (the file is open), 0 = failure.

inline constexpr char kDataFolder[] = "data\\";
inline constexpr char kDefaultStarFileName[] = "orvinelle_default_stars.ppc";
inline constexpr char kLargeObjectFile[] = "orvinelle_obj_18k.ppc";
inline constexpr char kSmallObjectFile[] = "orvinelle_obj_1k.ppc";
inline constexpr char kObjectIndexFile[] = "orvinelle_obj_1k_idx.ppc";
inline constexpr char kMoonFile[] = "orvinelle_moon.ppc";
inline constexpr char kMarsFile[] = "orvinelle_mars.ppc";
inline constexpr char kDescriptionFile[] = "orvinelle_obj_18k_desc.ppc";
inline constexpr char kCometFile[] = "orvinelle_comet.ppc";
inline constexpr char kSatelliteFile[] = "orvinelle_satellites.ppc";
// Version the object and Moon files must carry.
inline constexpr uint16_t kCatalogVersion = 24;
// First word of the star layer's buffer when it holds no stars.
inline constexpr int32_t kStarBufferEnd = 20000000;

// The seven main star files, HR first, then the Hipparcos and Tycho extracts.
inline constexpr int kStarFileRows = 7;
inline constexpr int kFirstTychoRow = 5;  // the rows from here are built from a file the user supplies
extern const char StarFileTable[kStarFileRows][27];
// StarFileTable row for chart levels 0 to 15.
extern const int8_t StarLevelTable[16];

// Level for which the main star file is open; -1 when none is.
extern int32_t CurrentStarLevel;
// StarEntry records per block of the main star file: 80 for files of more
// than 25000 blocks, else 42; 0 when no star file could be opened.
extern int32_t StarsPerBlock;

extern CatalogSlot DefaultStarSlot;
extern CatalogSlot StarFileSlot;
extern CatalogSlot ObjectSlot;
extern CatalogSlot ObjectIndexSlot;
extern CatalogSlot MoonSlot;
extern CatalogSlot MarsSlot;
extern CatalogSlot DescriptionSlot;
extern CatalogSlot CometSlot;
extern CatalogSlot SatelliteSlot;
// The bright stars' names (orvinelle_brightstar.ppc): opened with the others,
// or at its first use (BrightStarCount, GetBrightStarRecord), and held until
// the files are closed.
extern CatalogSlot BrightStarSlot;
// Nothing opens a file into it yet: it always counts 0 records.
extern CatalogSlot UserObjectSlot;

// Makes the main star slot hold the file of the level (0 to 15), never past
// the file chosen in the "Card Catalog" setting. Returns 1 when a main star
// file is open, 0 when the setting is 0, the level is out of range or the
// file is missing (then with two messages).
int OpenStarFile(int32_t level);
int IsStarFileOpen();
