/*
 * Keeps the tree of windows: creation and destruction, stacking order, visibility, focus and
 * activation, and the invalid areas that lead to paint messages. Records live in S().windows and
 * refer to one another by id, while S().topLevel and each record's children hold the order from
 * bottom to top. Many functions send messages in the middle of their work, and a handler may
 * destroy, move or activate windows, so an id must be looked up again after a send before its
 * record is used. BeginPaint takes the invalid area and returns a DC clipped to it and to the
 * visible region.
 */
#include "platform/window.h"

#include <algorithm>
#include <utility>

#include "platform/system_state.h"

namespace plat {

using detail::Find;
using detail::S;
using detail::WindowRec;
using detail::IsDescendantOrSelf;

namespace detail {

// The pointer holds until DestroyWindow erases the record. Creating other windows leaves it valid,
// since the map owns each record through a unique_ptr.
WindowRec* Find(WindowId w) {
  if (w == 0) return nullptr;
  auto it = S().windows.find(w);
  return it == S().windows.end() ? nullptr : it->second.get();
}

// Adds up the offsets of all ancestors: a child at left 10 in a top-level window at left 100
// starts at screen column 110.
Rect ScreenRect(const WindowRec& w) {
  Rect r = w.rect;
  for (WindowRec* p = Find(w.parent); p; p = Find(p->parent)) r = r.offset(p->rect.left, p->rect.top);
  return r;
}

bool IsDescendantOrSelf(WindowId w, WindowId ancestor) {
  for (WindowRec* r = Find(w); r; r = Find(r->parent))
    if (r->id == ancestor) return true;
  return false;
}

}  // namespace detail

namespace {

bool SelfVisible(const WindowRec& w) { return (w.style & style::kVisible) != 0; }

// A null pointer counts as visible, so callers make sure the window exists first.
bool FullyVisible(const WindowRec* w) {
  for (; w; w = Find(w->parent))
    if (!SelfVisible(*w)) return false;
  return true;
}

std::vector<WindowId>& SiblingList(const WindowRec& w) {
  WindowRec* p = Find(w.parent);
  return p ? p->children : S().topLevel;
}

// The part of the screen where the window's own pixels show: its rectangle,
// cut to its ancestors, less visible windows above it and (lessChildren) its
// visible children.
Region VisibleRegion(const WindowRec& w, bool lessChildren = true) {
  if (!FullyVisible(&w)) return {};
  Region region(Intersect(detail::ScreenRect(w), S().screen.bounds()));
  // Climbs from the window to its top-level window. Each level cuts the region to the parent and
  // takes away the visible siblings stacked above, so a child also loses what covers its parent or
  // grandparent.
  for (const WindowRec* a = &w; a && !region.empty(); a = Find(a->parent)) {
    if (const WindowRec* p = Find(a->parent)) region.IntersectWith(detail::ScreenRect(*p));
    const auto& siblings = SiblingList(*a);
    auto it = std::find(siblings.begin(), siblings.end(), a->id);
    if (it == siblings.end()) continue;
    for (++it; it != siblings.end(); ++it) {
      const WindowRec* s = Find(*it);
      if (s && SelfVisible(*s)) region.Subtract(detail::ScreenRect(*s));
    }
  }
  for (WindowId c : w.children) {
    if (!lessChildren) break;
    const WindowRec* child = Find(c);
    if (child && SelfVisible(*child)) region.Subtract(detail::ScreenRect(*child));
  }
  return region;
}

// Hidden children are marked too. NextWindowToPaint passes over them, and their area waits until
// they are shown.
void InvalidateTree(WindowRec& w) {
  w.invalid = Rect{0, 0, w.rect.width(), w.rect.height()};
  w.eraseInvalid = true;
  for (WindowId c : w.children)
    if (WindowRec* child = Find(c)) InvalidateTree(*child);
}

void RaiseInList(std::vector<WindowId>& list, WindowId w) {
  auto it = std::find(list.begin(), list.end(), w);
  if (it == list.end()) return;
  list.erase(it);
  list.push_back(w);
}

// Puts a top-level window on top, then the windows it owns above it.
void RaiseWithOwned(WindowId w) {
  RaiseInList(S().topLevel, w);
  // The ids are collected first because raising reorders the list being read. With A, B, C from
  // bottom to top and B owned by A, raising A gives B, C, A, and then raising B gives C, A, B.
  std::vector<WindowId> owned;
  for (WindowId t : S().topLevel)
    if (WindowRec* r = Find(t); r && r->owner == w) owned.push_back(t);
  for (WindowId o : owned) RaiseWithOwned(o);
}

// The modal run's window shows and keeps w (a top-level window) from the user.
bool Blocks(const detail::ModalRun& run, WindowId w) {
  const WindowRec* m = Find(run.window);
  return m && !m->destroying && FullyVisible(m) &&
         std::find(run.blocked.begin(), run.blocked.end(), w) != run.blocked.end();
}

// Raises w; the windows of modal loops that block it come back above it.
void RaiseTopLevel(WindowId w) {
  RaiseWithOwned(w);
  // The runs are stored outermost first, so the innermost blocking window is raised last and ends
  // on top.
  for (const detail::ModalRun& run : S().modals)
    if (Blocks(run, w)) RaiseWithOwned(run.window);
}

// The top-level window is the modal window or owned by it, directly or through its owners.
bool InsideModal(WindowId top, WindowId modal) {
  for (; top; top = GetOwner(top))
    if (top == modal) return true;
  return false;
}

WindowRec* WindowTopLevelOf(WindowRec* w) {
  while (w && w->parent) w = Find(w->parent);
  return w;
}

// After the active window goes away: its owner, else the topmost visible top-level window.
void ActivateAnother(WindowId leaving) {
  WindowRec* gone = Find(leaving);
  WindowId next = 0;
  if (gone && gone->owner) {
    WindowRec* o = Find(gone->owner);
    if (o && SelfVisible(*o) && !o->destroying) next = o->id;
  }
  if (!next) {
    for (auto it = S().topLevel.rbegin(); it != S().topLevel.rend(); ++it) {
      WindowRec* r = Find(*it);
      if (r && *it != leaving && SelfVisible(*r) && !r->destroying && !(r->style & style::kNoActivate)) {
        next = *it;
        break;
      }
    }
  }
  // Cleared first so that SetActiveWindow finds no old window: the leaving one gets no kActivate
  // message from it, and active stays 0 when no candidate was found.
  S().active = 0;
  if (next) SetActiveWindow(next);
}

// Marks the window and everything that goes with it, collecting their ids in
// dead; only these are forgotten by the DestroyWindow that called it, since a
// destroy handler may destroy other windows while an outer destruction is
// still walking its own.
void DestroyTree(WindowRec& w, std::vector<WindowId>& dead) {
  // Set before any message goes out. DestroyWindow returns false for a marked window, so a handler
  // that destroys it again does not start a second round.
  w.destroying = true;
  dead.push_back(w.id);
  // Owned windows go first, then the window itself hears of it, then its children.
  std::vector<WindowId> owned;
  for (WindowId t : S().topLevel)
    if (WindowRec* r = Find(t); r && r->owner == w.id && !r->destroying) owned.push_back(t);
  for (WindowId o : owned)
    if (WindowRec* r = Find(o); r && !r->destroying) DestroyTree(*r, dead);
  const WindowId id = w.id;
  // The record and its child list still exist here, so the handler can still reach its children.
  // They get their own kDestroy afterwards.
  SendMessage(id, msg::kDestroy);
  WindowRec* self = Find(id);
  if (!self) return;
  // A copy, because the handlers called below may change the real list.
  std::vector<WindowId> children = self->children;
  for (WindowId c : children)
    if (WindowRec* r = Find(c); r && !r->destroying) DestroyTree(*r, dead);
}

// Its procedure, or that of a descendant or of a window it owns, is running.
bool Busy(const WindowRec& w) {
  if (w.inProcedure > 0) return true;
  for (WindowId c : w.children)
    if (const WindowRec* r = Find(c); r && Busy(*r)) return true;
  // Only a top-level window can own others, since CreateWindow drops the owner of a child.
  if (!w.parent)
    for (WindowId t : S().topLevel)
      if (const WindowRec* r = Find(t); r && r->owner == w.id && r->id != w.id && Busy(*r)) return true;
  return false;
}

// A window destroyed while a procedure of its own is running: it leaves the
// screen and the program's reach now (no input, focus, paints, timers or
// posted messages; IsWindow answers false) and is destroyed when those
// procedures have returned, so that none of them runs on after its state has
// gone. The windows it owns are destroyed (or retired) with it.
void Retire(WindowRec& w) {
  const WindowId id = w.id;
  const bool wasShown = FullyVisible(&w);
  const Rect area = detail::ScreenRect(w);
  w.destroyPending = true;
  ++S().pendingDestroys;
  // Hidden before the owned windows go: if one of them was active, the search for a new active
  // window must not choose this one.
  w.style &= ~style::kVisible;
  std::vector<WindowId> owned;
  for (WindowId t : S().topLevel)
    if (WindowRec* r = Find(t); r && r->owner == id && !detail::IsGoing(*r)) owned.push_back(t);
  for (WindowId o : owned) DestroyWindow(o);
  if (S().focus && IsDescendantOrSelf(S().focus, id)) S().focus = 0;
  if (S().capture && IsDescendantOrSelf(S().capture, id)) S().capture = 0;
  auto& timers = S().timers;
  // Descendants carry no mark of their own, so their timers are found through the parent chain.
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [id](const detail::Timer& t) { return IsDescendantOrSelf(t.window, id); }),
               timers.end());
  if (S().active == id) ActivateAnother(id);
  if (S().mainWindow == id) S().mainWindow = 0;
  // Comes last, with the window already hidden, so that the area goes to the windows below it. The
  // area and wasShown had to be read before the hiding.
  if (wasShown) detail::ExposeScreenArea(area);
}

}  // namespace

