#include "tools/ppcbuild/deepsky_builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "catalog/catalog_set.h"
#include "catalog/named_list_tables.h"
#include "catalog/object_tables.h"
#include "tools/ppcbuild/ppc_checker.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace fs = std::filesystem;

namespace ppc {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// Object type rows used here.
enum TypeRow : int {
  kTypeNone = 0, kTypeAsterism = 1, kTypeGlobular = 2, kTypeLmcGlobular = 4,
  kTypeSmcGlobular = 5, kTypeOpen = 6, kTypeLmcOpen = 7, kTypeSmcOpen = 8,
  kTypeClusterNebula = 9, kTypeLmcClusterNebula = 11, kTypeSmcClusterNebula = 12,
  kTypeGalaxy = 16, kTypeGalaxyCluster = 17, kTypeNebula = 19, kTypeBrightNebula = 20,
  kTypeDarkNebula = 21, kTypeGalaxyNebula = 22, kTypeLmcNebula = 23, kTypeSmcNebula = 24,
  kTypePlanetary = 25, kTypeNonexistent = 26, kTypeStar = 30, kTypeDouble = 31,
  kTypeSnr = 39,
};

double Separation(double ra1Hours, double dec1Deg, double ra2Hours, double dec2Deg) {
  const double a1 = ra1Hours * 15 * kDeg, d1 = dec1Deg * kDeg;
  const double a2 = ra2Hours * 15 * kDeg, d2 = dec2Deg * kDeg;
  const double c = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(a1 - a2);
  return std::acos(std::clamp(c, -1.0, 1.0)) / kDeg;
}

// Clusters and nebulae within the Magellanic Clouds (centre and radius in
// degrees, J2000.0).
int Magellanic(int type, double raHours, double decDeg) {
  const bool lmc = Separation(raHours, decDeg, 5.392, -69.756) < 5.5;
  const bool smc = !lmc && Separation(raHours, decDeg, 0.877, -72.829) < 2.5;
  if (!lmc && !smc) return type;
  switch (type) {
    case kTypeGlobular: return lmc ? kTypeLmcGlobular : kTypeSmcGlobular;
    case kTypeOpen: return lmc ? kTypeLmcOpen : kTypeSmcOpen;
    case kTypeClusterNebula: return lmc ? kTypeLmcClusterNebula : kTypeSmcClusterNebula;
    case kTypeNebula:
    case kTypeBrightNebula: return lmc ? kTypeLmcNebula : kTypeSmcNebula;
    default: return type;
  }
}

}  // namespace

int DsoObjectType(uint32_t dsoType, double raHours, double decDeg) {
  int type = kTypeNone;
  switch (dsoType) {
    case kDsoGalaxy: case kDsoActiveGalaxy: case kDsoRadioGalaxy: case kDsoInteractingGalaxy:
    case kDsoQuasar: case kDsoBlLac: case kDsoBlazar: case kDsoPossibleQuasar:
      type = kTypeGalaxy; break;
    case kDsoPartOfGalaxy: type = kTypeGalaxyNebula; break;
    case kDsoCluster: case kDsoOpenCluster: case kDsoAssociation: type = kTypeOpen; break;
    case kDsoGlobularCluster: type = kTypeGlobular; break;
    case kDsoStarCloud: type = kTypeAsterism; break;
    case kDsoNebula: case kDsoBipolar: case kDsoIsm: case kDsoEmissionObject: case kDsoRegion:
      type = kTypeNebula; break;
    case kDsoReflection: case kDsoEmission: case kDsoHii: type = kTypeBrightNebula; break;
    case kDsoPlanetary: case kDsoPossiblePlanetary: case kDsoProtoPlanetary:
      type = kTypePlanetary; break;
    case kDsoDark: case kDsoMolecularCloud: type = kTypeDarkNebula; break;
    case kDsoClusterNebula: type = kTypeClusterNebula; break;
    case kDsoSnr: case kDsoSnCandidate: case kDsoSnrCandidate: type = kTypeSnr; break;
    case kDsoYso: case kDsoStar: case kDsoSymbiotic: case kDsoEmissionStar: type = kTypeStar; break;
    case kDsoGalaxyCluster: type = kTypeGalaxyCluster; break;
    default: type = kTypeNone; break;
  }
  return Magellanic(type, raHours, decDeg);
}

int NgcObjectType(int ngcType, double raHours, double decDeg) {
  int type = kTypeNone;
  switch (ngcType) {
    case kNgcStar: case kNgcCatalogStar: type = kTypeStar; break;
    case kNgcOpenCluster: type = kTypeOpen; break;
    case kNgcGlobularCluster: type = kTypeGlobular; break;
    case kNgcGaseousNebula: type = kTypeBrightNebula; break;
    case kNgcPlanetary: type = kTypePlanetary; break;
    case kNgcSnr: type = kTypeSnr; break;
    case kNgcGalaxy: type = kTypeGalaxy; break;
    case kNgcAsterism: type = kTypeAsterism; break;
    case kNgcGalaxyCluster: type = kTypeGalaxyCluster; break;
    case kNgcDarkNebula: type = kTypeDarkNebula; break;
    case kNgcMultipleStar: type = kTypeDouble; break;
    case kNgcUnknown: type = kTypeNonexistent; break;  // duplicates and lost objects
    default: type = kTypeNone; break;
  }
  return Magellanic(type, raHours, decDeg);
}

