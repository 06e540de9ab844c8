/*
 * Reads two deep-sky catalogues into plain lists of entries. ReadDsoCatalog unpacks its file into
 * memory and hands the bytes to DecodeDsoStream, which takes the fields in stream order through
 * QtStream and tests for failure once per object. ReadOpenNgc steps through the rows of one query
 * and keeps those with an NGC or IC identifier and usable numbers. Both return false with a reason
 * when a source can't be read or yields no entry, and the output list may then hold the entries
 * read so far.
 */
#include "tools/ppcbuild/deepsky_sources.h"

#include <sqlite3.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace ppc {

namespace {

// A big-endian Qt data stream: unsigned integers, doubles (the stream's
// floating-point precision is double) and strings as a byte length followed
// by UTF-16 code units (0xFFFFFFFF for a null string).
class QtStream {
 public:
  // Keeps a reference, so the byte vector must outlive the stream.
  explicit QtStream(const std::vector<uint8_t>& bytes) : b_(bytes) {}
  // Once false it stays false, and later reads give 0 or an empty text without moving on. A caller
  // can therefore read a whole object and ask once at its end.
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ >= b_.size(); }
  size_t pos() const { return pos_; }

  uint32_t U32() {
    if (!Need(4)) return 0;
    const uint8_t* p = b_.data() + pos_;
    pos_ += 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  }
  double F64() {
    if (!Need(8)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | b_[pos_ + size_t(i)];
    pos_ += 8;
    double d;
    // Copies the bit pattern; a cast from integer to double would convert the value instead.
    std::memcpy(&d, &v, sizeof d);
    return d;
  }
  // The text as UTF-8.
  std::string Str() {
    const uint32_t n = U32();
    // A null string is valid and leaves ok() true, unlike a length that runs past the end.
    if (!ok_ || n == 0xFFFFFFFFu) return {};
    // The length counts bytes, and a UTF-16 unit takes two, so an odd length means a broken
    // stream.
    if (n % 2 != 0 || !Need(n)) {
      ok_ = false;
      return {};
    }
    std::string s;
    for (uint32_t i = 0; i < n; i += 2) {
      uint32_t u = (uint32_t(b_[pos_ + i]) << 8) | b_[pos_ + i + 1];
      // The test of i + 3 keeps the second unit inside this string. D83C DF0C gives 0x10000 +
      // 0xF000 + 0x30C = 0x1F30C, and the extra step of i skips the unit just used.
      if (u >= 0xD800 && u < 0xDC00 && i + 3 < n) {  // surrogate pair
        const uint32_t lo = (uint32_t(b_[pos_ + i + 2]) << 8) | b_[pos_ + i + 3];
        u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      }
      if (u < 0x80) {
        s += char(u);
      } else if (u < 0x800) {
        // U+00E9 becomes the bytes C3 A9.
        s += char(0xC0 | (u >> 6));
        s += char(0x80 | (u & 0x3F));
      } else if (u < 0x10000) {
        s += char(0xE0 | (u >> 12));
        s += char(0x80 | ((u >> 6) & 0x3F));
        s += char(0x80 | (u & 0x3F));
      } else {
        s += char(0xF0 | (u >> 18));
        s += char(0x80 | ((u >> 12) & 0x3F));
        s += char(0x80 | ((u >> 6) & 0x3F));
        s += char(0x80 | (u & 0x3F));
      }
    }
    pos_ += n;
    return s;
  }

 private:
  [[nodiscard]] bool Need(size_t n) {
    // pos_ never passes the size, so the subtraction can't wrap, whereas pos_ + n could for a huge
    // n.
    if (!ok_ || b_.size() - pos_ < n) {
      ok_ = false;
      return false;
    }
    return true;
  }
  const std::vector<uint8_t>& b_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

bool DecodeDsoStream(const std::vector<uint8_t>& bytes, std::vector<DsoEntry>& out,
                     std::string& error) {
  QtStream in(bytes);
  const std::string version = in.Str();
  in.Str();  // edition
  // The layout read below belongs to versions that start with "3."; with another one the fields
  // would be misread. Up to here the caller's list is untouched.
  if (!in.ok() || version.rfind("3.", 0) != 0) {
    error = "DSO catalogue: unknown stream version \"" + version + "\"";
    return false;
  }
  out.clear();
  while (!in.atEnd()) {
    DsoEntry e;
    // The stream has no field names or object lengths, so these reads must keep the stream's order
    // and widths. One left out or swapped would shift whatever follows.
    e.id = in.U32();
    e.raRad = in.F64();
    e.decRad = in.F64();
    e.bMag = in.F64();
    e.vMag = in.F64();
    e.type = in.U32();
    e.morphology = in.Str();
    e.majorDeg = in.F64();
    e.minorDeg = in.F64();
    // Stored as a signed number: 0xFFFFFFFF comes out as -1.
    e.orientationDeg = int32_t(in.U32());
    // The values aren't kept, but their 48 bytes have to be passed to reach the next field.
    for (int i = 0; i < 6; ++i) in.F64();  // redshift, parallax, distance and their errors
    e.ngc = in.U32();
    e.ic = in.U32();
    e.m = in.U32();
    e.c = in.U32();
    e.b = in.U32();
    e.sh2 = in.U32();
    e.vdb = in.U32();
    e.rcw = in.U32();
    e.ldn = in.U32();
    e.lbn = in.U32();
    e.cr = in.U32();
    e.mel = in.U32();
    e.pgc = in.U32();
    e.ugc = in.U32();
    e.ced = in.Str();
    e.arp = in.U32();
    e.vv = in.U32();
    e.pk = in.Str();
    e.png = in.Str();
    e.snrg = in.Str();
    e.aco = in.Str();
    e.hcg = in.Str();
    e.eso = in.Str();
    e.vdbh = in.Str();
    e.dwb = in.U32();
    e.tr = in.U32();
    e.st = in.U32();
    e.ru = in.U32();
    e.vdbha = in.U32();
    if (!in.ok()) {
      error = "DSO catalogue: stream ends inside object " + std::to_string(out.size() + 1);
      return false;
    }
    out.push_back(std::move(e));
  }
  if (out.empty()) {
    error = "DSO catalogue: no objects";
    return false;
  }
  return true;
}

bool ReadDsoCatalog(const std::string& path, std::vector<DsoEntry>& out, std::string& error) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[1 << 16];
  int n;
  while ((n = gzread(f, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  // gzread gives 0 at the end of the data and a negative number on an error, so n alone tells the
  // two apart after the loop.
  const bool failed = n < 0;
  gzclose(f);
  if (failed) {
    error = "cannot decompress " + path;
    return false;
  }
  return DecodeDsoStream(bytes, out, error);
}

namespace {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementCloser {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

// "NGC0224" -> NGC 224; "NGC1530A" -> NGC 1530, a component; false for
// anything else.
[[nodiscard]] bool ParseIdentifier(const char* id, bool& ic, int32_t& number, bool& component) {
  // SQLite returns a null pointer for the text of a NULL column.
  if (!id) return false;
  size_t skip;
  if (std::strncmp(id, "NGC", 3) == 0) {
    ic = false;
    skip = 3;
  } else if (std::strncmp(id, "IC", 2) == 0) {
    ic = true;
    skip = 2;
  } else {
    return false;
  }
  const char* p = id + skip;
  number = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p, ++digits) number = number * 10 + (*p - '0');
  // Whatever follows the digits marks a component, be it a letter or a longer suffix.
  component = *p != 0;
  return digits > 0 && digits <= 4 && number > 0;
}

double ColumnOr(sqlite3_stmt* s, int column, double none) {
  // SQLite reads NULL as 0.0, which would pass for a real magnitude of 0, hence the substitute.
  // The type is asked before the value, since a conversion may change it.
  return sqlite3_column_type(s, column) == SQLITE_NULL ? none : sqlite3_column_double(s, column);
}

}  // namespace

bool ReadOpenNgc(const std::string& path, std::vector<NgcEntry>& out, std::string& error) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open " + path;
    // A failed open usually still leaves a handle to release; closing a null one does nothing.
    sqlite3_close(raw);
    return false;
  }
  std::unique_ptr<sqlite3, DbCloser> db(raw);
  sqlite3_stmt* rawStatement = nullptr;
  const char* query =
      "SELECT catalog_identifier, type, ra, dec, magnitude, major_axis, minor_axis, "
      "position_angle FROM cat";
  if (sqlite3_prepare_v2(db.get(), query, -1, &rawStatement, nullptr) != SQLITE_OK) {
    error = path + ": " + sqlite3_errmsg(db.get());
    return false;
  }
  // Declared after db, so it is destroyed first. sqlite3_close refuses to close a connection that
  // still has an unfinalized statement.
  std::unique_ptr<sqlite3_stmt, StatementCloser> statement(rawStatement);
  out.clear();
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = statement.get();
    NgcEntry e;
    if (!ParseIdentifier(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), e.ic,
                         e.number, e.component))
      continue;
    e.type = sqlite3_column_int(s, 1);
    e.raDeg = sqlite3_column_double(s, 2);
    e.decDeg = sqlite3_column_double(s, 3);
    e.magnitude = ColumnOr(s, 4, 99);
    e.majorArcmin = ColumnOr(s, 5, 0);
    e.minorArcmin = ColumnOr(s, 6, 0);
    e.positionAngle = ColumnOr(s, 7, 0);
    // A database may hold infinities: a row the builder can't place or
    // encode is left out.
    if (!std::isfinite(e.raDeg) || !(e.decDeg >= -90 && e.decDeg <= 90) ||
        !std::isfinite(e.magnitude) || !std::isfinite(e.majorArcmin) ||
        !std::isfinite(e.minorArcmin) || !std::isfinite(e.positionAngle))
      continue;
    out.push_back(e);
  }
  // The loop also ends on an error, such as a damaged page; only SQLITE_DONE means that the rows
  // were read to the end.
  if (rc != SQLITE_DONE) {
    error = path + ": " + sqlite3_errmsg(db.get());
    return false;
  }
  if (out.empty()) {
    error = path + ": no NGC or IC objects";
    return false;
  }
  return true;
}

}  // namespace ppc