void detail::ExposeScreenArea(const Rect& area) {
  Rect a = Intersect(area, S().screen.bounds());
  if (a.empty()) return;
  std::vector<WindowRec*> stack;
  for (WindowId t : S().topLevel)
    if (WindowRec* r = Find(t)) stack.push_back(r);
  while (!stack.empty()) {
    WindowRec* w = stack.back();
    stack.pop_back();
    // Leaving out a hidden window leaves out its whole subtree, as its children are pushed only
    // further down.
    if (!SelfVisible(*w) || w->destroying) continue;
    Rect sr = detail::ScreenRect(*w);
    Rect part = Intersect(a, sr);
    if (part.empty()) continue;
    // The part is moved into client coordinates: columns 120 to 140 of the screen become 20 to 40
    // in a window whose left edge is at 100. The result is one enclosing rectangle, which may take
    // in pixels that were not exposed.
    w->invalid = Union(w->invalid, part.offset(-sr.left, -sr.top));
    w->eraseInvalid = true;
    for (WindowId c : w->children)
      if (WindowRec* r = Find(c)) stack.push_back(r);
  }
  // The bare screen shows black.
  Region bare(a);
  for (WindowId t : S().topLevel)
    if (WindowRec* r = Find(t); r && SelfVisible(*r) && !r->destroying) bare.Subtract(detail::ScreenRect(*r));
  for (const Rect& r : bare.rects()) FillRect(S().screen, r, 0, r);
  if (!bare.empty()) ++S().drawGeneration;
}

