/*
 * Keeps the global DrawTarget, which tells the primitives where to draw, and makes, copies and
 * frees the off-screen surfaces it can point to. SetDrawWindow aims it at a window through a
 * record owned by the current draw level, and SetDrawTarget diverts it to a surface owned by its
 * creator. DrawTarget itself owns nothing, so whatever frees a record or surface must first take
 * it out of DrawTarget and of the states saved in the levels. On top of this stand the saved
 * picture of the form, the small save and restore of bits, and the clip.
 */
#include "shell/draw_target.h"

#include <algorithm>
#include <vector>

#include "platform/core/info.h"
#include "platform/nesting.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/color_scheme.h"

DrawTargetState DrawTarget;
OffscreenWindow* offscreenSaved = nullptr;

namespace {

// Draw levels: the base, then one for each nested loop and drawing scope now
// running. A level's window record belongs to it: SetDrawWindow on a level
// takes that level's record again (the same record, so that whoever holds it
// keeps a live one), and the record goes only when its level ends, which puts
// the draw target back as it was when the level began.
struct DrawLevel {
  std::unique_ptr<OffscreenWindow> record;
  DrawTargetState saved;  // the target when the level began
};

// The base level exists from the first call and PopDrawLevel leaves it alone, so back() is valid
// at any time. Growing the vector moves the levels but not their records, which lie on the heap,
// so pointers to them stay good.
std::vector<DrawLevel>& Levels() {
  static std::vector<DrawLevel> levels(1);
  return levels;
}

// The null test matters: a level that has not yet had a SetDrawWindow holds a null record, which
// would otherwise match a null surface.
bool IsLevelRecord(const OffscreenWindow* surface) {
  for (const DrawLevel& l : Levels())
    if (surface && l.record.get() == surface) return true;
  return false;
}

plat::WindowId ActiveWindowNow() { return plat::IsStarted() ? plat::GetActiveWindow() : 0; }

}  // namespace

// The new level starts without a record and leaves DrawTarget as it is, so drawing goes on to the
// outer target until the level sets its own.
void PushDrawLevel() { Levels().push_back({nullptr, DrawTarget}); }

void PopDrawLevel() {
  auto& levels = Levels();
  if (levels.size() <= 1) return;
  // The target is put back before the level goes, because until then it may point into the record
  // that pop_back frees, and the saved state lives in the level too.
  DrawTarget = levels.back().saved;
  levels.pop_back();
}

size_t DrawLevelCount() { return Levels().size(); }

void InstallDrawLevelHooks() { plat::SetNestedLoopHooks(PushDrawLevel, PopDrawLevel); }

OffscreenWindow* SetDrawWindow(plat::WindowId window, const plat::DC& dc) {
  // This also drops the pen, so colours set before SetDrawWindow do not carry over.
  FreeDrawContext();
  std::unique_ptr<OffscreenWindow>& rec = Levels().back().record;
  if (!rec) rec = std::make_unique<OffscreenWindow>();
  rec->owner = window;
  // An existing DC is assigned in place and keeps its address, so a pointer taken earlier from
  // this record now draws on the new window.
  if (rec->dc)
    *rec->dc = dc;
  else
    rec->dc = std::make_unique<plat::DC>(dc);
  DrawTarget.window = window;
  DrawTarget.dc = rec->dc.get();
  // Without a live window the clip box of the DC stands in for the client area.
  DrawTarget.client = window && plat::IsWindow(window) ? plat::GetClientRect(window) : dc.ClipBox();
  DrawTarget.current = rec.get();
  return DrawTarget.current;
}

void RefreshDrawWindow(plat::WindowId window, bool resetClip) {
  // A diverted surface is left alone: only a level's record for this very window has a context to
  // take again.
  if (!window || !IsLevelRecord(DrawTarget.current) || DrawTarget.window != window || !DrawTarget.dc ||
      !plat::IsWindow(window))
    return;
  plat::RefreshWindowDC(window, *DrawTarget.dc);
  if (resetClip) DrawTarget.dc->ResetClip();
  DrawTarget.client = plat::GetClientRect(window);
}

