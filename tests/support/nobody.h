// Runs as another user: the user nobody, when the tests run as root (who
// reads and writes every file whatever its permissions).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

inline constexpr uid_t kNobody = 65534;

// True when the user nobody may run `test ARGS` with success.
bool NobodyCan(const std::string& testArgs);

// Where the runs as nobody happen, when the tests run as root: the user
// folders under a temporary folder nobody may enter, and the program itself
// or, when it lies in a folder nobody may not enter (a clone in root's home,
// a private temporary folder), a copy beside the folders with what the program
// reads beside it: hard links where the file system allows, else copies.
// `why` says what could not be had.
struct NobodysPlace {
  std::filesystem::path base;  // the temporary folder of the user folders
  std::string program;         // what nobody runs
  std::filesystem::path copy;  // the copy's folder, removed at the end, or empty
  // The leak checker's suppressions (tests/x11/data/lsan.supp) where that
  // user may read them: a sanitized run that cannot read them fails at its end.
  std::string suppressions;
  std::string why;             // empty when nobody can run the program

  NobodysPlace();
  ~NobodysPlace();
  NobodysPlace(const NobodysPlace&) = delete;
  NobodysPlace& operator=(const NobodysPlace&) = delete;
};

const NobodysPlace& Nobody();

// Starts body in a child process that runs as the user nobody (the tests run
// as root); the child ends with body's value as its exit status. Its process
// number, or -1. Only system calls belong in body: the test program may run
// threads.
pid_t ForkAsNobody(const std::function<int()>& body);
// The same as the user uid, with that number as its group and no other.
pid_t ForkAs(uid_t uid, const std::function<int()>& body);
// The same, with group as the one other group it belongs to.
pid_t ForkAs(uid_t uid, gid_t group, const std::function<int()>& body);

// A user id that no account of the user database has, from `from` up:
// another local user as an attacker is, with no home, group or name of its
// own. A second such user: UidWithoutAccount(first + 1).
uid_t UidWithoutAccount(uid_t from = 4242);
// A group id that no group of the user database has, from 4300 up.
gid_t GidWithoutGroup();
// What runs a shell command as that user: "setpriv ... " to put before it;
// with group, that user belonging to that group too.
std::string AsUserCommand(uid_t uid);
std::string AsUserCommand(uid_t uid, gid_t group);