void detail::BeginModal(WindowId modal) {
  ModalRun run{modal, {}};
  // The list is fixed when the loop begins. Top-level windows created later are not in it, so this
  // run does not block them.
  for (WindowId t : S().topLevel)
    if (!InsideModal(t, modal)) run.blocked.push_back(t);
  S().modals.push_back(std::move(run));
  HoldOffHeldKeys();
}

void detail::EndModal(WindowId modal) {
  auto& runs = S().modals;
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    if (it->window == modal) {
      // base() of a reverse iterator points one element further on, hence the step with next
      // before it: together they name the very element that it refers to. Searching from the back
      // removes the innermost run of this window.
      runs.erase(std::next(it).base());
      return;
    }
  }
}

WindowId detail::BlockingModal(WindowId w) {
  const WindowRec* top = WindowTopLevelOf(Find(w));
  if (!top) return 0;
  const auto& runs = S().modals;
  // Searched from the innermost run outwards. A run whose window is hidden or being destroyed
  // blocks nothing, so an outer one may answer instead.
  for (auto it = runs.rbegin(); it != runs.rend(); ++it)
    if (Blocks(*it, top->id)) return it->window;
  return 0;
}

WindowRec* detail::NextWindowToPaint(WindowId filter) {
  // Painting order: top-level windows bottom to top, each before its children.
  std::vector<WindowRec*> stack;
  // Pushed in reverse so that the bottom window is popped first. Children are pushed the same way,
  // so a window's whole subtree comes before its next sibling.
  for (auto it = S().topLevel.rbegin(); it != S().topLevel.rend(); ++it)
    if (WindowRec* r = Find(*it)) stack.push_back(r);
  while (!stack.empty()) {
    WindowRec* w = stack.back();
    stack.pop_back();
    if (!SelfVisible(*w) || w->destroying) continue;
    if (!w->invalid.empty() && (filter == 0 || IsDescendantOrSelf(w->id, filter))) return w;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
      if (WindowRec* r = Find(*it)) stack.push_back(r);
  }
  return nullptr;
}