void FreeDrawContext() {
  // The level's record stays until the level ends (whoever took it may
  // still hold it); a surface still diverted to belongs to its creator.
  DrawTarget.current = nullptr;
  // Only current and dc are cleared; window and client keep their values.
  DrawTarget.dc = nullptr;
  // With a pen set, the colour state goes back to none, and FillRectangle refuses to draw until
  // the next SetForeColor.
  if (DrawTarget.hasPen) {
    DrawTarget.hasPen = false;
    DrawTarget.color = -1;
    DrawTarget.packed = -1;
    DrawTarget.fontSlot = 0;
  } else {
    DrawTarget.color = static_cast<int32_t>(GetBackColor());
  }
}

OffscreenWindow* SetDrawTarget(OffscreenWindow* surface) {
  OffscreenWindow* previous = DrawTarget.current;
  // The client rectangle and colour state stay those of the earlier target. The pen belongs to a
  // DC, however, so call SetForeColor again before drawing frames on the new one.
  DrawTarget.current = surface;
  DrawTarget.window = surface ? surface->owner : 0;
  DrawTarget.dc = surface ? surface->dc.get() : nullptr;
  return previous;
}

OffscreenWindow* GetDrawTarget() { return DrawTarget.current; }
OffscreenWindow* GetDisplayTarget() { return DrawTarget.current; }
plat::DC* GetDrawDC() { return DrawTarget.dc; }

std::unique_ptr<plat::Surface> CreateDIB16(int width, int height, int, void** pixels) {
  auto s = std::make_unique<plat::Surface>(width, height, plat::RowOrder::BottomUp);
  if (s->empty()) {
    if (pixels) *pixels = nullptr;
    return nullptr;
  }
  // The pointer leads into the surface's own memory and lives only as long as the surface does.
  if (pixels) *pixels = s->memory().data();
  return s;
}

namespace {

OffscreenWindow* MakeSurface(int width, int height, bool deviceIndependent) {
  auto rec = std::make_unique<OffscreenWindow>();
  void* bits = nullptr;
  if (deviceIndependent)
    rec->bitmap = CreateDIB16(width, height, 16, &bits);
  else
    rec->bitmap = std::make_unique<plat::Surface>(width, height, plat::RowOrder::TopDown);
  // Nothing leaks on failure, as the unique_ptr still owns the record here; after release() below,
  // the caller owns it and frees it with DeleteOffscreen.
  if (!rec->bitmap || rec->bitmap->empty()) return nullptr;
  rec->owner = ActiveWindowNow();
  rec->dc = std::make_unique<plat::DC>(*rec->bitmap);
  rec->width = width;
  rec->height = height;
  // A surface of the other kind keeps null pixels and zero depth, which sends DrawPixel and
  // CopyOffscreenRect16 to their DC routes.
  if (deviceIndependent) {
    // Every surface is 16 bits deep whatever depth was asked for.
    rec->pixels = static_cast<uint8_t*>(bits);
    rec->depth = 16;
    rec->rowBytes = rec->bitmap->rowBytes();
    rec->bytesPerPixel = 2;
  }
  return rec.release();
}

}  // namespace

OffscreenWindow* CreateOffscreen(int width, int height, int, int) { return MakeSurface(width, height, false); }
OffscreenWindow* CreateOffscreenDIB(int width, int height, int, int) { return MakeSurface(width, height, true); }

void DeleteOffscreen(OffscreenWindow* surface) {
  if (!surface) return;
  // Neither the target now nor one that a level puts back may be left pointing at it.
  auto forget = [surface](DrawTargetState& t) {
    if (t.current != surface) return;
    t.current = nullptr;
    t.dc = nullptr;
  };
  forget(DrawTarget);
  // Without this, ending a nested level would bring back a pointer to the deleted surface.
  for (DrawLevel& l : Levels()) forget(l.saved);
  if (surface == offscreenSaved) offscreenSaved = nullptr;
  if (IsLevelRecord(surface)) return;  // a level's record goes with its level
  delete surface;
}

uint8_t* GetOffscreenBits(OffscreenWindow* surface) { return surface ? surface->pixels : nullptr; }

int GetOffscreenInfo(OffscreenWindow* surface, int* width, int* height, int* bitsPerPixel, int* rowBytes) {
  // A window's record has no bitmap, so it yields 0 and leaves the outputs untouched.
  if (!surface || !surface->bitmap) return 0;
  if (width) *width = surface->width;
  if (height) *height = surface->height;
  if (bitsPerPixel) *bitsPerPixel = 16;
  if (rowBytes) *rowBytes = surface->bitmap->rowBytes();
  return 1;
}

