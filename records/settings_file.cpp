#include "records/settings_file.h"

#include <sys/stat.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/core/files.h"
#include "platform/core/saved_versions.h"

namespace {

constexpr uint32_t kTag = 0x5356524F;  // "ORVS"
// Format 1: the records alone. Format 2 adds the device paths of the three
// serial ports.
constexpr uint32_t kFormat = 2;
constexpr size_t kMaxPortPath = 1024;
constexpr size_t kHeaderBytes = 16;
constexpr size_t kPrefsBytes = kPreferencesWords * 4;
constexpr size_t kSavedSiteBytes = 28;
constexpr size_t kSiteBytes = 12 + 4 * 4 + 6 * 2 + 3 * kSavedSiteBytes + 2;
constexpr size_t kPayloadBytes = kPrefsBytes + kSiteBytes;
constexpr size_t kFileBytes = kHeaderBytes + kPayloadBytes;

// Each port path: its length (u16) and its bytes.
size_t PortBlockBytes(const SerialPortPaths& paths) {
  return 6 + paths.scope.size() + paths.gps.size() + paths.camera.size();
}

// The three paths of a format-2 payload; false when the block is malformed.
bool ReadPortBlock(const uint8_t* p, size_t size, SerialPortPaths* paths) {
  std::string* fields[3] = {&paths->scope, &paths->gps, &paths->camera};
  size_t at = 0;
  for (std::string* field : fields) {
    if (size - at < 2) return false;
    const size_t n = static_cast<size_t>(p[at] | (p[at + 1] << 8));
    at += 2;
    if (n > kMaxPortPath || size - at < n) return false;
    field->assign(reinterpret_cast<const char*>(p + at), n);
    if (field->find('\0') != std::string::npos) return false;
    at += n;
  }
  return at == size;
}

std::string settingsPath;
// The user folder's file: it follows the folder the run holds (see
// plat::UserFolderPath), wherever that is when the settings are saved.
bool inUserFolder = false;
// Set when the file found at start must stay as it is.
bool keepFile = false;

// The file's check word: zlib's CRC-32 of everything after it.
uint32_t Crc32(const uint8_t* data, size_t size) { return size ? static_cast<uint32_t>(crc32_z(0L, data, size)) : 0; }

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U16(uint16_t v) {
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void F32(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(v);
  }
  void Bytes(const char* p, size_t n) { out_.insert(out_.end(), p, p + n); }

 private:
  std::vector<uint8_t>& out_;
};

class Reader {
 public:
  explicit Reader(const uint8_t* p) : p_(p) {}
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p_[i]) << (8 * i);
    p_ += 4;
    return v;
  }
  uint16_t U16() {
    const uint16_t v = static_cast<uint16_t>(p_[0] | (p_[1] << 8));
    p_ += 2;
    return v;
  }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  float F32() {
    const uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  template <size_t N>
  void Text(char (&out)[N]) {
    std::memcpy(out, p_, N);
    out[N - 1] = '\0';
    p_ += N;
  }

 private:
  const uint8_t* p_;
};

// The settings record word by word, so the file does not depend on the
// machine's byte order.
void PutPreferences(Writer& w, const PreferencesRecord& prefs) {
  std::array<uint32_t, kPreferencesWords> words;
  std::memcpy(words.data(), &prefs, sizeof prefs);
  for (uint32_t v : words) w.U32(v);
}

void PutSite(Writer& w, const ObserverSiteRecord& s) {
  w.Bytes(s.Name, sizeof s.Name);
  w.F32(s.Latitude);
  w.F32(s.Longitude);
  w.F32(s.SinLatitude);
  w.F32(s.CosLatitude);
  w.U16(static_cast<uint16_t>(s.Elevation));
  w.U16(static_cast<uint16_t>(s.GmtOffset));
  w.U16(static_cast<uint16_t>(s.Temperature));
  w.U16(static_cast<uint16_t>(s.Pressure));
  w.U16(static_cast<uint16_t>(s.Humidity));
  w.U16(s.Condition);
  for (const SavedSite& saved : s.Saved) {
    w.Bytes(saved.Name, sizeof saved.Name);
    w.F32(saved.Latitude);
    w.F32(saved.Longitude);
    w.U16(saved.Condition);
    w.U16(static_cast<uint16_t>(saved.Elevation));
    w.U16(static_cast<uint16_t>(saved.GmtOffset));
    w.U16(saved.DayLight);
  }
  w.U16(s.DayLight);
}

