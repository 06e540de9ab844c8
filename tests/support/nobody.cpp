/*
 * Finds a place where an unprivileged user can run the program, and starts commands and child
 * processes under chosen ids. The constructor of NobodysPlace probes with NobodyCan, first for a
 * writable folder, then for whether the built program can be used where it lies or must be copied.
 * Nobody() does this once and shares the result.
 */
#include "tests/support/nobody.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/display_leaks.h"

namespace fs = std::filesystem;

// The test runs under the other ids because root's own check would not show what that user may do.
// A command that cannot start gives a nonzero status, hence false.
bool NobodyCan(const std::string& testArgs) {
  const std::string command = "setpriv --reuid=" + std::to_string(kNobody) + " --regid=" + std::to_string(kNobody) +
                              " --clear-groups test " + testArgs + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

NobodysPlace::NobodysPlace() {
  const std::string built = std::string(ORV_BUILD_DIR) + "/orvinelle";
  suppressions = DisplayLeakSuppressions();
  if (::geteuid() != 0) {  // runs as the user who runs the tests
    base = fs::temp_directory_path();
    program = built;
    return;
  }
  for (const fs::path& candidate : {fs::temp_directory_path(), fs::path("/tmp"), fs::path("/var/tmp")}) {
    if (NobodyCan("-w " + candidate.string() + " -a -x " + candidate.string())) {
      base = candidate;
      break;
    }
  }
  if (base.empty()) {
    why = "no temporary folder that the user nobody may write";
    return;
  }
  if (NobodyCan("-x " + built) && NobodyCan("-r " + suppressions)) {
    program = built;
    return;
  }
  std::string folder = (base / "orv_program_XXXXXX").string();
  // mkdtemp makes the folder with mode 0700, which would keep nobody out until it is widened to
  // 0755.
  if (!::mkdtemp(folder.data()) || ::chmod(folder.c_str(), 0755) != 0) {
    why = "no folder of the program's copy in " + base.string();
    return;
  }
  // Set before the copying, so the destructor removes the folder even when the copying fails.
  copy = folder;
  const fs::path build(ORV_BUILD_DIR);
  std::string items = "'" + built + "' '" + suppressions + "'";
  for (const char* beside : {"data", "resources", "bitmaps", "img", "fonts"})
    if (fs::exists(build / beside)) items += " '" + (build / beside).string() + "'";
  const std::string to = " '" + copy.string() + "/'";
  const std::string command = "cp -al " + items + to + " 2>/dev/null || cp -a " + items + to;
  if (std::system(command.c_str()) != 0 || !NobodyCan("-x " + (copy / "orvinelle").string())) {
    why = "the program could not be copied where the user nobody may run it (" + copy.string() + ")";
    return;
  }
  program = (copy / "orvinelle").string();
  suppressions = (copy / "lsan.supp").string();
}

NobodysPlace::~NobodysPlace() {
  std::error_code ec;
  if (!copy.empty()) fs::remove_all(copy, ec);
}

const NobodysPlace& Nobody() {
  static const NobodysPlace place;
  return place;
}

pid_t ForkAsNobody(const std::function<int()>& body) { return ForkAs(kNobody, body); }

// The child leaves through _exit, which skips static destructors; a plain exit there would delete
// the copy that Nobody() holds for the parent.
pid_t ForkAs(uid_t uid, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Groups and group id change first, since giving up root's user id also gives up the right to
  // change them. Status 125 marks a failure here, so body should not return it.
  if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
    ::_exit(125);
  ::_exit(body());
}

// The user's number stays the primary group; group is only supplementary.
pid_t ForkAs(uid_t uid, gid_t group, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::setgroups(1, &group) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
    ::_exit(125);
  ::_exit(body());
}

// The number must be free as a group too, because ForkAs uses it for both: if 4242 is taken as
// either, 4243 is tried next.
uid_t UidWithoutAccount(uid_t from) {
  uid_t uid = from;
  while (::getpwuid(uid) || ::getgrgid(uid)) ++uid;
  return uid;
}

gid_t GidWithoutGroup() {
  gid_t gid = 4300;
  while (::getgrgid(gid) || ::getpwuid(gid)) ++gid;
  return gid;
}

std::string AsUserCommand(uid_t uid, gid_t group) {
  return "setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(uid) +
         " --groups=" + std::to_string(group) + " ";
}

std::string AsUserCommand(uid_t uid) {
  return "setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(uid) + " --clear-groups ";
}
