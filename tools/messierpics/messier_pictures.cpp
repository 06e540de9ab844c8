/*
 * Recognises Messier textures by file name, gathers picture credits from a JSON text and converts
 * PNG files to smaller JPEGs. For the credits, the text is first parsed into a tree, which is then
 * searched at every level for objects holding both an image name and its credits. For a picture,
 * the PNG is decoded to packed 8-bit RGB, averaged down to the size limit, compressed in memory
 * and only then written. Failures are reported through the caller's error string, and no state is
 * kept between calls.
 */
#include "tools/messierpics/messier_pictures.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace messierpics {

// Returns 0 for a name that is no Messier texture. Text between the number and the ending is
// ignored, so "m31-a.png" gives 31; "m031.png" is refused for its leading zero.
int MessierNumberOf(std::string_view name) {
  if (name == "pleiades.png") return 45;
  constexpr std::string_view kEnd = ".png";
  if (name.size() < 2 + kEnd.size() || name[0] != 'm' || name.substr(name.size() - kEnd.size()) != kEnd) return 0;
  size_t i = 1;
  // The loop stops once n exceeds 110, so a long run of digits cannot overflow: "m1101.png"
  // reaches 1101 and is refused below.
  int n = 0;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && n <= 110) n = n * 10 + (name[i++] - '0');
  if (i == 1 || name[1] == '0') return 0;
  return n >= 1 && n <= 110 ? n : 0;
}

namespace {

// A small JSON reader: enough to walk objects, arrays and strings of a
// texture list; numbers, true, false and null are skipped.
class Json {
 public:
  explicit Json(std::string_view text) : s_(text) {}

  // A node of the parsed tree; kind tells which members are filled. Numbers and literals stay
  // kOther, and their text is not kept.
  struct Value {
    enum Kind { kOther, kString, kObject, kArray } kind = kOther;
    std::string text;
    std::vector<std::string> keys;  // objects: keys[i] names values[i]
    std::vector<Value> values;
    std::vector<Value> items;  // arrays
  };

  // Only blanks may follow the value. Since pos_ stays where reading stopped, the message can
  // point near the fault. It is never reset, so a reader serves for one parse.
  bool Parse(Value* out, std::string* error) {
    if (!ParseValue(out, 0) || (Blank(), pos_ != s_.size())) {
      if (error) *error = "not valid JSON near byte " + std::to_string(pos_);
      return false;
    }
    return true;
  }

 private:
  void Blank() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // Skips blanks first, then consumes the character only if it matches, so callers can try one and
  // go on to another.
  bool Eat(char c) {
    Blank();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool ParseString(std::string* out) {
    if (!Eat('"')) return false;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      char c = s_[pos_++];
      if (c == '\\' && pos_ < s_.size()) {
        c = s_[pos_++];
        if (c == 'u') {  // kept as is: credits are plain names
          out->append("\\u");
          continue;
        }
        if (c == 'n') c = ' ';
        if (c == 't') c = ' ';
      }
      out->push_back(c);
    }
    // The loop also ends when the text runs out; this then fails, which rejects an unclosed
    // string.
    return Eat('"');
  }
  bool ParseValue(Value* v, int depth) {
    // Limits the recursion, and with it the stack used on deeply nested input.
    if (depth > 64) return false;
    Blank();
    if (pos_ >= s_.size()) return false;
    const char c = s_[pos_];
    if (c == '"') {
      v->kind = Value::kString;
      return ParseString(&v->text);
    }
    if (c == '{') {
      ++pos_;
      v->kind = Value::kObject;
      // The empty object is handled apart because the loop requires a member after "{" and after
      // each comma; a trailing comma is therefore an error. Arrays work the same way.
      if (Eat('}')) return true;
      do {
        std::string key;
        Value member;
        if (!ParseString(&key) || !Eat(':') || !ParseValue(&member, depth + 1)) return false;
        v->keys.push_back(std::move(key));
        v->values.push_back(std::move(member));
      } while (Eat(','));
      return Eat('}');
    }
    if (c == '[') {
      ++pos_;
      v->kind = Value::kArray;
      if (Eat(']')) return true;
      do {
        Value item;
        if (!ParseValue(&item, depth + 1)) return false;
        v->items.push_back(std::move(item));
      } while (Eat(','));
      return Eat(']');
    }
    // A number or a literal.
    const size_t start = pos_;
    while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '-' ||
                                s_[pos_] == '+' || s_[pos_] == '.'))
      ++pos_;
    // At least one character must be taken, so a stray comma or bracket is an error, not an empty
    // value.
    return pos_ > start;
  }

  // Only a view: the text must outlive the reader.
  std::string_view s_;
  size_t pos_ = 0;
};

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Keys are compared in lower case, so the key passed in must be lower case already. The first
// match wins, and the pointer is valid only as long as the tree.
const Json::Value* Member(const Json::Value& object, std::string_view key) {
  for (size_t i = 0; i < object.keys.size(); ++i)
    if (Lower(object.keys[i]) == key) return &object.values[i];
  return nullptr;
}

