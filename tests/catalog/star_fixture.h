// Star files for the tests, made by the catalogue builder from the small
// sources under data/sources or from synthetic catalogues.
#pragma once

#include <string>

#include "tools/ppcbuild/star_builder.h"

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string data() const { return path_ + "/data"; }

 private:
  std::string path_;
};

// Empties the catalogue slots and forgets what was loaded, then points the
// program folder at folder.
void ResetCatalogs(const std::string& folder);
// Writes bytes into the file at offset (past its header) and gives the file
// the check sum of its new content: a file whose values are odd but whole.
void PatchRecords(const std::string& path, long offset, const void* bytes, size_t size);

ppc::StarSources FixtureSources();
ppc::StarBuildOptions FixtureOptions();  // 6 default stars, small extracts

// Builds into folder/data; returns the builder's error, empty on success.
std::string BuildStarFixture(const std::string& folder, const ppc::StarSources& sources,
                             const ppc::StarBuildOptions& options);

// n Hipparcos stars numbered 1..n at declinations from decFrom in steps of
// decStep degrees, magnitude 8, B-V 0.5.
void WriteSyntheticHipparcos(const std::string& path, int n, double decFrom, double decStep);
// n bright stars numbered HR 1..n spread over the sky.
void WriteSyntheticBrightStars(const std::string& path, int n);
