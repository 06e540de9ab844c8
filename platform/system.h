// The window system's life cycle, message queue, timers, keys and accelerators.
//
// One thread runs everything. Posted messages and input wait in one queue;
// paint messages are made when a window has an invalid area and nothing is
// queued, timer messages when a timer is due and nothing else is waiting.
// Any handler may run a loop of its own (a modal dialog, a popup, stylus
// tracking) with GetMessage or PeekMessage: loops nest freely.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/messages.h"
#include "platform/surface.h"

namespace plat {

struct PlatformConfig {
  int width = 240, height = 320;  // screen, in device pixels
  int dpi = 96;
};

// Starts the window system with an empty screen (all black). A second
// Startup without Shutdown replaces everything.
void Startup(const PlatformConfig& config, std::unique_ptr<Backend> backend);
// Destroys every window, timer, class and queued message.
void Shutdown();
bool IsStarted();

Surface& Screen();  // top-down, 5-5-5
int ScreenDpi();
double DisplayScale();  // dpi / 96
Backend* GetBackend();

// The window that a request to quit (closing the SDL window, end of a script) goes to.
void SetMainWindow(WindowId w);
WindowId GetMainWindow();

// Input from a backend; key and stylus state change at once (IsKeyDown).
void PushInput(const InputEvent& event);
bool IsKeyDown(int key);
// Removes the queued key-downs that the keyboard's auto-repeat made
// (InputEvent::repeat): a loop that paces a held key itself drops them after
// each step, and every other key pressed meanwhile stays queued. Returns how
// many went.
int DropKeyRepeats();
// The backend's window was uncovered: the screen is shown again where the
// window system next shows what was drawn.
void ScreenExposed();
// The screen is about to change to another form: stylus input that comes
// before it has shown that form once goes nowhere (the second click of a
// double click on the button that opened it, a press on the bare window in
// between), and a press dropped so takes its moves and release with it. The
// next showing of the screen ends the hold.
void DropPenInputUntilShown();
// The device sleeps until `key` (the power key) is released: until then a
// press or a typed character goes nowhere, and so does the rest of a press
// under way (its window loses the capture); releases of keys still reach
// the focus, since they start nothing. The key's release is taken as usual
// and ends the sleep, and keys still down then are held off as over a new
// form. The desktop's focus leaving, or a quit, ends it too.
void SleepUntilReleased(int key);
// The power key and its stand-ins (the app's, set at its start): a press
// fetched by any loop, or looked at by a peek, goes nowhere and puts the
// device to sleep (SleepUntilReleased) once `sleep` has run; once the
// release is taken, `wake` runs before the fetch returns, outside it (what
// it shows runs a loop of its own). A quit or the focus leaving ends the
// sleep without `wake`.
struct PowerKeyHooks {
  std::vector<int> keys;
  std::function<void()> sleep, wake;
};
void SetPowerKeyHooks(PowerKeyHooks hooks);
// A power key is down: a loop stepping on a held key ends, so that the
// sleep starts at the press with no further step.
bool PowerKeyDown();

// --- messages
bool PostMessage(WindowId w, uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);
intptr_t SendMessage(WindowId w, uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);
// Every loop ends: GetMessage answers false from now on.
void PostQuitMessage(int code);
bool QuitPosted();
int QuitCode();
// Waits for a message for window w (or one of its descendants; 0: any) in the
// range first..last (0, 0: any). False once quit is posted or the run failed.
bool GetMessage(Message& m, WindowId w = 0, uint32_t first = 0, uint32_t last = 0);
// Like GetMessage without waiting; with remove, the message leaves the queue.
// Taking a paint message validates the window, dispatched or not.
bool PeekMessage(Message& m, WindowId w = 0, uint32_t first = 0, uint32_t last = 0, bool remove = true);
// Characters reach the queue as msg::kChar from the input itself; this is
// kept so loops read as get, translate, dispatch. Returns false.
bool TranslateMessage(const Message& m);
intptr_t DispatchMessage(const Message& m);

// --- timers: msg::kTimer to the window every period (at least 1 ms)
bool SetTimer(WindowId w, uint32_t id, uint32_t periodMs);
// A timer that follows the wall clock (a display showing the time): it fires
// when due like any other, but a backend that makes its own time never jumps
// to it, so a headless run with nothing else to do ends instead of waiting.
bool SetClockTimer(WindowId w, uint32_t id, uint32_t periodMs);
bool KillTimer(WindowId w, uint32_t id);
// The count of timer messages taken so far, and whether every timer now set
// has fired since that count was `turn` (then each left is one that repeats).
uint64_t TimerTurns();
bool EveryTimerFiredSince(uint64_t turn);

// --- accelerators: a key with modifiers (kModControl ...) becomes a command
struct Accelerator {
  int key = 0;
  uint32_t modifiers = 0;
  int command = 0;
};
using AcceleratorTable = std::vector<Accelerator>;
// For a key-down matching the table, sends msg::kCommand with the command
// (code kCommandFromAccelerator) to target, or when target is 0 to the
// top-level window (the form or dialog) that holds the message's window: a
// control with the keyboard (a button pressed last) does not take the command.
bool TranslateAccelerator(WindowId target, const AcceleratorTable& table, const Message& m);

// Shows what was drawn now. The loop shows the screen when it goes idle;
// work that takes no message for a while (a wait on a device, a loop that
// steps on a held key) calls this, so that what it drew is seen.
void ShowScreenNow();

// The standard loop: get, accelerators (TranslateAccelerator, target 0),
// translate, dispatch; returns the quit code.
int RunMessageLoop(const AcceleratorTable* table = nullptr);

// A run that cannot go on ("deadlock" when nothing is left to do and no
// timer is due): every loop ends and the text stays until Shutdown.
void FailRun(std::string why);
const std::string& RunFailure();

}  // namespace plat
