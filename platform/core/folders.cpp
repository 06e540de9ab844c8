#include "platform/core/folders.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/magic.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/options.h"
#include "platform/core/path_text.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

// A descriptor closed with its owner.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) reset(std::exchange(other.fd_, -1));
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// ---- Identities --------------------------------------------------------

// The identity root takes for a user: their id, a group that is not root's,
// and the groups the user database gives them (none but that one without an
// account).
struct Identity {
  uid_t uid = 0;
  gid_t gid = 0;
  std::vector<gid_t> groups;
};

constexpr gid_t kNoGroup = 65534;

Identity IdentityOf(const WayOwner& owner) {
  static std::map<std::pair<uid_t, gid_t>, Identity> known;
  const auto key = std::make_pair(owner.uid, owner.gid);
  if (const auto it = known.find(key); it != known.end()) return it->second;
  Identity id{owner.uid, owner.gid, {}};
  struct passwd pw {}, *found = nullptr;
  std::vector<char> buf(16384);
  const bool account = ::getpwuid_r(owner.uid, &pw, buf.data(), buf.size(), &found) == 0 && found;
  // Root's group would let the user's links lead to what root's group may read.
  if (id.gid == 0) id.gid = account && pw.pw_gid != 0 ? pw.pw_gid : kNoGroup;
  if (account) {
    int n = 64;
    for (int tries = 0; tries < 4; ++tries) {
      id.groups.resize(static_cast<size_t>(n));
      const int want = n;
      if (::getgrouplist(pw.pw_name, id.gid, id.groups.data(), &n) >= 0) break;
      if (n <= want) n = want * 2;
    }
    id.groups.resize(static_cast<size_t>(std::max(n, 0)));
  }
  if (std::find(id.groups.begin(), id.groups.end(), id.gid) == id.groups.end()) id.groups.push_back(id.gid);
  known.emplace(key, id);
  return id;
}

// Who the thread acts as now (uid 0: root's own) and what it had before,
// restored after.
struct Acting {
  WayOwner owner;
  gid_t fsgid = 0;
  std::vector<gid_t> groups;
};

Acting& Now() {
  static Acting acting;
  return acting;
}

bool& IdentityWork() {
  static bool on = true;
  return on;
}

// Run as root, with the identity work on: ways are walked to decide who acts.
bool RootWalks() { return ::geteuid() == 0 && IdentityWork(); }

// Whether ways are walked at all: root's to decide who acts, an ordinary
// user's to follow no link of another user.
bool Walks() { return ::geteuid() != 0 || IdentityWork(); }

std::function<void(const std::string&)>& StepHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// ---- Folders reached through descriptors --------------------------------

constexpr std::string_view kThroughFd = "/proc/self/fd/";

struct Reached {
  int fd = -1;
  WayOwner owner;
};

std::vector<Reached>& ReachedFolders() {
  static std::vector<Reached> folders;
  return folders;
}

const Reached* FindReached(int fd) {
  for (const Reached& r : ReachedFolders())
    if (r.fd == fd) return &r;
  return nullptr;
}

// The descriptor of "/proc/self/fd/N" or "/proc/self/fd/N/REST", with REST
// (no leading '/') in rest; -1 for any other path.
int ThroughDescriptor(std::string_view path, std::string_view* rest) {
  if (!path.starts_with(kThroughFd)) return -1;
  size_t i = kThroughFd.size();
  long n = 0;
  while (i < path.size() && std::isdigit(static_cast<unsigned char>(path[i])) && n < (1L << 24))
    n = n * 10 + (path[i++] - '0');
  if (i == kThroughFd.size() || (i < path.size() && path[i] != '/')) return -1;
  while (i < path.size() && path[i] == '/') ++i;
  if (rest) *rest = path.substr(i);
  return static_cast<int>(n);
}

// ---- Walking a way -----------------------------------------------------

bool Sticky(const struct stat& st) { return (st.st_mode & S_ISVTX) != 0; }

// Who may write in the folder besides its owner, and its mode, for a
// message: "all may write in it, mode 1777".
std::string WhoMayWriteIn(const struct stat& st) {
  char mode[16];
  std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(st.st_mode & 07777));
  const bool all = (st.st_mode & S_IWOTH) != 0;
  return (all ? std::string("all may write in it") : "group " + std::to_string(st.st_gid) + " may write in it") +
         ", mode " + mode;
}

std::string ChangeableWhy(const std::string& folder, const struct stat& st) {
  return folder + " may be changed by other users (" + WhoMayWriteIn(st) +
         "), which the program run as root does not use";
}

// A folder missing where root acting as itself would make it, in a folder
// others may write in: sticky or not, root's folder there would stand at a
// name they may have meant for theirs (one they removed meanwhile).
std::string UnmadeWhy(const std::string& entry, const std::string& folder, const struct stat& st) {
  return entry + " does not exist, and the program run as root makes no folder in " + folder +
         ", which other users may write in (" + WhoMayWriteIn(st) + ")";
}

