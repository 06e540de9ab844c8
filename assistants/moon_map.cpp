/*
 * Makes the Moon picture for a given moment and relates points on it to named features.
 * DrawMoonMap loads one bitmap or joins nine tiles, darkens the night side, applies the night
 * colours, mirrors the result and leaves it in MoonMapState.surface. A tap goes the other way:
 * MoonMapTapToUnits undoes scroll, scale and mirroring, and FindNearestFeatureAt looks the point
 * up among the records. The size, scroll and mirror flags in MoonMapState must therefore describe
 * the picture on screen.
 */
#include "assistants/moon_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assistants/moon_physics.h"
#include "catalog/feature_records.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/device_utils.h"
#include "shell/draw_target.h"
#include "shell/rect.h"

MoonMapStateRecord MoonMapState;

namespace {

constexpr double kMoonMapDeg = 0.0174532925199433;

// Picture row y (top down) of a bottom-up 16-bit surface.
uint16_t* PictureRow(OffscreenWindow* s, int y) {
  // Rows are stored last first: in a 320-row picture y = 0 is stored row 319 and y = 319 is stored
  // row 0.
  return reinterpret_cast<uint16_t*>(s->pixels +
                                     static_cast<ptrdiff_t>(s->height - 1 - y) * s->rowBytes);
}

}  // namespace

void MoonOrientationMirror(int row, int* mirrorX, int* mirrorY) {
  static constexpr int kPairs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const int r = std::clamp(row, 0, 3);
  *mirrorX = kPairs[r][0];
  *mirrorY = kPairs[r][1];
}

void DarkenPixels(uint16_t* pixels, int count) {
  for (int i = 0; i < count; ++i) {
    const int p = pixels[i];
    const int r = std::max(0, ((p >> 10) & 0x1F) - 5);
    const int g = std::max(0, ((p >> 5) & 0x1F) - 5);
    const int b = std::max(0, (p & 0x1F) - 5);
    // The top bit is carried over unchanged; 0x7FFF becomes 0x6B5A, each field going from 31 to
    // 26.
    pixels[i] = static_cast<uint16_t>((p & 0x8000) | (r << 10) | (g << 5) | b);
  }
}

void ShadeMoonPicture(OffscreenWindow* picture, double b0, double c0) {
  if (picture == nullptr || picture->pixels == nullptr || picture->depth != 16) return;
  const int size = std::min(picture->width, picture->height);
  const int r = size / 2;
  if (r <= 0) return;
  // k is the terminator's signed half-width in pixels at the middle row. For size 320 and b0 = 0
  // it is 0 at c0 = 0 (a straight edge down the middle), 160 at 90, where only the corners outside
  // the disc darken, and -160 at 270, where the whole disc does.
  const float k = static_cast<float>(size * (std::cos(b0 * kMoonMapDeg) * std::sin(c0 * kMoonMapDeg))) / 2.0f;
  const bool eveningDark = c0 > 90.0 && c0 < 270.0;
  for (int y = 0; y < size; ++y) {
    uint16_t* row = PictureRow(picture, y);
    // s is the half-chord of the row as a fraction of r, 0 at the top and 1 at the middle. y - r
    // stays within -r and r, also for an odd size, so acos gets a valid argument.
    const float a = std::acos(static_cast<float>(y - r) / static_cast<float>(r));
    const float s = std::sin(a);
    if (eveningDark) {
      int x0 = static_cast<int>(static_cast<float>(r) + k * s);
      if (x0 < 1) x0 = 0;
      const int from = std::clamp(x0, 0, size);
      DarkenPixels(row + from, size - from);
      // When the whole row is dark the mark moves to size, so of the two columns tried only the
      // last, size - 1, is blackened.
      const int mark = x0 < 1 ? size : x0;
      for (int x : {mark, mark - 1}) {
        if (x >= 0 && x < size) row[x] = 0;
      }
    } else {
      const int x1 = static_cast<int>(static_cast<float>(r) - k * s);
      const int to = std::clamp(x1, 0, size);
      DarkenPixels(row, to);
      for (int x : {x1, x1 - 1}) {
        if (x >= 0 && x < size) row[x] = 0;
      }
    }
  }
}

