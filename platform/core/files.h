// Files and folders of the program.
//
// Two folders: the program folder (data/, fonts/ and the picture folders;
// by default the folder of the executable) and the user folder (lists, logs,
// the user's catalogues and shots, the settings; --home, by default
// $XDG_DATA_HOME/orvinelle, i.e. ~/.local/share/orvinelle). The program names
// files by relative paths written with backslashes ("userlists\\m31.lst");
// MapPath turns them into full paths in the right folder.
//
// A name that comes from data or from the user is a file name, never a path:
// IsSafeFileName refuses separators and "..". User files are written whole
// through a temporary file in the same folder that is synced and renamed over
// the old one, so a failed write never loses the previous file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The program folder, ending in '/'. Setting an empty folder restores the default.
void SetProgramFolder(std::string folder);
const std::string& ProgramFolderPath();
// The user folder (SetUserFolder in platform/options.h; until it is set, the
// default of ResolveHome), ending in '/'.
std::string UserFolderPath();

// Backslashes become '/'.
std::string ToSlashes(std::string_view path);
// The full path of a relative path of the program: paths under userlists,
// userlogs, usercatalogs and shots and the file last_list.lst lie in the user
// folder, everything else in the program folder. Empty for an absolute path
// or one with a ".." component.
std::string MapPath(std::string_view relative);
// A plain file name: not empty, no '/' or '\\', no "..", no control character.
bool IsSafeFileName(std::string_view name);
// folder + name, or empty when the name is not a safe file name.
std::string JoinName(std::string_view folder, std::string_view name);

// '*' matches any run of characters, '?' one; letters match either case.
bool MatchWildcard(std::string_view pattern, std::string_view name);
// Names of the entries in folder matching the pattern, sorted; files only
// unless folders is set (then folders only). "." and ".." never appear.
// A missing folder lists nothing.
std::vector<std::string> ListFolder(const std::string& folder, std::string_view pattern, bool folders = false);

// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolder(const std::string& path);
bool DeleteFile(const std::string& path);
bool DeleteFolder(const std::string& path);  // an empty folder only
bool FileExists(const std::string& path);    // a regular file

// The whole file, or nothing when it cannot be read or is longer than limit bytes.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit = 64u << 20);
// Writes data as the whole new content of path: a temporary file in the same
// folder, written, synced and renamed over path. On failure path keeps its
// old content, the temporary file is removed, and error says why.
bool WriteWholeFile(const std::string& path, std::string_view data, std::string* error = nullptr);

}  // namespace plat
