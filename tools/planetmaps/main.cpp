// planetmaps: map pictures for the globes and maps of the assistants, from an
// equirectangular picture (longitude -180 at the left edge, east to the
// right, north up).
//
//   planetmaps halves SRC OUTDIR ID SIZE
//     ID.png holds longitudes -180..0 and ID+1.png 0..+180, SIZE x SIZE each.
//   planetmaps sprite SRC OUTDIR ID FRAMES FRAME_W FRAME_H
//     FRAMES orthographic views side by side, frame k centred on the central
//     meridian (west longitude) 360 k / FRAMES + half a step less one degree,
//     north up, east to the right as on the map; black outside the disc.
//   planetmaps landmask SRC OUTDIR ID SIZE
//     Two SIZE x SIZE halves as above, land white and sea black, for a
//     picture of the Earth whose sea is the blue of the oceans.
//   planetmaps scaled SRC OUTDIR NAME WIDTH HEIGHT
//     The whole picture at WIDTH x HEIGHT (box-filtered) as NAME.png.
//   planetmaps disc SRC OUTDIR ID SIZE TILES
//     The near side (longitude 0 in the centre) seen from afar, SIZE x SIZE,
//     north up, east to the right, black outside the disc, cut into TILES x
//     TILES pictures ID + column + TILES x row.
//
// Texels are kept off pure black: the globe drawing copies with black as its
// transparent colour.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/image.h"
#include "platform/surface.h"
#include "tools/tool_usage.h"

namespace {

struct Rgb {
  double r, g, b;
};

Rgb At(const plat::Surface& s, int x, int y) {
  const plat::Color c = plat::ToColor(s.get(x, y));
  return {static_cast<double>(plat::RedOf(c)), static_cast<double>(plat::GreenOf(c)),
          static_cast<double>(plat::BlueOf(c))};
}

// Bilinear sample at longitude (east, degrees) and latitude; wraps in
// longitude, clamps in latitude.
Rgb Sample(const plat::Surface& s, double lonDeg, double latDeg) {
  const int w = s.width(), h = s.height();
  double fx = (lonDeg + 180.0) / 360.0 * w - 0.5;
  double fy = (90.0 - latDeg) / 180.0 * h - 0.5;
  fy = std::fmin(std::fmax(fy, 0.0), h - 1.0);
  const double x0 = std::floor(fx), y0 = std::floor(fy);
  const double tx = fx - x0, ty = fy - y0;
  auto wrap = [w](int x) { return ((x % w) + w) % w; };
  const int xa = wrap(static_cast<int>(x0)), xb = wrap(static_cast<int>(x0) + 1);
  const int ya = static_cast<int>(y0), yb = std::min(ya + 1, h - 1);
  const Rgb a = At(s, xa, ya), b = At(s, xb, ya), c = At(s, xa, yb), d = At(s, xb, yb);
  auto mix = [&](double p, double q, double r, double t) {
    return (p * (1 - tx) + q * tx) * (1 - ty) + (r * (1 - tx) + t * tx) * ty;
  };
  return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b)};
}

plat::Pixel ToPixelOffBlack(const Rgb& c) {
  auto clamp = [](double v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0), 255.0))); };
  const plat::Pixel p = plat::ToPixel(plat::Rgb(clamp(c.r), clamp(c.g), clamp(c.b)));
  return p == 0 ? plat::ToPixel(plat::Rgb(8, 8, 8)) : p;
}

