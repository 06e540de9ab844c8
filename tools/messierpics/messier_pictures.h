// Messier pictures from a folder of nebula textures: which file is which
// Messier object, who made it (from the folder's textures.json), and the
// conversion of one PNG into a JPEG no longer than a given side.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace messierpics {

// The Messier number a texture file stands for: "m<n>" followed by a
// non-digit or the ".png" ending ("m31.png", "m1dumont.png",
// "m101-vasey.png"), and "pleiades.png" for 45; 0 for any other file and for
// numbers outside 1..110.
int MessierNumberOf(std::string_view fileName);

// imageUrl -> the short credit of its imageCredits ("short", any case), with
// its infoUrl after a blank when given. Texts that are not valid JSON give
// an empty map and the reason in *error.
std::map<std::string, std::string> ReadCredits(std::string_view json, std::string* error);

// Reads the PNG, shrinks it (box filter) so that its longer side is at most
// maxSide pixels (never enlarges) and writes it as a JPEG of that quality.
// False with the reason in *error.
bool ConvertPngToJpeg(const std::string& png, const std::string& jpeg, int maxSide, int quality,
                      std::string* error);

}  // namespace messierpics
