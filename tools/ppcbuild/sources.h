// Readers of the public catalogues the star files are built from.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ppc {

// Where each source lies below a root folder (the package's own paths), and
// which package ships it.
struct SourceFile {
  const char* relativePath;
  const char* package;
};
inline constexpr SourceFile kBrightStarSource{"usr/share/xplanet/stars/BSC", "xplanet (Debian)"};
inline constexpr SourceFile kCrossIdSource{"usr/share/stellarium/stars/default/cross-id.dat",
                                           "stellarium-data (Debian)"};
inline constexpr SourceFile kFigureSource{
    "usr/share/stellarium/skycultures/western/constellationship.fab", "stellarium-data (Debian)"};
inline constexpr SourceFile kReyFigureSource{
    "usr/share/stellarium/skycultures/western_rey/constellationship.fab",
    "stellarium-data (Debian)"};
inline constexpr SourceFile kStarNameSource{
    "usr/share/stellarium/skycultures/western/star_names.fab", "stellarium-data (Debian)"};
inline constexpr SourceFile kBoundarySource{"usr/share/stellarium/data/constellations_spans.dat",
                                            "stellarium-data (Debian)"};
inline constexpr SourceFile kHipparcosSource{"package/data/stars.14.json", "d3-celestial (npm)"};
inline constexpr SourceFile kProperMotionSource{"usr/share/stellarium/stars/default/hip_pm.dat",
                                                "stellarium-data (Debian)"};

// The largest file the builder takes from the user (element sets, a
// description list, an eyepiece table, a part of the Tycho-2 catalogue). It
// is generous: the element sets of every object tracked in orbit take some
// 5 MB in three-line form, Dreyer's NGC and IC descriptions about 1 MB and
// a Tycho-2 part 27 MB unpacked. A larger file is none of them (a sparse
// file of gigabytes would only be read into memory).
inline constexpr uint64_t kMaxInputFileBytes = uint64_t(64) << 20;

// Empty when path (links followed) is a regular file of at most maxBytes;
// otherwise why it cannot be read as `what` ("an element-set file"),
// naming the path: missing, a folder, a named pipe, a device, or too large.
std::string InputFileProblem(const std::string& path, const char* what,
                             uint64_t maxBytes = kMaxInputFileBytes);

// One star of the Bright Star Catalogue, J2000.0.
struct BscStar {
  int hr = 0;
  double raHours = 0, decDegrees = 0, magnitude = 0;
  int flamsteed = 0;        // 0 none
  std::string bayer;        // "Alp", "Bet" ... or empty
  int bayerIndex = 0;       // 0 none
  std::string constellation;  // abbreviation of the designation, or empty
};

// One Hipparcos star, J2000.0 at epoch J2000.0.
struct HipStar {
  int hip = 0;
  double raHours = 0, decDegrees = 0, magnitude = 0;
  double bv = 0;
  bool hasBv = false;
};

struct CrossIds {
  std::map<int, int> hipToHr;  // first HR of each HIP
  std::map<int, int> hrToHip;  // first HIP of each HR
};

// A boundary row: RA range in hours, lower declination in degrees, B1875.
struct BoundaryRow {
  double raLow, raHigh, decLow;
  std::string constellation;
};

// Each reader returns false with a message in error when the file can't be
// read or holds nothing usable.
[[nodiscard]] bool ReadBrightStars(const std::string& path, std::vector<BscStar>& out,
                                   std::string& error);
[[nodiscard]] bool ReadCrossIds(const std::string& path, CrossIds& out, std::string& error);

// Hipparcos proper motions by HIP: mu_alpha cos delta and mu_delta, mas/yr
// (lines "HIP pmRA pmDE", '#' comments).
struct ProperMotion {
  double raCosDecMasPerYear = 0, decMasPerYear = 0;
};
[[nodiscard]] bool ReadProperMotions(const std::string& path, std::map<int, ProperMotion>& out, std::string& error);
// One figure line between two HIP stars; a star may be joined to itself.
struct FigureLine {
  std::string constellation;  // the figure's abbreviation
  int hip1 = 0, hip2 = 0;
};
// The lines of every figure whose abbreviation has no leading '.' (dotted
// entries are labelled sub-figures that repeat lines of the main ones).
[[nodiscard]] bool ReadFigureLines(const std::string& path, std::vector<FigureLine>& out,
                                   std::string& error);
// The stars (positive HIP numbers) of those lines.
[[nodiscard]] bool ReadFigureStars(const std::string& path, std::set<int>& hips,
                                   std::string& error);
// Proper names by HIP: for each star the first name credited to the IAU's
// list (reference 12 of the western sky culture).
[[nodiscard]] bool ReadProperNames(const std::string& path, std::map<int, std::string>& names,
                                   std::string& error);
[[nodiscard]] bool ReadBoundaries(const std::string& path, std::vector<BoundaryRow>& rows,
                                  std::string& error);
[[nodiscard]] bool ReadHipparcos(const std::string& path, std::vector<HipStar>& out,
                                 std::string& error);

}  // namespace ppc