// Goes on into the members even after a match, so entries nested at any depth are found. A
// repeated image name keeps the credit met last.
void Collect(const Json::Value& v, std::map<std::string, std::string>* credits) {
  if (v.kind == Json::Value::kObject) {
    const Json::Value* url = Member(v, "imageurl");
    const Json::Value* credit = Member(v, "imagecredits");
    if (url && url->kind == Json::Value::kString && credit && credit->kind == Json::Value::kObject) {
      const Json::Value* who = Member(*credit, "short");
      const Json::Value* info = Member(*credit, "infourl");
      // Either part may stand alone; the blank is added only between two. With neither, no entry
      // is made.
      std::string text = who && who->kind == Json::Value::kString ? who->text : "";
      if (info && info->kind == Json::Value::kString && !info->text.empty())
        text += (text.empty() ? "" : " ") + info->text;
      if (!text.empty()) (*credits)[url->text] = text;
    }
    for (const auto& member : v.values) Collect(member, credits);
  }
  if (v.kind == Json::Value::kArray)
    for (const auto& item : v.items) Collect(item, credits);
}

struct Rgb8 {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGB, top-down
};

// libpng's messages become the error text instead of going to stderr.
void PngError(png_structp png, png_const_charp message) {
  // The pointer is the reason string that ReadPng handed over when it created the reader.
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  if (text) *text = message;
  // libpng does not allow its error handler to return; the jump lands at the setjmp in ReadPng.
  png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

bool ReadPng(const std::string& path, Rgb8* out, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = path + ": cannot open";
    return false;
  }
  std::string reason;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    if (png) png_destroy_read_struct(&png, nullptr, nullptr);
    std::fclose(f);
    *error = path + ": out of memory";
    return false;
  }
  // Declared ahead of setjmp, so a jump back does not skip its destructor.
  std::vector<png_bytep> rows;
  // Reached a second time, with a non-zero value, when libpng reports an error; the reader and the
  // file are then released here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    *error = path + ": not a readable PNG (" + reason + ")";
    return false;
  }
  png_init_io(png, f);
  png_set_user_limits(png, 16384, 16384);
  png_read_info(png, info);
  // Palette, low-bit and grey images, 16-bit samples and alpha are all brought to three bytes per
  // pixel, the layout the buffer below is sized for. The update call must follow these settings.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  out->width = int(png_get_image_width(png, info));
  out->height = int(png_get_image_height(png, info));
  out->pixels.assign(size_t(out->width) * out->height * 3, 0);
  rows.resize(size_t(out->height));
  for (int y = 0; y < out->height; ++y) rows[size_t(y)] = out->pixels.data() + size_t(y) * out->width * 3;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

// Each output pixel averages the source pixels its area covers.
Rgb8 Shrink(const Rgb8& in, int maxSide) {
  // Pictures are never enlarged. With a limit of 480, 960x600 becomes 480x300.
  const int longer = std::max(in.width, in.height);
  if (longer <= maxSide) return in;
  Rgb8 out;
  // The shorter side stays at least 1: for 2000x3, 3 * 480 / 2000 would be 0.
  out.width = std::max(1, int(int64_t(in.width) * maxSide / longer));
  out.height = std::max(1, int(int64_t(in.height) * maxSide / longer));
  out.pixels.resize(size_t(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    // Neighbouring ranges meet without gap or overlap: five rows shrunk to two are split into 0-1
    // and 2-4.
    const int y0 = int(int64_t(y) * in.height / out.height), y1 = std::max(y0 + 1, int(int64_t(y + 1) * in.height / out.height));
    for (int x = 0; x < out.width; ++x) {
      const int x0 = int(int64_t(x) * in.width / out.width), x1 = std::max(x0 + 1, int(int64_t(x + 1) * in.width / out.width));
      uint32_t sum[3] = {0, 0, 0};
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
          for (int c = 0; c < 3; ++c) sum[c] += in.pixels[(size_t(yy) * in.width + xx) * 3 + c];
      const uint32_t n = uint32_t((y1 - y0) * (x1 - x0));
      // Adding half of n rounds to nearest: a sum of 7 over 4 pixels gives 2.
      for (int c = 0; c < 3; ++c) out.pixels[(size_t(y) * out.width + x) * 3 + c] = uint8_t((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace

// Invalid JSON gives an empty map and a message; on success the error string is left as it was.
std::map<std::string, std::string> ReadCredits(std::string_view json, std::string* error) {
  Json::Value root;
  std::map<std::string, std::string> credits;
  if (Json(json).Parse(&root, error)) Collect(root, &credits);
  return credits;
}

bool ConvertPngToJpeg(const std::string& png, const std::string& jpeg, int maxSide, int quality, std::string* error) {
  Rgb8 image;
  if (!ReadPng(png, &image, error)) return false;
  const Rgb8 small = Shrink(image, maxSide);
  tjhandle tj = tjInitCompress();
  if (!tj) {
    *error = "cannot start the JPEG encoder";
    return false;
  }
  // Starting from null lets the encoder allocate the buffer, which tjFree releases below on both
  // paths.
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  const int failed = tjCompress2(tj, small.pixels.data(), small.width, 0, small.height, TJPF_RGB, &bytes, &size,
                                 TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
  bool ok = !failed;
  if (ok) {
    // Opened only after compression has succeeded, so a failed encode leaves an existing file
    // alone.
    std::ofstream out(jpeg, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
    ok = bool(out);
    if (!ok) *error = jpeg + ": cannot write";
  } else {
    *error = jpeg + ": " + tjGetErrorStr2(tj);
  }
  tjFree(bytes);
  tjDestroy(tj);
  return ok;
}

}  // namespace messierpics
