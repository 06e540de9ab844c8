#include "shell/bitmaps.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/core/files.h"
#include "platform/image.h"
#include "platform/core/info.h"
#include "platform/core/options.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"

OffscreenWindow* ChartIconStrip = nullptr;
int32_t chartIconRowOffset = 21;
OffscreenWindow* BodyIconStrip = nullptr;
int32_t bodyIconSize = 18, bodyIconOffset = 9;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kChartCell = 21;

std::string bitmapFolder;
std::string pictureFolder;

// Bitmap resources, kept for the run. The folder is listed once, so that a
// look-up never touches a file that is not there, and each design is decoded
// only when something draws it: a screen uses one density.
struct BitmapEntry {
  std::string path;                       // the file of the design size
  bool hasLarge = false;                  // <id>@2x.png exists beside it
  std::optional<plat::Surface> one, two;  // decoded on first use (empty: unreadable)
};
struct BitmapSet {
  bool listed = false;
  std::map<int, BitmapEntry> entries;
};
BitmapSet bitmaps;

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The set folder, else every one of the program's bitmap folders that exists,
// in the order of precedence: the drawn ones beside the program, and bitmaps/
// where the data step writes the pictures it makes.
std::vector<std::string> ResolveBitmapFolders() {
  if (!bitmapFolder.empty()) return {WithSlash(bitmapFolder)};
  const std::string program = plat::ProgramFolder();
  std::vector<std::string> folders{program + "resources/bitmaps/", program + "bitmaps/"};
  std::vector<std::string> found;
  for (const std::string& folder : folders) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) found.push_back(WithSlash(folder));
  }
  return found;
}

// The bitmap number of a file name "<id>.png" or "<id>@2x.png"; large tells which.
std::optional<int> BitmapId(std::string_view name, bool& large) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos || name.substr(dot) != ".png") return std::nullopt;
  std::string_view stem = name.substr(0, dot);
  large = stem.ends_with("@2x");
  if (large) stem.remove_suffix(3);
  int id = 0;
  const auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), id);
  if (stem.empty() || ec != std::errc() || end != stem.data() + stem.size()) return std::nullopt;
  return id;
}

void ListBitmaps() {
  if (bitmaps.listed) return;
  bitmaps.listed = true;
  // A bitmap of an earlier folder hides one of the same number in a later one.
  for (const std::string& folder : ResolveBitmapFolders()) {
    std::map<int, BitmapEntry> here;
    std::set<int> large;
    for (const std::string& name : plat::ListFolder(folder, "*.png")) {
      bool isLarge = false;
      const std::optional<int> id = BitmapId(name, isLarge);
      if (!id) continue;
      if (isLarge)
        large.insert(*id);
      else
        here[*id].path = folder + name;
    }
    for (auto& [id, entry] : here) {
      entry.hasLarge = large.count(id) != 0;
      bitmaps.entries.emplace(id, std::move(entry));
    }
  }
}

BitmapEntry* FindBitmap(int id) {
  ListBitmaps();
  auto it = bitmaps.entries.find(id);
  return it == bitmaps.entries.end() ? nullptr : &it->second;
}

plat::Surface Decode(const std::string& path) {
  plat::ImageResult image = plat::LoadImageFile(path);
  return image.ok() ? std::move(image.surface) : plat::Surface();
}

// The design at its own size, or null when its file cannot be read.
const plat::Surface* Small(BitmapEntry& e) {
  if (!e.one) e.one = Decode(e.path);
  return e.one->empty() ? nullptr : &*e.one;
}

// The design at twice the size, or null when there is none.
const plat::Surface* Large(BitmapEntry& e) {
  if (!e.hasLarge) return nullptr;
  if (!e.two) e.two = Decode(e.path.substr(0, e.path.size() - 4) + "@2x.png");
  return e.two->empty() ? nullptr : &*e.two;
}

// Drawing at the display scale takes the larger design from twice the size on.
bool ScreenTakesLarge() { return DisplayScaleX >= 2.0 && DisplayScaleY >= 2.0; }

// The design size, read from the design the screen's density draws.
std::optional<plat::Size> DesignSize(BitmapEntry& e) {
  if (!e.one && ScreenTakesLarge())
    if (const plat::Surface* two = Large(e)) return plat::Size{two->width() / 2, two->height() / 2};
  if (const plat::Surface* one = Small(e)) return plat::Size{one->width(), one->height()};
  if (const plat::Surface* two = Large(e)) return plat::Size{two->width() / 2, two->height() / 2};
  return std::nullopt;
}