std::string ReadLinkAt(int fd) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(fd, "", target.data(), target.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

struct WalkOptions {
  bool make = false;    // missing folders are made, with exactly mode
  mode_t mode = 0700;
  bool decide = false;  // only who acts is wanted: the walk ends where the way becomes another user's
  bool act = false;     // the identity found is taken for the rest of the walk (and after, while the walk lives)
  bool look = false;    // only what is there is wanted: root acting as itself goes on where others may write
  int open = -1;        // the regular file the walk ends at is opened so (O_RDONLY ...), -1: not opened
  // The walk ends in the folder of the last name (an ordinary user's): a
  // link there is followed only where no other user may write in the folder
  // (elsewhere the writer takes the name as it is), and the run's own link
  // in a process folder is left for the open to follow.
  bool toName = false;
};

// How a walk ended.
enum class WalkEnd : uint8_t {
  kStopped,          // before the end: err, changeable, or (decide) where the way became another user's
  kFolder,           // the whole path walked: fd is the folder it leads to
  kFile,             // ... it leads to something that is no folder, named name
  kFileThroughLink,  // ... the same, reached through a link's target
  kMissingLast,      // only the last part is missing, in the folder fd (err is ENOENT)
  kName,             // (toName) the folder fd holds the last name, last, whatever is there
};

// The first link of another user a walk met: its name, its target as it
// holds it, its owner.
struct ForeignLink {
  std::string entry, target;
  uid_t uid = 0;
};

// Why a link of another user met on a way is not followed, naming it, its
// owner and where it leads (another user's link in /proc, such as their
// process's cwd, cannot be read).
std::string ForeignLinkWhy(const ForeignLink& link) {
  return link.entry + " is a symbolic link of another user (uid " + std::to_string(link.uid) + "), which the program " +
         (::geteuid() == 0 ? "run as root " : "") + "does not follow " +
         (link.target.empty() ? std::string("(where it leads cannot be read)") : "(it leads to " + link.target + ")");
}

// Whether the folder open as fd is one of the kernel's process folders
// (/proc): a link there ("/proc/self/fd/1", "/proc/self/cwd") names a
// process's open file or folder, which its text may not name ("pipe:[123]").
bool InProcessFolder(int fd) {
  struct statfs fsInfo {};
  return ::fstatfs(fd, &fsInfo) == 0 && fsInfo.f_type == PROC_SUPER_MAGIC;
}

// Where a walk is, and what it found.
struct Walk {
  Fd fd;                 // O_PATH: the folder walked to
  struct stat folder {};
  std::string name;      // the folder as named, for messages
  WayOwner owner;        // who acts from here
  bool decided = false;  // owner holds: another user's way, or one the walk began acting on
  bool fixed = true;     // no one but root may change the way walked
  bool made = false;     // the folder reached was made by this walk
  WalkEnd end = WalkEnd::kStopped;
  ForeignLink foreign;   // entry empty: none met
  ForeignLink dangling;  // the link whose target is missing, where the walk ended in one (uid unused)
  std::string last;      // kFile: the name of the file in the folder fd; kMissingLast: the missing name
  Fd file;               // kFile: the file itself (O_PATH), or as opened (WalkOptions::open)
  struct stat fileStat {};
  bool opened = false;   // file is opened as WalkOptions::open asked
  bool foreignAtName = false;  // (toName) foreign is at the path's own last name
  std::string changeable;  // a folder others may change, met while root acts as itself
  int err = 0;             // why the walk ended before the end
  // Where the way became another user's (decide): the rest of the path from
  // there, from the folder from when it is open, else an absolute path.
  Fd from;
  std::string rest;
  std::optional<AsOwnerOf> acting;
};

// The parts of a path, last first (taken from the back).
void PushParts(std::vector<std::string>& parts, std::string_view path) {
  std::vector<std::string> in;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) in.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  for (auto p = in.rbegin(); p != in.rend(); ++p) parts.push_back(std::move(*p));
}

bool TakeOwner(Walk& w, const WalkOptions& opt, const WayOwner& owner) {
  w.owner = owner;
  w.decided = true;
  w.fixed = false;
  if (!opt.act) return true;
  w.acting.emplace(owner);
  if (*w.acting) return true;
  w.err = errno;
  return false;
}

// A way's names as the walk gives them: "/a", "./a", "../../a".
std::string Joined(const std::string& folder, const std::string& part) {
  return folder == "/" ? "/" + part : folder + "/" + part;
}

// The folder above, by name: a relative way goes up from where it started
// ("." or "..").
std::string UpFrom(const std::string& folder) {
  if (folder == ".") return "..";
  if (folder == ".." || folder.ends_with("/..")) return folder + "/..";
  const size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : folder.substr(0, slash);
}

// The parts not walked yet, after first, as a path.
std::string RestOf(std::string first, const std::vector<std::string>& parts) {
  for (auto p = parts.rbegin(); p != parts.rend(); ++p) {
    if (!first.empty() && first.back() != '/') first += '/';
    first += *p;
  }
  return first;
}

