// Reader of the Tycho-2 catalogue (Høg et al. 2000) as CDS distributes it
// (catalogue I/259): the main catalogue in twenty parts, tyc2.dat.00 to
// tyc2.dat.19, each gzip'd (".gz") or not; one 206-character record a line,
// fixed columns separated by '|'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ppc {

inline constexpr int kTycho2Parts = 20;

// One record of the catalogue, J2000.0.
struct TychoStar {
  int region = 0;                // TYC1, the region of the Guide Star Catalog
  int star = 0;                  // TYC2, the star's number in its region
  int component = 0;             // TYC3
  double raDeg = 0, decDeg = 0;  // the mean position at epoch J2000.0, else the observed one
  bool meanPosition = true;      // false: the record has no mean position
  double bt = 99, vt = 99;       // Tycho BT and VT magnitudes; 99 none
};

// Parses one record (a trailing CR is allowed); false with the reason when
// the line isn't one.
[[nodiscard]] bool ParseTycho2Record(std::string_view line, TychoStar& out, std::string& why);

// Part n (0 to 19) in dir: tyc2.dat.NN.gz when it exists, else tyc2.dat.NN.
std::string Tycho2PartPath(const std::string& dir, int part);

// True when each of the twenty parts is there as a regular file no larger
// than a part can be; otherwise false, with error naming the first that is
// missing or is not one (a folder, a named pipe, a device) and why.
[[nodiscard]] bool CheckTycho2Parts(const std::string& dir, std::string& error);

// Reads the twenty parts in order, once CheckTycho2Parts passed. A damaged
// record stops it, naming the file (and the line).
[[nodiscard]] bool ReadTycho2(const std::string& dir, std::vector<TychoStar>& out,
                              std::string& error);

}  // namespace ppc