// A device-independent surface holding `picture`, night-filtered at a night level.
OffscreenWindow* SurfaceOf(const plat::Surface& picture, bool filter) {
  OffscreenWindow* s = CreateOffscreenDIB(picture.width(), picture.height(), 16, 0);
  if (!s) return nullptr;
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(s->bitmap->line(y), picture.line(y), static_cast<size_t>(picture.width()) * sizeof(plat::Pixel));
  if (filter) ApplyNightFilter(s);
  return s;
}

// Draws the bitmap stretched to dw x dh at (x, y) of the draw DC. The larger
// design is used when the drawing is at least twice the design size.
void DrawStretched(BitmapEntry& e, plat::Size design, int x, int y, int dw, int dh, std::optional<uint32_t> key,
                   bool ownColours) {
  if (!DrawTarget.dc || dw <= 0 || dh <= 0) return;
  const plat::Surface* src = nullptr;
  if (dw >= 2 * design.width && dh >= 2 * design.height) src = Large(e);
  if (!src) src = Small(e);
  if (!src) return;
  plat::Surface filtered;
  const int level = ownColours ? 0 : NightLevel();
  if (level) {
    filtered = *src;
    ApplyNightFilter(filtered, level);
    src = &filtered;
    if (key) key = NightFilterColor(*key, level);
  }
  plat::DC& dc = *DrawTarget.dc;
  if (key)
    dc.TransparentBlt(x, y, dw, dh, *src, 0, 0, src->width(), src->height(), *key);
  else
    dc.StretchBlt(x, y, dw, dh, *src, 0, 0, src->width(), src->height());
}

// Draws bitmap id at the size that `size` gives for its design size.
template <typename SizeOf>
void DrawById(int id, int x, int y, SizeOf size, std::optional<uint32_t> key, bool ownColours) {
  BitmapEntry* e = FindBitmap(id);
  if (!e) return;
  const std::optional<plat::Size> design = DesignSize(*e);
  if (!design) return;
  const plat::Size drawn = size(*design);
  DrawStretched(*e, *design, x, y, drawn.width, drawn.height, key, ownColours);
}

plat::Size AtDisplayScale(plat::Size design) { return {ScaledX(design.width), ScaledY(design.height)}; }

// A picture name is "file" or "folder\file" (either slash): no absolute path,
// no "..", no deeper folders. Returns the name with '/' separators, or nothing.
std::optional<std::string> PictureRelativePath(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  int parts = 0;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('/', start);
    const std::string_view part = std::string_view(path).substr(start, end == std::string::npos ? end : end - start);
    if (part.empty() || part == "." || part.find("..") != std::string_view::npos) return std::nullopt;
    ++parts;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (parts > 2) return std::nullopt;
  return path;
}

void BlitToTarget(OffscreenWindow* strip, int sx, int sy, int size, int x, int y) {
  if (!DrawTarget.dc || !strip) return;
  DrawTarget.dc->TransparentBlt(x, y, size, size, *strip->bitmap, sx, sy, size, size, strip->transparentColor);
}

}  // namespace

void SetBitmapFolder(std::string folder) {
  bitmapFolder = std::move(folder);
  bitmaps = {};
}

void SetPictureFolder(std::string folder) { pictureFolder = std::move(folder); }

OffscreenWindow* LoadBitmapOffscreen(int id, int) {
  BitmapEntry* e = FindBitmap(id);
  const plat::Surface* one = e ? Small(*e) : nullptr;
  return one ? SurfaceOf(*one, NightLevel() != 0) : nullptr;
}

OffscreenWindow* LoadBitmapOffscreen16(int id) { return LoadBitmapOffscreen(id, 16); }

OffscreenWindow* LoadBitmapOffscreenUnfiltered(int id) {
  BitmapEntry* e = FindBitmap(id);
  const plat::Surface* one = e ? Small(*e) : nullptr;
  return one ? SurfaceOf(*one, false) : nullptr;
}

