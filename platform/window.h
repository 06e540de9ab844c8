// Windows: a tree of rectangles on the one screen, each with a class whose
// procedure receives its messages.
//
// Top-level windows stack in z order (later above earlier; a window created
// or activated goes on top, its owned windows stay above it). Children lie in
// their parent's client area, are clipped to it and move with it. A window
// has no frame: its client area is its whole rectangle. Painting writes
// straight into the screen through a DC clipped to the window's visible part.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/dc.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/window_class.h"

namespace plat {

// False when the name is empty or taken, or the procedure is empty.
bool RegisterWindowClass(const WindowClass& cls);
bool IsWindowClassRegistered(std::string_view name);

namespace style {
constexpr uint32_t kVisible = 1;
constexpr uint32_t kChild = 2;       // set for windows made with a parent
constexpr uint32_t kDisabled = 4;
constexpr uint32_t kNoActivate = 8;  // showing or tapping it does not activate it
}  // namespace style

struct CreateParams {
  std::string className;
  std::string text;     // UTF-8
  uint32_t style = 0;
  Rect rect;            // in the parent's client coordinates; screen coordinates when top-level
  WindowId parent = 0;  // a child window: clipped to the parent, destroyed with it
  WindowId owner = 0;   // a top-level window: stays above its owner, destroyed with it
  int id = 0;           // control id of a child window
  void* param = nullptr;
};

// Sends msg::kCreate (lparam: the params); a result of -1 from the procedure
// refuses the window. Returns 0 for an unknown class, a dead parent or owner, or a refusal.
WindowId CreateWindow(const CreateParams& params);
// Destroys the window, the windows it owns and its children (msg::kDestroy to each).
bool DestroyWindow(WindowId w);
bool IsWindow(WindowId w);

// Subclassing: installs a procedure and returns the one it replaces, which
// the new procedure calls for what it does not handle.
WindowProc SetWindowProc(WindowId w, WindowProc proc);
WindowProc GetWindowProc(WindowId w);
// What a window does with a message it does not handle: erase with the class
// background, validate on paint, destroy on close; 0 for the rest.
intptr_t DefWindowProc(WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam);

// --- tree and properties
WindowId GetParent(WindowId w);
WindowId GetOwner(WindowId w);
WindowId GetTopLevel(WindowId w);
std::vector<WindowId> GetChildren(WindowId w);  // bottom to top
std::vector<WindowId> GetTopLevelWindows();     // bottom to top
WindowId FindChild(WindowId parent, int id);    // a direct child with that control id
int GetControlId(WindowId w);
WindowId FindWindow(std::string_view className, std::string_view text);  // top-level
WindowId WindowFromPoint(Point screen);          // the deepest visible window there
std::string GetClassName(WindowId w);
std::string GetWindowText(WindowId w);
void SetWindowText(WindowId w, std::string text);
uint32_t GetStyle(WindowId w);
void SetStyle(WindowId w, uint32_t style);  // no repaint

// --- geometry
Rect GetWindowRect(WindowId w);  // screen coordinates
Rect GetClientRect(WindowId w);  // {0, 0, width, height}
// Moves and sizes the window (parent's client coordinates). With repaint,
// the uncovered area and the window are invalidated; without it nothing is.
bool MoveWindow(WindowId w, const Rect& rect, bool repaint);
Point ClientToScreen(WindowId w, Point p);
Point ScreenToClient(WindowId w, Point p);

// --- visibility, order, input state
bool ShowWindow(WindowId w, bool show);  // returns whether it was visible
bool IsWindowVisible(WindowId w);        // it and all its ancestors
// Where the window shows on the screen, its children included (what a copy
// from its DC reads as its own), in client coordinates: less the windows
// above it (a popup menu, a box) and anything outside the screen.
Region ShownRegion(WindowId w);
void BringWindowToTop(WindowId w);
bool IsWindowEnabled(WindowId w);
WindowId SetFocus(WindowId w);  // returns the previous focus; activates w's top-level window
WindowId GetFocus();
WindowId SetCapture(WindowId w);  // all stylus messages go to w until released
void ReleaseCapture();
WindowId GetCapture();
WindowId SetActiveWindow(WindowId w);  // a top-level window; brought to the top
WindowId GetActiveWindow();
// The desktop's focus leaving the program (another program in front) and
// coming back: the active window is deactivated, keeping the keyboard focus
// for its return, and later activated again; when it is gone by then, the
// topmost window that can be.
void DeactivateProgram();
void ReactivateProgram();

// --- invalidation and painting (client coordinates; null: the whole client area)
void InvalidateRect(WindowId w, const Rect* r, bool erase);
void ValidateRect(WindowId w, const Rect* r);
bool GetUpdateRect(WindowId w, Rect* r);
// Sends w its paint message now when it has an invalid area.
void UpdateWindow(WindowId w);
// Takes the window's invalid area (and the area of a paint message already
// taken from the queue), erases it first when asked, and returns a DC
// clipped to it. paintRect (if given) receives the area.
DC BeginPaint(WindowId w, Rect* paintRect = nullptr);
void EndPaint(WindowId w);
// A DC on the window's visible client area, for drawing outside a paint.
DC GetDC(WindowId w);
// A DC kept from GetDC or BeginPaint of w, brought up to date after windows
// were shown, hidden, moved or destroyed: it draws where w now shows.
void RefreshWindowDC(WindowId w, DC& dc);

}  // namespace plat
