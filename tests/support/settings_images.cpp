#include "tests/support/settings_images.h"

#include <zlib.h>

#include "records/preferences.h"
#include "records/settings_file.h"

namespace {

void PutU32(std::vector<uint8_t>& image, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) image[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

void SealSettingsImage(std::vector<uint8_t>& image) {
  PutU32(image, 12, static_cast<uint32_t>(image.size() - 16));
  PutU32(image, 0, static_cast<uint32_t>(crc32(0L, image.data() + 4, static_cast<uInt>(image.size() - 4))));
}

std::vector<uint8_t> SettingsImageOfFormat(uint32_t format, size_t extraBytes) {
  std::vector<uint8_t> image = EncodeSettings(Preferences, ObserverSite);
  // Format 1 ends with the site; later ones carry the serial port paths
  // (empty here: six bytes of zero lengths).
  if (format == 1) image.resize(image.size() - 6);
  PutU32(image, 8, format);
  image.resize(image.size() + extraBytes, 0x5A);
  SealSettingsImage(image);
  return image;
}
