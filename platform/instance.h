// One running copy per user folder.
//
// The lock: a folder is held by an exclusive lock (flock) on the file
// "orvinelle.lock" in it, made and opened as who acts in the folder (see
// platform/core/folders.h), never through a link. It is the file of one who
// may write in the folder (root acting as itself: root's or the owner's),
// and only they may open it: mode 0600, 0660 with the folder's group where
// that may write in it, 0666 where all may; root's in a sticky folder of
// root's is 0600 (no one else may remove or replace it there, and open to
// all anyone could hold it against root or write its record). Where no one else may open the
// folder itself either (no class of users reads it that may not write in
// it), the folder is locked too, which keeps it held while its lock file is
// removed or replaced. Anyone who may read a folder may lock it: a lock on a
// folder others may read is never looked at. A lock a start cannot take is
// a running copy, whoever holds it and whatever its name: the start never
// runs beside it, and names the holder where the record or /proc/locks
// tells it. A record is believed only from a lock file that who acts alone
// may write (theirs, of one name, writable by no group nor others), read
// through the descriptor checked: elsewhere only the process /proc/locks
// gives is named, never a host or a display another may have written. A lock file that is a link or no regular file, one of more
// names (hard links), that is not of who may write in the folder, or that
// others may open, stops the start, named (one of the identity acting is
// given the folder's rights first).
// The user folder's lock file is its record: the running copy writes there
// its process number, host, display and socket.
//
// The rendezvous: a windowed copy listens on a local socket in a folder only
// the user may enter, $XDG_RUNTIME_DIR or else a folder of a random name,
// $TMPDIR/orvinelle-UID-XXXXXX (/tmp without TMPDIR; made 0700, taken again
// by the next run on the folder, removed at the end), named after the user
// folder's device and inode, and writes where in the record. It obeys requests of the same user only (the peer's
// credentials) and answers each; a second windowed start asks the first to
// bring its window to the front, at the socket the record names when that is
// one of the user's own, of the name this folder's device and inode give
// (never another folder's copy), in a folder only the user may enter (the
// two may see
// different runtime folders: a login shell's, cron's), else at the socket of
// its own runtime folder, and says so only once the answer has come. Whatever is in the socket's way never stops
// a start: that copy runs without the rendezvous, and says why.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/core/folders.h"
#include "platform/window.h"