// --- classes

bool RegisterWindowClass(const WindowClass& cls) {
  // A second registration under the same name fails and leaves the first class as it was.
  if (cls.name.empty() || !cls.proc || S().classes.count(cls.name)) return false;
  S().classes.emplace(cls.name, cls);
  return true;
}

bool IsWindowClassRegistered(std::string_view name) { return S().classes.find(name) != S().classes.end(); }

// --- creation and destruction

WindowId CreateWindow(const CreateParams& params) {
  auto cls = S().classes.find(params.className);
  if (cls == S().classes.end()) return 0;
  WindowRec* parent = Find(params.parent);
  // A parent or owner that is given must be a live window. One that is being destroyed or waits
  // for it is refused, so nothing new is attached to a subtree on its way out.
  if ((params.parent && (!parent || detail::IsGoing(*parent))) || (params.owner && !IsWindow(params.owner))) return 0;
  auto rec = std::make_unique<WindowRec>();
  rec->id = S().nextId++;
  rec->className = cls->second.name;
  // Each window gets its own copy of the procedure, so SetWindowProc on one window changes neither
  // the class nor the other windows of that class.
  rec->proc = std::make_shared<WindowProc>(cls->second.proc);
  rec->background = cls->second.background;
  rec->doubleClicks = cls->second.doubleClicks;
  rec->text = params.text;
  // The window stays hidden while it handles kCreate, even if kVisible was asked for. ShowWindow
  // sets the bit at the end and so also sends kShow, invalidates and activates.
  rec->style = (params.style & ~style::kVisible) | (parent ? style::kChild : 0);
  rec->rect = params.rect;
  rec->parent = params.parent;
  rec->owner = parent ? 0 : params.owner;
  rec->controlId = params.id;
  const WindowId id = rec->id;
  S().windows.emplace(id, std::move(rec));
  if (parent)
    parent->children.push_back(id);
  else
    S().topLevel.push_back(id);
  if (!parent) RaiseTopLevel(id);
  // The message carries a pointer to the caller's parameters, to be used only during the call. An
  // answer of -1 refuses the creation, and the caller gets 0.
  if (SendMessage(id, msg::kCreate, 0, reinterpret_cast<intptr_t>(&params)) == -1) {
    DestroyWindow(id);
    return 0;
  }
  // The handler may have destroyed its own window without answering -1.
  if (!IsWindow(id)) return 0;
  if (params.style & style::kVisible) ShowWindow(id, true);
  return id;
}

bool DestroyWindow(WindowId w) {
  WindowRec* rec = Find(w);
  if (!rec || rec->destroying) return false;
  // A retired window comes back here from FinishPendingDestroys. While one of its procedures still
  // runs it goes on waiting; otherwise the mark and the count are taken back and the destruction
  // runs in full.
  if (rec->destroyPending) {
    if (Busy(*rec)) return true;
    rec->destroyPending = false;
    --S().pendingDestroys;
  } else if (Busy(*rec)) {
    Retire(*rec);
    return true;
  }
  // Read now, because the record is gone by the time the area is exposed. For a retired window
  // this is false, as Retire hid it and exposed its area already.
  const bool wasVisible = FullyVisible(rec);
  const Rect area = detail::ScreenRect(*rec);
  const WindowId owner = rec->owner;
  // Forget the whole subtree and everything it owned.
  std::vector<WindowId> dead;
  DestroyTree(*rec, dead);
  bool activeGone = false;
  // Focus and capture are cleared directly, without kKillFocus or kCaptureChanged, since the
  // windows they would go to have already handled kDestroy.
  for (WindowId d : dead) {
    if (S().focus == d) S().focus = 0;
    if (S().capture == d) S().capture = 0;
    if (S().active == d) activeGone = true;
    if (S().mainWindow == d) S().mainWindow = 0;
    detail::RemoveTimersOf(d);
  }
  // Unlinking is a pass of its own before any record is erased: SiblingList finds the list through
  // the parent's record, and with that gone it would return the top-level list.
  for (WindowId d : dead) {
    WindowRec* r = Find(d);
    if (!r) continue;
    auto& list = SiblingList(*r);
    list.erase(std::remove(list.begin(), list.end(), d), list.end());
  }
  for (WindowId d : dead) {
    // A window inside the subtree may have been retired on its own earlier. It goes now, so the
    // count must drop with it.
    if (WindowRec* r = Find(d); r && r->destroyPending) --S().pendingDestroys;
    S().windows.erase(d);
  }
  // Runs after the records are erased, so the handlers of the kActivate messages find the dead
  // windows gone. A visible owner comes first, then the topmost window that can be activated.
  if (activeGone) {
    S().active = 0;
    if (WindowRec* o = Find(owner); o && SelfVisible(*o)) {
      SetActiveWindow(owner);
    } else {
      ActivateAnother(0);
    }
  }
  if (wasVisible) detail::ExposeScreenArea(area);
  return true;
}

