// One running copy per user folder. The first copy holds an exclusive lock
// (flock) on "orvinelle.lock" in the user folder and listens on a local
// socket there ("orvinelle.sock"); a second copy finds the lock taken,
// connects to the socket to ask the first to bring its window to the front,
// and ends (with code 0, as main does).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window.h"

namespace plat {

class SingleInstance {
 public:
  enum class Result { First, RaisedOther, Error };

  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the lock in folder (made when missing). When another copy holds it,
  // asks that copy to raise its window (RaisedOther; Error when it cannot be
  // reached). Error, with a reason, when the lock or socket cannot be made.
  Result Acquire(const std::string& folder, std::string* error = nullptr);
  bool first() const { return lockFd_ >= 0; }
  // The first copy: takes the requests that arrived; returns how many there were.
  int PollRaiseRequests();
  const std::string& socketPath() const { return socketPath_; }

 private:
  int lockFd_ = -1;
  int listenFd_ = -1;
  std::string socketPath_;
  bool unlinkSocket_ = false;
};

// Checks the instance for requests every periodMs on a timer of a hidden
// window of its own and calls raise for each. The window goes with Shutdown.
WindowId StartRaiseListener(SingleInstance& instance, std::function<void()> raise, uint32_t periodMs = 250);

// Brings the main window to the front: shown, the program activated again
// when none of its windows is active, and the backend's real window raised.
void RaiseMainWindow();

}  // namespace plat