bool Save(const plat::Surface& s, const std::string& path) {
  std::string error;
  if (plat::SavePng(s, path, &error)) return true;
  std::fprintf(stderr, "planetmaps: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

int Halves(const plat::Surface& src, const std::string& out, int id, int size) {
  for (int half = 0; half < 2; ++half) {
    plat::Surface s(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const double lon = -180.0 + 180.0 * half + (x + 0.5) * 180.0 / size;
        const double lat = 90.0 - (y + 0.5) * 180.0 / size;
        s.set(x, y, ToPixelOffBlack(Sample(src, lon, lat)));
      }
    if (!Save(s, out + "/" + std::to_string(id + half) + ".png")) return 1;
  }
  return 0;
}

// Sea: blue well above red and green (the oceans of a true-colour picture);
// ice and cloud are bright and grey, land green, brown or grey.
bool IsSea(const Rgb& c) { return c.b > c.r * 1.25 + 4 && c.b >= c.g && c.r + c.g + c.b < 420; }

int LandMask(const plat::Surface& src, const std::string& out, int id, int size) {
  const plat::Pixel white = plat::ToPixel(plat::kWhite), black = plat::ToPixel(plat::kBlack);
  for (int half = 0; half < 2; ++half) {
    // Land or sea at each pixel, then a 5 x 5 majority so that lone pixels
    // (sun glint, dark lakes, cloud edges) do not speckle the sea or the land.
    std::vector<uint8_t> land(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const double lon = -180.0 + 180.0 * half + (x + 0.5) * 180.0 / size;
        const double lat = 90.0 - (y + 0.5) * 180.0 / size;
        land[static_cast<size_t>(y) * size + x] = IsSea(Sample(src, lon, lat)) ? 0 : 1;
      }
    plat::Surface s(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        int votes = 0, n = 0;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            const int yy = y + dy, xx = x + dx;
            if (yy < 0 || yy >= size || xx < 0 || xx >= size) continue;
            votes += land[static_cast<size_t>(yy) * size + xx];
            ++n;
          }
        s.set(x, y, 2 * votes > n ? white : black);
      }
    if (!Save(s, out + "/" + std::to_string(id + half) + ".png")) return 1;
  }
  return 0;
}

int Scaled(const plat::Surface& src, const std::string& out, const std::string& name, int w, int h) {
  plat::Surface s(w, h);
  const double sx = static_cast<double>(src.width()) / w, sy = static_cast<double>(src.height()) / h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb sum{0, 0, 0};
      int n = 0;
      for (int yy = static_cast<int>(y * sy); yy < static_cast<int>((y + 1) * sy) && yy < src.height(); ++yy)
        for (int xx = static_cast<int>(x * sx); xx < static_cast<int>((x + 1) * sx) && xx < src.width(); ++xx) {
          const Rgb c = At(src, xx, yy);
          sum.r += c.r, sum.g += c.g, sum.b += c.b;
          ++n;
        }
      if (n == 0) continue;
      s.set(x, y, ToPixelOffBlack({sum.r / n, sum.g / n, sum.b / n}));
    }
  return Save(s, out + "/" + name + ".png") ? 0 : 1;
}

int Sprite(const plat::Surface& src, const std::string& out, int id, int frames, int fw, int fh) {
  plat::Surface s(frames * fw, fh);
  const double radius = (std::min(fw, fh) - 1) / 2.0;
  constexpr int kSub = 4;  // samples per pixel along each axis
  for (int k = 0; k < frames; ++k) {
    const double step = 360.0 / frames;
    const double cm = k * step + (step - 1.0) / 2.0;  // west longitude of the centre
    for (int py = 0; py < fh; ++py)
      for (int px = 0; px < fw; ++px) {
        Rgb sum{0, 0, 0};
        for (int sy = 0; sy < kSub; ++sy)
          for (int sx = 0; sx < kSub; ++sx) {
            const double x = (px + (sx + 0.5) / kSub - fw / 2.0) / radius;
            const double y = (fh / 2.0 - (py + (sy + 0.5) / kSub)) / radius;
            const double rr = x * x + y * y;
            if (rr > 1.0) continue;
            const double z = std::sqrt(1.0 - rr);
            const Rgb c = Sample(src, -cm + std::atan2(x, z) * 180.0 / M_PI, std::asin(y) * 180.0 / M_PI);
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
          }
        const double n = kSub * kSub;
        if (sum.r + sum.g + sum.b <= 0) continue;
        s.set(k * fw + px, py, ToPixelOffBlack({sum.r / n, sum.g / n, sum.b / n}));
      }
  }
  return Save(s, out + "/" + std::to_string(id) + ".png") ? 0 : 1;
}

