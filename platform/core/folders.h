// The program's folders, the ways to them and who acts on them.
//
// Two folders: the program folder (data/, fonts/ and the picture folders;
// by default the folder of the executable) and the user folder (lists, logs,
// the user's catalogues and shots, the settings; see platform/core/files.h).
//
// Run as root (sudo, for the serial port) where another user can change what
// a path leads to (a folder or a link on its way is theirs: their user
// folder, a folder in their home), the program works there with that user's
// file-system identity: their user id, the group of the folder or link that
// made the way theirs (their own when that is root's) and their groups (none
// for a user id without an account), root's own groups set aside. Whatever
// links they make or exchange meanwhile, it then reaches only what they
// could. Where the way is root's alone, root acts as itself, so no folder
// there may let another user rename, replace or add what the path leads
// through (see OpenFolderWay).
//
// A way is walked from "/" (or the current folder, for a relative path), or
// from a folder reached through its descriptor ("/proc/self/fd/N/..."), one
// entry at a time, each opened relative to its folder's descriptor without
// following it and judged by what was opened: nothing is looked up by name
// twice. The first folder or link of another user makes the rest of the way
// theirs; from there on the program acts as that user and never takes
// another identity on that way.
//
// The user folder the run holds (see platform/instance.h) is kept open with
// the identity found when it was opened: every path in it is reached through
// its descriptor and acted on with that identity, never by walking its path
// again, even when the path comes to name another folder or none (it was
// moved or deleted). The program is single-threaded: the identity is the
// calling thread's.
#pragma once

#include <functional>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace plat {

// The program folder, ending in '/'. Setting an empty folder restores the default.
void SetProgramFolder(std::string folder);
const std::string& ProgramFolderPath();

// The mode of a user folder the program makes, of the folders it makes on
// the way and of those it makes in it: the user's alone.
inline constexpr unsigned kUserFolderMode = 0700;

// Who acts on a way run as root: uid 0 is root acting as itself; any other,
// that user with the group gid (the group of their folder or link).
struct WayOwner {
  uid_t uid = 0;
  gid_t gid = 0;
};

// Run as root, holds for a stretch of work the identity of who owns the way
// to path (a path in a folder reached through its descriptor: that folder's
// identity when it is another user's, without a walk), or the identity
// given; nested, the outer one stays. Nothing for an ordinary user.
class AsOwnerOf {
 public:
  explicit AsOwnerOf(const std::string& path);
  explicit AsOwnerOf(const WayOwner& owner);
  ~AsOwnerOf();
  AsOwnerOf(const AsOwnerOf&) = delete;
  AsOwnerOf& operator=(const AsOwnerOf&) = delete;
  // False when the identity was needed and could not be taken (errno set):
  // nothing may be done there.
  explicit operator bool() const { return ok_; }
  // The user acted as; 0 while root acts as itself.
  uid_t uid() const;
  // Where to act on the path: the path itself, or, where the way became
  // another user's part way, the rest of it from there: from the folder
  // where it became theirs, reached through a descriptor this holds open
  // ("/proc/self/fd/N/REST"), or from the target of their link. The way up
  // to there is never looked up again, and the user needs no right on it.
  const std::string& path() const { return path_; }

 private:
  void Take(const WayOwner& owner);
  bool ok_ = true;
  bool switched_ = false;
  int fd_ = -1;
  std::string path_;
};

// Whether users other than writer (and root) may write in the folder: add,
// rename and remove entries there (sticky or not: the sticky bit keeps them
// off the entries of others, not off the names that are free): its group's
// members, or all. Root's group is root's own for root's run (writer 0: a
// root:root 0775 folder is root's alone, as the system it runs on takes
// it); for a user's run its members are other users. The one question of
// "others may write here" for every road: the walks, the saves, the
// pictures and the start's warning.
bool OthersMayWriteIn(const struct stat& folder, uid_t writer);
// The same for who acts on files now (the user root acts as, or root).
bool OthersMayWriteIn(const struct stat& folder);

// A folder opened by walking its way (see above), made when asked with the
// folders missing on the way: each by the identity acting where it is made,
// with exactly mode (the umask does not narrow it). Run as root acting as
// itself, a folder on the way that others may write in (OthersMayWriteIn)
// is never made in: a missing entry there is refused, saying so. An entry
// of root's there is refused too, unless the folder is sticky: then root's
// entry stays root's. The folder at the end is refused too when others may
// write in it and it is not sticky. An ordinary user's folder is opened as
// the kernel resolves its path, but through no link of another user
// (ForeignLinkOn): refused, naming it; root's, acting as the owner of the
// way, through no link of a third user either.
struct OpenedFolder {
  int fd = -1;           // O_RDONLY | O_DIRECTORY, the caller's to close; -1 when not had
  WayOwner owner;        // who acts in it
  bool made = false;     // the folder itself was made
  int err = 0;           // why not, when refused is empty
  std::string refused;   // why not: a folder others may change, named
};
OpenedFolder OpenFolderWay(const std::string& path, bool make, unsigned mode = kUserFolderMode);

