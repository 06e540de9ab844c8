#include "catalog/user_catalog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "catalog/text_lines.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "shell/control_blocks.h"

namespace {

bool loaded = false;
std::vector<ObjectRecord> objects;
std::vector<std::string> prefixes;  // beside objects
std::string readKey;  // the file the objects were read from (FileKey)
// Why that file could not be read ("PATH: a named pipe, not a regular file."),
// empty when it was read or is missing; and how often a reading said so.
std::string fault;
int faultsTold = 0;

// A catalogue is read whole; larger files are no catalogue of ours.
constexpr size_t kMaxCatalogBytes = 16u << 20;
constexpr char kUnreadableCatalog[] = "Can't read the user catalogue:";

}  // namespace

namespace {

// A field of digits with an optional sign, ":" or "." between the numbers and
// blanks around them: what the writers put in a place, magnitude or size.
bool IsNumberField(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  bool digit = false;
  for (; i < field.size() && field[i] != ' '; ++i) {
    const char c = field[i];
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != ':' && c != '.')
      return false;
  }
  while (i < field.size() && field[i] == ' ') ++i;
  return digit && i == field.size();
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t end = line.find(';', start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

}  // namespace

bool ReadUserObjectLine(std::string_view line, ObjectRecord* rec, std::string* why) {
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  // The export of earlier versions began every line but the first with ";".
  if (!line.empty() && line.front() == ';') line.remove_prefix(1);
  // A NUL would end the text the parser sees.
  if (line.find('\0') != std::string_view::npos) return fail("it holds a NUL byte");
  const std::vector<std::string_view> fields = SplitFields(line);
  // More fields than eleven are a line of another layout (or two lines run
  // together); blank ones after the last (a closing ";") are nothing.
  size_t used = fields.size();
  while (used > 11 && fields[used - 1].find_first_not_of(" \t") == std::string_view::npos) --used;
  if (used != 11)
    return fail("it has " + std::to_string(used) + (used == 1 ? " field" : " fields") + ", a line needs 11");
  static constexpr const char* kNumberFields[] = {"RA", "Dec", "magnitude", "size", "second size"};
  for (size_t k = 0; k < std::size(kNumberFields); ++k) {
    const std::string_view field = fields[5 + k];
    if (!IsNumberField(field))
      return fail(std::string("its ") + kNumberFields[k] + " \"" + std::string(field.substr(0, 20)) + "\" is no number");
  }
  // The position angle may be left blank (no angle), nothing else but a number.
  const std::string_view angle = fields[10];
  if (angle.find_first_not_of(" \t") != std::string_view::npos && !IsNumberField(angle))
    return fail("its position angle \"" + std::string(angle.substr(0, 20)) + "\" is no number");
  const std::string text(line);
  ObjectRecord read = *rec;
  if (ParseUserObjectLine(text.c_str(), &read) < 0) return fail("it has fewer than 11 fields");
  // A place outside the sky is no object.
  if (!(read.Ra >= 0.0f && read.Ra <= 24.0f))
    return fail("its RA \"" + std::string(fields[5].substr(0, 20)) + "\" is not from 0 to 24 h");
  if (!(std::fabs(read.Dec) <= 90.0f))
    return fail("its Dec \"" + std::string(fields[6].substr(0, 20)) + "\" is not from -90 to +90 degrees");
  *rec = read;
  return true;
}

UserCatalogText ParseUserCatalogText(const std::string& text) {
  UserCatalogText out;
  size_t pos = 0;
  int lineNumber = 0;
  std::string_view line;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    line = std::string_view(text).substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    ObjectRecord rec{};
    std::string why;
    if (!ReadUserObjectLine(line, &rec, &why)) {
      if (out.badLines++ == 0) {
        out.firstBadLine = lineNumber;
        out.firstBadWhy = std::move(why);
      }
      continue;
    }
    if (out.objects.size() < size_t(kUserCatalogMaxObjects)) {
      out.objects.push_back(rec);
      // The first field, as the reader takes it: after a leading ";" of the
      // older export, blanks around it left out.
      std::string_view prefix = line.front() == ';' ? line.substr(1) : line;
      prefix = prefix.substr(0, prefix.find(';'));
      while (!prefix.empty() && prefix.front() == ' ') prefix.remove_prefix(1);
      while (!prefix.empty() && prefix.back() == ' ') prefix.remove_suffix(1);
      out.prefixes.emplace_back(prefix);
    }
  }
  return out;
}