bool IsWindow(WindowId w) {
  WindowRec* r = Find(w);
  return r && !detail::IsGoing(*r);
}

bool detail::IsGoing(const WindowRec& w) {
  // The ancestors count because Retire marks only the window itself, not its children.
  for (const WindowRec* r = &w; r; r = Find(r->parent))
    if (r->destroying || r->destroyPending) return true;
  return false;
}

void detail::FinishPendingDestroys() {
  // Ids are collected first because DestroyWindow erases from the map. One destruction can take
  // others on the list with it, so each is looked up again.
  std::vector<WindowId> ready;
  for (const auto& [id, r] : S().windows)
    if (r->destroyPending && !Busy(*r)) ready.push_back(id);
  for (WindowId id : ready)
    if (WindowRec* r = Find(id); r && r->destroyPending) DestroyWindow(id);
}

WindowProc SetWindowProc(WindowId w, WindowProc proc) {
  WindowRec* r = Find(w);
  if (!r || !proc) return {};
  WindowProc old = *r->proc;
  // Puts a new object in place instead of assigning to the old one, so a holder of the old
  // shared_ptr can finish a call of the previous procedure.
  r->proc = std::make_shared<WindowProc>(std::move(proc));
  return old;
}

WindowProc GetWindowProc(WindowId w) {
  WindowRec* r = Find(w);
  return r ? *r->proc : WindowProc{};
}

intptr_t DefWindowProc(WindowId w, uint32_t message, uintptr_t wparam, intptr_t) {
  WindowRec* r = Find(w);
  if (!r) return 0;
  switch (message) {
    case msg::kEraseBackground:
      if (r->background && wparam) {
        // For this message wparam is the address of the DC that BeginPaint is preparing, already
        // clipped to the area to paint. Returning 1 says the background was filled.
        reinterpret_cast<DC*>(wparam)->FillRect(GetClientRect(w), *r->background);
        return 1;
      }
      return 0;
    case msg::kPaint:
      // BeginPaint erases the background and clears the invalid area. Without it NextWindowToPaint
      // would find the same window again.
      BeginPaint(w);
      EndPaint(w);
      return 0;
    case msg::kClose:
      DestroyWindow(w);
      return 0;
    default:
      return 0;
  }
}

// --- tree and properties

WindowId GetParent(WindowId w) {
  WindowRec* r = Find(w);
  return r ? r->parent : 0;
}
WindowId GetOwner(WindowId w) {
  WindowRec* r = Find(w);
  return r ? r->owner : 0;
}
WindowId GetTopLevel(WindowId w) {
  WindowRec* r = WindowTopLevelOf(Find(w));
  return r ? r->id : 0;
}
std::vector<WindowId> GetChildren(WindowId w) {
  WindowRec* r = Find(w);
  // Returns a copy, so the caller may create or destroy children while going through it.
  return r ? r->children : std::vector<WindowId>{};
}
std::vector<WindowId> GetTopLevelWindows() { return S().topLevel; }

WindowId FindChild(WindowId parent, int id) {
  WindowRec* p = Find(parent);
  if (!p) return 0;
  // Looks at direct children only, from the bottom up: of two with the same id, the lower one is
  // found.
  for (WindowId c : p->children)
    if (WindowRec* r = Find(c); r && r->controlId == id && !r->destroying && !r->destroyPending) return c;
  return 0;
}

int GetControlId(WindowId w) {
  WindowRec* r = Find(w);
  return r ? r->controlId : 0;
}

