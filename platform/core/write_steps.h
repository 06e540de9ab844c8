// The steps of a write through a temporary file that the whole writes of
// files.cpp and the named writes of named_file.cpp share; defined in
// files.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace plat {

// "what: strerror(err)", for a message.
std::string Why(const char* what, int err);
// What a path that is no regular file names, for a message: "a named pipe,
// not a regular file".
std::string NotAFileReason(mode_t mode);
// All of data to fd (a write cut short goes on); false with err set.
bool WriteAll(int fd, std::string_view data, int& err);

// Temporary files of the writes are ".NAME.orvinelle-XXXXXX" beside NAME (or
// in a folder of the writer's own, named so too): names no user picks for a
// file of theirs. The writer holds a lock on its own until it is renamed or
// removed.
inline constexpr size_t kRandomTail = 6;  // mkostemp's XXXXXX
std::string TemporaryPrefix(const std::string& name);
// entry is prefix and six letters or digits.
bool IsLockedFileOf(std::string_view entry, std::string_view prefix);
// Removes the regular files prefix + XXXXXX in dir that nobody holds locked
// (a killed write's), of the identity that acts now only.
void RemoveStaleFiles(const std::string& dir, std::string_view prefix);

// Renames from (in the folder fromDir, or AT_FDCWD) to to (in toDir)
// unless to is taken by anything: 0, EEXIST then, or another errno value.
int RenameNoReplaceAt(int fromDir, const std::string& from, int toDir, const std::string& to);

// How a write through a temporary file ended: 0, or the errno value of the
// step that failed.
struct TemporaryWrite {
  int err = 0;
  bool created = true;  // false: no temporary file could be made
};

// What a file written over a temporary one gets: permission bits, and owner
// and group where they differ from the writer's (-1: the writer's).
struct FileLook {
  mode_t perms = 0600;
  uid_t uid = static_cast<uid_t>(-1);
  gid_t gid = static_cast<gid_t>(-1);
};

// The permission bits of a new file of mode, less the umask; its owner may
// always read and write it.
mode_t NewFileMode(unsigned mode);
// A file at path in dir: one replacing a regular file keeps its permission
// bits exactly and its group (where the writer may give it); a new one gets
// mode less the umask. Run as root in another user's folder, the file is
// that user's, with the folder's group or, replacing a file of theirs, its
// own: root's files there would lock the user out of their next run.
FileLook LookOfFile(const std::string& path, const std::string& dir, unsigned mode);

// Puts the written temporary temp (open as fd, locked) in its place: 0 or
// an errno value.
using PlaceTemporary = std::function<int(const std::string& temp, int fd)>;
// Writes data into a new temporary file in dir beside NAME with the look
// given, flushes it to the disk and hands it to place while it is still open
// and locked, so that no other writer takes it for a stale one. The
// temporary is removed when a step fails; the folder is flushed once the
// file is in place.
TemporaryWrite WriteThroughTemporary(const std::string& dir, const std::string& name, std::string_view data,
                                     const FileLook& look, const PlaceTemporary& place);

// How a save of a file others may save too ended.
enum class HeldSave : uint8_t {
  Replaced,           // the file held the version given; it holds this save now
  ReplacedAfterLook,  // so, on a file system that cannot exchange two files: looked at, then renamed over
  Changed,            // another's version is there and stays; this save is not there
  Failed,             // nothing changed; error says why
};
// Writes data as path's content (as WriteWholeFile does) only over the
// version held there: its bytes, or no file (nullopt). The temporary,
// written whole, is exchanged with the file in one step and what came back
// compared with held; another's version is put back. Where no file was
// held, the temporary takes the name only while it is free. A save that
// lands on this one before it is done stays too (Changed).
// The paths ReplaceHeldVersion replaced after a look (ReplacedAfterLook)
// since the last call, each once.
std::vector<std::string> TakeFilesReplacedAfterLook();
HeldSave ReplaceHeldVersion(const std::string& path, std::string_view data, const std::optional<std::string>& held,
                            std::string* error, unsigned mode);
// Deletes the file at path (not followed) only while it holds held: moved to
// a name of this run's, compared there, and put back when it is another's.
// Replaced when it went; Changed when another's version (or none) is there.
HeldSave DeleteHeldVersion(const std::string& path, const std::string& held, std::string* error);

}  // namespace plat
