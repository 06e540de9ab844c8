/*
 * Turns PNG and JPEG bytes into a Surface, and a Surface into a PNG file. Loading reads the file,
 * picks a decoder by its first bytes, checks the size the header gives before allocating pixels,
 * unpacks to 8-bit RGB rows without padding and converts those to Pixel. Saving packs the surface
 * the same way, encodes it in memory and only then writes the file. Decoding failures come back as
 * text in the result's error, which LoadImageFile prefixes with the path.
 */
#include "platform/image.h"

#include "platform/core/files.h"
#include "platform/core/named_file.h"

#include <png.h>
#include <turbojpeg.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace plat {

namespace {

// --- PNG reading. libpng reports errors by longjmp: the functions that call
// setjmp hold no objects with destructors, so the jump skips no clean-up.

struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const uint8_t* data = nullptr;
  // pos never passes size: PngRead checks before it advances.
  size_t size = 0, pos = 0;
  // Filled by PngError just before it jumps; while it is empty, DecodePng uses a general text
  // instead.
  char message[160] = {};
};

// libpng requires that an error handler never returns. The text is copied first, since the jump
// lands in a setjmp branch that only returns false.
void PngError(png_structp png, png_const_charp text) {
  auto* r = static_cast<PngReader*>(png_get_error_ptr(png));
  if (r) std::snprintf(r->message, sizeof r->message, "%s", text ? text : "error");
  png_longjmp(png, 1);
}

// Used for reading and writing alike; without a handler libpng would print its warnings to stderr.
void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
  // Compared by subtraction, so a huge n cannot wrap a sum. With size 100 and pos 90, a request
  // for 16 exceeds the 10 left, and png_error jumps out before the copy.
  if (n > r->size - r->pos) png_error(png, "file is truncated");
  std::memcpy(out, r->data + r->pos, n);
  r->pos += n;
}

// Reads up to the pixel data and sets the conversions, so that PngReadRows gets three bytes per
// pixel. False on a libpng error or if the row length still doesn't fit.
bool PngReadHeader(PngReader& r, png_uint_32* w, png_uint_32* h) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_set_read_fn(r.png, &r, PngRead);
  // Bounds each side while the header is parsed; the product of the two is left to SizeAcceptable.
  png_set_user_limits(r.png, kMaxImageSide, kMaxImageSide);
  png_read_info(r.png, r.info);
  int depth = png_get_bit_depth(r.png, r.info);
  int type = png_get_color_type(r.png, r.info);
  // Plain 8-bit RGB whatever the file holds; no gamma or colour-space handling.
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
  if (depth == 16) png_set_strip_16(r.png);
  if (type & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(r.png);
  // Transparency is dropped, not blended: the tRNS entry becomes an alpha channel, which is then
  // stripped, so a see-through pixel keeps its stored colour.
  if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) {
    png_set_tRNS_to_alpha(r.png);
    png_set_strip_alpha(r.png);
  }
  png_set_interlace_handling(r.png);
  // Applies the conversions to info; without it the row length below would describe the file's own
  // layout.
  png_read_update_info(r.png, r.info);
  *w = png_get_image_width(r.png, r.info);
  *h = png_get_image_height(r.png, r.info);
  // The caller allots exactly w * 3 bytes a row, so a 10 pixel wide picture must report 30;
  // anything longer would overrun the buffer.
  return png_get_rowbytes(r.png, r.info) == static_cast<size_t>(*w) * 3;
}

// Needs its own setjmp, since the jump target set in PngReadHeader died when that function
// returned. The caller owns the rows, which must match the size read there.
bool PngReadRows(PngReader& r, png_bytepp rows) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_read_image(r.png, rows);
  // Reads on to the end chunk, so a file cut off after its last pixel row fails too.
  png_read_end(r.png, nullptr);
  return true;
}

ImageResult Fail(std::string why) {
  ImageResult out;
  out.error = std::move(why);
  return out;
}

// Takes 64-bit sides and bounds both before multiplying, so the product is computed only for sides
// within the limit. Zero and negative sides are refused.
bool SizeAcceptable(int64_t w, int64_t h) {
  return w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

// Expects rgb to hold h rows of w * 3 bytes, first row first and without padding.
Surface FromRgb(const std::vector<uint8_t>& rgb, int w, int h, RowOrder order) {
  Surface s(w, h, order);
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = rgb.data() + static_cast<size_t>(y) * w * 3;
    Pixel* out = s.line(y);
    for (int x = 0; x < w; ++x, in += 3) out[x] = ToPixel(Rgb(in[0], in[1], in[2]));
  }
  return s;
}

// --- PNG writing

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // The encoded file so far, grown by PngAppend.
  std::string bytes;
  char message[160] = {};
};

void PngAppend(png_structp png, png_bytep data, png_size_t size) {
  static_cast<PngWriter*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), size);
}

void PngWriteError(png_structp png, png_const_charp text) {
  auto* w = static_cast<PngWriter*>(png_get_error_ptr(png));
  if (w) std::snprintf(w->message, sizeof w->message, "%s", text ? text : "error");
  png_longjmp(png, 1);
}

// The null flush callback fits output that only goes to memory. As in reading, the rows belong to
// the caller, so a jump back here leaks nothing.
bool PngWriteAll(PngWriter& w, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_set_write_fn(w.png, &w, PngAppend, nullptr);
  png_set_IHDR(w.png, w.info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  png_write_image(w.png, rows);
  png_write_end(w.png, nullptr);
  return true;
}

}  // namespace