namespace {

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// The text, then ever shorter heads of it, down to min characters.
int ClassOfHead(const std::string& text, size_t min) {
  for (size_t n = text.size(); n >= min && n > 0; --n)
    if (int code = ObjectClassCode(text.substr(0, n).c_str())) return code;
  return 0;
}

// Hubble type of a galaxy: "SA(s)b" -> "Sb", "SAB(rs)bc" -> "SBbc", "E5 pec"
// -> "E5", de Vaucouleurs stages ("3", "-4.9") -> the matching Hubble type.
int GalaxyClass(const std::string& morphology) {
  std::string s;
  int depth = 0;
  for (char ch : morphology) {
    if (ch == '(') ++depth;
    else if (ch == ')') depth = std::max(0, depth - 1);
    else if (depth == 0 && ch != ':' && ch != '?') s += ch;
  }
  s = Trim(s);
  s = s.substr(0, s.find(' '));
  if (s.empty()) return 0;
  char* end = nullptr;
  const double stage = std::strtod(s.c_str(), &end);
  if (end && *end == 0) {
    static const char* const kStages[] = {"Sa", "Sab", "Sb", "Sbc", "Sc", "Scd", "Sd", "Sdm", "Sm"};
    const long t = std::lround(stage);
    const char* text = t <= -4 ? "E" : t <= -1 ? "S0" : t == 0 ? "S0-a" : t >= 10 ? "Im"
                                                                         : kStages[t - 1];
    return ObjectClassCode(text);
  }
  std::string g;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '^') {  // "S0^-": the superscript goes
      ++i;
      continue;
    }
    if (s[i] == '.') continue;  // "S..."
    g += s[i];
  }
  if (g.rfind("SAB", 0) == 0) g = "SB" + g.substr(3);
  else if (g.rfind("SA", 0) == 0) g = "S" + g.substr(2);
  if (g.rfind("S0a", 0) == 0 || g.rfind("SB0a", 0) == 0) g.insert(g.find('0') + 1, "-");
  if (!g.empty() && g[0] == 'I') {
    if (g.rfind("IAB", 0) == 0 || g.rfind("IB", 0) == 0) g = "IBm";
    else g = g.find('m') != std::string::npos ? "Im" : "Irr";
  }
  return ClassOfHead(g, 1);
}

// Trumpler class of an open cluster, "II2r" or "I3rn".
int ClusterClass(const std::string& morphology) {
  std::string g;
  for (char ch : morphology)
    if (!std::isspace(static_cast<unsigned char>(ch))) g += ch;
  if (g.empty() || (g[0] != 'I' && g[0] != 'V')) return 0;
  return ClassOfHead(g, 1);
}

// Concentration class of a globular cluster, I to XII.
int GlobularClass(const std::string& morphology) {
  size_t n = 0;
  while (n < morphology.size() && std::strchr("IVX", morphology[n])) ++n;
  return n ? ObjectClassCode(morphology.substr(0, n).c_str()) : 0;
}

const char* TypeClassText(int type, uint32_t dsoType) {
  switch (type) {
    case kTypeOpen: case kTypeLmcOpen: case kTypeSmcOpen: return "OCL";
    case kTypeGlobular: case kTypeLmcGlobular: case kTypeSmcGlobular: return "GCL";
    case kTypePlanetary: return "PN";
    case kTypeSnr: return "SNR";
    case kTypeClusterNebula: case kTypeLmcClusterNebula: case kTypeSmcClusterNebula:
      return "EN+OCL";
    case kTypeBrightNebula: case kTypeNebula: case kTypeLmcNebula: case kTypeSmcNebula:
      if (dsoType == kDsoReflection) return "RN";
      if (dsoType == kDsoEmission || dsoType == kDsoHii) return "EN";
      return nullptr;
    default: return nullptr;
  }
}

int MorphologyClassOf(const std::string& morphology, int objectType, uint32_t dsoType) {
  const std::string text = Trim(morphology.substr(0, morphology.find(';')));
  int code = 0;
  if (!text.empty()) {
    switch (objectType) {
      case kTypeGalaxy: case kTypeGalaxyCluster: code = GalaxyClass(text); break;
      case kTypeOpen: case kTypeLmcOpen: case kTypeSmcOpen: case kTypeClusterNebula:
      case kTypeLmcClusterNebula: case kTypeSmcClusterNebula: case kTypeAsterism:
        code = ObjectClassCode(text.c_str());
        if (!code) code = ClusterClass(text);
        break;
      case kTypeGlobular: case kTypeLmcGlobular: case kTypeSmcGlobular:
        code = GlobularClass(text);
        break;
      default: code = ObjectClassCode(text.c_str()); break;
    }
  }
  if (!code) {
    const char* fallback = TypeClassText(objectType, dsoType);
    if (fallback) code = ObjectClassCode(fallback);
  }
  return code;
}

}  // namespace

int MorphologyClass(const std::string& morphology, int objectType) {
  return MorphologyClassOf(morphology, objectType, kDsoUnknown);
}

DeepSkySources DeepSkySourcesIn(const std::string& debianRoot) {
  return {debianRoot + "/" + kDsoCatalogSource.relativePath,
          debianRoot + "/" + kOpenNgcSource.relativePath,
          debianRoot + "/" + kBoundarySource.relativePath};
}