int CopyOffscreenRect(OffscreenWindow* source, OffscreenWindow* destination, const Rect* area, int x,
                      int y, int mode) {
  if (!source || !destination || !area || !source->dc || !destination->dc) return 0;
  plat::DC& to = *destination->dc;
  if (mode == 4)
    to.TransparentBlt(x, y, area->width, area->height, *source->dc, area->x, area->y, area->width,
                      area->height, source->transparentColor);
  else
    to.BitBlt(x, y, area->width, area->height, *source->dc, area->x, area->y);
  return 1;
}

void CopyOffscreenRect16(OffscreenWindow* source, OffscreenWindow* destination, const Rect* area, int x,
                         int y) {
  if (!source || !destination || !area) return;
  // The direct copy needs 16-bit pixels on both sides; otherwise the DC does the same transparent
  // copy.
  if (!source->pixels || !destination->pixels || source->depth != 16 || destination->depth != 16) {
    CopyOffscreenRect(source, destination, area, x, y, 4);
    return;
  }
  if (x < 0 || y < 0) return;
  // The key is packed as SetForeColor packs a colour, so it can be compared with stored pixels
  // directly.
  const uint16_t key = PackColor16(0, source->transparentColor & 0xFF, (source->transparentColor >> 8) & 0xFF,
                                   (source->transparentColor >> 16) & 0xFF);
  // Clip the area to the source surface and the block to the destination:
  // nothing is read or written outside either.
  int sx = area->x, sy = area->y, dx = x, dy = y, w = area->width, h = area->height;
  // What is cut off the left of the source also shifts the destination: area x = -3, width 10,
  // copied to x = 5 becomes sx = 0, dx = 8, w = 7. As x and y start at 0 or more, dx and dy cannot
  // be negative, and only the far edges remain to be clipped.
  if (sx < 0) {
    dx -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    dy -= sy;
    h += sy;
    sy = 0;
  }
  w = std::min({w, source->width - sx, destination->width - dx});
  h = std::min({h, source->height - sy, destination->height - dy});
  if (w <= 0 || h <= 0) return;
  for (int r = 0; r < h; ++r) {
    // The row offset counts bytes and is added before the cast; sx counts pixels and is added
    // after it.
    const auto* in = reinterpret_cast<const uint16_t*>(source->pixels +
                                                       (source->height - 1 - (sy + r)) * source->rowBytes) + sx;
    auto* out = reinterpret_cast<uint16_t*>(destination->pixels +
                                            (destination->height - 1 - (dy + r)) * destination->rowBytes) + dx;
    for (int i = 0; i < w; ++i)
      if (in[i] != key) out[i] = in[i];
  }
}

int StretchOffscreenRect(OffscreenWindow* source, OffscreenWindow* destination, const Rect* area, int x,
                         int y, int mode, float zoom) {
  // Written as a negated comparison so that a NaN zoom is refused as well as zero and negative
  // ones.
  if (!source || !destination || !area || !source->dc || !destination->dc || !(zoom > 0.0f)) return 0;
  const float sh = static_cast<float>(area->height) / zoom;
  const float sw = static_cast<float>(area->width) / zoom;
  // For an area at x = 10, 100 wide, zoom 2 gives sw = 50 and x0 = 35: the middle 50 columns fill
  // a block 100 wide. A zoom below 1 reads more than the area.
  const int x0 = static_cast<int>((static_cast<float>(area->width) - sw) / 2.0f + static_cast<float>(area->x));
  const int y0 = static_cast<int>((static_cast<float>(area->height) - sh) / 2.0f + static_cast<float>(area->y));
  const int w0 = static_cast<int>(sw), h0 = static_cast<int>(sh);
  plat::DC& to = *destination->dc;
  if (mode == 4)
    to.TransparentBlt(x, y, area->width, area->height, *source->dc, x0, y0, w0, h0, source->transparentColor);
  else
    to.StretchBlt(x, y, area->width, area->height, *source->dc, x0, y0, w0, h0);
  return 1;
}

void ApplyNightFilter(OffscreenWindow* surface) {
  if (!surface || !surface->bitmap || !surface->pixels || surface->depth != 16) return;
  ApplyNightFilter(*surface->bitmap, NightLevel());
}

void DimNightBackdrop(OffscreenWindow* surface) {
  if (!surface || !surface->bitmap || NightLevel() == 0) return;
  // The mask clears the bit that each 5-bit channel shifts into its neighbour: 0x7FFF becomes
  // 0x3DEF, so 31 turns into 15 in all three. Each further call halves the picture again.
  for (plat::Pixel& p : surface->bitmap->memory()) p = static_cast<plat::Pixel>((p >> 1) & 0x3DEF);
}