void FreeMoonMapSurface() {
  if (MoonMapState.surface != nullptr) DeleteOffscreen(MoonMapState.surface);
  MoonMapState.surface = nullptr;
}

OffscreenWindow* DrawMoonMap(int zoom, int year, int month, int day, int hour, int minute,
                             int mirrorX, int mirrorY) {
  // The old picture goes before the new one is made, so the two are not held at once and a failure
  // leaves the surface null.
  FreeMoonMapSurface();
  MoonMapState.mapSize = zoom == 1 ? 320 : kMoonMapUnits;
  OffscreenWindow* picture = nullptr;
  if (zoom == 1) {
    picture = LoadBitmapOffscreenUnfiltered(kMoonWholeBitmap);
  } else {
    picture = CreateOffscreenDIB(kMoonMapUnits, kMoonMapUnits, 16, 0);
    for (int t = 0; picture != nullptr && t < 9; ++t) {
      OffscreenWindow* tile = LoadBitmapOffscreenUnfiltered(kMoonTileFirst + t);
      if (tile == nullptr || tile->pixels == nullptr) {
        if (tile != nullptr) DeleteOffscreen(tile);
        DeleteOffscreen(picture);
        picture = nullptr;
        break;
      }
      // Tile 5 has col 2 and row 1, so it lands at x = 640, y = 320. The copy is cut to 320 each
      // way to stay inside the mosaic.
      const int col = t % 3, row = t / 3;
      const int w = std::min(tile->width, 320), h = std::min(tile->height, 320);
      for (int y = 0; y < h; ++y) {
        std::memcpy(PictureRow(picture, 320 * row + y) + 320 * col, PictureRow(tile, y),
                    static_cast<size_t>(w) * 2);
      }
      DeleteOffscreen(tile);
    }
  }
  if (picture == nullptr || picture->pixels == nullptr || picture->depth != 16) {
    if (picture != nullptr) DeleteOffscreen(picture);
    ShowInfo("Not enough memory to draw the Moon map.", "");
    return nullptr;
  }
  const double jd = DateTimeToJD(year, month, day, hour, minute, 0, ObserverSite.GmtOffset);
  double l0 = 0, b0 = 0, c0 = 0;
  SunSelenographic(jd, &l0, &b0, &c0);
  // Shaded in the picture's own colours, then filtered once for the night.
  ShadeMoonPicture(picture, b0, c0);
  ApplyNightFilter(picture);
  DimNightBackdrop(picture);  // under the marks and the caption
  // Mirrored last, because the shading is computed for the unmirrored disc; the terminator is then
  // flipped along with the features.
  picture = MirrorOffscreen(picture, mirrorX, mirrorY);
  MoonMapState.surface = picture;
  return picture;
}

void MoonMapTapToUnits(int x, int y, int* mx, int* my) {
  const MoonMapStateRecord& s = MoonMapState;
  const int size = s.mapSize > 0 ? s.mapSize : kMoonMapUnits;
  // At zoom 1 with no scroll, x = 100 gives 100 * 960 / 320 = 300, or 660 when mirrored.
  int ux = (s.savedScrollX + x) * kMoonMapUnits / size;
  int uy = (s.savedScrollY + y) * kMoonMapUnits / size;
  if (s.mirrorX) ux = kMoonMapUnits - ux;
  if (s.mirrorY) uy = kMoonMapUnits - uy;
  *mx = ux;
  *my = uy;
}

