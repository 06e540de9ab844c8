// Opening the standing catalogue slots (catalog/catalog_files.h) together at
// every form opening, and closing them together when the program loses
// activation, at the power key and at exit.
#pragma once

#include <cstdint>

#include "catalog/catalog_files.h"

// Results: 1 = success, 0 = failure; OpenAllCatalogs: 0, or -1 when it stopped early.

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
