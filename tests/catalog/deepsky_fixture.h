// Object files for the tests, made by the catalogue builder from the small
// catalogues under data/ (deepsky_dso.csv, deepsky_ngc.csv), written first in
// the formats of their real sources so that the readers run too.
#pragma once

#include <string>
#include <vector>

#include "tools/ppcbuild/deepsky_sources.h"

std::vector<ppc::DsoEntry> FixtureDsoEntries();
// The database rows, components included; every listed NGC and IC object
// that the file lacks is added as a plain galaxy.
struct NgcRow {
  std::string id;
  ppc::NgcEntry entry;
};
std::vector<NgcRow> FixtureNgcRows();

// Writers of the two source formats.
void WriteDsoCatalog(const std::string& path, const std::vector<ppc::DsoEntry>& entries,
                     const std::string& version = "3.16");
void WriteOpenNgc(const std::string& path, const std::vector<NgcRow>& rows);

// Builds the three object files and an empty default-star file into
// folder/data; returns the builder's error, empty on success. log, when
// given, gets the builder's log.
std::string BuildObjectFixture(const std::string& folder, std::string* log = nullptr);

// Catalogue slots and ranges as before any opening; the program folder
// becomes folder.
void ResetObjectCatalogs(const std::string& folder);