WindowId FindWindow(std::string_view className, std::string_view text) {
  // Both strings must match exactly. An empty text finds only a window whose text is empty.
  for (WindowId t : S().topLevel)
    if (WindowRec* r = Find(t); r && !detail::IsGoing(*r) && r->className == className && r->text == text) return t;
  return 0;
}

WindowId WindowFromPoint(Point p) {
  // Topmost visible top-level window holding the point, then down its children.
  const std::vector<WindowId>* list = &S().topLevel;
  WindowId found = 0;
  Point local = p;
  while (true) {
    WindowId hit = 0;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
      WindowRec* r = Find(*it);
      if (r && SelfVisible(*r) && !r->destroying && r->rect.contains(local)) {
        hit = *it;
        break;
      }
    }
    if (!hit) return found;
    found = hit;
    WindowRec* r = Find(hit);
    // Rectangles are relative to the parent, so the point is converted on the way down: screen
    // point (130, 90) is (30, 40) in a window at (100, 50), and its children are tested against
    // that.
    local = {local.x - r->rect.left, local.y - r->rect.top};
    list = &r->children;
  }
}

std::string GetClassName(WindowId w) {
  WindowRec* r = Find(w);
  return r ? r->className : std::string();
}
std::string GetWindowText(WindowId w) {
  WindowRec* r = Find(w);
  return r ? r->text : std::string();
}
void SetWindowText(WindowId w, std::string text) {
  if (WindowRec* r = Find(w)) r->text = std::move(text);
}
uint32_t GetStyle(WindowId w) {
  WindowRec* r = Find(w);
  return r ? r->style : 0;
}
void SetStyle(WindowId w, uint32_t style) {
  // Only stores the value. Changing kVisible here sends no kShow and invalidates nothing, unlike
  // ShowWindow.
  if (WindowRec* r = Find(w)) r->style = style;
}

// --- geometry

Rect GetWindowRect(WindowId w) {
  WindowRec* r = Find(w);
  return r ? detail::ScreenRect(*r) : Rect{};
}
Rect GetClientRect(WindowId w) {
  WindowRec* r = Find(w);
  return r ? Rect{0, 0, r->rect.width(), r->rect.height()} : Rect{};
}

bool MoveWindow(WindowId w, const Rect& rect, bool repaint) {
  WindowRec* r = Find(w);
  if (!r) return false;
  const Rect oldScreen = detail::ScreenRect(*r);
  const Rect old = r->rect;
  r->rect = rect;
  // The new rectangle is already stored, so handlers that ask for the window's geometry get the
  // new values.
  if (rect.left != old.left || rect.top != old.top) SendMessage(w, msg::kMove);
  if (rect.width() != old.width() || rect.height() != old.height())
    SendMessage(w, msg::kSize, 0, MakePointParam(rect.width(), rect.height()));
  // Looked up again because the two handlers may have destroyed the window. The old place is
  // exposed for what lies beneath, then the window is invalidated at its new place.
  if (repaint && (r = Find(w)) && FullyVisible(r)) {
    detail::ExposeScreenArea(oldScreen);
    InvalidateTree(*r);
  }
  return true;
}

Point ClientToScreen(WindowId w, Point p) {
  Rect r = GetWindowRect(w);
  return {p.x + r.left, p.y + r.top};
}
Point ScreenToClient(WindowId w, Point p) {
  Rect r = GetWindowRect(w);
  return {p.x - r.left, p.y - r.top};
}

// --- visibility, order, input state

bool ShowWindow(WindowId w, bool show) {
  WindowRec* r = Find(w);
  if (!r) return false;
  const bool was = SelfVisible(*r);
  if (was == show) return was;
  if (show) {
    r->style |= style::kVisible;
    SendMessage(w, msg::kShow, 1);
    // Under a hidden ancestor nothing is invalidated yet. Showing that ancestor later marks the
    // whole subtree.
    if ((r = Find(w)) && FullyVisible(r)) InvalidateTree(*r);
    if (r && !r->parent && !(r->style & style::kNoActivate)) SetActiveWindow(w);
  } else {
    // Area and visibility are read before the bit is cleared, as FullyVisible would answer false
    // afterwards.
    const Rect area = detail::ScreenRect(*r);
    const bool wasShown = FullyVisible(r);
    r->style &= ~style::kVisible;
    SendMessage(w, msg::kShow, 0);
    if (S().capture && IsDescendantOrSelf(S().capture, w)) ReleaseCapture();
    if (S().focus && IsDescendantOrSelf(S().focus, w)) S().focus = 0;
    if (S().active == w) ActivateAnother(w);
    if (wasShown) detail::ExposeScreenArea(area);
  }
  return was;
}