// The walk goes on from the folder fd (O_PATH), named name. Judged: a folder
// of another user makes the way theirs from there ("/" is not judged: in a
// container it may show as nobody's).
bool StartAt(Walk& w, const WalkOptions& opt, int fd, std::string name, const std::vector<std::string>& parts,
             bool judged = true) {
  w.fd.reset(fd);
  w.name = std::move(name);
  if (!w.fd || ::fstat(w.fd.get(), &w.folder) != 0) {
    w.err = errno ? errno : EBADF;
    return false;
  }
  if (!judged || w.decided || w.folder.st_uid == 0) return true;
  if (opt.decide) {
    w.from.reset(::dup(w.fd.get()));
    w.rest = RestOf({}, parts);
  }
  return TakeOwner(w, opt, {w.folder.st_uid, w.folder.st_gid});
}

// A walk under way: the parts of the path not walked yet, last first, and
// the links whose targets it is in, outermost first. Each step walks one
// part and says whether the walk goes on; one that ends leaves in the Walk
// why, or where it ended.
class Walker {
 public:
  Walker(const WalkOptions& opt, Walk& w) : opt_(opt), w_(w) {}
  // The first folder: "/", the current one, or one reached through its descriptor.
  bool Begin(const std::string& path);
  bool Step();

 private:
  // A link being walked: its name, and how many parts were left after it
  // (its target is walked while more are left).
  struct InLink {
    std::string entry, target;
    size_t after = 0;
  };
  bool Stop(int err) {
    w_.err = err;
    return false;
  }
  bool Up();
  bool MakeMissing(const std::string& part, const std::string& entry);
  bool Judge(Fd& e, const struct stat& st, const std::string& part);
  bool Decide(Fd& e, const struct stat& st, const std::string& part);
  bool Follow(Fd& e, const struct stat& st, const std::string& part, const std::string& entry);
  bool KernelLink(const std::string& part, const std::string& entry);
  bool EndAt(Fd e, const struct stat& st, const std::string& part, const std::string& entry, bool kernel = false);
  bool AtName(const std::string& part, const std::string& entry);
  void Enter(Fd e, const struct stat& st, const std::string& entry);

  const WalkOptions& opt_;
  Walk& w_;
  std::vector<std::string> parts_;
  std::vector<InLink> links_;
  int hops_ = 0;       // links followed
  int tries_ = 0;      // folders made that another took first, in this folder
  bool justMade_ = false;
  bool followedAtName_ = false;  // (toName) a link at a name was followed
};

bool Walker::Begin(const std::string& path) {
  if (::geteuid() != 0) {
    // An ordinary user acts as themselves on every way: only whose links
    // lie on it matters (see Follow).
    w_.owner = {::geteuid(), ::getegid()};
    w_.decided = true;
    w_.fixed = false;
  } else if (Now().owner.uid != 0) {
    // Acting as a user already: theirs, whatever the way.
    w_.owner = Now().owner;
    w_.decided = true;
    w_.fixed = false;
  }
  std::string_view rest;
  // Only a folder's descriptor is a folder to walk from; another
  // ("/proc/self/fd/1", a pipe) is a process's link, walked as any.
  const int held = ThroughDescriptor(path, &rest);
  struct stat heldStat {};
  if (held < 0 || ::fstat(held, &heldStat) != 0 || !S_ISDIR(heldStat.st_mode)) {
    const bool absolute = !path.empty() && path[0] == '/';
    PushParts(parts_, path);
    const char* first = absolute ? "/" : ".";
    return StartAt(w_, opt_, ::open(first, O_PATH | O_DIRECTORY | O_CLOEXEC), first, parts_, !absolute) &&
           !(opt_.decide && w_.decided);
  }
  // A folder reached through its descriptor: its own identity, wherever its
  // path leads now; another's folder of unknown way, by its owner.
  const Reached* r = FindReached(held);
  const bool known = r != nullptr;
  if (r && !w_.decided && r->owner.uid != 0 && !TakeOwner(w_, opt_, r->owner)) return false;
  PushParts(parts_, rest);
  // Already a path from a descriptor: nothing to take it from anew.
  if (!StartAt(w_, opt_, ::openat(held, ".", O_PATH | O_DIRECTORY | O_CLOEXEC), PathThroughDescriptor(held), parts_) ||
      (opt_.decide && w_.decided))
    return false;
  // Held open, a folder stays what it was; one of unknown way may change.
  if (!known) w_.fixed = false;
  return true;
}