void TellNarrowedLines(std::string_view bytes, const std::string& fileName) {
  int first = 0;
  const int count = LinesNarrowedWithLoss(bytes, &first);
  if (count == 0) return;
  size_t pos = 0;
  for (int n = 1; n < first; ++n) pos = bytes.find('\n', pos) + 1;
  std::string_view line = bytes.substr(pos, bytes.find('\n', pos) - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string shown = NarrowText(line);
  if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
  char text[128];
  std::snprintf(text, sizeof text,
                "%d line%s characters a name cannot keep (outside Windows-1252): they read as \"?\". The first "
                "is line %d:",
                count, count == 1 ? " holds" : "s hold", first);
  ShowInfo(text, fileName + ": " + shown);
}

namespace {

// What names the catalogue as read: its path, size, change time and inode;
// empty for no file.
std::string FileKey(const std::string& path) {
  // What the read would reach: the walk's look (see plat::OpenFileWay).
  const plat::OpenedFile look = plat::OpenFileWay(path, false);
  if (look.fd < 0) return std::string();
  ::close(look.fd);
  const struct stat& st = look.st;
  return path + "|" + std::to_string(st.st_size) + "|" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + "|" + std::to_string(st.st_ino);
}

}  // namespace

const std::vector<ObjectRecord>& UserCatalogObjects() {
  if (loaded) return objects;
  const char* name = Preferences.UserCatalogName;
  if (name[0] == '\0' || !plat::IsSafeFileName(name)) {
    loaded = true;
    readKey.clear();
    fault.clear();
    objects.clear();
    prefixes.clear();
    return objects;
  }
  const std::string path = plat::MapPath(std::string("usercatalogs\\") + name);
  // The same file as last read keeps its objects: a reopening of the
  // catalogues (every form opening, also one during a message box below)
  // neither empties what a caller holds nor says its faults again.
  const std::string key = FileKey(path);
  loaded = true;
  if (!key.empty() && key == readKey) return objects;
  readKey = key;
  fault.clear();
  objects.clear();
  prefixes.clear();
  const plat::FileContent file = plat::ReadRegularFile(path, kMaxCatalogBytes);
  // No file is no catalogue; a link in its place or on its way that leads
  // nowhere is the user's catalogue gone astray, said as a file that cannot
  // be read, naming the link and its target as the read's walk found them.
  if (file.failure == plat::ReadFailure::Missing && file.dangling.empty()) return objects;
  if (file.failure != plat::ReadFailure::None) {
    fault = (file.dangling.empty() ? path + ": " + file.reason : file.dangling) + ".";
    ++faultsTold;
    ShowInfo(kUnreadableCatalog, fault);
    return objects;
  }
  // A catalogue written with another program is UTF-8; one of ours from an
  // older version is Windows-1252.
  UserCatalogText parsed = ParseUserCatalogText(NarrowFileText(file.data));
  objects = std::move(parsed.objects);
  prefixes = std::move(parsed.prefixes);
  if (parsed.badLines > 0) {
    char text[96];
    std::snprintf(text, sizeof text, "%d line%s of the user catalogue skipped, the first is line %d:",
                  parsed.badLines, parsed.badLines == 1 ? "" : "s", parsed.firstBadLine);
    ShowInfo(text, std::string(name) + ": " + parsed.firstBadWhy + ".");
  }
  TellNarrowedLines(file.data, name);
  return objects;
}

void ForgetUserCatalog() { loaded = false; }

int UserCatalogFaultsTold() { return faultsTold; }

void TellNoUserObjects(int faultsToldBefore) {
  if (fault.empty())
    ShowInfo("No personal object found.", "");
  else if (faultsTold == faultsToldBefore)
    ShowInfo(kUnreadableCatalog, fault);
}

std::string UserCatalogPrefix(int32_t index) {
  return index >= 0 && size_t(index) < prefixes.size() ? prefixes[size_t(index)] : std::string();
}