// What is at path, reached by walking its way as OpenFolderWay walks it (an
// ordinary user's, and root's acting as the owner of the way, through no
// link of another user), and opened from the folder the walk ended in: the
// last name opened there without following it (a link there is followed by
// the walk alone, as any on the way), so that what is opened is what was
// looked at. Its type, owner and identity are the descriptor's. A look
// (read false) gives it O_PATH, a file or a folder; a read only a regular
// file, O_RDONLY | O_NONBLOCK (nothing else is opened, which could act on a
// device or wait on a pipe: st says what it is).
struct OpenedFile {
  int fd = -1;           // the caller's to close; -1 when not had
  struct stat st {};     // what is there, when err and refused are empty
  WayOwner owner;        // who acts there (run as root)
  int err = 0;           // why not (ENOENT: nothing there)
  std::string refused;   // a link of another user on the way or at the name, named with where it leads
  std::string dangling;  // a link on the way whose target is missing, named with it (err is ENOENT)
};
OpenedFile OpenFileWay(const std::string& path, bool read);

// For an ordinary user's write of a named file (a picture): the folder
// path's last name is in (O_RDONLY, the caller's to close) and that name,
// walked as OpenFileWay walks, through none of another user's links. A link
// at the name is followed, to its target's folder and name, only in a folder
// where no other user may write (where others may, the writer takes the
// name as it finds it), and only when it is the user's own or root's; the
// user's own link in a process folder (/dev/stdout) is left at the name,
// for the open to follow to that process's open file.
struct WayToName {
  int fd = -1;
  std::string name;
  int err = 0;
  std::string refused;  // a link of another user on the way or at the name, named with where it leads
};
WayToName OpenWayToName(const std::string& path);
// Why a link of another user at the name a write was given is not
// followed, naming its owner and where it leads.
std::string LinkAtNameWhy(uid_t owner, const std::string& target);

// "/proc/self/fd/N": the folder open as fd, by a path that leads to it
// whatever its own path names now.
std::string PathThroughDescriptor(int fd);

// A folder open as fd, reached as "/proc/self/fd/N/..." while this lives:
// what is done at such a path acts as owner, without a walk.
class FolderThroughDescriptor {
 public:
  FolderThroughDescriptor(int fd, const WayOwner& owner);
  ~FolderThroughDescriptor();
  FolderThroughDescriptor(const FolderThroughDescriptor&) = delete;
  FolderThroughDescriptor& operator=(const FolderThroughDescriptor&) = delete;
  // "/proc/self/fd/N" (no trailing '/').
  const std::string& path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

// No run follows a symbolic link of another user, on the way to a file or
// at its name: its owner could point it at any file the run may write (root:
// of the system; a user: their own private files, from a folder they share
// with others). A run follows its own user's links and root's; root's run
// root's alone (it reaches another user's folder acting as them, see above).
bool FollowsLinkOf(uid_t owner);
// Empty, or the first link on the way to path, path included, that the run
// does not follow, and why (naming it, its owner and where it leads, or that
// this cannot be read). Its target, as the link holds it, when target is
// given.
std::string ForeignLinkOn(const std::string& path, std::string* target = nullptr);
// Run as root acting as itself on a way that is root's alone: empty, or the
// first folder on the way to path, path included, that others may change
// (see OpenFolderWay) and why; with madeWhenMissing, also a missing path in
// a folder others may write in, sticky or not, where root makes no folder.
std::string OthersMayChangeWayTo(const std::string& path, bool madeWhenMissing = false);

// The user folder (SetUserFolder in platform/core/options.h; until it is
// set, the default of ResolveHome), ending in '/'. While the run holds a
// folder: that folder through its descriptor ("/proc/self/fd/N/"), whatever
// its path names.
std::string UserFolderPath();
// The folder this run holds as its user folder (a descriptor of it, the
// folder itself and not its path; a copy is kept) and who acts in it: from
// now on UserFolderPath leads there. -1 lets go.
void HoldUserFolder(int folderFd, const WayOwner& owner = {});
// Whether the user folder's path still names the folder the run holds.
struct HeldFolderPlace {
  bool moved = false;      // it names another folder, or none
  bool deleted = false;    // the held folder itself is gone
  bool pathTaken = false;  // moved or deleted, and the path names another folder
  std::string now;         // where the held folder is now, when moved and known
};
HeldFolderPlace WhereIsHeldUserFolder();
// text with each path that reaches the held folder through its descriptor
// naming the folder by its path while that still names it
// ("/home/u/H/userlogs/M1.log"), else where it is now ("/home/u/H.old/..."),
// or, once deleted, where it was ("/home/u/H (deleted)/userlogs/M1.log"):
// what a box or a line for the user shows.
std::string ShownPaths(std::string text);

// For tests and benchmarks: called with each entry's name as a walk is
// about to open it, and as the file a walk ended at is about to be opened
// (a test changes the way there); an empty one stops.
void SetWayStepHook(std::function<void(const std::string& entry)> hook);
// For benchmarks: false makes root act as itself everywhere without a walk,
// as an ordinary user does, to measure what the walks cost.
void SetWayIdentityWork(bool on);

}  // namespace plat