namespace {

// Where a record's visual magnitude came from; the log counts each.
enum MagnitudeSource { kFromDsoV, kFromOpenNgc, kFromDsoB, kFromNone, kMagnitudeSources };

// What the build did beyond the records: the log's counts.
struct BuildCounts {
  int unplaced = 0;  // objects outside every constellation
  // By MagnitudeSource, for IC and NGC and for the other catalogues; how
  // many V magnitudes were refused against B, and how many kept against it.
  long icNgcMagnitudes[kMagnitudeSources] = {}, otherMagnitudes[kMagnitudeSources] = {};
  long icNgcVRefused = 0, otherVRefused = 0, icNgcVKept = 0, otherVKept = 0;
  // Magnitudes the other sources overruled (a first choice more than one
  // magnitude from another source's value and the less credible).
  long overruled = 0;
  // OpenNGC entries of no type, and what became of them.
  long untyped = 0, followed = 0, followedToComponent = 0, typedByDso = 0, nonexistent = 0;
  // One line an object whose sources' magnitudes lie more than one apart.
  std::vector<std::string> disagreements;
};

struct Magnitude {
  double value = 99;
  MagnitudeSource source = kFromNone;
  bool vRefused = false, vKept = false, overruled = false;
  bool implausible[kMagnitudeSources] = {};  // sources judged wrong for the object
};

// One source's value of an object's magnitude.
struct SourceValue {
  MagnitudeSource source;
  double value;
};

// What the magnitude is chosen by: the object's type row and catalogued
// axes (arc minutes, 0 none).
struct ObjectShape {
  int type = kTypeNone;
  double major = 0, minor = 0;
};

bool HasB(const DsoEntry& e) { return e.bMag < 98; }

// The DSO catalogue's V when it is a magnitude: dark nebulae carry an
// opacity there.
bool HasV(const DsoEntry& e) { return e.type != kDsoDark && e.type != kDsoMolecularCloud && e.vMag < 98; }

// Typical mean surface brightness of the objects of a type row, in
// magnitudes per square arc minute over the catalogued ellipse: the medians
// over the NGC and IC objects whose V of the DSO catalogue and OpenNGC
// magnitude agree within a magnitude (stellarium-data 0.22.2, kstars-data
// 3.6.2). 0 for a type without one.
double TypicalSurfaceBrightness(int type) {
  switch (type) {
    case kTypeGalaxy: return 13.2;
    case kTypeGlobular: case kTypeLmcGlobular: case kTypeSmcGlobular: return 13.0;
    case kTypeAsterism: case kTypeOpen: case kTypeLmcOpen: case kTypeSmcOpen: return 12.0;
    case kTypeClusterNebula: case kTypeLmcClusterNebula: case kTypeSmcClusterNebula: case kTypeNebula:
    case kTypeBrightNebula: case kTypeLmcNebula: case kTypeSmcNebula: case kTypeSnr: return 11.9;
    case kTypePlanetary: return 8.8;
    default: return 0;
  }
}

// How far the mean surface brightness that a magnitude gives the object
// lies from the typical of its type; -1 when either is unknown.
double SurfaceBrightnessOffset(double magnitude, const ObjectShape& s) {
  const double typical = TypicalSurfaceBrightness(s.type);
  if (typical == 0 || !(s.major > 0)) return -1;
  const double minor = s.minor > 0 ? s.minor : s.major;
  return std::fabs(magnitude + 2.5 * std::log10(kPi / 4 * s.major * minor) - typical);
}

// The DSO catalogue's V is taken when it is a magnitude and not fainter than
// the catalogue's own B by more than a magnitude: no object is that blue, so
// one of the two is wrong. Some galaxies carry V values several magnitudes
// too faint, and M15 a B three magnitudes too bright: of such a pair the
// credible one gives the object a surface brightness nearer the typical of
// its kind. Without a size or a typical value V is refused.
bool CredibleV(const DsoEntry& e, const ObjectShape& shape, Magnitude& m) {
  if (!HasV(e)) return false;
  if (!HasB(e) || e.vMag <= e.bMag + 1) return true;
  const double v = SurfaceBrightnessOffset(e.vMag, shape), b = SurfaceBrightnessOffset(e.bMag, shape);
  m.vKept = v >= 0 && b >= 0 && v < b;
  m.vRefused = !m.vKept;
  m.implausible[m.vKept ? kFromDsoB : kFromDsoV] = true;
  return m.vKept;
}

// The values the sources give: the DSO catalogue's V and B, OpenNGC's.
std::vector<SourceValue> SourceValues(const DsoEntry* d, double openNgc) {
  std::vector<SourceValue> values;
  if (d && HasV(*d)) values.push_back({kFromDsoV, d->vMag});
  if (d && HasB(*d)) values.push_back({kFromDsoB, d->bMag});
  if (openNgc < 98) values.push_back({kFromOpenNgc, openNgc});
  return values;
}

// Whether two sources' values of a magnitude disagree: more than a magnitude
// apart, but a V may lie up to three above a B (OpenNGC's value is a B where
// it has one): the sources' B of bright globular clusters and planetary
// nebulae (bright in V from their emission lines) lie 2 to 3 below their V.
bool Disagree(const SourceValue& a, const SourceValue& b) {
  const bool aV = a.source == kFromDsoV, bV = b.source == kFromDsoV;
  if (aV != bV) {
    const double colour = aV ? b.value - a.value : a.value - b.value;  // B - V
    return colour > 3 || colour < -1;
  }
  return std::fabs(a.value - b.value) > 1;
}

// A first choice that disagrees with every other source's value is checked
// against them: the credible one gives the object a surface brightness nearer
// the typical of its kind (a B of 8.3 would make a 0.4' galaxy a thousand
// times brighter per square arc minute than any). Without a size or a typical
// value, two sources that agree outvote the first choice, the DSO
// catalogue's value first.
void CrossCheck(const std::vector<SourceValue>& values, const ObjectShape& shape, Magnitude& m) {
  if (m.source == kFromNone) return;
  auto apart = [&](const SourceValue& v) { return Disagree({m.source, m.value}, v); };
  const SourceValue* credible = nullptr;
  double offset = SurfaceBrightnessOffset(m.value, shape);
  // A first choice another source agrees with stands, and so does one within
  // two magnitudes of the typical: bright globular clusters lie that far above it.
  for (const SourceValue& a : values)
    if (a.source != m.source && !apart(a)) return;
  if (offset >= 0 && offset <= 2) return;
  for (const SourceValue& a : values) {
    if (!apart(a)) continue;
    if (offset >= 0) {
      const double o = SurfaceBrightnessOffset(a.value, shape);
      if (o < offset) {
        offset = o;
        credible = &a;
      }
    } else if (!credible) {
      for (const SourceValue& b : values)
        if (&b != &a && apart(b) && !Disagree(a, b)) credible = &a;
    }
  }
  if (!credible) return;
  m.implausible[m.source] = true;
  m.implausible[credible->source] = false;
  if (credible->source == kFromDsoV) m.vRefused = false;
  m.value = credible->value;
  m.source = credible->source;
  m.overruled = true;
}

// An object of the DSO catalogue alone: its V, else its B.
Magnitude DsoMagnitude(const DsoEntry& e, const ObjectShape& shape) {
  Magnitude m;
  if (CredibleV(e, shape, m)) {
    m.value = e.vMag;
    m.source = kFromDsoV;
  } else if (HasB(e)) {
    m.value = e.bMag;
    m.source = kFromDsoB;
  }
  CrossCheck(SourceValues(&e, 99), shape, m);
  return m;
}

// An IC or NGC object: the DSO catalogue's V; else the one magnitude the
// OpenNGC database gives (OpenNGC's B where it has one, else its V), unless
// it too is fainter than the DSO catalogue's B by more than a magnitude; else
// that B. Then the first choice is checked against the other sources.
Magnitude IcNgcMagnitude(const DsoEntry* d, double openNgc, const ObjectShape& shape) {
  Magnitude m;
  if (d && CredibleV(*d, shape, m)) {
    m.value = d->vMag;
    m.source = kFromDsoV;
  } else if (openNgc < 98 && !(d && HasB(*d) && openNgc > d->bMag + 1)) {
    m.value = openNgc;
    m.source = kFromOpenNgc;
  } else if (d && HasB(*d)) {
    m.value = d->bMag;
    m.source = kFromDsoB;
  }
  CrossCheck(SourceValues(d, openNgc), shape, m);
  return m;
}

// A log line for an object whose sources give magnitudes more than one
// apart (B and V differ by the object's colour too): every value and the one
// taken.
void NoteDisagreement(const char* prefix, int32_t number, const DsoEntry* d, double openNgc, const Magnitude& m,
                      BuildCounts& counts) {
  const std::vector<SourceValue> values = SourceValues(d, openNgc);
  bool apart = false;
  for (const SourceValue& a : values)
    for (const SourceValue& b : values) apart = apart || std::fabs(a.value - b.value) > 1;
  if (!apart) return;
  if (m.overruled) ++counts.overruled;
  static constexpr const char* kTaken[kMagnitudeSources] = {"V", "OpenNGC", "B", "none"};
  std::string line = std::string("  ") + prefix + " " + std::to_string(number) + ":";
  char text[64];
  for (const SourceValue& v : values) {
    std::snprintf(text, sizeof text, " %s %.2f,", kTaken[v.source], v.value);
    line += text;
  }
  if (m.source == kFromNone) {
    line += " took none";
  } else {
    std::snprintf(text, sizeof text, " took %s %.2f", kTaken[m.source], m.value);
    line += text;
  }
  for (int s = 0; s < kMagnitudeSources; ++s)
    if (m.implausible[s]) line += std::string(" (") + kTaken[s] + " implausible)";
  counts.disagreements.push_back(line + "\n");
}

int16_t PositionAngle(double degrees) {
  long pa = std::lround(degrees);
  pa %= 360;
  if (pa < 0) pa += 360;
  return int16_t(pa);
}

double DsoRaHours(const DsoEntry& e) {
  const double ra = std::fmod(e.raRad / kDeg / 15.0, 24.0);
  return ra < 0 ? ra + 24.0 : ra;
}

ObjectShape DsoShape(const DsoEntry& e) {
  return {DsoObjectType(e.type, DsoRaHours(e), e.decRad / kDeg), e.majorDeg * 60.0, e.minorDeg * 60.0};
}

ObjectRecord DsoRecord(const DsoEntry& e, int catalog, int32_t number,
                       const ConstellationFinder& constellations, BuildCounts& counts) {
  ObjectRecord r{};
  r.Catalog = uint32_t(catalog);
  r.Number = number;
  const double ra = DsoRaHours(e);
  const double dec = e.decRad / kDeg;
  r.Ra = float(ra);
  r.Dec = float(dec);
  const ObjectShape shape = DsoShape(e);
  r.Type = shape.type;
  r.Size1 = float(shape.major);
  r.Size2 = float(shape.minor);
  const Magnitude magnitude = DsoMagnitude(e, shape);
  r.Magnitude = float(magnitude.value);
  counts.otherMagnitudes[magnitude.source]++;
  if (magnitude.vRefused) ++counts.otherVRefused;
  if (magnitude.vKept) ++counts.otherVKept;
  NoteDisagreement(CatalogCodeTable[catalog].Prefix, number, &e, 99, magnitude, counts);
  r.PositionAngle = PositionAngle(e.orientationDeg);
  r.ClassCode = int16_t(MorphologyClassOf(e.morphology, r.Type, e.type));
  r.Constellation = constellations.Find(ra, dec);
  if (r.Constellation < 0) {
    r.Constellation = 0;
    ++counts.unplaced;
  }
  return r;
}

// Leading digits of a designation ("19f" -> 19); 0 for none.
int32_t LeadingNumber(const std::string& s) {
  int32_t n = 0;
  size_t i = 0;
  for (; i < s.size() && i < 9 && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
    n = n * 10 + (s[i] - '0');
  return i == 0 ? 0 : n;
}

// Catalogues taken from the DSO catalogue and the number each object has in
// them (0 none).
struct DsoCatalog {
  int code;
  int32_t (*number)(const DsoEntry&);
};
const DsoCatalog kDsoCatalogs[] = {
    {1, [](const DsoEntry& e) {  // Abell's rich clusters; the southern supplement ("S1") is left out
       bool digits = !e.aco.empty();
       for (char ch : e.aco) digits = digits && std::isdigit(static_cast<unsigned char>(ch));
       return digits ? LeadingNumber(e.aco) : 0;
     }},
    {2, [](const DsoEntry& e) { return int32_t(e.b); }},
    {10, [](const DsoEntry& e) { return LeadingNumber(e.ced); }},
    {11, [](const DsoEntry& e) { return int32_t(e.cr); }},
    {34, [](const DsoEntry& e) { return int32_t(e.ldn); }},
    {39, [](const DsoEntry& e) { return int32_t(e.mel); }},
    {46, [](const DsoEntry& e) { return int32_t(e.rcw); }},
    {48, [](const DsoEntry& e) { return int32_t(e.ru); }},
    {52, [](const DsoEntry& e) { return int32_t(e.sh2); }},
    {56, [](const DsoEntry& e) { return int32_t(e.st); }},
    {59, [](const DsoEntry& e) { return int32_t(e.tr); }},
    {61, [](const DsoEntry& e) { return int32_t(e.ugc); }},
    {64, [](const DsoEntry& e) { return int32_t(e.vdb); }},
    {65, [](const DsoEntry& e) { return int32_t(e.vdbha); }},
};

bool ByNumber(const ObjectRecord& a, const ObjectRecord& b) { return a.Number < b.Number; }

int32_t Q24(double radians) { return int32_t(std::llround(radians * 16777216.0)); }

// The DSO catalogue's objects by the designations the builder joins on.
struct DsoLookup {
  std::map<int32_t, const DsoEntry*> ngc, ic;
  // Objects without an IC or NGC number.
  std::map<int32_t, const DsoEntry*> messierOnly, caldwellOnly;
  const DsoEntry* pleiades = nullptr;
};

DsoLookup IndexDsoCatalog(const std::vector<DsoEntry>& dso) {
  DsoLookup lookup;
  for (const DsoEntry& e : dso) {
    if (e.ngc) lookup.ngc.emplace(int32_t(e.ngc), &e);
    if (e.ic) lookup.ic.emplace(int32_t(e.ic), &e);
    if (e.m == 45) lookup.pleiades = &e;
    if (!e.ngc && !e.ic && e.m) lookup.messierOnly.emplace(int32_t(e.m), &e);
    if (!e.ngc && !e.ic && e.c) lookup.caldwellOnly.emplace(int32_t(e.c), &e);
  }
  return lookup;
}

// IC and NGC records by number, and how many objects OpenNGC offered.
struct IcNgcRecords {
  std::map<int32_t, ObjectRecord> ic, ngc;
  long offeredIc = 0, offeredNgc = 0;
};

// The typed entries of OpenNGC by place: a duplicate entry lies exactly at
// the place of the entry it repeats (OpenNGC gives it that entry's
// coordinates). Whole objects before components at the same place.
std::map<std::pair<double, double>, const NgcEntry*> TypedEntriesByPlace(
    const std::vector<NgcEntry>& ngc) {
  std::map<std::pair<double, double>, const NgcEntry*> byPlace;
  for (const NgcEntry& n : ngc) {
    if (n.type == kNgcUnknown) continue;
    auto [it, added] = byPlace.emplace(std::make_pair(n.raDeg, n.decDeg), &n);
    if (!added && it->second->component && !n.component) it->second = &n;
  }
  return byPlace;
}

// IC and NGC from OpenNGC, with the DSO catalogue's V magnitude, morphology
// and finer kind of nebula where it has the object. An entry of no type
// takes type, magnitude and sizes from the entry at its place, or failing
// that its type from the DSO catalogue.
IcNgcRecords MakeIcNgcRecords(const std::vector<NgcEntry>& ngc, const DsoLookup& lookup,
                              const ConstellationFinder& constellations, BuildCounts& counts) {
  IcNgcRecords out;
  const auto byPlace = TypedEntriesByPlace(ngc);
  auto dsoEntry = [&](const NgcEntry& n) -> const DsoEntry* {
    const auto& match = n.ic ? lookup.ic : lookup.ngc;
    auto found = match.find(n.number);
    return found == match.end() ? nullptr : found->second;
  };
  for (const NgcEntry& n : ngc) {
    if (n.component) continue;
    auto& target = n.ic ? out.ic : out.ngc;
    (n.ic ? out.offeredIc : out.offeredNgc)++;
    if (target.count(n.number)) continue;
    const NgcEntry* main = &n;
    if (n.type == kNgcUnknown) {
      ++counts.untyped;
      auto at = byPlace.find({n.raDeg, n.decDeg});
      if (at != byPlace.end()) {
        main = at->second;
        ++counts.followed;
        if (main->component) ++counts.followedToComponent;
      }
    }
    const DsoEntry* d = dsoEntry(n);
    if (!d && main != &n && !main->component) d = dsoEntry(*main);
    ObjectRecord r{};
    r.Catalog = uint32_t(n.ic ? kCatIc : kCatNgc);
    r.Number = n.number;
    double ra = std::fmod(n.raDeg / 15.0, 24.0);
    if (ra < 0) ra += 24.0;
    r.Ra = float(ra);
    r.Dec = float(n.decDeg);
    r.Type = NgcObjectType(main->type, ra, n.decDeg);
    const bool refine = d && d->type != kDsoUnknown &&
                        (main->type == kNgcGaseousNebula || main->type == kNgcOpenCluster ||
                         main->type == kNgcUnknown);
    if (refine) r.Type = DsoObjectType(d->type, ra, n.decDeg);
    if (main->type == kNgcUnknown) ++(refine ? counts.typedByDso : counts.nonexistent);
    const bool ownSize = main->majorArcmin > 0;
    const double major = ownSize ? main->majorArcmin : d ? d->majorDeg * 60 : 0;
    const double minor = ownSize ? main->minorArcmin : d ? d->minorDeg * 60 : 0;
    r.Size1 = float(major);
    r.Size2 = float(minor);
    const Magnitude magnitude = IcNgcMagnitude(d, main->magnitude, {r.Type, major, minor});
    r.Magnitude = float(magnitude.value);
    counts.icNgcMagnitudes[magnitude.source]++;
    if (magnitude.vRefused) ++counts.icNgcVRefused;
    if (magnitude.vKept) ++counts.icNgcVKept;
    NoteDisagreement(n.ic ? "IC" : "NGC", n.number, d, main->magnitude, magnitude, counts);
    r.PositionAngle = PositionAngle(main->positionAngle != 0 || !d ? main->positionAngle
                                                                   : d->orientationDeg);
    r.ClassCode = int16_t(
        MorphologyClassOf(d ? d->morphology : std::string(), r.Type, d ? d->type : kDsoUnknown));
    r.Constellation = constellations.Find(ra, n.decDeg);
    if (r.Constellation < 0) {
      r.Constellation = 0;
      ++counts.unplaced;
    }
    target.emplace(n.number, r);
  }
  // Messier 45, the Pleiades, is filed under NGC 1432 (its brightest
  // reflection nebula) with the cluster's place, magnitude and size.
  if (lookup.pleiades) {
    ObjectRecord r = DsoRecord(*lookup.pleiades, kCatNgc, 1432, constellations, counts);
    out.ngc[1432] = r;
  }
  return out;
}

// The shared first records: the IC and NGC members of the named lists (the
// whole small file), then Messier 40 and the Caldwell objects without an IC
// or NGC number; they open the large file.
[[nodiscard]] bool MakeSharedRecords(const IcNgcRecords& icNgc, const DsoLookup& lookup,
                                     const ConstellationFinder& constellations,
                                     BuildCounts& counts, ObjectFiles& out, std::string& error) {
  std::set<int32_t> listIc, listNgc;
  std::vector<ListedObject> listed(std::begin(kMessierList), std::end(kMessierList));
  listed.insert(listed.end(), std::begin(kCaldwellList), std::end(kCaldwellList));
  for (int16_t n : kHerschelNgcList) listed.push_back({kCatNgc, n});
  for (int16_t n : kBestNgcList) listed.push_back({kCatNgc, n});
  std::vector<std::string> missing;
  for (const ListedObject& l : listed) {
    if (l.Catalog == kCatIc || l.Catalog == kCatNgc) {
      const auto& from = l.Catalog == kCatIc ? icNgc.ic : icNgc.ngc;
      if (!from.count(l.Number))
        missing.push_back((l.Catalog == kCatIc ? "IC " : "NGC ") + std::to_string(l.Number));
      else
        (l.Catalog == kCatIc ? listIc : listNgc).insert(l.Number);
    }
  }
  if (!missing.empty()) {
    error = "the sources lack listed objects, first " + missing.front();
    return false;
  }
  for (int32_t n : listIc) out.small.push_back(icNgc.ic.at(n));
  for (int32_t n : listNgc) out.small.push_back(icNgc.ngc.at(n));
  std::vector<ObjectRecord> shared = out.small;
  auto addOwn = [&](const std::map<int32_t, const DsoEntry*>& from, int code, int32_t number,
                    int type) {
    auto it = from.find(number);
    if (it == from.end()) {
      missing.push_back(std::string(CatalogCodeTable[code].Prefix) + std::to_string(number));
      return;
    }
    ObjectRecord r = DsoRecord(*it->second, code, number, constellations, counts);
    if (type) r.Type = type;
    shared.push_back(r);
  };
  for (const ListedObject& l : kMessierList)
    if (l.Catalog == kCatMessier) addOwn(lookup.messierOnly, kCatMessier, l.Number, kTypeDouble);
  for (const ListedObject& l : kCaldwellList)
    if (l.Catalog == kCatCaldwell) addOwn(lookup.caldwellOnly, kCatCaldwell, l.Number, 0);
  if (!missing.empty()) {
    error = "the DSO catalogue lacks " + missing.front();
    return false;
  }
  out.large = shared;
  char line[160];
  std::snprintf(line, sizeof line, "shared first records: %zu (IC %zu, NGC %zu, Messier 40, Caldwell 9, 41, 99)\n",
                shared.size(), listIc.size(), listNgc.size());
  out.report += line;
  return true;
}

// The records of every other catalogue by code and number, and the numbers
// the DSO catalogue offered for each.
struct OtherRecords {
  std::map<int, std::map<int32_t, ObjectRecord>> records;
  std::map<int, std::set<int32_t>> offered;
  long ugcFainter = 0;
};

// Every other catalogue: its objects without an IC or NGC number.
OtherRecords MakeOtherRecords(const std::vector<DsoEntry>& dso, const DeepSkyOptions& options,
                              const ConstellationFinder& constellations, BuildCounts& counts) {
  OtherRecords out;
  for (const DsoEntry& e : dso) {
    for (const DsoCatalog& c : kDsoCatalogs) {
      const int32_t number = c.number(e);
      if (number <= 0) continue;
      out.offered[c.code].insert(number);
      if (e.ngc || e.ic) continue;
      if (c.code == 61 && !(DsoMagnitude(e, DsoShape(e)).value <= options.ugcMagnitudeLimit)) {
        ++out.ugcFainter;
        continue;
      }
      if (!out.records[c.code].count(number))
        out.records[c.code].emplace(number, DsoRecord(e, c.code, number, constellations, counts));
    }
  }
  return out;
}

// Appends each catalogue's records to the large file in the file's
// catalogue order, ascending by number, with a report line for each.
void AppendCatalogueRuns(const IcNgcRecords& icNgc, const OtherRecords& others, ObjectFiles& out) {
  char line[160];
  for (int i = 0; i < kCatalogRecordOrderCount; ++i) {
    const int code = CatalogRecordOrder[i];
    std::vector<ObjectRecord> records;
    long offer = 0;
    if (code == kCatIc || code == kCatNgc) {
      for (auto& [n, r] : code == kCatIc ? icNgc.ic : icNgc.ngc) records.push_back(r);
      offer = code == kCatIc ? icNgc.offeredIc : icNgc.offeredNgc;
    } else {
      auto run = others.records.find(code);
      if (run != others.records.end())
        for (auto& [n, r] : run->second) records.push_back(r);
      auto offered = others.offered.find(code);
      offer = offered == others.offered.end() ? 0 : long(offered->second.size());
    }
    std::sort(records.begin(), records.end(), ByNumber);
    if (offer == 0)
      std::snprintf(line, sizeof line, "%-8s (%2d): %6zu records, no source offers it\n",
                    CatalogCodeTable[code].Prefix, code, records.size());
    else
      std::snprintf(line, sizeof line, "%-8s (%2d): %6zu records of %ld offered\n",
                    CatalogCodeTable[code].Prefix, code, records.size(), offer);
    out.report += line;
    out.large.insert(out.large.end(), records.begin(), records.end());
  }
}

// The index: every record of the small file, sorted by declination; the last
// record is filled with entries at the last declination, too faint for any
// chart.
std::vector<ObjectIndexEntry> MakeObjectIndex(const std::vector<ObjectRecord>& small) {
  std::vector<ObjectIndexEntry> index;
  for (size_t i = 0; i < small.size(); ++i) {
    const ObjectRecord& r = small[i];
    ObjectIndexEntry e{};
    e.Number = uint32_t(r.Number);
    e.Catalog = int16_t(r.Catalog);
    e.Record = uint16_t(i);
    e.Ra = Q24(double(r.Ra) * 15.0 * kDeg);
    e.Dec = Q24(double(r.Dec) * kDeg);
    e.Type = int16_t(r.Type);
    e.Magnitude10 = int16_t(std::lround(std::clamp(double(r.Magnitude), -99.0, 999.0) * 10.0));
    index.push_back(e);
  }
  std::stable_sort(index.begin(), index.end(),
                   [](const ObjectIndexEntry& a, const ObjectIndexEntry& b) {
                     return a.Dec != b.Dec ? a.Dec < b.Dec : a.Ra < b.Ra;
                   });
  ObjectIndexEntry pad{};
  pad.Dec = index.empty() ? 0 : index.back().Dec;
  pad.Magnitude10 = 32767;
  while (index.empty() || index.size() % kIndexEntriesPerRecord != 0) index.push_back(pad);
  return index;
}

void ReportCounts(const BuildCounts& c, ObjectFiles& out) {
  char line[240];
  std::snprintf(line, sizeof line,
                "OpenNGC entries of no type (duplicates, lost objects): %ld; %ld followed to the "
                "entry at their place (%ld of them a component), %ld typed by the DSO catalogue, "
                "%ld left nonexistent\n",
                c.untyped, c.followed, c.followedToComponent, c.typedByDso, c.nonexistent);
  out.report += line;
  const long* m = c.icNgcMagnitudes;
  std::snprintf(line, sizeof line,
                "IC and NGC magnitudes: %ld V of the DSO catalogue, %ld OpenNGC, %ld B of the DSO "
                "catalogue, %ld none; V fainter than B + 1 refused: %ld, kept against B: %ld\n",
                m[kFromDsoV], m[kFromOpenNgc], m[kFromDsoB], m[kFromNone], c.icNgcVRefused, c.icNgcVKept);
  out.report += line;
  m = c.otherMagnitudes;
  std::snprintf(line, sizeof line,
                "other magnitudes (DSO catalogue): %ld V, %ld B, %ld none; V fainter than B + 1 "
                "refused: %ld, kept against B: %ld\n",
                m[kFromDsoV], m[kFromDsoB], m[kFromNone], c.otherVRefused, c.otherVKept);
  out.report += line;
  std::snprintf(line, sizeof line,
                "first choices of magnitude overruled by another source's more credible value: %ld\n",
                c.overruled);
  out.report += line;
  std::snprintf(line, sizeof line, "magnitudes of the sources more than one apart: %zu objects\n",
                c.disagreements.size());
  out.report += line;
  for (const std::string& d : c.disagreements) out.report += d;
}

}  // namespace

bool MakeObjectFiles(const std::vector<DsoEntry>& dso, const std::vector<NgcEntry>& ngc,
                     const ConstellationFinder& constellations, const DeepSkyOptions& options,
                     ObjectFiles& out, std::string& error) {
  out = ObjectFiles{};
  BuildCounts counts;
  const DsoLookup lookup = IndexDsoCatalog(dso);
  const IcNgcRecords icNgc = MakeIcNgcRecords(ngc, lookup, constellations, counts);
  if (!MakeSharedRecords(icNgc, lookup, constellations, counts, out, error)) return false;
  const OtherRecords others = MakeOtherRecords(dso, options, constellations, counts);
  AppendCatalogueRuns(icNgc, others, out);
  char line[160];
  std::snprintf(line, sizeof line,
                "UGC galaxies fainter than magnitude %.1f left out: %ld; objects outside every "
                "constellation: %d\n",
                options.ugcMagnitudeLimit, others.ugcFainter, counts.unplaced);
  out.report += line;
  ReportCounts(counts, out);
  // Record indexes travel as 16-bit signed values (lists, selection entries).
  if (out.large.size() > 32767) {
    error = "the large object file would hold " + std::to_string(out.large.size()) +
            " records, more than 32767";
    return false;
  }
  out.index = MakeObjectIndex(out.small);
  return true;
}

namespace {

std::vector<uint8_t> Encode(const std::vector<ObjectRecord>& records) {
  std::vector<uint8_t> bytes(records.size() * kObjectRecordSize);
  for (size_t i = 0; i < records.size(); ++i)
    EncodeObjectRecord(records[i], bytes.data() + i * kObjectRecordSize);
  return bytes;
}

}  // namespace

bool WriteObjectFiles(const ObjectFiles& files, const std::string& outDir, std::string& log,
                      std::string& error) {
  RecordWriter index;
  for (const ObjectIndexEntry& e : files.index) {
    index.U32(e.Number);
    index.I16(e.Catalog);
    index.U16(e.Record);
    index.I32(e.Ra);
    index.I32(e.Dec);
    index.I16(e.Type);
    index.I16(e.Magnitude10);
  }
  log += files.report;
  // The small file first: the index is checked against it.
  return PublishCatalogFile(outDir, kSmallObjectFile, kObjectRecordSize, Encode(files.small), log,
                 error) &&
         PublishCatalogFile(outDir, kLargeObjectFile, kObjectRecordSize, Encode(files.large), log,
                 error) &&
         PublishCatalogFile(outDir, kObjectIndexFile, kObjectIndexRecordSize, index.bytes(), log, error);
}

bool BuildObjectFiles(const DeepSkySources& sources, const std::string& outDir,
                      const DeepSkyOptions& options, std::string& log, std::string& error) {
  const std::pair<const std::string*, const SourceFile*> needed[] = {
      {&sources.dsoCatalog, &kDsoCatalogSource},
      {&sources.openNgc, &kOpenNgcSource},
      {&sources.boundaries, &kBoundarySource},
  };
  for (const auto& [path, source] : needed) {
    if (!fs::is_regular_file(*path)) {
      error = "missing " + *path + ": install or unpack the package " + source->package;
      return false;
    }
  }
  std::vector<DsoEntry> dso;
  std::vector<NgcEntry> ngc;
  std::vector<BoundaryRow> rows;
  ConstellationFinder constellations;
  if (!ReadDsoCatalog(sources.dsoCatalog, dso, error) ||
      !ReadOpenNgc(sources.openNgc, ngc, error) ||
      !ReadBoundaries(sources.boundaries, rows, error) || !constellations.Init(rows, error))
    return false;
  ObjectFiles files;
  return MakeObjectFiles(dso, ngc, constellations, options, files, error) &&
         WriteObjectFiles(files, outDir, log, error);
}

}  // namespace ppc
