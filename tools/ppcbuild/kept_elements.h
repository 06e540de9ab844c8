// The user's element sets kept beside the satellite file built from them:
// scripts/build-data.sh builds the catalogue files again from this copy, not
// from the packaged sets, so a later set-up keeps the user's satellites.
#pragma once

#include <string>

namespace ppc {

inline constexpr const char kKeptElementsName[] = "orvinelle_satellites.tle";

// Copies the element-set file into outDir as kKeptElementsName, whole through
// a temporary and a rename; nothing when it is that copy already. Logs where
// the copy is; false with error set when it cannot be written.
[[nodiscard]] bool KeepElementSets(const std::string& tleFile, const std::string& outDir, std::string& log,
                                   std::string& error);

}  // namespace ppc