bool IsWindowVisible(WindowId w) {
  WindowRec* r = Find(w);
  return r && !r->destroying && FullyVisible(r);
}

void BringWindowToTop(WindowId w) {
  WindowRec* r = Find(w);
  if (!r) return;
  if (r->parent)
    RaiseInList(SiblingList(*r), w);
  else
    RaiseTopLevel(w);
  if (FullyVisible(r)) InvalidateTree(*r);
}

bool IsWindowEnabled(WindowId w) {
  WindowRec* r = Find(w);
  return r && !(r->style & style::kDisabled);
}

WindowId SetFocus(WindowId w) {
  const WindowId original = S().focus;
  if (w && !IsWindow(w)) return 0;
  if (w && detail::BlockingModal(w)) return original;  // the keys stay with the modal window
  if (w) {
    WindowRec* top = WindowTopLevelOf(Find(w));
    if (top && top->id != S().active) SetActiveWindow(top->id);
    if (!IsWindow(w)) return original;
  }
  const WindowId old = S().focus;  // activation may have moved it
  if (w == old) return original;
  // Stored before the messages, so GetFocus already gives the new window inside the kKillFocus
  // handler. If that handler moves the focus on, kSetFocus is not sent.
  S().focus = w;
  if (IsWindow(old)) SendMessage(old, msg::kKillFocus, w);
  if (S().focus == w && IsWindow(w)) SendMessage(w, msg::kSetFocus, old);
  return original;
}

WindowId GetFocus() { return S().focus; }

WindowId SetCapture(WindowId w) {
  const WindowId old = S().capture;
  if (w && !IsWindow(w)) return old;
  // Stored before the old holder is told, so its handler sees the new capture. It is not told when
  // it captures again itself.
  S().capture = w;
  if (old && old != w && IsWindow(old)) SendMessage(old, msg::kCaptureChanged, 0, static_cast<intptr_t>(w));
  return old;
}

void ReleaseCapture() { SetCapture(0); }
WindowId GetCapture() { return S().capture; }

WindowId SetActiveWindow(WindowId w) {
  WindowRec* top = WindowTopLevelOf(Find(w));
  const WindowId old = S().active;
  if (!top || top->destroying) return old;
  // A window a modal loop blocks cannot come forward: the modal window does.
  if (const WindowId modal = detail::BlockingModal(top->id)) top = Find(modal);
  w = top->id;
  // Coming up from under other windows shows parts that were covered.
  bool covered = false;
  // Checked before the raise, because afterwards the order no longer shows what was on top. Only
  // windows that overlap this one count.
  if (FullyVisible(top)) {
    const Rect mine = detail::ScreenRect(*top);
    auto it = std::find(S().topLevel.begin(), S().topLevel.end(), w);
    for (++it; it < S().topLevel.end(); ++it)
      if (WindowRec* r = Find(*it); r && SelfVisible(*r) && !Intersect(detail::ScreenRect(*r), mine).empty())
        covered = true;
  }
  RaiseTopLevel(w);
  if (covered) InvalidateTree(*top);
  if (w == old) return old;
  S().active = w;
  if (IsWindow(old)) SendMessage(old, msg::kActivate, 0, static_cast<intptr_t>(w));
  // The deactivation handler may have activated another window or destroyed this one, hence the
  // test. The same holds before the focus is moved.
  if (S().active == w && IsWindow(w)) SendMessage(w, msg::kActivate, 1, static_cast<intptr_t>(old));
  // The keyboard goes with the activation unless it already sits inside.
  if (S().active == w && IsWindow(w) && !(S().focus && IsDescendantOrSelf(S().focus, w))) SetFocus(w);
  return old;
}

WindowId GetActiveWindow() { return S().active; }

void DeactivateProgram() {
  const WindowId w = S().active;
  if (!w) return;
  // Remembered for ReactivateProgram. S().focus is left as it is, so the keyboard returns to the
  // same control if it still sits inside the window.
  S().deactivated = w;
  S().active = 0;
  SendMessage(w, msg::kActivate, 0, 0);
}