OffscreenWindow* LoadImageFileOffscreen(const char* name, int) {
  const std::string folder = WithSlash(pictureFolder.empty() ? plat::ProgramFolder() : pictureFolder);
  const std::string_view given = name ? std::string_view(name) : std::string_view();
  const std::optional<std::string> relative = PictureRelativePath(given);
  // shots/ lies in the user folder: MapPath knows which folder holds a path.
  const std::string path = relative && pictureFolder.empty() ? plat::MapPath(*relative)
                                                              : folder + (relative ? *relative : std::string(given));
  plat::ImageResult image;
  if (relative) image = plat::LoadImageFile(path);
  const std::string_view missing = plat::kImageMissing;
  if (!relative || (!image.ok() && image.error.ends_with(missing))) {
    ShowInfo("Can't find", path);
    return nullptr;
  }
  if (!image.ok()) {
    ShowInfo("This file cannot be read as a picture:", image.error);
    return nullptr;
  }
  return SurfaceOf(image.surface, NightLevel() != 0);
}

int DrawImageFileFit(const char* name, int x, int y, int w, int h) {
  OffscreenWindow* s = LoadImageFileOffscreen(name, 16);
  if (!s) return 0;
  DrawOffscreenFit(s, x, y, w, h);
  DeleteOffscreen(s);
  return 1;
}

void DrawOffscreenFit(const OffscreenWindow* s, int x, int y, int w, int h) {
  if (!s || !s->bitmap || s->width <= 0 || s->height <= 0) return;
  const double fx = w < s->width ? static_cast<double>(w) / s->width : 1.0;
  const double fy = h < s->height ? static_cast<double>(h) / s->height : 1.0;
  const double f = std::min(fx, fy);
  const double dh = s->height * f, dw = s->width * f;
  const int x0 = static_cast<int>((w - dw) / 2 + x), y0 = static_cast<int>((h - dh) / 2 + y);
  if (DrawTarget.dc)
    DrawTarget.dc->StretchBlt(x0, y0, static_cast<int>(dw), static_cast<int>(dh), *s->bitmap, 0, 0, s->width,
                              s->height);
}

int DrawBitmap(int id, int x, int y) {
  DrawById(id, x, y, AtDisplayScale, std::nullopt, false);
  return 1;
}

int DrawBitmapTransparent(int id, int x, int y, uint32_t key) {
  DrawById(id, x, y, AtDisplayScale, key, false);
  return 1;
}

int DrawBitmapZoomed(int id, int x, int y, uint32_t key, double zoom) {
  const auto zoomed = [zoom](plat::Size d) {
    return plat::Size{static_cast<int>(d.width * zoom), static_cast<int>(d.height * zoom)};
  };
  DrawById(id, x, y, zoomed, key, false);
  return 1;
}

int DrawBitmapTransparentUnscaled(int id, int x, int y, uint32_t key) {
  DrawById(id, x, y, [](plat::Size d) { return d; }, key, true);
  return 0;
}

bool BitmapSize(int bitmapId, plat::Size* size) {
  BitmapEntry* e = FindBitmap(bitmapId);
  const std::optional<plat::Size> design = e ? DesignSize(*e) : std::nullopt;
  if (design && size) *size = *design;
  return design.has_value();
}

OffscreenWindow* MirrorOffscreen(OffscreenWindow* surface, int flipX, int flipY) {
  if (!surface || !surface->bitmap) return surface;
  OffscreenWindow* m = CreateOffscreen(surface->width, surface->height, 16, 0);
  if (!m) return surface;
  const int w = surface->width, h = surface->height;
  const int sx = flipX > 0 ? w : 0, sw = flipX > 0 ? -w : w;
  const int sy = flipY > 0 ? h : 0, sh = flipY > 0 ? -h : h;
  m->dc->StretchBlt(0, 0, w, h, *surface->bitmap, sx, sy, sw, sh);
  m->transparentColor = surface->transparentColor;
  DeleteOffscreen(surface);
  return m;
}

void SwapRedBlue16(OffscreenWindow* surface) {
  if (!surface || !surface->bitmap) return;
  for (plat::Pixel& p : surface->bitmap->memory())
    p = static_cast<plat::Pixel>((p & 0x83E0) | ((p & 0x7C00) >> 10) | ((p & 0x001F) << 10));
}

namespace {
// The strips are filtered for the night level they were loaded at: a strip
// of another level is loaded again before it is drawn.
int chartIconStyle = 0;
int chartIconLevel = 0;
int bodyIconLevel = 0;
}  // namespace

