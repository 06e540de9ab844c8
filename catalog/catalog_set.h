// The standing catalogue slots beside the star files: the object file and
// its index, Moon and Mars features, descriptions, comets, satellites and the
// user objects; opened together at every form opening and closed together
// when the program loses activation, at the power key and at exit.
#pragma once

#include <cstdint>

#include "catalog/catalog_files.h"

// Results: 1 = success, 0 = failure; OpenAllCatalogs: 0, or -1 when it stopped early.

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

extern CatalogSlot ObjectSlot;
extern CatalogSlot ObjectIndexSlot;
extern CatalogSlot MoonSlot;
extern CatalogSlot MarsSlot;
extern CatalogSlot DescriptionSlot;
extern CatalogSlot CometSlot;
extern CatalogSlot SatelliteSlot;
// Nothing opens a file into it yet: it always counts 0 records.
extern CatalogSlot UserObjectSlot;

// Set by the first EnsureCatalogsOpen, never cleared.
extern bool CatalogsOpened;

// First call: OpenAllCatalogs. Later calls reopen everything when reopen is
// non-zero. Returns 1.
int EnsureCatalogsOpen(int reopen);
// Fills the standing slots and empties the star layer's buffer; 0, or -1
// when a required file is missing. A missing main star file gives way to the
// largest one below it that opens (the star-file setting follows), with one
// message naming it.
int OpenAllCatalogs();
void CloseAllCatalogs();
void CloseUserCatalog();
// Reopens the object index file (the same file at every chart level);
// returns 1 when it is open.
int OpenObjectIndexFile(int32_t level);
