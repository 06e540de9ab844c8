// The drawn bitmaps the build copies beside the program and the pictures the
// data step built (build folder's bitmaps/) gathered in one folder of the
// build folder, made the bitmap folder: test programs do not run beside the
// built pictures.
#pragma once

#include <string>

// Gathers them in test_files/<name>/ and sets the bitmap folder there; an
// empty text, or what is missing (run scripts/build-data.sh first).
std::string UseBuiltBitmaps(const std::string& buildDir, const std::string& name, const std::string& needed);
