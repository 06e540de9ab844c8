#include "platform/core/saved_versions.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/core/files.h"

namespace plat {

namespace {

struct Versions {
  // The bytes read or last written at each path noted; nothing where no
  // file was.
  std::map<std::string, std::optional<std::string>> own;
  // The paths whose saves go beside, in the order they went so, each said
  // once.
  std::vector<std::pair<std::string, bool>> beside;
  bool Beside(const std::string& path) const {
    return std::find_if(beside.begin(), beside.end(), [&](const auto& b) { return b.first == path; }) != beside.end();
  }
};

Versions& SavedVersions() {
  static Versions v;
  return v;
}

enum class AtName { Bytes, NoFile, Longer, Untold };

// What is at path now: its bytes (up to limit), no file, one longer than
// limit, or what cannot be told (no regular file, unreadable).
AtName VersionNow(const std::string& path, size_t limit, std::string& bytes) {
  FileContent now = ReadRegularFile(path, limit);
  switch (now.failure) {
    case ReadFailure::None: bytes = std::move(now.data); return AtName::Bytes;
    case ReadFailure::Missing: return AtName::NoFile;
    case ReadFailure::TooLong: return AtName::Longer;
    default: return AtName::Untold;
  }
}

}  // namespace

void NoteVersionRead(const std::string& path) {
  std::string bytes;
  switch (VersionNow(path, 64u << 20, bytes)) {
    case AtName::Bytes: SavedVersions().own[path] = std::move(bytes); break;
    case AtName::NoFile: SavedVersions().own[path] = std::nullopt; break;
    default: SavedVersions().own.erase(path); break;
  }
}

void NoteOwnChange(const std::string& path) {
  if (SavedVersions().own.contains(path)) NoteVersionRead(path);
}

bool HoldsOwnVersion(const std::string& path) {
  const auto noted = SavedVersions().own.find(path);
  if (noted == SavedVersions().own.end()) return true;
  const std::optional<std::string>& own = noted->second;
  // One byte more than the version noted tells a longer file from it.
  std::string bytes;
  switch (VersionNow(path, (own ? own->size() : 0) + 1, bytes)) {
    case AtName::Bytes: return own && bytes == *own;
    case AtName::NoFile: return !own;
    case AtName::Longer:
    case AtName::Untold: break;  // another's file this user may not read, a folder, a pipe
  }
  return false;
}

bool SaveOverOwnVersion(const std::string& path, std::string_view data, std::string* error, unsigned mode) {
  Versions& v = SavedVersions();
  if (!v.Beside(path) && !HoldsOwnVersion(path)) v.beside.emplace_back(path, false);
  if (v.Beside(path)) return WriteBeside(path, data, nullptr, error, mode);
  if (!WriteWholeFile(path, data, error, mode)) return false;
  if (v.own.contains(path)) v.own[path] = std::string(data);
  return true;
}

void ForgetVersionsRead() { SavedVersions() = {}; }

std::vector<std::pair<std::string, std::string>> TakeSavedBesideChanged() {
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& [path, said] : SavedVersions().beside) {
    const std::string as = SavedAs(path);
    if (said || as == path) continue;
    said = true;
    out.emplace_back(path, as);
  }
  return out;
}

}  // namespace plat