// Bisects records n to 2n - 1 for mx, so these must be in ascending X order, then scores the
// neighbours of the place where the search ended. With n = 100 it starts at low = 100, high = 199,
// middle = 149.
int32_t FindNearestFeatureAt(int mx, int my) {
  const int32_t n = MoonFeatureCount();
  if (n <= 0) return -1;
  int32_t low = n, high = 2 * n - 1, middle = n;
  MoonFeatureRecord r{};
  while (low <= high) {
    middle = (low + high) / 2;
    if (!GetMoonFeatureRecord(middle, &r)) {
      ShowInfo("Can't find moon record", "");
      return -2;
    }
    if (r.X == mx) break;
    if (mx < r.X) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  int best = 500;
  int32_t choice = -1;
  const int32_t end = std::min(middle + 10, 2 * n);
  // At most twenty records, middle - 10 to middle + 9, are scored, cut off at the ends of the
  // half.
  for (int32_t i = std::max(middle - 10, n); i < end; ++i) {
    if (!GetMoonFeatureRecord(i, &r)) continue;
    const int score = std::abs(mx - r.X) + std::abs(my - r.Y);
    if (score <= best) {
      best = score;
      choice = i;
    }
  }
  HideWaitCursor(0);
  return choice;
}

int MoonMapCircleRadius(int recordRadius, int zoom) {
  int radius = recordRadius + 4;
  if (zoom == 1) radius /= 2;
  return std::max(radius, 10);
}

void MoonMapFeatureLabel(const MoonFeatureRecord& record, char* out, size_t outSize) {
  if (outSize == 0) return;
  char diameter[32];
  DoubleToStr(diameter, record.DiameterKm, 1, sizeof diameter);
  char full[64];
  std::snprintf(full, sizeof full, "%s, %skm", record.Name, diameter);
  // The cut may fall inside the unit: "Copernicus, 93.0km" has 18 characters and loses its m.
  // outSize - 1 keeps room for the terminator.
  const size_t n = std::min({std::strlen(full), size_t(17), outSize - 1});
  std::memcpy(out, full, n);
  out[n] = '\0';
}

namespace {

const char* TypeWord(int type) {
  switch (type) {
    case 1: return "Mons ";
    case 2: return "Crater ";
    case 6: return "Catena ";
    case 10: return "Oceanus ";
    case 11: return "Lacus ";
    case 12: return "Mare ";
    default: return "";
  }
}

// "dd/mm/yyyy hh:mm" of a Julian date of UT made local, or "--".
void LocalEventText(double jd, int gmtOffsetMinutes, char* out, size_t outSize) {
  if (jd == kNoLunarSunEvent) {
    std::snprintf(out, outSize, "--");
    return;
  }
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  JDToDateTime(jd + gmtOffsetMinutes / 1440.0, &y, &mo, &d, &h, &mi, &s);
  char date[32];
  DateToStr(date, d, mo, y, sizeof date);
  std::snprintf(out, outSize, "%s %02d:%02d", date, h, mi);
}

}  // namespace

void MoonFeatureInfoText(const MoonFeatureRecord& record, int year, int month, int day, int hour,
                         int minute, int gmtOffsetMinutes, char* out, size_t outSize) {
  const double lat = -static_cast<double>(record.Latitude);
  const double lon = record.Longitude;
  const double jd = DateTimeToJD(year, month, day, hour, minute, 0, gmtOffsetMinutes);
  const double rise = FeatureSunrise(jd, lon, lat);
  // The search for the set starts 0.05 day, or 72 minutes, after the rise, so the time shown
  // follows that rise; without a rise no set is looked for.
  const double set = rise == kNoLunarSunEvent ? kNoLunarSunEvent : FeatureSunset(rise + 0.05, lon, lat);
  char latText[32], lonText[32], diamText[32], riseText[48], setText[48];
  DoubleToStr(latText, lat, 1, sizeof latText);
  DoubleToStr(lonText, lon, 1, sizeof lonText);
  DoubleToStr(diamText, record.DiameterKm, 0, sizeof diamText);
  LocalEventText(rise, gmtOffsetMinutes, riseText, sizeof riseText);
  LocalEventText(set, gmtOffsetMinutes, setText, sizeof setText);
  // 0x95 is the bullet; 0xB0 the degree sign (Windows-1252).
  std::snprintf(out, outSize,
                "%s %s\n\x95 Lat:     %s\xB0\n\x95 Lon:     %s\xB0\n\x95 Diam: %skm\n\nBest visibility "
                "times\n\x95 Rise :%s\n\x95 Set :%s",
                TypeWord(record.Type), record.Name, latText, lonText, diamText, riseText, setText);
}
