/*
 * Makes small deep-sky source catalogues from CSV test data and runs the catalogue builder on
 * them. The two fixture functions turn CSV rows into records, and the two writers store those
 * records as a gzip-compressed binary stream and as an SQLite database. BuildObjectFixture chains
 * these steps in a folder given by the caller and then builds the object files from the results.
 * ResetObjectCatalogs stands apart from that chain: it resets program-wide catalogue state and
 * sets the program folder.
 */
#include "tests/catalog/deepsky_fixture.h"

#include <sqlite3.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "catalog/catalog_set.h"
#include "catalog/named_list_tables.h"
#include "catalog/named_lists.h"
#include "records/preferences.h"
#include "tools/ppcbuild/deepsky_builder.h"
#include "tools/ppcbuild/ppc_writer.h"
#include "tools/ppcbuild/sources.h"

namespace fs = std::filesystem;

namespace {

// Rows of a CSV file without its comment and header lines; a quoted field
// may hold commas.
std::vector<std::vector<std::string>> ReadCsv(const std::string& name) {
  std::ifstream in(std::string(ORV_TEST_DATA) + "/" + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool header = true;
  // A file that cannot be opened ends this loop at once, so the caller gets no rows and no error.
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    // Starting with one field and adding one per comma keeps empty columns, so callers can index
    // by position: a,"b,c", gives a, then b,c, then an empty field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char ch : line) {
      if (ch == '"') quoted = !quoted;
      else if (ch == ',' && !quoted) fields.emplace_back();
      else fields.back() += ch;
    }
    rows.push_back(fields);
  }
  return rows;
}

// An empty field yields the given default, which lets callers tell a missing magnitude (99) from a
// real 0.
double Num(const std::string& s, double none = 0) { return s.empty() ? none : std::atof(s.c_str()); }

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Collects bytes in big-endian order whatever the host's own order. A string is its length in
// bytes, then two bytes per character, so A1 becomes 00 00 00 04 00 41 00 31.
class StreamWriter {
 public:
  void U32(uint32_t v) {
    for (int i = 3; i >= 0; --i) b_.push_back(uint8_t(v >> (8 * i)));
  }
  void F64(double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int i = 7; i >= 0; --i) b_.push_back(uint8_t(v >> (8 * i)));
  }
  void Str(const std::string& s) {  // ASCII texts only
    U32(uint32_t(s.size() * 2));
    for (char ch : s) {
      b_.push_back(0);
      b_.push_back(uint8_t(ch));
    }
  }
  const std::vector<uint8_t>& bytes() const { return b_; }

 private:
  std::vector<uint8_t> b_;
};

}  // namespace

// Columns are read by position, so each row needs at least 19 fields. Angles are converted from
// degrees to radians, and sizes are divided by 60, so 30 becomes 0.5 degrees.
std::vector<ppc::DsoEntry> FixtureDsoEntries() {
  std::vector<ppc::DsoEntry> out;
  for (const auto& f : ReadCsv("deepsky_dso.csv")) {
    ppc::DsoEntry e;
    e.id = uint32_t(Num(f[0]));
    e.raRad = Num(f[1]) * kDeg;
    e.decRad = Num(f[2]) * kDeg;
    e.bMag = Num(f[3], 99);
    e.vMag = Num(f[4], 99);
    e.type = uint32_t(Num(f[5]));
    e.morphology = f[6];
    e.majorDeg = Num(f[7]) / 60;
    e.minorDeg = Num(f[8]) / 60;
    e.orientationDeg = int32_t(Num(f[9]));
    e.ngc = uint32_t(Num(f[10]));
    e.ic = uint32_t(Num(f[11]));
    e.m = uint32_t(Num(f[12]));
    e.c = uint32_t(Num(f[13]));
    e.mel = uint32_t(Num(f[14]));
    e.sh2 = uint32_t(Num(f[15]));
    e.ugc = uint32_t(Num(f[16]));
    e.b = uint32_t(Num(f[17]));
    e.aco = f[18];
    out.push_back(e);
  }
  return out;
}

std::vector<NgcRow> FixtureNgcRows() {
  std::vector<NgcRow> out;
  // Holds the catalogue and number pairs already covered, so that the filler rows below never
  // repeat them.
  std::set<std::pair<bool, int32_t>> have;
  for (const auto& f : ReadCsv("deepsky_ngc.csv")) {
    NgcRow r;
    r.id = f[0];
    r.entry.ic = f[0].rfind("IC", 0) == 0;
    r.entry.number = std::atoi(f[0].c_str() + (r.entry.ic ? 2 : 3));
    r.entry.type = int(Num(f[1]));
    r.entry.raDeg = Num(f[2]);
    r.entry.decDeg = Num(f[3]);
    r.entry.magnitude = Num(f[4], 99);
    r.entry.majorArcmin = Num(f[5]);
    r.entry.minorArcmin = Num(f[6]);
    r.entry.positionAngle = Num(f[7]);
    // Anything but digits after the prefix marks a component: NGC0123A has number 123 and is one.
    // Components are not entered in the set, so a plain NGC 123 can still be added later.
    r.entry.component =
        f[0].find_first_not_of("0123456789", r.entry.ic ? 2 : 3) != std::string::npos;
    if (!r.entry.component) have.insert({r.entry.ic, r.entry.number});
    out.push_back(r);
  }
  std::vector<ListedObject> listed(std::begin(kMessierList), std::end(kMessierList));
  listed.insert(listed.end(), std::begin(kCaldwellList), std::end(kCaldwellList));
  for (int16_t n : kHerschelNgcList) listed.push_back({kCatNgc, n});
  for (int16_t n : kBestNgcList) listed.push_back({kCatNgc, n});
  // Plain galaxies NGC 1 to 1500 make the large file large enough (2000
  // records or more) to be taken for one.
  for (int32_t n = 1; n <= 1500; ++n) listed.push_back({kCatNgc, n});
  for (const ListedObject& l : listed) {
    if (l.Catalog != kCatIc && l.Catalog != kCatNgc) continue;
    const bool ic = l.Catalog == kCatIc;
    // The insert fails for a pair already present, so CSV rows win over filler and an object named
    // in several lists gets one row.
    if (!have.insert({ic, l.Number}).second) continue;
    NgcRow r;
    char id[16];
    std::snprintf(id, sizeof id, "%s%04d", ic ? "IC" : "NGC", int(l.Number));
    r.id = id;
    // Filler positions follow from the number and stay in range: NGC 100 gets right ascension 700
    // % 360 = 340 and declination 100 - 80 = 20.
    r.entry = {ic, l.Number, ppc::kNgcGalaxy, double(l.Number * 7 % 360),
               double(l.Number % 160 - 80), 12.0, 1.0, 0.5, 0};
    out.push_back(r);
  }
  return out;
}