int LoadChartIconStrip(int style) {
  FreeIconStrips();
  chartIconStyle = style;
  chartIconLevel = NightLevel();
  chartIconRowOffset = ScaleStep() == 1 ? kChartCell : 0;
  const bool white = style == 2;
  // Filtered once, with the key filtered alike so that it still matches.
  ChartIconStrip = LoadBitmapOffscreen16(white ? kBmpChartSymbolsWhite : kBmpChartSymbolsDark);
  if (ChartIconStrip) ChartIconStrip->transparentColor = NightFilterColor(white ? kWhite : 0, NightLevel());
  return 1;
}

int DrawChartIcon(int cell, int x, int y) {
  if (!ChartIconStrip) LoadChartIconStrip(Preferences.Background);
  else if (chartIconLevel != NightLevel()) LoadChartIconStrip(chartIconStyle);
  BlitToTarget(ChartIconStrip, cell * kChartCell, chartIconRowOffset, kChartCell, x - 10, y - 10);
  return 1;
}

int DrawIconStrip(int cell, int, int x, int y) {
  if (BodyIconStrip && bodyIconLevel != NightLevel()) {
    DeleteOffscreen(BodyIconStrip);
    BodyIconStrip = nullptr;
  }
  if (!BodyIconStrip) {
    bodyIconLevel = NightLevel();
    const bool large = ScaleStep() != 1;
    bodyIconSize = large ? 29 : 18;
    bodyIconOffset = large ? 14 : 9;
    BodyIconStrip = LoadBitmapOffscreen16(large ? kBmpBodies29 : kBmpBodies18);
  }
  BlitToTarget(BodyIconStrip, cell * bodyIconSize, 0, bodyIconSize, x - bodyIconOffset, y - bodyIconOffset);
  return 1;
}

void FreeIconStrips() {
  DeleteOffscreen(ChartIconStrip);
  ChartIconStrip = nullptr;
  DeleteOffscreen(BodyIconStrip);
  BodyIconStrip = nullptr;
}

void MoonPhaseRowBounds(double phase, int* left, int* right, int r) {
  if (!left || !right || r <= 0) return;
  if (phase < 0.01) {
    std::fill_n(left, r, 0);
    std::fill_n(right, r, 0);
    return;
  }
  const bool waning = static_cast<int>(phase * 100) >= 50;
  const double c = std::cos(6.283185307179586 * phase);
  double s = 0.0;
  for (int i = 0; i < r; ++i, s += 1.0 / r) {
    const double w = r * std::cos(std::asin(s));
    const int a = static_cast<int>(w), b = static_cast<int>(w * c);
    left[i] = waning ? r - a : r + b;
    right[i] = waning ? r - b : r + a;
  }
}

void DrawMoonPhaseImage(int id1, int id2, int width, int height, int x, int y, double phase) {
  if (width <= 0 || height <= 0 || !DrawTarget.dc) return;
  OffscreenWindow* a = LoadBitmapOffscreen16(id1);
  OffscreenWindow* b = LoadBitmapOffscreen16(id2);
  if (a && b && a->width == b->width && a->height == b->height) {
    const int ah = a->height, aw = a->width;
    std::vector<int> left(static_cast<size_t>(ah), 0), right(static_cast<size_t>(ah), 0);
    MoonPhaseRowBounds(phase, left.data(), right.data(), std::min(aw / 2, ah));
    const plat::Surface& pa = *a->bitmap;
    const plat::Surface& pb = *b->bitmap;
    const bool direct = DrawTarget.current && DrawTarget.current->pixels;
    for (int j = 0; j < height; ++j) {
      const int sr = j * ah / height;
      const int d = std::min(std::abs(sr - ah / 2 + 1), ah - 1);
      // Memory row sr is the picture's line ah - 1 - sr.
      const plat::Pixel* rowA = pa.line(ah - 1 - sr);
      const plat::Pixel* rowB = pb.line(ah - 1 - sr);
      for (int i = 0; i < width; ++i) {
        const int sc = i * aw / width;
        plat::Pixel p = rowA[sc];
        if (p == 0) continue;
        if (left[static_cast<size_t>(d)] <= sc && sc <= right[static_cast<size_t>(d)]) p = rowB[sc];
        if (direct)
          DrawPixelColor(x + i, y + j, p);
        else
          DrawTarget.dc->SetPixelValue(x + i, y + j, p);
      }
    }
  }
  DeleteOffscreen(a);
  DeleteOffscreen(b);
}