void GetSite(Reader& r, ObserverSiteRecord& s) {
  r.Text(s.Name);
  s.Latitude = r.F32();
  s.Longitude = r.F32();
  s.SinLatitude = r.F32();
  s.CosLatitude = r.F32();
  s.Elevation = r.I16();
  s.GmtOffset = r.I16();
  s.Temperature = r.I16();
  s.Pressure = r.I16();
  s.Humidity = r.I16();
  s.Condition = r.U16();
  for (SavedSite& saved : s.Saved) {
    r.Text(saved.Name);
    saved.Latitude = r.F32();
    saved.Longitude = r.F32();
    saved.Condition = r.U16();
    saved.Elevation = r.I16();
    saved.GmtOffset = r.I16();
    saved.DayLight = r.U16();
  }
  s.DayLight = r.U16();
}

// Renames the file that could not be used to "<file>.bad" beside it (".bad2"
// ... when an older copy holds that name; never over one). Behind a link the link's target goes (the link stays, and the
// next save makes a new target), unless the target is no regular file (a link
// to a device): then the link itself goes.
bool MoveAside(const std::string& path, std::string& aside, std::string& why) {
  std::string from = plat::FollowLinks(path);
  struct stat st {};
  if (from != path && (::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) from = path;
  return plat::MoveAside(from, &aside, &why);
}

}  // namespace

SerialPortPaths SettingsPortPaths;

std::vector<uint8_t> EncodeSettings(const PreferencesRecord& prefs, const ObserverSiteRecord& site,
                                    const SerialPortPaths& ports) {
  // A path too long to be a device keeps no row.
  SerialPortPaths paths = ports;
  for (std::string* p : {&paths.scope, &paths.gps, &paths.camera})
    if (p->size() > kMaxPortPath || p->find('\0') != std::string::npos) p->clear();
  std::vector<uint8_t> out;
  out.reserve(kFileBytes + PortBlockBytes(paths));
  Writer w(out);
  w.U32(0);  // check value, filled in last
  w.U32(kTag);
  w.U32(kFormat);
  w.U32(static_cast<uint32_t>(kPayloadBytes + PortBlockBytes(paths)));
  PutPreferences(w, prefs);
  PutSite(w, site);
  for (const std::string* p : {&paths.scope, &paths.gps, &paths.camera}) {
    w.U16(static_cast<uint16_t>(p->size()));
    w.Bytes(p->data(), p->size());
  }
  const uint32_t check = Crc32(out.data() + 4, out.size() - 4);
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(check >> (8 * i));
  return out;
}

SettingsImage CheckSettings(const uint8_t* data, size_t size, std::string* reason) {
  auto damaged = [&](std::string why) {
    if (reason) *reason = std::move(why);
    return SettingsImage::Damaged;
  };
  if (!data || size < kHeaderBytes) return damaged("too short (" + std::to_string(size) + " bytes)");
  Reader header(data);
  const uint32_t check = header.U32();
  const uint32_t tag = header.U32(), format = header.U32(), length = header.U32();
  if (tag != kTag) return damaged("not a settings file of this program");
  const bool whole = length == size - kHeaderBytes && check == Crc32(data + 4, size - 4);
  if (format > kFormat && whole) {
    if (reason) *reason = "format " + std::to_string(format) + ", newer than this program's " + std::to_string(kFormat);
    return SettingsImage::Newer;
  }
  if (format != 1 && format != kFormat) return damaged("unknown format " + std::to_string(format));
  if (format == 1 && (size != kFileBytes || length != kPayloadBytes))
    return damaged("wrong length (" + std::to_string(size) + " bytes, " + std::to_string(kFileBytes) + " expected)");
  if (format == 2 && (size < kFileBytes + 6 || length != size - kHeaderBytes))
    return damaged("wrong length (" + std::to_string(size) + " bytes)");
  if (!whole) return damaged("damaged contents (the check value does not match)");
  SerialPortPaths paths;
  if (format == 2 && !ReadPortBlock(data + kFileBytes, size - kFileBytes, &paths))
    return damaged("damaged serial port paths");
  return SettingsImage::Good;
}

