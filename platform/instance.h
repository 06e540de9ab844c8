// One running copy per user folder. The running copy holds an exclusive lock
// (flock) on "orvinelle.lock" in the user folder, with its process number,
// host and display written in it, and a windowed copy listens on a local
// socket there ("orvinelle.sock"). A second start finds the lock taken: a
// windowed one asks the first to bring its window to the front; any other
// second start (headless, a first copy that is headless or does not answer)
// ends without running beside the first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window.h"

namespace plat {

class SingleInstance {
 public:
  // First: this copy holds the folder. RaisedOther: a windowed copy holds it
  // and was asked to come to the front. Held: another copy holds it and was
  // not raised (see heldReason). Error: the lock cannot be had at all.
  enum class Result { First, RaisedOther, Held, Error };

  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the lock in folder (made when missing). windowed: when another copy
  // holds it, asks that copy to raise its window (RaisedOther; Held when it
  // is headless or does not answer); holding it, listens for such requests.
  // A headless copy does neither: another copy holding the folder is Held.
  // Error, with a reason, when the lock or socket cannot be made.
  Result Acquire(const std::string& folder, std::string* error = nullptr, bool windowed = true);
  bool first() const { return lockFd_ >= 0; }
  bool listening() const { return listenFd_ >= 0; }
  // After Held or RaisedOther: the copy holding the folder, as "process 123
  // on display :0" (", host NAME" when on another host; "headless" for a
  // headless run), and for Held why it was not raised.
  const std::string& holder() const { return holder_; }
  const std::string& heldReason() const { return heldReason_; }
  // The first copy: takes the requests that arrived; returns how many there were.
  int PollRaiseRequests();
  const std::string& socketPath() const { return socketPath_; }

 private:
  int lockFd_ = -1;
  int listenFd_ = -1;
  std::string socketPath_;
  std::string holder_, heldReason_;
  bool unlinkSocket_ = false;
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
