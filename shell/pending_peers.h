// Temporary: what the controls use from the form mechanism, the drawing layer
// and the platform's dialogs before those branches are merged. Each entry is
// replaced by the real one at the merge and this file goes away.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/color.h"
#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/surface.h"

// display scale
extern double DisplayScaleX;
extern double DisplayScaleY;
int GetScreenSize(int* width, int* height);
int MoveControlBy(plat::WindowId dialog, int id, int dx, int dy, int dw, int dh);

// form state and form mechanism
#include "settings/records/preferences.h"
#include "shell/form_state.h"
#include "shell/forms.h"
bool IsControlIdRegistered(int32_t id);
void TrackTitleMenu(plat::WindowId dialog);

// colour scheme and night mode
struct SchemeColors {
  plat::Color background, foreground, selection, selectedText;
};
SchemeColors CurrentScheme();
void ApplyNightColors(int level);
void LoadDefaultSysColors(int set);

// bitmaps and fonts
#include <string>
extern std::string StandInResourceDir;
std::unique_ptr<plat::Surface> LoadBitmapSurface(int bitmapId);
std::shared_ptr<const plat::Font> FontSlot(int slot);

// accelerators of the program (Ctrl+Q ...)
#include "platform/system.h"
const plat::AcceleratorTable* ProgramAccelerators();

// platform message boxes: 1 OK, 6 Yes, 7 No; -1 when none could be shown
inline constexpr int kBoxOk = 1, kBoxYes = 6, kBoxNo = 7;
int PlatformMessageBox(plat::WindowId owner, const std::string& text, const std::string& caption, bool yesNo);

// the draw target of the drawing layer
void SetDrawWindow(plat::WindowId window, plat::DC* dc);
plat::WindowId GetDrawWindow();
plat::DC* GetDrawDC();

// form mechanism's drawing helpers
void SaveFormOffscreen();
void EraseWindow(plat::WindowId window);
