// Internal state of the window system, shared by window.cpp and loop.cpp.
// Not for use outside platform/.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/system.h"
#include "platform/window_class.h"

namespace plat::detail {

struct WindowRec {
  WindowId id = 0;
  std::string className;
  std::shared_ptr<WindowProc> proc;
  std::optional<Color> background;
  bool doubleClicks = false;
  std::string text;
  uint32_t style = 0;
  Rect rect;  // parent's client coordinates (screen for top-level)
  WindowId parent = 0, owner = 0;
  int controlId = 0;
  std::vector<WindowId> children;  // bottom to top
  Rect invalid;                    // client coordinates
  bool eraseInvalid = false;
  Rect painting;                   // area of a paint message taken from the queue
  bool erasePainting = false;
  bool destroying = false;
  // Destroyed while its procedure or a descendant's was running: hidden and
  // no window any more to the program, it goes when those procedures return.
  bool destroyPending = false;
  int inProcedure = 0;  // calls of its procedure now on the stack
};

struct QueueEntry {
  bool isInput = false;
  Message message;  // a posted message
  InputEvent input; // raw input, routed when it is taken
  bool leftHeld = false;
  uint64_t serial = 0;  // input: its place in the order of arrival (State::inputSerial)
};

// A running modal loop: its window and the top-level windows that were
// there when it began and lie outside it, which it keeps from the user.
struct ModalRun {
  WindowId window = 0;
  std::vector<WindowId> blocked;
};

struct DeferredBox {
  WindowId owner = 0;
  std::string text, caption;
  uint32_t type = 0;
};

struct Timer {
  WindowId window = 0;
  uint32_t id = 0;
  uint32_t period = 1;
  uint64_t due = 0;
  uint64_t turn = 0;  // the timer turn (State::timerTurns) of its last firing; 0 before its first
  bool wallClock = false;  // SetClockTimer's
};

struct State {
  PlatformConfig config;
  Surface screen;
  std::unique_ptr<Backend> backend;
  std::map<std::string, WindowClass, std::less<>> classes;
  std::unordered_map<WindowId, std::unique_ptr<WindowRec>> windows;
  std::vector<WindowId> topLevel;  // bottom to top
  WindowId nextId = 1;
  std::deque<QueueEntry> queue;
  std::vector<Timer> timers;
  uint64_t timerTurns = 0;  // timer messages taken so far
  WindowId focus = 0, capture = 0, active = 0, mainWindow = 0;
  WindowId deactivated = 0;  // the active window when the program lost the desktop's focus
  bool quit = false;
  int quitCode = 0;
  std::string failure;
  std::array<bool, key::kCount> keys{};
  uint64_t drawGeneration = 0, presentedGeneration = 0;
  uint64_t presentedChanges = 0;  // the screen's changes() when last shown
  bool exposed = false;           // the real window was uncovered: show the screen again
  int emptyPeeks = 0;
  uint64_t inputSerial = 0;  // input pushed so far
  // Stylus input from before the screen showed a new form goes nowhere:
  // penHeldOff from DropPenInputUntilShown to the next showing, then every
  // input up to penBarrier; droppingPress while the rest of a dropped press
  // (its moves and its release) is dropped with it.
  bool penHeldOff = false, droppingPress = false;
  uint64_t penBarrier = 0;
  // The press being handled (until the loop goes idle with the pen up), and
  // the one that opened the form in front (DropPenInputUntilShown): a second
  // press close to that in time and place, come after the new form showed,
  // is the rest of a double click and goes nowhere too.
  struct Press {
    uint64_t time = 0;
    Point point;
  };
  std::optional<Press> lastPress, openingPress;
  // Keys down when a form gave way to another or a modal loop began: their
  // auto-repeat key-downs are dropped until they are released.
  std::array<bool, key::kCount> keysHeldOff{};
  // The key whose release wakes the device (SleepUntilReleased), 0 awake.
  int sleepKey = 0;
  uint64_t sleepSerial = 0;  // the input serial of its press, when a look took it from the queue
  PowerKeyHooks power;
  bool wakePending = false;  // the sleep key's release taken, `power.wake` not yet run
  // The last stylus press, for double taps.
  WindowId lastDownWindow = 0;
  uint64_t lastDownTime = 0;
  Point lastDownPoint;
  std::vector<ModalRun> modals;  // outermost first
  int pendingDestroys = 0;       // windows with destroyPending
  int paintDepth = 0;            // paint messages being handled, nested
  int bracketDepth = 0;          // drawing brackets open (EnterDrawingBracket)
  // Boxes asked for during a paint or a bracket, oldest first, and the
  // boxes now open (text, caption), innermost last.
  std::vector<DeferredBox> deferredBoxes;
  std::vector<std::pair<std::string, std::string>> openBoxes;
  bool showingDeferred = false;
  // Shows the deferred boxes; set by the message box module.
  std::function<void()> showDeferredBoxes;
  std::function<void()> nestedLoopEnter, nestedLoopLeave;
};

State& S();
WindowRec* Find(WindowId w);
Rect ScreenRect(const WindowRec& w);
// Marks every visible window under the screen area for repainting and fills
// the parts that no top-level window covers with black.
void ExposeScreenArea(const Rect& area);
// The first window, in painting order, with an invalid area.
WindowRec* NextWindowToPaint(WindowId filter);
bool IsDescendantOrSelf(WindowId w, WindowId ancestor);
// Modal loops: while one runs and its window shows, the windows it blocks
// neither take input, nor become active, nor get the focus, and raising one
// of them raises the modal window again above it.
void BeginModal(WindowId modal);
// The keys down now drive nothing that begins now (a form, a modal loop):
// their auto-repeat key-downs are dropped until they are released.
void HoldOffHeldKeys();
void EndModal(WindowId modal);
// The innermost shown modal window that blocks w's top-level window, or 0.
WindowId BlockingModal(WindowId w);
void RemoveTimersOf(WindowId w);
// Destroys the windows whose destruction waited and whose procedures have all returned.
void FinishPendingDestroys();
// A window that is gone or going: destroyed, or waiting to be (itself or an ancestor).
bool IsGoing(const WindowRec& w);

}  // namespace plat::detail
