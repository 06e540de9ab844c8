// Picture files: PNG read and write (libpng), JPEG read (TurboJPEG).
//
// Pixels are taken exactly as stored: no gamma correction and no colour
// management, so a colour key in a bitmap compares exact colours. Images
// become 5-5-5 surfaces (each component keeps its top five bits); alpha is
// dropped. A file that cannot be read gives an empty surface and an error
// text naming the file and the reason; nothing is thrown.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/surface.h"

namespace plat {

struct ImageResult {
  Surface surface;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// Largest picture accepted, in pixels per side and in total.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = 40'000'000;

ImageResult DecodePng(std::span<const uint8_t> bytes, RowOrder order = RowOrder::TopDown);
ImageResult DecodeJpeg(std::span<const uint8_t> bytes, RowOrder order = RowOrder::TopDown);
// By the file's signature: PNG or JPEG.
ImageResult DecodeImage(std::span<const uint8_t> bytes, RowOrder order = RowOrder::TopDown);
// Files larger than this are refused before they are read.
constexpr size_t kMaxImageFileBytes = size_t(32) << 20;
// How the error of LoadImageFile ends for a file that is not there.
inline constexpr char kImageMissing[] = "no such file";
// The picture of a PNG or JPEG file; the error names the path and says why
// it cannot be read as a picture.
ImageResult LoadImageFile(const std::string& path, RowOrder order = RowOrder::TopDown);

// Writes an 8-bit RGB PNG (each 5-bit component widened to 8 bits, 31 -> 255).
bool SavePng(const Surface& surface, const std::string& path, std::string* error = nullptr);

}  // namespace plat