// The stream has no record count or field tags, so the order and width of each write are the
// format. Note that b and sh2 come before the other catalogue numbers, unlike their CSV order.
void WriteDsoCatalog(const std::string& path, const std::vector<ppc::DsoEntry>& entries,
                     const std::string& version) {
  StreamWriter w;
  w.Str(version);
  w.Str("standard");
  for (const ppc::DsoEntry& e : entries) {
    w.U32(e.id);
    w.F64(e.raRad);
    w.F64(e.decRad);
    w.F64(e.bMag);
    w.F64(e.vMag);
    w.U32(e.type);
    w.Str(e.morphology);
    w.F64(e.majorDeg);
    w.F64(e.minorDeg);
    w.U32(uint32_t(e.orientationDeg));
    for (int i = 0; i < 6; ++i) w.F64(0);
    for (uint32_t v : {e.ngc, e.ic, e.m, e.c, e.b, e.sh2, e.vdb, e.rcw, e.ldn, e.lbn, e.cr, e.mel,
                       e.pgc, e.ugc})
      w.U32(v);
    w.Str(e.ced);
    w.U32(e.arp);
    w.U32(e.vv);
    for (const std::string* s : {&e.pk, &e.png, &e.snrg, &e.aco, &e.hcg, &e.eso, &e.vdbh}) w.Str(*s);
    for (uint32_t v : {e.dwb, e.tr, e.st, e.ru, e.vdbha}) w.U32(v);
  }
  gzFile f = gzopen(path.c_str(), "wb");
  gzwrite(f, w.bytes().data(), unsigned(w.bytes().size()));
  gzclose(f);
}

void WriteOpenNgc(const std::string& path, const std::vector<NgcRow>& rows) {
  // An old file must go first, since CREATE TABLE fails if the table is already there.
  fs::remove(path);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // One transaction spans all the inserts, which spares a disk commit per row.
  sqlite3_exec(db,
               "CREATE TABLE cat(catalog_identifier TEXT, type INT, ra REAL, dec REAL, "
               "magnitude REAL, major_axis REAL, minor_axis REAL, position_angle REAL);"
               "BEGIN;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO cat VALUES (?,?,?,?,?,?,?,?)", -1, &s, nullptr);
  for (const NgcRow& r : rows) {
    const ppc::NgcEntry& e = r.entry;
    sqlite3_bind_text(s, 1, r.id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, e.type);
    sqlite3_bind_double(s, 3, e.raDeg);
    sqlite3_bind_double(s, 4, e.decDeg);
    // Missing values are NULL, as in the real database.
    if (e.magnitude < 98) sqlite3_bind_double(s, 5, e.magnitude); else sqlite3_bind_null(s, 5);
    // Zero sizes and angles count as missing. The explicit null is needed because sqlite3_reset
    // keeps the previous row's bindings.
    if (e.majorArcmin > 0) sqlite3_bind_double(s, 6, e.majorArcmin); else sqlite3_bind_null(s, 6);
    if (e.minorArcmin > 0) sqlite3_bind_double(s, 7, e.minorArcmin); else sqlite3_bind_null(s, 7);
    if (e.positionAngle != 0) sqlite3_bind_double(s, 8, e.positionAngle); else sqlite3_bind_null(s, 8);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  // The statement must be finalized before closing, or sqlite3_close refuses with a busy result.
  sqlite3_finalize(s);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Returns an empty string on success, otherwise the builder's error text. The log is handed over
// only on success, and builderLog may be null.
std::string BuildObjectFixture(const std::string& folder, std::string* builderLog) {
  const std::string sources = folder + "/sources", data = folder + "/data";
  fs::create_directories(sources);
  fs::create_directories(data);
  WriteDsoCatalog(sources + "/catalog.dat", FixtureDsoEntries());
  WriteOpenNgc(sources + "/OpenNGC.kscat", FixtureNgcRows());
  std::string error, log;
  if (!ppc::WriteBlankCatalogFile(data + "/orvinelle_default_stars.ppc", 44, 0, error)) return error;
  ppc::DeepSkySources s{sources + "/catalog.dat", sources + "/OpenNGC.kscat",
                        std::string(ORV_TEST_DATA) + "/sources/" + ppc::kBoundarySource.relativePath};
  if (!ppc::BuildObjectFiles(s, data, {}, log, error)) return error;
  if (builderLog) *builderLog = log;
  return {};
}

// Open catalogues are closed before the folder changes.
void ResetObjectCatalogs(const std::string& folder) {
  CloseAllCatalogs();
  CatalogsOpened = false;
  Preferences.CardCatalog = 0;
  ClearNamedLists();
  SetProgramFolder(folder);
}