void ReactivateProgram() {
  // Taken and cleared in one step, so a second call cannot bring back the same window from an old
  // value.
  const WindowId w = std::exchange(S().deactivated, 0);
  if (S().active) return;  // something was activated meanwhile
  if (WindowRec* r = Find(w); r && SelfVisible(*r) && !r->destroying)
    SetActiveWindow(w);
  else
    ActivateAnother(0);
}

// --- invalidation and painting

void InvalidateRect(WindowId w, const Rect* r, bool erase) {
  WindowRec* rec = Find(w);
  if (!rec) return;
  Rect client{0, 0, rec->rect.width(), rec->rect.height()};
  Rect area = r ? Intersect(*r, client) : client;
  if (area.empty()) return;
  rec->invalid = Union(rec->invalid, area);
  // A request to erase stays in force until the next paint, even if later calls pass false.
  rec->eraseInvalid = rec->eraseInvalid || erase;
}

void ValidateRect(WindowId w, const Rect* r) {
  WindowRec* rec = Find(w);
  if (!rec) return;
  // The invalid area is kept as one rectangle: validating part of it keeps
  // the part that remains a rectangle, or all of it.
  if (!r) {
    rec->invalid = {};
    rec->eraseInvalid = false;
    return;
  }
  // With columns 0 to 100 invalid, validating 0 to 40 over the full height leaves 40 to 100.
  // Validating 40 to 60 leaves two strips, whose bounds are again 0 to 100.
  Region rest(rec->invalid);
  rest.Subtract(*r);
  rec->invalid = rest.bounds();
  if (rec->invalid.empty()) rec->eraseInvalid = false;
}

bool GetUpdateRect(WindowId w, Rect* r) {
  WindowRec* rec = Find(w);
  if (!rec) return false;
  if (r) *r = rec->invalid;
  return !rec->invalid.empty();
}

void UpdateWindow(WindowId w) {
  WindowRec* rec = Find(w);
  if (!rec || rec->invalid.empty() || !FullyVisible(rec)) return;
  // The area moves to painting before the message is sent, so whatever the handler invalidates is
  // kept apart as new.
  rec->painting = Union(rec->painting, rec->invalid);
  rec->erasePainting = rec->erasePainting || rec->eraseInvalid;
  rec->invalid = {};
  rec->eraseInvalid = false;
  SendMessage(w, msg::kPaint);
  if ((rec = Find(w))) rec->painting = {};
}

DC BeginPaint(WindowId w, Rect* paintRect) {
  WindowRec* rec = Find(w);
  if (!rec) return DC(S().screen, {0, 0}, Region());
  // Joins the area a paint message already took with what was invalidated since, so one paint
  // covers both.
  Rect area = Union(rec->painting, rec->invalid);
  const bool erase = rec->erasePainting || rec->eraseInvalid;
  // Cleared before the erase message, so that an area invalidated by its handler stays for the
  // next paint.
  rec->painting = rec->invalid = {};
  rec->erasePainting = rec->eraseInvalid = false;
  if (paintRect) *paintRect = area;
  DC dc = GetDC(w);
  dc.IntersectClip(area);
  if (erase && !area.empty()) SendMessage(w, msg::kEraseBackground, reinterpret_cast<uintptr_t>(&dc));
  return dc;
}

void EndPaint(WindowId) { ++S().drawGeneration; }

void RefreshWindowDC(WindowId w, DC& dc) {
  WindowRec* rec = Find(w);
  if (!rec) return;
  const Rect sr = detail::ScreenRect(*rec);
  // Brings an existing DC up to date after the window was moved, covered or uncovered, by
  // computing its origin and visible region anew.
  dc.Reposition({sr.left, sr.top}, VisibleRegion(*rec));
}

Region ShownRegion(WindowId w) {
  const WindowRec* rec = Find(w);
  if (!rec) return {};
  const Rect sr = detail::ScreenRect(*rec);
  // The children's area is kept in, and the result is in client coordinates.
  return VisibleRegion(*rec, /*lessChildren=*/false).offset(-sr.left, -sr.top);
}

DC GetDC(WindowId w) {
  WindowRec* rec = Find(w);
  // An unknown window gets a DC with an empty region instead of an error, so callers need no
  // check.
  if (!rec) return DC(S().screen, {0, 0}, Region());
  ++S().drawGeneration;
  Rect sr = detail::ScreenRect(*rec);
  return DC(S().screen, {sr.left, sr.top}, VisibleRegion(*rec));
}

}  // namespace plat