ImageResult DecodePng(std::span<const uint8_t> bytes, RowOrder order) {
  // The length is tested first because the signature check reads 8 bytes.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return Fail("not a PNG file");
  PngReader r;
  r.data = bytes.data();
  r.size = bytes.size();
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, PngError, PngWarning);
  if (!r.png) return Fail("out of memory");
  r.info = png_create_info_struct(r.png);
  if (!r.info) {
    png_destroy_read_struct(&r.png, nullptr, nullptr);
    return Fail("out of memory");
  }
  png_uint_32 w = 0, h = 0;
  ImageResult out;
  if (!PngReadHeader(r, &w, &h)) {
    out.error = r.message[0] ? r.message : "unsupported PNG layout";
  } else if (!SizeAcceptable(w, h)) {
    out.error = "picture too large";
  } else {
    // Allocated only once the size has passed, so a tiny file claiming a vast picture is refused
    // without the memory being taken. Row y starts at y * w * 3: for w = 10, row 2 starts at byte
    // 60.
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgb.data() + static_cast<size_t>(y) * w * 3;
    if (!PngReadRows(r, rows.data()))
      out.error = r.message[0] ? r.message : "bad PNG data";
    else
      out.surface = FromRgb(rgb, static_cast<int>(w), static_cast<int>(h), order);
  }
  // Both failures and success come through here once the two structs exist.
  png_destroy_read_struct(&r.png, &r.info, nullptr);
  return out;
}

ImageResult DecodeJpeg(std::span<const uint8_t> bytes, RowOrder order) {
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8) return Fail("not a JPEG file");
  tjhandle tj = tjInitDecompress();
  if (!tj) return Fail("out of memory");
  ImageResult out;
  int w = 0, h = 0, subsamp = 0, space = 0;
  auto* data = const_cast<unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned long>(bytes.size());
  if (tjDecompressHeader3(tj, data, size, &w, &h, &subsamp, &space) != 0) {
    // Copied into the result before tjDestroy, as the text belongs to the handle.
    out.error = tjGetErrorStr2(tj);
  } else if (!SizeAcceptable(w, h)) {
    out.error = "picture too large";
  } else {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    // A damaged stream that still gives a full picture is only a warning.
    // Scans are limited: each costs a pass over the picture, and a small file
    // can repeat one thousands of times.
    if (tjDecompress2(tj, data, size, rgb.data(), w, w * 3, h, TJPF_RGB, TJFLAG_ACCURATEDCT | TJFLAG_LIMITSCANS) != 0 &&
        tjGetErrorCode(tj) == TJERR_FATAL)
      out.error = tjGetErrorStr2(tj);
    else
      out.surface = FromRgb(rgb, w, h, order);
  }
  tjDestroy(tj);
  return out;
}

// Goes by content alone, so a PNG named as a JPEG still loads.
ImageResult DecodeImage(std::span<const uint8_t> bytes, RowOrder order) {
  if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0) return DecodePng(bytes, order);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return DecodeJpeg(bytes, order);
  return Fail(bytes.empty() ? "empty file" : "unknown picture format");
}

ImageResult LoadImageFile(const std::string& path, RowOrder order) {
  // A huge file is no picture of ours and would only fill the memory: the
  // read looks at the size of what its walk opened before reading any of it.
  const std::string tooLarge = "larger than any picture shown here (at most " +
                               std::to_string(kMaxImageFileBytes >> 20) + " MB)";
  const FileContent file = ReadRegularFile(path, kMaxImageFileBytes);
  switch (file.failure) {
    case ReadFailure::None: break;
    case ReadFailure::Missing: return Fail(path + ": " + kImageMissing);
    case ReadFailure::TooLong: return Fail(path + ": " + tooLarge);
    default: return Fail(path + ": " + file.reason);
  }
  const auto* data = reinterpret_cast<const uint8_t*>(file.data.data());
  // The span only views file.data, which lives until this function returns.
  ImageResult r = DecodeImage(std::span<const uint8_t>(data, file.data.size()), order);
  if (!r.ok()) r.error = path + ": " + r.error;
  return r;
}

// Alpha is not saved. An encoding failure returns before the path is touched, so a file already
// there stays as it was.
bool SavePng(const Surface& surface, const std::string& path, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (surface.empty()) return fail("empty picture");
  const int w = surface.width(), h = surface.height();
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    uint8_t* out = rgb.data() + static_cast<size_t>(y) * w * 3;
    rows[static_cast<size_t>(y)] = out;
    const Pixel* in = surface.line(y);
    for (int x = 0; x < w; ++x) {
      Color c = ToColor(in[x]);
      *out++ = static_cast<uint8_t>(RedOf(c));
      *out++ = static_cast<uint8_t>(GreenOf(c));
      *out++ = static_cast<uint8_t>(BlueOf(c));
    }
  }
  PngWriter wr;
  wr.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &wr, PngWriteError, PngWarning);
  // If either creation fails, info is null, encoding is skipped and the destroy call below copes
  // with the null pointers.
  wr.info = wr.png ? png_create_info_struct(wr.png) : nullptr;
  const bool ok = wr.info && PngWriteAll(wr, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), rows.data());
  png_destroy_write_struct(&wr.png, &wr.info);
  if (!ok) return fail(wr.message[0] ? wr.message : "write failed");
  // The path is the user's to name, a shared temporary folder's included.
  return WriteNamedFile(path, wr.bytes, error, 0666);
}

}  // namespace plat