bool Walker::Step() {
  while (!links_.empty() && links_.back().after >= parts_.size()) links_.pop_back();
  if (parts_.empty()) {
    w_.end = WalkEnd::kFolder;
    return false;
  }
  const std::string part = std::move(parts_.back());
  parts_.pop_back();
  if (part == ".") return true;
  if (part == "..") return Up();
  const std::string entry = Joined(w_.name, part);
  if (StepHook()) StepHook()(entry);
  if (opt_.toName && parts_.empty()) return AtName(part, entry);
  Fd e(::openat(w_.fd.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!e) return errno == ENOENT ? MakeMissing(part, entry) : Stop(errno);
  struct stat st {};
  if (::fstat(e.get(), &st) != 0) return Stop(errno);
  // Only while root acts as itself do others' rights in a folder matter.
  if (!w_.decided && !Judge(e, st, part)) return false;
  if (S_ISLNK(st.st_mode)) return Follow(e, st, part, entry);
  if (!S_ISDIR(st.st_mode)) return EndAt(std::move(e), st, part, entry);
  Enter(std::move(e), st, entry);
  return true;
}

// A relative way goes up from where it started ("." or ".."). The folder
// above is the one the walk came through (or, from the start, one it judges now).
bool Walker::Up() {
  std::string up = UpFrom(w_.name);
  Fd above(::openat(w_.fd.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!StartAt(w_, opt_, above.release(), std::move(up), parts_) || (opt_.decide && w_.decided)) return false;
  justMade_ = false;
  return true;
}

// The making road: a missing entry is made a folder when asked, and then
// looked at as any entry (the part is walked again).
bool Walker::MakeMissing(const std::string& part, const std::string& entry) {
  if (!w_.decided && OthersMayWriteIn(w_.folder, 0)) {
    // Not sticky: others may rename or replace what root would make there.
    if (!Sticky(w_.folder)) {
      w_.changeable = ChangeableWhy(w_.name, w_.folder);
      return false;
    }
    // Sticky: root's folder would stay root's, but at a name another user
    // may have meant for theirs (one they removed meanwhile), where they
    // could neither use nor remove it.
    if (opt_.make && links_.empty()) {
      w_.changeable = UnmadeWhy(entry, w_.name, w_.folder);
      return false;
    }
  }
  // Never where a link leads to nothing: its target may be a drive not
  // mounted, or mistyped.
  if (!opt_.make || !links_.empty()) {
    if (parts_.empty() && links_.empty()) {
      w_.end = WalkEnd::kMissingLast;
      w_.last = part;
    }
    if (!links_.empty()) w_.dangling = {links_.front().entry, links_.front().target};
    return Stop(ENOENT);
  }
  if (::mkdirat(w_.fd.get(), part.c_str(), static_cast<mode_t>(opt_.mode & 0700)) != 0) {
    // Something was put there meanwhile: it is looked at as any entry.
    if (errno != EEXIST) return Stop(errno);
    if (++tries_ > 8) return Stop(EEXIST);
  } else {
    const Fd made(::openat(w_.fd.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (made) {
      ::fchmod(made.get(), static_cast<mode_t>(opt_.mode & 07777));
      justMade_ = true;
    }
  }
  parts_.push_back(part);
  return true;
}

// Root acting as itself meets an entry: a folder or a link of another user
// makes the way theirs; so does any entry of theirs where others may write,
// which they may replace. Asked only who acts, the walk hands the rest over
// there; else it goes on as that user (the acting road). Root's own entry in
// a folder others may change, not sticky, is refused.
bool Walker::Judge(Fd& e, const struct stat& st, const std::string& part) {
  const bool others = OthersMayWriteIn(w_.folder, 0);
  const bool theirs = st.st_uid != 0 && (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode) || others);
  if (theirs && opt_.decide) return Decide(e, st, part);
  if (theirs) return TakeOwner(w_, opt_, {st.st_uid, st.st_gid});
  if (others && !Sticky(w_.folder) && !opt_.look) {
    w_.changeable = ChangeableWhy(w_.name, w_.folder);
    return false;
  }
  return true;
}

// The deciding road: the rest is theirs to resolve, from their folder, from
// where their link leads, or their entry in the folder it is in. The walk
// ends here.
bool Walker::Decide(Fd& e, const struct stat& st, const std::string& part) {
  if (S_ISDIR(st.st_mode)) {
    w_.from = std::move(e);
    w_.rest = RestOf({}, parts_);
  } else {
    std::string target = S_ISLNK(st.st_mode) ? ReadLinkAt(e.get()) : part;
    if (target.empty()) target = part;
    if (!target.starts_with("/")) w_.from.reset(::dup(w_.fd.get()));
    w_.rest = RestOf(std::move(target), parts_);
  }
  TakeOwner(w_, opt_, {st.st_uid, st.st_gid});
  return false;
}

// A link: its target's parts are walked before the rest. Another user's
// link is followed only by root acting as its owner, and no link of a third
// user on that way; an ordinary user's walk ends there. The target is read
// once, from the link opened.
bool Walker::Follow(Fd& e, const struct stat& st, const std::string& part, const std::string& entry) {
  errno = 0;
  const std::string target = ReadLinkAt(e.get());
  const int readErr = errno;
  const bool asOwner = opt_.act && RootWalks() && w_.decided && st.st_uid == w_.owner.uid;
  if (!FollowsLinkOf(st.st_uid) && !asOwner) {
    if (w_.foreign.entry.empty()) w_.foreign = {entry, target, st.st_uid};
    return false;
  }
  if (InProcessFolder(w_.fd.get())) return KernelLink(part, entry);
  if (target.empty()) return Stop(readErr ? readErr : ENOENT);
  if (++hops_ > 40) return Stop(ELOOP);
  links_.push_back({entry, target, parts_.size()});
  if (target[0] == '/' && !StartAt(w_, opt_, ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), "/", parts_, false))
    return false;
  PushParts(parts_, target);
  justMade_ = false;
  return true;
}

// The last name of a way walked to its name. A link there is followed (as
// any on the way) only where no other user may change what is at the name;
// the run's own in a process folder leads where the kernel says, for the
// open to follow.
bool Walker::AtName(const std::string& part, const std::string& entry) {
  Fd e(::openat(w_.fd.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!e && errno != ENOENT) return Stop(errno);
  if (e && ::fstat(e.get(), &st) != 0) return Stop(errno);
  if (e && S_ISLNK(st.st_mode) && !OthersMayWriteIn(w_.folder) &&
      !(FollowsLinkOf(st.st_uid) && InProcessFolder(w_.fd.get()))) {
    const bool first = !followedAtName_;
    followedAtName_ = true;
    if (Follow(e, st, part, entry)) return true;
    w_.foreignAtName = first && w_.foreign.entry == entry;
    return false;
  }
  w_.end = WalkEnd::kName;
  w_.last = part;
  return false;
}

// A link of the kernel's process folders that the run follows (its own
// process's, or root's): it leads where the kernel says, a folder or an
// open file, whatever its text. Followed by the kernel, from its folder.
bool Walker::KernelLink(const std::string& part, const std::string& entry) {
  Fd next(::openat(w_.fd.get(), part.c_str(), O_PATH | O_CLOEXEC));
  struct stat st {};
  if (!next || ::fstat(next.get(), &st) != 0) return Stop(errno);
  if (!S_ISDIR(st.st_mode)) return EndAt(std::move(next), st, part, entry, true);
  Enter(std::move(next), st, entry);
  return true;
}

// Something that is no folder: only the last part may be one. A regular
// file to open is opened by its name in the folder walked to, not followed
// (a process folder's link by the kernel), and only when it is still the
// file looked at; else what is at the name now is looked at again.
bool Walker::EndAt(Fd e, const struct stat& st, const std::string& part, const std::string& entry, bool kernel) {
  if (!std::all_of(parts_.begin(), parts_.end(), [](const std::string& p) { return p == "."; })) return Stop(ENOTDIR);
  w_.end = links_.empty() ? WalkEnd::kFile : WalkEnd::kFileThroughLink;
  w_.last = part;
  w_.file = std::move(e);
  w_.fileStat = st;
  if (opt_.open < 0 || !S_ISREG(st.st_mode)) {
    w_.name = entry;
    return false;
  }
  if (StepHook()) StepHook()(entry);
  const int how = opt_.open | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (kernel ? 0 : O_NOFOLLOW);
  Fd opened(::openat(w_.fd.get(), part.c_str(), how));
  struct stat now {};
  if (opened && ::fstat(opened.get(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
    w_.name = entry;
    w_.file = std::move(opened);
    w_.fileStat = now;
    w_.opened = true;
    return false;
  }
  const int err = errno;
  w_.end = WalkEnd::kStopped;
  w_.file.reset();
  if (!opened && err != ELOOP && err != ENOENT) return Stop(err);
  if (++tries_ > 8) return Stop(EAGAIN);
  parts_.push_back(part);
  return true;
}

void Walker::Enter(Fd e, const struct stat& st, const std::string& entry) {
  w_.fd = std::move(e);
  w_.folder = st;
  w_.name = entry;
  w_.made = justMade_;
  justMade_ = false;
  tries_ = 0;
}

// Walks path as the header says; w holds where it ended.
void WalkWay(const std::string& path, const WalkOptions& opt, Walk& w) {
  Walker walker(opt, w);
  if (!walker.Begin(path)) return;
  while (walker.Step()) {
  }
}

// ---- Who acts on a way -------------------------------------------------

// The user folder the run holds: a descriptor of the folder itself (O_PATH,
// no lock of its own), its device and inode, and who acts in it.
struct HeldFolder {
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
  WayOwner owner;
};

HeldFolder& Held() {
  static HeldFolder held;
  return held;
}

// The user folder as its path names it.
std::string NamedUserFolder() { return WithSlash(UserFolder().empty() ? ResolveHome(Options{}) : UserFolder()); }

std::string HeldFolderThroughDescriptor() { return PathThroughDescriptor(Held().fd) + "/"; }

std::string& ProgramSlot() {
  static std::string folder = ProgramFolder();
  return folder;
}

// The folders in the program folder or the held user folder whose way is
// root's alone, where no one but root may change it or what is in them (the
// program folder of a system, or of root's own build), and the files in them
// that are no links: root acts as itself on those, decided once; a link
// there, or another user's folder, is walked.
std::unordered_set<std::string>& DecidedOnce() {
  static std::unordered_set<std::string> decided;
  return decided;
}

// Who acts on the way to path, and where: the rest of the path from where
// it became theirs (from open, else an absolute path; neither: path).
struct Decision {
  WayOwner owner;
  Fd from;
  std::string rest;
};

Decision DecideOwner(const std::string& path) {
  Decision out;
  // In a folder reached through its descriptor that is another user's,
  // theirs throughout: no walk.
  if (const int held = ThroughDescriptor(path, nullptr); held >= 0)
    if (const Reached* r = FindReached(held); r && r->owner.uid != 0) {
      out.owner = r->owner;
      return out;
    }
  const bool once = path.starts_with("/") && (path.starts_with(ProgramSlot()) ||
                                              (Held().fd >= 0 && path.starts_with(HeldFolderThroughDescriptor())));
  if (once && DecidedOnce().contains(path)) return out;
  const std::string folder = once ? path.substr(0, path.rfind('/')) : std::string();
  if (!folder.empty() && DecidedOnce().contains(folder)) {
    struct stat st {};
    const bool there = ::lstat(path.c_str(), &st) == 0;
    const bool roots = there && !S_ISLNK(st.st_mode) && (st.st_uid == 0 || !S_ISDIR(st.st_mode));
    if (roots) DecidedOnce().insert(path);
    if (!there || roots) return out;
  }
  Walk w;
  WalkWay(path, {.decide = true}, w);
  if (!w.decided) {
    const bool file = w.end == WalkEnd::kFile;
    if (!folder.empty() && w.fixed && !OthersMayWriteIn(w.folder, 0) && (file || w.end == WalkEnd::kMissingLast)) {
      DecidedOnce().insert(folder);
      if (file) DecidedOnce().insert(path);
    }
    return out;
  }
  out.owner = w.owner;
  out.from = std::move(w.from);
  out.rest = std::move(w.rest);
  return out;
}

bool NamesHeldFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_dev == Held().dev && st.st_ino == Held().ino;
}

// Makes the folder and the missing folders on its way by their names, each
// with exactly mode: 0, or the errno value of the step that failed. An
// ordinary user's way: the kernel resolves it with their rights.
int MakeFoldersByName(const std::string& path, unsigned mode, bool& made) {
  fs::path walked;
  made = false;
  for (const fs::path& part : fs::path(path)) {
    walked /= part;
    if (part.empty() || part == "." || part == "/") continue;
    if (::mkdir(walked.c_str(), static_cast<mode_t>(mode & 0700)) == 0) {
      if (const int fd = ::open(walked.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); fd >= 0) {
        ::fchmod(fd, static_cast<mode_t>(mode & 07777));
        ::close(fd);
      }
      made = true;
      continue;
    }
    made = false;
    struct stat st {};
    if (errno != EEXIST) return errno;
    if (::stat(walked.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  }
  return 0;
}

}  // namespace

bool OthersMayWriteIn(const struct stat& folder, uid_t writer) {
  // Root's group is root's own only where root writes.
  const bool group = (folder.st_mode & S_IWGRP) != 0 && (folder.st_gid != 0 || writer != 0);
  return group || (folder.st_mode & S_IWOTH) != 0;
}

bool OthersMayWriteIn(const struct stat& folder) {
  return OthersMayWriteIn(folder, static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))));  // -1 changes nothing
}

std::string PathThroughDescriptor(int fd) { return std::string(kThroughFd) + std::to_string(fd); }

void SetProgramFolder(std::string folder) {
  ProgramSlot() = folder.empty() ? ProgramFolder() : WithSlash(folder);
  DecidedOnce().clear();
}

const std::string& ProgramFolderPath() { return ProgramSlot(); }

AsOwnerOf::AsOwnerOf(const std::string& path) : path_(path) {
  if (!RootWalks() || Now().owner.uid != 0) return;
  Decision d = DecideOwner(path);
  if (d.from) {
    fd_ = d.from.release();
    path_ = PathThroughDescriptor(fd_) + (d.rest.empty() ? "" : "/" + d.rest);
  } else if (!d.rest.empty()) {
    path_ = d.rest;
  }
  Take(d.owner);
}

AsOwnerOf::AsOwnerOf(const WayOwner& owner) { Take(owner); }

void AsOwnerOf::Take(const WayOwner& owner) {
  if (owner.uid == 0 || Now().owner.uid != 0 || ::geteuid() != 0) return;
  const Identity id = IdentityOf(owner);
  Acting before;
  const int count = ::getgroups(0, nullptr);
  before.groups.resize(static_cast<size_t>(std::max(count, 0)));
  if (count > 0 && ::getgroups(count, before.groups.data()) < 0) before.groups.clear();
  before.fsgid = static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1)));
  auto undo = [&](int err) {
    ::setfsuid(0);
    ::setfsgid(before.fsgid);
    ::setgroups(before.groups.size(), before.groups.data());
    ok_ = false;
    errno = err;
  };
  // Root's groups go while acting as the user. Where they cannot be set (a
  // container that forbids it), only a root without any may go on.
  if (::setgroups(id.groups.size(), id.groups.data()) != 0 && !before.groups.empty()) {
    undo(EPERM);
    return;
  }
  ::setfsgid(id.gid);
  if (static_cast<gid_t>(::setfsgid(id.gid)) != id.gid) {
    undo(EPERM);
    return;
  }
  ::setfsuid(id.uid);
  if (static_cast<uid_t>(::setfsuid(id.uid)) != id.uid) {
    undo(EPERM);
    return;
  }
  before.owner = owner;
  Now() = std::move(before);
  switched_ = true;
}

