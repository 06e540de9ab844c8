// Fonts rendered with FreeType: a font object by height, weight and face.
//
// Faces are font files found by name, never through a font service: the
// program's own fonts/ folder first (SetFontFolder), then the system's DejaVu
// folder. The default face, and the face of a name found in neither, is
// DejaVu Sans Condensed. The symbol face "ZIDUVIR_" is fonts/ZIDUVIR_.ttf when
// present, else DejaVu Sans Bold, whose Greek letters sit where the symbol
// codes U+0350 + n land ('a' -> alpha).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct FontSpec {
  // Negative: the em height in pixels (-12 is 12-pixel type). Positive: the
  // cell height (ascent + descent) in pixels. 0: -12.
  int height = -12;
  int weight = 400;  // 700 is bold; 600 and above pick the bold file
  std::string face;  // empty: the default face
};

struct FontMetrics {
  int ascent = 0;   // pixels above the baseline
  int descent = 0;  // pixels below it
  int height = 0;   // ascent + descent: the height of one line
};

// One rendered glyph: 8-bit coverage, `left` and `top` place its box relative
// to the pen position on the baseline (top counts upwards).
struct Glyph {
  int width = 0, height = 0, left = 0, top = 0, advance = 0;
  std::vector<uint8_t> coverage;
};

class Font {
 public:
  // Null when no face file can be opened; error (if given) then says why.
  static std::shared_ptr<Font> Create(const FontSpec& spec, std::string* error = nullptr);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontSpec& spec() const { return spec_; }
  const FontMetrics& metrics() const { return metrics_; }
  const std::string& file() const { return file_; }
  // Rendered on first use and kept.
  const Glyph& glyph(char32_t code) const;
  int TextWidth(std::u32string_view text) const;

 private:
  struct Impl;
  Font(FontSpec spec, std::unique_ptr<Impl> impl, std::string file);
  FontSpec spec_;
  FontMetrics metrics_;
  std::unique_ptr<Impl> impl_;
  std::string file_;
};

// The program's fonts/ folder, searched before the system's.
void SetFontFolder(std::string folder);
// The system's DejaVu folder; empty: /usr/share/fonts/truetype/dejavu.
void SetSystemFontFolder(std::string folder);
// The file that a face name and weight resolve to, or "" when none exists.
std::string FindFontFile(std::string_view face, int weight);
// True when the face and weight resolve to a file that FreeType reads and
// that draws the probe character; else false, with a text naming the file.
[[nodiscard]] bool CheckFont(std::string_view face, int weight, char32_t probe, std::string* error);

// The font that fresh device contexts hold: the default face at -12 times the
// display scale (Startup in platform/system.h sets it).
std::shared_ptr<const Font> DefaultFont();
void SetDefaultFontHeight(int height);

}  // namespace plat
