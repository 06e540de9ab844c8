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
//
// The user folder is the user's alone: made 0700. The run that holds it (see
// platform/instance.h) keeps it open, and its files go to that folder even
// when its path comes to name another folder or none (it was moved). Once
// it is deleted, another folder at its path (made again by another copy, or
// the folder moved to another disk and linked back) is held as a start holds
// it, and the run's saves go beside the files there (SetSavesBeside).
//
// Run as root, every function below that takes a path acts there as the
// owner of its way (see platform/core/folders.h): in the user folder the run
// holds, as the identity it was opened with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/core/folders.h"

namespace plat {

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

// Creates the folder and any missing parents as OpenFolderWay makes them:
// each with exactly mode (the umask does not narrow it), by who acts where
// it is made (run as root in a folder of another user, that user, with the
// group of their folder). True when it is a folder afterwards.
bool CreateFolder(const std::string& path, unsigned mode = kUserFolderMode);
// The places of a user folder: the folder itself (the settings), userlists
// and userlogs, which the program writes, and usercatalogs and shots, which
// it only reads.
enum class UserPlace : uint8_t { kFolder, kLists, kNotes, kCatalogues, kPictures };
inline constexpr size_t kUserPlaces = 5;
// Whether folder can hold files, tried as a save goes: the folder opened
// (made with its parents when missing, mode kUserFolderMode) as
// OpenFolderWay opens it, then in it and in each written place that is there
// (links followed, but none of another user's: that place fails) a new file
// made, a byte written and synced, and the file removed (a trial file a
// killed start left goes); a read place that is there must be a folder that
// can be read (an ordinary user's run reads nothing behind another user's
// link either; root's reads as that user). A place that is missing is made when first used.
// The trial files' names are as long as the longest the exit's saves give
// there (".last_list.session.lst.orvinelle-XXXXXX" in userlists, the same
// for folderFile, the file the exit writes in the folder itself): a folder
// whose path leaves them no room fails. A folder at the name of tonight's
// list (userlists/last_list.lst), which the exit replaces, fails the lists'
// place; so does a link there whose target is missing, a link there of
// another user, which the exit would not follow, and a link of the user's
// whose target's folder takes no file (a shared read-only one): the same
// for the settings file and the folder's own place, each named by the
// user's own file. made says whether this made the folder.
struct FolderCheck {
  bool usable = false;  // every place can be used
  bool made = false;
  // Why it cannot be used: the folder's own reason ("not a folder", "cannot
  // make it: Permission denied"), else the first place's.
  std::string reason;
  // Why each place (UserPlace order) cannot be used, empty where it can: the
  // folder's as its reason above, the others naming them ("/h/userlists is
  // a symbolic link to /mnt/x, which does not exist", "/h/userlogs: cannot
  // write in it: No space left on device"). A folder that cannot be reached
  // or made fails every place with its own reason.
  std::array<std::string, kUserPlaces> places;
  const std::string& trouble(UserPlace place) const { return places[static_cast<size_t>(place)]; }
};
FolderCheck CheckFolderHoldsFiles(const std::string& folder, const std::string& folderFile = {});
// A regular file only (not a link); false otherwise, with error saying why
// when given.
bool DeleteFile(const std::string& path, std::string* error = nullptr);
bool DeleteFolder(const std::string& path);  // an empty folder only
// The symbolic link at path itself, never what it leads to; false for
// anything else.
bool DeleteLink(const std::string& path);
bool FileExists(const std::string& path);    // a regular file
// Renames what is at path (a file, a link itself, a folder) to "<path>.bad",
// or ".bad2", ".bad3" ... when that name is taken by anything (a dangling
// link included): the series has no end, and the rename itself refuses a
// taken name, so a copy kept earlier is never replaced, even one that
// appears meanwhile. True with aside set to the new path; false with error
// saying why (path then stays as it was).
bool MoveAside(const std::string& path, std::string* aside, std::string* error = nullptr);

// User files are opened without blocking (a named pipe or a device in place
// of a file never stalls the program) and used only when they are regular
// files; symbolic links are followed, but none of another user's (see
// ForeignLinkOn; run as root, read as that user).
enum class ReadFailure {
  None,
  Missing,   // no such file (or a folder on the way is missing or a file)
  NotAFile,  // a folder, a named pipe, a device, a socket
  TooLong,   // longer than the reader's limit
  Error,     // it exists but could not be opened or read
  Refused,   // a link of another user on the way, not followed (reason names it)
};
struct FileContent {
  ReadFailure failure = ReadFailure::None;
  std::string data;    // the whole file when failure is None
  std::string reason;  // for messages, such as "cannot read: Permission denied"
  // Missing where a link on the way, or at the name, leads nowhere (a drive
  // not mounted): the link and its target, as the read's walk found them.
  std::string dangling;
};
FileContent ReadRegularFile(const std::string& path, size_t limit = 64u << 20);
// The whole file, or nothing when it cannot be read or is longer than limit bytes.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit = 64u << 20);
// A stdio stream ("rb") on a regular file opened as above; nullptr, with
// failure set when given, for a missing file, anything that is not a regular
// file, or one that cannot be opened.
std::FILE* OpenFileForReading(const std::string& path, ReadFailure* failure = nullptr,
                              std::string* reason = nullptr);

// Where path's symbolic links lead: the last path of the chain (a missing
// one for a dangling link), or path itself when it is no link. The chain
// ends at a link the run does not follow (FollowsLinkOf).
std::string FollowLinks(const std::string& path);
// The folder a save of path (WriteWholeFile) writes in: that of the file the
// links the run follows lead to, or path's own where the save replaces the
// link itself (its target is no regular file).
std::string WrittenFolderOf(const std::string& path);

// Writes data as the whole new content of path: a temporary file in the same
// folder, written, synced and renamed over path. A symbolic link stays and
// its target is replaced in the target's folder, unless the target exists and
// is no regular file (a link to a device): then the link itself is replaced.
// No symbolic link of another user is followed (on the way to the file or
// at its name; see ForeignLinkOn): the write fails, saying so; an ordinary
// user's run reaches the target's folder once, through no such link, and
// writes there from its descriptor. A file replaced keeps
// its permission bits exactly and its group where the writer may give it
// (those of a link's target); a new one gets mode less the umask, with the
// owner's read and write. Written by root in another user's folder, the file
// is that user's (see LookOfFile in files.cpp). Bytes this run wrote there
// last, which the file still holds, are not written again. Temporary files
// of earlier writes of the same file that nobody writes any more (a killed
// save) are removed first: ".NAME.orvinelle-" and six letters or digits, a
// name no user gives a file. On failure path keeps its old content, the
// temporary file is removed, and error says why, naming the file.
bool WriteWholeFile(const std::string& path, std::string_view data, std::string* error = nullptr,
                    unsigned mode = 0644);

// Writes data as a new file at path, written and synced whole before it
// takes the name; anything already there, a folder or a dangling link
// included, is never replaced nor followed. Temporary files of earlier
// writes of the same name that nobody writes any more are removed first, as
// above. False with taken set when the name was taken, or with error saying
// why the file could not be written.
bool WriteNewFile(const std::string& path, std::string_view data, bool* taken, std::string* error = nullptr,
                  unsigned mode = 0644);

// Where the run must not replace what is at its files' names (its folder
// was deleted under it and the folder now at the path holds what another copy
// saved), its saves go beside them as new files: "NAME.session.EXT"
// ("userlists/last_list.session.lst", "orvinelle_settings.session.dat"), or,
// when that name is taken by anything, one made unique with six letters or
// digits ("NAME.session-x7Kq2M.EXT"): one write and a few renames that
// replace nothing, whatever else is in the folder. A later save of the same
// file replaces the one this run made while it holds what this run wrote
// there; where another has changed it, that stays too and the save takes a
// new name. Off again forgets them.
void SetSavesBeside(bool beside);
bool SavesBeside();
// Writes data so beside path: true with written set to the file's path; false
// with error saying why.
bool WriteBeside(const std::string& path, std::string_view data, std::string* written = nullptr,
                 std::string* error = nullptr, unsigned mode = 0644);
// The files this run wrote beside others, in the order of the first saves.
std::vector<std::string> FilesWrittenBeside();
// Where path's data was last saved: the file beside it when written so, else path.
std::string SavedAs(const std::string& path);

// For tests: called with each step's name ("written", "exchanged",
// "compared", "looked", "beside", "moved") where a save of a file others may
// save too has looked at the folder and is about to act on it (a test lands
// another copy's save there); an empty one stops.
void SetSaveStepHook(std::function<void(const std::string& step)> hook);

}  // namespace plat