// A pixel of the disc at x = r (1 + sin lon cos lat), y = r (1 - sin lat).
int Disc(const plat::Surface& src, const std::string& out, int id, int size, int tiles) {
  const int tile = size / tiles;
  const double r = size / 2.0;
  constexpr int kSub = 2;
  for (int ty = 0; ty < tiles; ++ty)
    for (int tx = 0; tx < tiles; ++tx) {
      plat::Surface s(tile, tile);
      for (int py = 0; py < tile; ++py)
        for (int px = 0; px < tile; ++px) {
          Rgb sum{0, 0, 0};
          int n = 0;
          for (int sy = 0; sy < kSub; ++sy)
            for (int sx = 0; sx < kSub; ++sx) {
              const double x = (tx * tile + px + (sx + 0.5) / kSub - r) / r;
              const double y = (r - (ty * tile + py + (sy + 0.5) / kSub)) / r;
              const double rr = x * x + y * y;
              if (rr > 1.0) continue;
              const double z = std::sqrt(1.0 - rr);
              const Rgb c = Sample(src, std::atan2(x, z) * 180.0 / M_PI, std::asin(y) * 180.0 / M_PI);
              sum.r += c.r, sum.g += c.g, sum.b += c.b;
              ++n;
            }
          if (n == 0) continue;
          s.set(px, py, ToPixelOffBlack({sum.r / n, sum.g / n, sum.b / n}));
        }
      if (!Save(s, out + "/" + std::to_string(id + tx + tiles * ty) + ".png")) return 1;
    }
  return 0;
}

int Usage(bool asked = false) {
  return PrintUsage("usage: planetmaps halves SRC OUTDIR ID SIZE\n"
                    "       planetmaps sprite SRC OUTDIR ID FRAMES FRAME_W FRAME_H\n"
                    "       planetmaps landmask SRC OUTDIR ID SIZE\n"
                    "       planetmaps scaled SRC OUTDIR NAME WIDTH HEIGHT\n"
                    "       planetmaps disc SRC OUTDIR ID SIZE TILES\n",
                    asked);
}

int Number(const char* text) { return std::atoi(text); }

}  // namespace

int main(int argc, char** argv) {
  if (AskedForHelp(argc, argv)) return Usage(true);
  if (argc < 5) return Usage();
  const std::string mode = argv[1];
  plat::ImageResult src = plat::LoadImageFile(argv[2]);
  if (!src.ok()) {
    std::fprintf(stderr, "planetmaps: %s: %s\n", argv[2], src.error.c_str());
    return 1;
  }
  if (mode == "halves" && argc == 6) {
    const int size = Number(argv[5]);
    if (size < 2 || size > 4096) return Usage();
    return Halves(src.surface, argv[3], Number(argv[4]), size);
  }
  if (mode == "landmask" && argc == 6) {
    const int size = Number(argv[5]);
    if (size < 2 || size > 4096) return Usage();
    return LandMask(src.surface, argv[3], Number(argv[4]), size);
  }
  if (mode == "scaled" && argc == 7) {
    const int w = Number(argv[5]), h = Number(argv[6]);
    if (w < 1 || h < 1 || w > 4096 || h > 4096) return Usage();
    return Scaled(src.surface, argv[3], argv[4], w, h);
  }
  if (mode == "disc" && argc == 7) {
    const int size = Number(argv[5]), tiles = Number(argv[6]);
    if (size <= 0 || tiles <= 0 || size % tiles != 0) return Usage();
    return Disc(src.surface, argv[3], Number(argv[4]), size, tiles);
  }
  if (mode == "sprite" && argc == 8) {
    const int frames = Number(argv[5]), fw = Number(argv[6]), fh = Number(argv[7]);
    if (frames < 1 || frames > 360 || fw < 2 || fh < 2 || frames * fw > 16384 || fh > 4096) return Usage();
    return Sprite(src.surface, argv[3], Number(argv[4]), frames, fw, fh);
  }
  return Usage();
}