bool DecodeSettings(const uint8_t* data, size_t size, PreferencesRecord& prefs, ObserverSiteRecord& site,
                    SerialPortPaths* ports) {
  if (CheckSettings(data, size) != SettingsImage::Good) return false;
  Reader r(data + kHeaderBytes);
  std::array<uint32_t, kPreferencesWords> words;
  for (uint32_t& v : words) v = r.U32();
  std::memcpy(&prefs, words.data(), sizeof prefs);
  prefs.UserCatalogName[sizeof prefs.UserCatalogName - 1] = '\0';
  GetSite(r, site);
  if (ports) {
    *ports = {};
    if (size > kFileBytes) ReadPortBlock(data + kFileBytes, size - kFileBytes, ports);
  }
  return true;
}

void SetSettingsFilePath(std::string path) {
  settingsPath = std::move(path);
  inUserFolder = keepFile = false;
}
void UseUserFolderSettingsFile() {
  SetSettingsFilePath(plat::UserFolderPath() + kSettingsFileName);
  inUserFolder = true;
}
std::string SettingsFilePath() { return inUserFolder ? plat::UserFolderPath() + kSettingsFileName : settingsPath; }

SettingsLoad LoadPreferences(std::string* message) {
  if (settingsPath.empty()) return SettingsLoad::Missing;
  SettingsPortPaths = {};
  // A newer format may be longer; anything beyond this is no settings file.
  const plat::FileContent content = plat::ReadRegularFile(settingsPath, 1u << 20);
  // What the exit may replace: the bytes parsed here (or no file: none
  // there, or set aside below). A file kept as it is is never saved over.
  if (content.failure == plat::ReadFailure::Missing) {
    plat::NoteVersionRead(SettingsFilePath(), std::nullopt);
    return SettingsLoad::Missing;
  }
  plat::ForgetVersionRead(SettingsFilePath());
  std::string reason = content.reason;
  if (content.failure == plat::ReadFailure::None) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(content.data.data());
    switch (CheckSettings(bytes, content.data.size(), &reason)) {
      case SettingsImage::Good:
        DecodeSettings(bytes, content.data.size(), Preferences, ObserverSite, &SettingsPortPaths);
        plat::NoteVersionRead(SettingsFilePath(), content.data);
        return SettingsLoad::Loaded;
      case SettingsImage::Newer:
        plat::NoteVersionRead(SettingsFilePath(), content.data);
        keepFile = true;
        if (message)
          *message = "The settings file " + settingsPath + " was written by a newer version of the program (" +
                     reason + "). It is left as it is; this run starts with start values and does not save them.";
        return SettingsLoad::Kept;
      case SettingsImage::Damaged:
        break;
    }
  }
  // Another user's link in its place is theirs: neither read, moved nor
  // saved through.
  if (content.failure == plat::ReadFailure::Refused) {
    keepFile = true;
    if (message)
      *message = "The settings file " + settingsPath + " cannot be used (" + reason +
                 "). It is left as it is; this run starts with start values and does not save them.";
    return SettingsLoad::Kept;
  }
  std::string aside, why;
  const bool moved = MoveAside(settingsPath, aside, why);
  // The copy is named by its file name when it lies beside the settings file.
  const std::filesystem::path asidePath(aside);
  if (asidePath.parent_path() == std::filesystem::path(settingsPath).parent_path())
    aside = asidePath.filename().string();
  if (!moved) {
    keepFile = true;
    // Named, since the reason may be about it (an older copy that is a folder).
    if (message)
      *message = "The settings file " + settingsPath + " cannot be used (" + reason + ") nor moved aside as " +
                 aside + " (" + why +
                 "). It is left as it is; this run starts with start values and does not save them.";
    return SettingsLoad::Kept;
  }
  plat::NoteVersionRead(SettingsFilePath(), std::nullopt);
  if (message)
    *message = "The settings file " + settingsPath + " cannot be used (" + reason + "). It was moved aside as " +
               aside + "; the program starts with start values.";
  return SettingsLoad::SetAside;
}

bool SavePreferences(std::string* error) {
  if (settingsPath.empty() || keepFile) return true;
  const std::vector<uint8_t> image = EncodeSettings(Preferences, ObserverSite, SettingsPortPaths);
  const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
  if (plat::SavesBeside()) return plat::WriteBeside(SettingsFilePath(), bytes, nullptr, error, 0600);
  return plat::SaveOverOwnVersion(SettingsFilePath(), bytes, error, 0600);
}
