/*
 * Finds font files by face name and weight, opens them with FreeType and renders glyphs on demand.
 * Font::Create resolves the file through FindFontFile, takes its face from OpenFace, which shares
 * one open face among all sizes, and gives the font its own size object. Glyphs are then rendered
 * by Font::glyph and kept in that font's cache. The folders, the default height and the default
 * font are process-wide settings without locking; a folder change affects later lookups only, not
 * fonts already made.
 */
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace plat {

namespace {

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kDefaultStem = "DejaVuSansCondensed";

// FreeType's library handle, shared by every face so that it outlives them all.
struct Library {
  // Stays null when FreeType fails to start; OpenFace and Font::Create test for that.
  FT_Library lib = nullptr;
  Library() {
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  }
  ~Library() {
    if (lib) FT_Done_FreeType(lib);
  }
};

std::shared_ptr<Library> SharedLibrary() {
  static std::shared_ptr<Library> library = std::make_shared<Library>();
  return library;
}

std::string& FontFolder() {
  static std::string folder;
  return folder;
}

std::string& SystemFolderSetting() {
  static std::string folder;
  return folder;
}

std::string SystemFontFolder() { return SystemFolderSetting().empty() ? kDejaVuFolder : SystemFolderSetting(); }

int& DefaultHeight() {
  static int height = -12;
  return height;
}

std::shared_ptr<const Font>& DefaultFontSlot() {
  static std::shared_ptr<const Font> font;
  return font;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw, so a path that cannot be examined counts as no file.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string Joined(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path += name;
}

std::string InFolder(const std::string& folder, std::string_view name) {
  if (folder.empty()) return {};
  std::string path = Joined(folder, name);
  return IsFile(path) ? path : std::string();
}

// A face name is a file name stem; it must not reach outside the folders.
bool SafeName(std::string_view face) {
  return face.find('/') == std::string_view::npos && face.find("..") == std::string_view::npos;
}

// One opened font file, shared by the fonts of every size made from it: each
// font has a size object of its own on the face and activates it before use.
struct Face {
  std::shared_ptr<Library> library;
  FT_Face face = nullptr;
  // The body runs before the members are destroyed, so the library is still alive when the face is
  // closed.
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

// The face of a file: the one already open while any font uses it.
std::shared_ptr<Face> OpenFace(const std::string& file) {
  static std::unordered_map<std::string, std::weak_ptr<Face>> open;
  // The map holds weak pointers, so it keeps no file open by itself. A failed open leaves an empty
  // entry, and the next call tries again.
  if (std::shared_ptr<Face> face = open[file].lock()) return face;
  auto face = std::make_shared<Face>();
  face->library = SharedLibrary();
  if (!face->library->lib || FT_New_Face(face->library->lib, file.c_str(), 0, &face->face) != 0) {
    face->face = nullptr;
    return nullptr;
  }
  open[file] = face;
  return face;
}

}  // namespace

struct Font::Impl {
  std::shared_ptr<Face> face;
  FT_Size size = nullptr;
  bool embolden = false;
  mutable std::unordered_map<char32_t, Glyph> cache;
  // The size must go before the face: closing a face also frees its sizes, and the face member is
  // released only after this body.
  ~Impl() {
    if (size) FT_Done_Size(size);
  }
};

void SetFontFolder(std::string folder) { FontFolder() = std::move(folder); }

void SetSystemFontFolder(std::string folder) { SystemFolderSetting() = std::move(folder); }

std::string FindFontFile(std::string_view face, int weight) {
  const bool bold = weight >= 600;
  std::string found;
  // The symbol face has one file per folder, so the weight plays no part.
  if (face == "ZIDUVIR_") {
    if (!(found = InFolder(FontFolder(), "ZIDUVIR_.ttf")).empty()) return found;
    return InFolder(SystemFontFolder(), "DejaVuSans-Bold.ttf");
  }
  // A face of neither folder falls back to the default face.
  std::vector<std::string> stems{kDefaultStem};
  if (!face.empty() && SafeName(face) && face != kDefaultStem) stems.insert(stems.begin(), std::string(face));
  // All folders are tried for the requested face before the default one. Within a folder the bold
  // file comes first, yet a regular file in the program's folder wins over a bold one in the
  // system's; Font::Create then thickens it.
  for (const std::string& stem : stems) {
    for (const std::string& folder : {FontFolder(), SystemFontFolder()}) {
      if (bold && !(found = InFolder(folder, stem + "-Bold.ttf")).empty()) return found;
      if (!(found = InFolder(folder, stem + ".ttf")).empty()) return found;
    }
  }
  return {};
}

bool CheckFont(std::string_view face, int weight, char32_t probe, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const std::string file = FindFontFile(face, weight);
  if (file.empty()) {
    const std::string own = FontFolder();
    if (face == "ZIDUVIR_")
      return fail("font file " + Joined(SystemFontFolder(), "DejaVuSans-Bold.ttf") + " not found" +
                  (own.empty() ? std::string() : " (nor " + Joined(own, "ZIDUVIR_.ttf") + ")"));
    return fail("font file " + Joined(SystemFontFolder(), std::string(kDefaultStem) + ".ttf") + " not found");
  }
  std::string why;
  std::shared_ptr<Font> font = Font::Create({-12, weight, std::string(face)}, &why);
  if (!font) return fail("font file " + file + " cannot be read (" + why + ")");
  // Font::glyph leaves the advance at 0 when the character cannot be loaded.
  if (font->glyph(probe).advance <= 0) return fail("font file " + file + " is damaged: it draws no letters");
  return true;
}

Font::Font(FontSpec spec, std::unique_ptr<Impl> impl, std::string file)
    : spec_(std::move(spec)), impl_(std::move(impl)), file_(std::move(file)) {
  const FT_Size_Metrics& m = impl_->size->metrics;
  // FreeType gives these in 1/64 pixel; adding 63 before the shift rounds up, so 11.25 pixels
  // (720) becomes 783 >> 6 = 12. The descender is negative below the baseline, hence the sign
  // change.
  metrics_.ascent = static_cast<int>((m.ascender + 63) >> 6);
  metrics_.descent = static_cast<int>((-m.descender + 63) >> 6);
  metrics_.height = metrics_.ascent + metrics_.descent;
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Create(const FontSpec& requested, std::string* error) {
  FontSpec spec = requested;
  if (spec.height == 0) spec.height = -12;
  auto fail = [&](std::string why) -> std::shared_ptr<Font> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // Checked before the height is negated and converted to an unsigned em size.
  if (spec.height < -2000 || spec.height > 2000) return fail("font height out of range");
  std::string file = FindFontFile(spec.face, spec.weight);
  if (file.empty()) return fail("no font file for face \"" + spec.face + "\"");
  if (!SharedLibrary()->lib) return fail("FreeType could not start");
  auto impl = std::make_unique<Impl>();
  impl->face = OpenFace(file);
  if (!impl->face) return fail("not a font file FreeType can read: " + file);
  FT_Face face = impl->face->face;
  // The new size must be the active one, because FT_Set_Pixel_Sizes below acts on the face's
  // active size; otherwise it would resize another font sharing the face.
  if (FT_New_Size(face, &impl->size) != 0 || FT_Activate_Size(impl->size) != 0) {
    impl->size = nullptr;
    return fail("cannot size font " + file);
  }
  FT_UInt em = static_cast<FT_UInt>(-spec.height);
  if (spec.height > 0) {
    // Cell height: scale the em so that ascender + descender fill the cell.
    double cell = static_cast<double>(face->ascender - face->descender);
    double units = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    // With ascender 1900, descender -500 and 2048 units per em, a 24-pixel cell gives 24 * 2048 /
    // 2400 = 20.48, so an em of 20. It never drops below 1.
    em = static_cast<FT_UInt>(std::max(1.0, std::floor(spec.height * units / cell)));
  }
  if (FT_Set_Pixel_Sizes(face, 0, em) != 0) return fail("cannot size font " + file);
  // Bold is imitated only when the file found is not itself a bold face.
  impl->embolden = spec.weight >= 600 && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  return std::shared_ptr<Font>(new Font(spec, std::move(impl), file));
}

// The reference stays valid as long as the font: entries are not erased, and an unordered_map does
// not move its elements when it grows. A character that fails to load is cached too, as an empty
// glyph, so it is not tried again.
const Glyph& Font::glyph(char32_t code) const {
  auto it = impl_->cache.find(code);
  if (it != impl_->cache.end()) return it->second;
  Glyph g;
  FT_Face face = impl_->face->face;
  if (FT_Activate_Size(impl_->size) == 0 && FT_Load_Char(face, code, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0) {
    if (impl_->embolden) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = face->glyph->bitmap;
      if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        // The pixels are copied because the next load overwrites the face's glyph slot. FreeType's
        // rows are pitch bytes apart, the copy's are width apart: with width 5 and pitch 8, row 2
        // moves from offset 16 to 10.
        g.coverage.resize(static_cast<size_t>(g.width) * g.height);
        for (int y = 0; y < g.height; ++y)
          for (int x = 0; x < g.width; ++x)
            g.coverage[static_cast<size_t>(y) * g.width + x] = bm.buffer[y * bm.pitch + x];
      }
      g.left = face->glyph->bitmap_left;
      g.top = face->glyph->bitmap_top;
    }
    // Rounded to the nearest pixel: 7.5 pixels (480) gives 512 >> 6 = 8. Read after the
    // emboldening, which widens the advance.
    g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
  return impl_->cache.emplace(code, std::move(g)).first->second;
}

// A plain sum of whole-pixel advances, without kerning.
int Font::TextWidth(std::u32string_view text) const {
  int w = 0;
  for (char32_t c : text) w += glyph(c).advance;
  return w;
}

std::shared_ptr<const Font> DefaultFont() {
  auto& font = DefaultFontSlot();
  // If creation fails the slot stays null: the caller gets null, and the next call tries again.
  if (!font) font = Font::Create({DefaultHeight(), 400, ""});
  return font;
}

void SetDefaultFontHeight(int height) {
  if (height == DefaultHeight() && DefaultFontSlot()) return;
  DefaultHeight() = height;
  // Only the shared slot is emptied. Fonts still held elsewhere live on, and the next DefaultFont
  // call builds one at the new height.
  DefaultFontSlot().reset();
}

}  // namespace plat