void SaveFormOffscreen() {
  if (!DrawTarget.dc) return;
  const int w = DrawTarget.client.width(), h = DrawTarget.client.height();
  // The surface is made at the first save and keeps that size until FreeFormOffscreen.
  if (!offscreenSaved) {
    offscreenSaved = CreateOffscreenDIB(w, h, 16, 0);
    if (!offscreenSaved) {
      ShowInfo("Not enough memory to keep the form's picture.", "");
      return;
    }
    // Parts of the form that are covered at the first save are not copied below, so they show the
    // background colour.
    offscreenSaved->dc->FillRect(offscreenSaved->bitmap->bounds(), GetBackColor());
  }
  // A surface of the program's own (an offscreen target) is all its own.
  if (!IsLevelRecord(DrawTarget.current) || !DrawTarget.window || !plat::IsWindow(DrawTarget.window)) {
    offscreenSaved->dc->BitBlt(0, 0, w, h, *DrawTarget.dc, 0, 0);
    return;
  }
  // Only where the form shows: under a popup menu or a box the screen holds
  // their pixels, and the form's drawing there went nowhere. That part keeps
  // the form's picture from before it was covered, for the paint that
  // uncovers it.
  const plat::Region shown = plat::ShownRegion(DrawTarget.window);
  for (const plat::Rect& r : shown.rects())
    offscreenSaved->dc->BitBlt(r.left, r.top, r.width(), r.height(), *DrawTarget.dc, r.left, r.top);
}

void RestoreFormOffscreen(int bottomMargin) {
  if (!offscreenSaved || !DrawTarget.dc) return;
  // The bottom rows are left as they are: a client height of 300 with a margin of 20 restores 280
  // rows. The saved picture stays for further restores.
  DrawTarget.dc->BitBlt(0, 0, DrawTarget.client.width(), DrawTarget.client.height() - bottomMargin,
                        *offscreenSaved->bitmap, 0, 0);
}

void FreeFormOffscreen() {
  OffscreenWindow* saved = offscreenSaved;
  offscreenSaved = nullptr;
  DeleteOffscreen(saved);
}

OffscreenWindow* SaveBits(const Rect* area) {
  if (!area || !DrawTarget.dc) return nullptr;
  // The extra column and row take in the right and bottom sides that DrawRectFrame draws at x +
  // width and y + height.
  OffscreenWindow* s = CreateOffscreen(area->width + 1, area->height + 1, 16, 0);
  if (s) s->dc->BitBlt(0, 0, s->width, s->height, *DrawTarget.dc, area->x, area->y);
  return s;
}

void RestoreBits(OffscreenWindow* saved, int x, int y) {
  if (!saved) return;
  if (DrawTarget.dc && saved->bitmap) DrawTarget.dc->BitBlt(x, y, saved->width, saved->height, *saved->bitmap, 0, 0);
  // The surface is deleted even when there is no DC to restore to, so the caller's pointer is dead
  // after this call.
  DeleteOffscreen(saved);
}

void ResetClip() {
  if (!DrawTarget.dc) return;
  // IntersectClip can only narrow the clip, so the old one has to go first.
  DrawTarget.dc->ResetClip();
  DrawTarget.dc->IntersectClip(DrawTarget.client);
}

int SetClip(const Rect* area) {
  if (!DrawTarget.dc || !area) return 0;
  // Successive calls leave the overlap of their areas; call ResetClip before clipping to an
  // unrelated one.
  DrawTarget.dc->IntersectClip(area->edges());
  return 1;
}

void GetWindowBounds(const plat::WindowId* window, Rect* out) {
  if (!out) return;
  *out = Rect::FromEdges(window && plat::IsStarted() ? plat::GetWindowRect(*window) : plat::Rect{});
}

int SetWindowBounds(const plat::WindowId* window, const Rect* bounds) {
  if (!window || !bounds || !plat::IsStarted()) return 0;
  return plat::MoveWindow(*window, bounds->edges(), false) ? 1 : 0;
}

void GetDrawWindowBounds(Rect* out) {
  // For an off-screen surface this is the window that was active when the surface was made.
  const plat::WindowId w = DrawTarget.current ? DrawTarget.current->owner : 0;
  GetWindowBounds(&w, out);
}
