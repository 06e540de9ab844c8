#include "platform/core/saved_versions.h"

#include <algorithm>
#include <map>

#include "platform/core/files.h"
#include "platform/core/write_steps.h"

namespace plat {

namespace {

struct Versions {
  // The bytes read or last written at each path noted; nothing where no
  // file was.
  std::map<std::string, std::optional<std::string>> own;
  // The paths whose saves go beside, in the order they went so, each with
  // the file it was last said to be saved as.
  std::vector<std::pair<std::string, std::string>> beside;
  bool Beside(const std::string& path) const {
    return std::find_if(beside.begin(), beside.end(), [&](const auto& b) { return b.first == path; }) != beside.end();
  }
};

Versions& SavedVersions() {
  static Versions v;
  return v;
}

}  // namespace

void NoteVersionRead(const std::string& path, std::optional<std::string> bytes) {
  SavedVersions().own[path] = std::move(bytes);
}

void ForgetVersionRead(const std::string& path) { SavedVersions().own.erase(path); }

void NoteOwnDeletion(const std::string& path) {
  if (const auto noted = SavedVersions().own.find(path); noted != SavedVersions().own.end()) noted->second.reset();
}

bool DeleteOwnVersion(const std::string& path, std::string* error) {
  const auto noted = SavedVersions().own.find(path);
  if (noted == SavedVersions().own.end()) {
    std::string why;
    if (DeleteFile(path, &why)) return true;
    if (error) *error = path + ": cannot delete: " + why;
    return false;
  }
  // No file was read there: one there now is another's.
  if (!noted->second) return true;
  switch (DeleteHeldVersion(path, *noted->second, error)) {
    case HeldSave::Failed: return false;
    case HeldSave::Changed: return true;
    default: noted->second.reset(); return true;
  }
}

bool SaveOverOwnVersion(const std::string& path, std::string_view data, std::string* error, unsigned mode) {
  Versions& v = SavedVersions();
  const auto noted = v.own.find(path);
  if (!v.Beside(path)) {
    if (noted == v.own.end()) return WriteWholeFile(path, data, error, mode);
    switch (ReplaceHeldVersion(path, data, noted->second, error, mode)) {
      case HeldSave::Failed: return false;
      case HeldSave::Changed: v.beside.emplace_back(path, path); break;
      case HeldSave::ReplacedAfterLook:
      case HeldSave::Replaced: noted->second = std::string(data); return true;
    }
  }
  return WriteBeside(path, data, nullptr, error, mode);
}

void ForgetVersionsRead() { SavedVersions() = {}; }

std::vector<std::string> TakeReplacedAfterLook() { return TakeFilesReplacedAfterLook(); }

std::vector<SavedBeside> TakeSavedBesideChanged() {
  std::vector<SavedBeside> out;
  for (auto& [path, said] : SavedVersions().beside) {
    // Said again when a later save had to leave the file this run made
    // beside (another changed that too).
    const std::string as = SavedAs(path);
    if (as == said) continue;
    out.push_back({path, as, said == path ? std::string() : said});
    said = as;
  }
  return out;
}

}  // namespace plat
