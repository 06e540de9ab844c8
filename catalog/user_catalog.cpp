#include "catalog/user_catalog.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "catalog/text_lines.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "records/preferences.h"

namespace {

bool loaded = false;
std::vector<ObjectRecord> objects;

// A catalogue is read whole; larger files are no catalogue of ours.
constexpr size_t kMaxCatalogBytes = 16u << 20;

}  // namespace

UserCatalogText ParseUserCatalogText(const std::string& text) {
  UserCatalogText out;
  size_t pos = 0;
  int lineNumber = 0;
  std::string line;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    line.assign(text, pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A NUL inside a line ends the text the parser sees; count it as damage.
    const bool hasNul = line.find('\0') != std::string::npos;
    if (line.empty()) continue;
    ObjectRecord rec{};
    // A place outside the sky is no object: counted as damage too.
    if (hasNul || ParseUserObjectLine(line.c_str(), &rec) < 0 || !(rec.Ra >= 0.0f && rec.Ra <= 24.0f) ||
        !(std::fabs(rec.Dec) <= 90.0f)) {
      if (out.badLines++ == 0) out.firstBadLine = lineNumber;
      continue;
    }
    if (out.objects.size() < size_t(kUserCatalogMaxObjects)) out.objects.push_back(rec);
  }
  return out;
}

const std::vector<ObjectRecord>& UserCatalogObjects() {
  if (loaded) return objects;
  loaded = true;
  objects.clear();
  const char* name = Preferences.UserCatalogName;
  if (name[0] == '\0' || !plat::IsSafeFileName(name)) return objects;
  const plat::FileContent file = plat::ReadRegularFile(plat::MapPath(std::string("usercatalogs\\") + name),
                                                       kMaxCatalogBytes);
  if (file.failure == plat::ReadFailure::Missing) return objects;
  if (file.failure != plat::ReadFailure::None) {
    ShowInfo("Can't read the user catalogue:", file.reason.c_str());
    return objects;
  }
  UserCatalogText parsed = ParseUserCatalogText(file.data);
  objects = std::move(parsed.objects);
  if (parsed.badLines > 0) {
    char text[96];
    std::snprintf(text, sizeof text, "%d line%s of the user catalogue skipped, the first is line %d.",
                  parsed.badLines, parsed.badLines == 1 ? "" : "s", parsed.firstBadLine);
    ShowInfo(text, name);
  }
  return objects;
}

void ForgetUserCatalog() {
  loaded = false;
  objects.clear();
  objects.shrink_to_fit();
}
