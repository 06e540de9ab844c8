// Readers of the sources of the comet, satellite, eyepiece and description
// files: MPC comet elements and JPL minor-planet elements (kstars-data),
// element sets of Earth satellites (gpredict, or a file of the user's), our
// eyepiece table and a description list of the user's.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/ppcbuild/sources.h"

namespace ppc {

// The whole of a file, gzip-compressed or plain, appended to text; false with
// the reason in error.
[[nodiscard]] bool ReadWhole(const std::string& path, std::string& text, std::string& error);

inline constexpr SourceFile kCometSource{"usr/share/kstars/cometels.json.gz",
                                         "kstars-data (Debian)"};
inline constexpr SourceFile kMinorPlanetSource{"usr/share/kstars/asteroids.dat",
                                               "kstars-data (Debian)"};
inline constexpr SourceFile kSatelliteSource{"usr/share/gpredict/data/satdata/satellites.dat",
                                             "gpredict (Debian)"};
inline constexpr SourceFile kVisualSatelliteSource{"usr/share/gpredict/data/satdata/visual.cat",
                                                   "gpredict (Debian)"};

// Perihelion elements of J2000.0; the time as calendar year, month and day
// with fraction.
struct OrbitSource {
  std::string name;  // UTF-8
  bool minorPlanet = false;
  int number = 0;  // minor planets; 0 unnumbered
  int year = 0, month = 0;
  double day = 0;
  double q = 0, e = 0, peri = 0, node = 0, incl = 0;
  double h = 0, slope = 0;
};

// Every comet of the MPC list (a gzip'd JSON array), in its order; orbit
// type "A" marks a minor planet.
[[nodiscard]] bool ReadCometElements(const std::string& path, std::vector<OrbitSource>& out,
                                     std::string& error);
// Every body of the JPL list (JSON: "fields" and "data") whose elements are
// complete, in its order; the perihelion time from the mean anomaly at the
// epoch. rows gets the number of bodies the list offers.
[[nodiscard]] bool ReadMinorPlanets(const std::string& path, std::vector<OrbitSource>& out,
                                    size_t& rows, std::string& error);

// Year, month and day with fraction of a Julian date.
void CalendarOfJulianDate(double jd, int& year, int& month, double& day);

struct ElementSet {
  std::string name, line1, line2;
};

// True when the line's last character is the modulo-10 sum of its first 68
// (digits count as their value, '-' as 1).
bool ElementLineChecksumOk(const std::string& line);
// The [norad] sections of gpredict's satellites.dat, by catalogue number.
[[nodiscard]] bool ReadSatelliteSections(const std::string& path, std::map<int, ElementSet>& out,
                                         std::string& error);
// The catalogue numbers of a .cat list in its order (its first line is the
// list's title).
[[nodiscard]] bool ReadSatelliteList(const std::string& path, std::vector<int>& out,
                                     std::string& error);
// Three-line element sets (a name line, then lines 1 and 2). Sets whose
// lines are malformed or fail their checksums are skipped and counted.
[[nodiscard]] bool ReadElementSetFile(const std::string& path, std::vector<ElementSet>& out,
                                      int& skipped, std::string& error);

struct EyepieceSource {
  std::string design, model;  // Latin-1
  double focalMm = 0, fieldDeg = 0;
};
// "design,model,focal length mm,apparent field deg" lines after a header.
[[nodiscard]] bool ReadEyepieceTable(const std::string& path, std::vector<EyepieceSource>& out,
                                     std::string& error);

struct DescriptionSource {
  std::string prefix;
  long number = 0;
  std::string text;
};
// "prefix;number;text" lines; lines that are not skipped and counted.
[[nodiscard]] bool ReadDescriptionList(const std::string& path, std::vector<DescriptionSource>& out,
                                       int& skipped, std::string& error);

// UTF-8 to Latin-1; characters beyond it become '?'.
std::string ToLatin1(const std::string& utf8);

}  // namespace ppc