AsOwnerOf::~AsOwnerOf() {
  const int err = errno;
  if (fd_ >= 0) ::close(fd_);
  errno = err;
  if (!switched_) return;
  ::setfsuid(0);
  ::setfsgid(Now().fsgid);
  ::setgroups(Now().groups.size(), Now().groups.data());
  Now() = {};
  errno = err;
}

uid_t AsOwnerOf::uid() const { return Now().owner.uid; }

OpenedFolder OpenFolderWay(const std::string& path, bool make, unsigned mode) {
  OpenedFolder out;
  if (::geteuid() != 0) {
    // An ordinary user's way: walked as the kernel would resolve it, but for
    // a link of another user, which ends it.
    Walk w;
    WalkWay(path, {.make = make, .mode = static_cast<mode_t>(mode)}, w);
    if (!w.foreign.entry.empty()) {
      out.refused = ForeignLinkWhy(w.foreign);
      return out;
    }
    if (w.end != WalkEnd::kFolder) {
      out.err = w.err ? w.err : ENOTDIR;
      return out;
    }
    out.fd = ::openat(w.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (out.fd < 0) out.err = errno;
    out.made = w.made;
    return out;
  }
  if (!RootWalks()) {
    if (make) {
      if (const int err = MakeFoldersByName(path, mode, out.made); err != 0) {
        out.err = err;
        return out;
      }
    }
    out.fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (out.fd < 0) out.err = errno;
    return out;
  }
  Walk w;
  WalkWay(path, {.make = make, .mode = static_cast<mode_t>(mode), .act = true}, w);
  if (!w.changeable.empty() || !w.foreign.entry.empty()) {
    out.refused = w.changeable.empty() ? ForeignLinkWhy(w.foreign) : w.changeable;
    return out;
  }
  if (w.end != WalkEnd::kFolder) {
    out.err = w.err ? w.err : ENOTDIR;
    return out;
  }
  // Root's files go in the folder: others may not change it, unless its
  // sticky bit keeps them off root's entries.
  if (!w.decided && OthersMayWriteIn(w.folder, 0) && !Sticky(w.folder)) {
    out.refused = ChangeableWhy(w.name, w.folder);
    return out;
  }
  // Opened for reading with the identity found: as that user, their rights.
  out.fd = ::openat(w.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (out.fd < 0) out.err = errno;
  out.owner = w.decided ? w.owner : WayOwner{};
  out.made = w.made;
  return out;
}

OpenedFile OpenFileWay(const std::string& path, bool read) {
  OpenedFile out;
  const int how = read ? O_RDONLY : -1;
  if (path.empty()) {
    out.err = ENOENT;
    return out;
  }
  // Root acting as itself everywhere (a benchmark's), and root's file on a
  // way of root's alone looked at before (see DecideOwner): by its name.
  const bool once = RootWalks() && Now().owner.uid == 0 && DecidedOnce().contains(path);
  if (!Walks() || once) {
    Fd f(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (!f || ::fstat(f.get(), &out.st) != 0) {
      out.err = errno;
      return out;
    }
    if (how < 0) {
      out.fd = f.release();
      return out;
    }
    // The very file looked at, opened anew through its descriptor.
    if (!S_ISREG(out.st.st_mode)) return out;
    out.fd = ::open(PathThroughDescriptor(f.get()).c_str(), how | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (out.fd < 0) out.err = errno;
    return out;
  }
  Walk w;
  WalkWay(path, {.act = RootWalks(), .look = true, .open = how}, w);
  if (RootWalks() && w.decided) out.owner = w.owner;
  if (!w.foreign.entry.empty()) {
    out.refused = ForeignLinkWhy(w.foreign);
    return out;
  }
  if (!w.dangling.entry.empty())
    out.dangling = w.dangling.entry + " is a symbolic link to " + w.dangling.target + ", which does not exist";
  if (w.end == WalkEnd::kFolder) {
    out.st = w.folder;
    if (!read) out.fd = w.fd.release();
    return out;
  }
  if (w.end != WalkEnd::kFile && w.end != WalkEnd::kFileThroughLink) {
    out.err = w.err ? w.err : ENOENT;
    return out;
  }
  out.st = w.fileStat;
  if (!read || w.opened) out.fd = w.file.release();
  // Root's own file where no one but root may change the way: not walked again.
  if (RootWalks() && !w.decided && w.fixed && w.end == WalkEnd::kFile && !OthersMayWriteIn(w.folder, 0) &&
      (path.starts_with(ProgramSlot()) || (Held().fd >= 0 && path.starts_with(HeldFolderThroughDescriptor()))))
    DecidedOnce().insert(path);
  return out;
}

std::string LinkAtNameWhy(uid_t owner, const std::string& target) {
  const std::string link = "a symbolic link of another user (uid " + std::to_string(owner) + ")";
  return target.empty() ? link + ", which the program does not follow (where it leads cannot be read)"
                        : link + " to " + target + ", which the program does not follow";
}

WayToName OpenWayToName(const std::string& path) {
  WayToName out;
  Walk w;
  WalkWay(path, {.toName = true}, w);
  if (!w.foreign.entry.empty()) {
    out.refused = w.foreignAtName ? LinkAtNameWhy(w.foreign.uid, w.foreign.target) : ForeignLinkWhy(w.foreign);
    return out;
  }
  if (w.end != WalkEnd::kName) {
    out.err = w.end == WalkEnd::kFolder ? EISDIR : w.err ? w.err : ENOENT;
    return out;
  }
  out.fd = ::openat(w.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (out.fd < 0) out.err = errno;
  out.name = w.last;
  return out;
}

FolderThroughDescriptor::FolderThroughDescriptor(int fd, const WayOwner& owner)
    : fd_(fd), path_(PathThroughDescriptor(fd)) {
  ReachedFolders().push_back({fd, owner});
}

FolderThroughDescriptor::~FolderThroughDescriptor() {
  auto& folders = ReachedFolders();
  const auto it = std::find_if(folders.rbegin(), folders.rend(), [&](const Reached& r) { return r.fd == fd_; });
  if (it != folders.rend()) folders.erase(std::next(it).base());
}

bool FollowsLinkOf(uid_t owner) { return owner == 0 || (::geteuid() != 0 && owner == ::geteuid()); }

std::string ForeignLinkOn(const std::string& path, std::string* target) {
  if (!Walks()) return {};
  Walk w;
  WalkWay(path, {}, w);
  if (w.foreign.entry.empty()) return {};
  if (target) *target = w.foreign.target;
  return ForeignLinkWhy(w.foreign);
}

std::string OthersMayChangeWayTo(const std::string& path, bool madeWhenMissing) {
  if (!RootWalks() || Now().owner.uid != 0) return {};
  Walk w;
  WalkWay(path, {.decide = true}, w);
  if (w.decided) return {};
  if (!w.changeable.empty()) return w.changeable;
  // Missing in a sticky folder others may write in: root would have to make
  // it there, which it never does (see MakeMissing).
  if (madeWhenMissing && w.end == WalkEnd::kMissingLast && OthersMayWriteIn(w.folder, 0))
    return UnmadeWhy(path, w.name, w.folder);
  if (w.end != WalkEnd::kFolder || !OthersMayWriteIn(w.folder, 0) || Sticky(w.folder)) return {};
  return ChangeableWhy(w.name, w.folder);
}

std::string UserFolderPath() {
  if (Held().fd >= 0) return HeldFolderThroughDescriptor();
  return NamedUserFolder();
}

void HoldUserFolder(int folderFd, const WayOwner& owner) {
  HeldFolder& held = Held();
  DecidedOnce().clear();
  if (held.fd >= 0) {
    auto& folders = ReachedFolders();
    folders.erase(std::remove_if(folders.begin(), folders.end(), [&](const Reached& r) { return r.fd == held.fd; }),
                  folders.end());
    ::close(held.fd);
  }
  held = {};
  if (folderFd < 0) return;
  struct stat st {};
  const int fd = ::openat(folderFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return;
  }
  held = {fd, st.st_dev, st.st_ino, owner};
  ReachedFolders().push_back({fd, owner});
}

HeldFolderPlace WhereIsHeldUserFolder() {
  HeldFolderPlace out;
  if (Held().fd < 0) return out;
  if (NamesHeldFolder(NamedUserFolder())) return out;
  out.moved = true;
  struct stat st {};
  out.pathTaken = ::stat(NamedUserFolder().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  out.deleted = ::fstat(Held().fd, &st) == 0 && st.st_nlink == 0;
  std::error_code ec;
  const fs::path now = fs::read_symlink(PathThroughDescriptor(Held().fd), ec);
  if (!out.deleted && !ec) out.now = now.string();
  return out;
}

std::string ShownPaths(std::string text) {
  if (Held().fd < 0) return text;
  std::string through = HeldFolderThroughDescriptor();
  through.pop_back();  // the folder itself too
  if (text.find(through) == std::string::npos) return text;
  std::string shown = NamedUserFolder();
  if (!NamesHeldFolder(shown)) {
    struct stat st {};
    std::error_code ec;
    if (::fstat(Held().fd, &st) == 0 && st.st_nlink == 0) shown.insert(shown.size() - 1, " (deleted)");
    else if (const fs::path place = fs::read_symlink(through, ec); !ec) shown = WithSlash(place.string());
  }
  shown.pop_back();
  return Renamed(std::move(text), through, shown);
}

void SetWayStepHook(std::function<void(const std::string& entry)> hook) { StepHook() = std::move(hook); }

void SetWayIdentityWork(bool on) {
  IdentityWork() = on;
  DecidedOnce().clear();
}

}  // namespace plat