namespace plat {

class SingleInstance {
 public:
  // First: this copy holds the folder. RaisedOther: a windowed copy holds it
  // and answered the request to come to the front. Held: another copy holds
  // it and was not raised (see heldReason). PlaceHeld: a copy on another
  // folder holds one of the places (see heldPlace). Error: the folder or a
  // place cannot be held (its lock file named).
  enum class Result { First, RaisedOther, Held, PlaceHeld, Error };

  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the locks in folder (made when missing). windowed: when another
  // copy holds it, asks that copy to raise its window (RaisedOther; Held when
  // it is headless or does not answer); holding it, listens for such
  // requests. A headless copy does neither: another copy holding the folder
  // is Held. Error, with a reason, when the folder cannot be opened or held.
  // Without rendezvous a windowed copy neither asks nor listens, and its
  // record still names its display (a folder taken while the window goes).
  // places: held with the folder (HoldPlaces) before the record names this
  // copy, so that a copy a second start finds holds all it writes in;
  // PlaceHeld, or Error for a place, lets the folder go again.
  Result Acquire(const std::string& folder, std::string* error = nullptr, bool windowed = true,
                 bool rendezvous = true, const std::vector<std::string>& places = {});
  bool first() const { return folderFd_ >= 0; }
  bool listening() const { return listenFd_ >= 0; }
  // The folder held (while first): its descriptor, for the saves to reach it
  // whatever its path comes to name, and who acts in it (see
  // platform/core/folders.h): HoldUserFolder takes both.
  int folderDescriptor() const { return folderFd_; }
  const WayOwner& folderOwner() const { return folderOwner_; }
  // After Held, PlaceHeld or RaisedOther: the live process holding the lock,
  // as "process 123 on display :0" (", host NAME" when on another host;
  // "headless" for a headless run; only "process 123" when the record is
  // not its own or not believed, and for a place), or, when no live holder
  // can be told,
  // "its lock PATH is held" or "the folder itself is locked"; and for Held
  // why it was not raised.
  const std::string& holder() const { return holder_; }
  const std::string& heldReason() const { return heldReason_; }
  // After First for a windowed copy that does not listen: why a second start
  // cannot bring it to the front.
  const std::string& rendezvousProblem() const { return rendezvousProblem_; }
  // After First: what the start says of the folder, once each: that it is
  // another user's or writable by others, or that its record cannot be
  // written.
  const std::vector<std::string>& warnings() const { return warnings_; }
  // After First: holds, as the folder itself is held, each of places that
  // is there and is not the folder (the folders the run writes in, links
  // followed; one under the folder's path is reached from the folder held):
  // another user folder may lead to the same one through a link (one set of
  // lists for two sites), and the last copy to end would replace
  // what the other saved. False when a lock of one of them cannot be taken
  // (a copy holds it): heldPlace() names it and holder() the holder; or,
  // with why in problem, when the lock file of one cannot hold it.
  bool HoldPlaces(const std::vector<std::string>& places, std::string* problem = nullptr);
  const std::string& heldPlace() const { return heldPlace_; }
  // After PlaceHeld, and Held: whether the holder is known to run this
  // program (its executable is this one's); otherwise only that it holds the
  // lock is known.
  bool heldByCopy() const { return heldByCopy_; }
  // While first: the lock files held (the folder's and the places') that
  // are no longer at their names, each as "PATH was removed" or "PATH was
  // replaced": another copy may have taken that folder meanwhile.
  std::vector<std::string> LockFilesLost() const;
  // The first copy: answers the requests of its own user that arrived and
  // returns how many there were; others' are closed unanswered.
  int PollRaiseRequests();
  // Where the rendezvous of this folder is (set by Acquire; empty when the
  // user has no private folder for it).
  const std::string& socketPath() const { return socketPath_; }

 private:
  // The steps of Acquire: the folder opened and its locks tried, the copy
  // holding one asked to come to the front, or else the folder taken, what
  // the start says of it, the rendezvous and the record of this copy.
  struct Opening;
  static std::string OpenFolderAndLocks(const std::string& folder, Opening& o);
  Result AskToComeToTheFront(Opening& o, bool windowed, bool rendezvous);
  void TakeFolder(Opening& o);
  void LetFolderGo();
  void WarnOfFolder(const Opening& o);
  void Listen(const std::string& recordedSocket);
  void WriteRecord(const std::string& recordPath, bool windowed);

  int folderFd_ = -1;  // held: the folder, locked where only who may write in it may open it
  WayOwner folderOwner_;  // who acts in it
  std::string folderPath_;  // the path it was taken at
  int recordFd_ = -1;  // held: the lock file, locked, and the record
  int listenFd_ = -1;
  std::vector<int> placeFds_;  // held: the places and their lock files
  std::vector<std::string> placeLockFiles_;  // the places' lock files, as named
  std::string recordPath_;  // the folder's lock file, as named
  bool heldByCopy_ = false;
  std::string socketPath_;
  std::string socketFolder_;  // the private folder made for the socket, or empty
  dev_t socketDev_ = 0;
  ino_t socketIno_ = 0;
  std::string holder_, heldReason_, heldPlace_, rendezvousProblem_;
  std::vector<std::string> warnings_;
};

// Checks the instance for requests every periodMs on a timer of a hidden
// window of its own and calls raise for each; nothing for a copy that does
// not listen (a headless run, whose end comes when nothing is left to do).
// The window goes with Shutdown.
WindowId StartRaiseListener(SingleInstance& instance, std::function<void()> raise, uint32_t periodMs = 250);

// Brings the main window to the front: shown, the program activated again
// when none of its windows is active, and the backend's real window raised.
void RaiseMainWindow();

}  // namespace plat
