/*
 * Builds the common ground of the shell control tests: a form window whose procedure records the
 * messages it gets, child controls on it, and a message pump run by hand. The constructor and
 * destructor reset the shell's global state, since the control registry, the open form and the
 * night mode would otherwise carry over from one test to the next. Input queued on the harness
 * takes effect when Settle, or the loop of a modal dialog, pumps messages.
 */
#include "tests/shell_controls/fixture.h"

#include <filesystem>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "shell/color_scheme.h"
#include "shell/draw_target.h"

namespace {

intptr_t ChildProc(plat::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  return plat::DefWindowProc(w, message, wparam, lparam);
}

}  // namespace

bool IsControlIdRegistered(int32_t id) {
  for (int32_t i = 0; i < ControlRegistry.count; ++i)
    if (ControlRegistry.slots[static_cast<size_t>(i)] == id) return true;
  return false;
}

ControlsTest::ControlsTest(const plat::HarnessOptions& options) : h(options) {
  DisplayScaleX = DisplayScaleY = 1.0;
  Preferences.NightMode = 0;
  plat::RegisterControlClasses();
  InstallDrawLevelHooks();  // modal dialogs and popups draw as in the program
  // Commands, timers and messages from kUser upwards are kept, and the rest pass through
  // unrecorded. The message is stored before onMessage runs, so a handler that opens a modal
  // dialog doesn't delay its entry.
  plat::RegisterWindowClass({"form", [this](plat::WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                               if (m == plat::msg::kCommand || m == plat::msg::kTimer || m >= plat::msg::kUser) {
                                 received.push_back({m, wp, lp, w});
                                 if (onMessage) onMessage(m, wp);
                               }
                               return plat::DefWindowProc(w, m, wp, lp);
                             },
                             plat::kWhite});
  plat::RegisterWindowClass({"child", ChildProc, plat::kWhite});
  form = plat::CreateWindow({"form", "", plat::style::kVisible, plat::Rect::FromSize(0, 0, options.width, options.height)});
  plat::SetMainWindow(form);
  SetActiveForm(form);
  OpenFormWindow = 0;
  ControlRegistry.count = 0;  // ids a previous test left registered
}

ControlsTest::~ControlsTest() {
  SetActiveForm(0);
  OpenFormWindow = 0;
  ControlRegistry.count = 0;
  Preferences.NightMode = 0;
  ApplyNightColors(0);  // the night-mode dialog recolours the scheme
}

plat::WindowId ControlsTest::AddChild(int id, plat::Rect rect, const std::string& className,
                                      const std::string& text) {
  return plat::CreateWindow({className, text, plat::style::kVisible, rect, form, 0, id});
}

// Pumps until neither input steps nor messages remain. The peek leaves its message in the queue
// for GetMessage to take, and a harness failure ends the loop.
void ControlsTest::Settle() {
  plat::Message m;
  while (h.failure().empty() && (h.input().pendingSteps() > 0 || plat::PeekMessage(m, 0, 0, 0, false))) {
    // GetMessage returns false on a quit message, which ends the pumping early.
    if (!plat::GetMessage(m)) break;
    plat::TranslateMessage(m);
    plat::DispatchMessage(m);
  }
}

std::vector<FormMessage> ControlsTest::Received(uint32_t message) const {
  std::vector<FormMessage> out;
  for (const FormMessage& m : received)
    if (m.message == message) out.push_back(m);
  return out;
}

std::string ControlsTest::OutputPath(const std::string& name) const {
  std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "shell_controls";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// The last visible dialog in the platform's window order wins; without one the result is 0, which
// the idle callbacks take as "not open yet".
plat::WindowId ControlsTest::TopDialog() {
  plat::WindowId top = 0;
  for (plat::WindowId w : plat::GetTopLevelWindows())
    if (plat::IsDialog(w) && plat::IsWindowVisible(w)) top = w;
  return top;
}

plat::Point ControlsTest::CentreOf(plat::WindowId dialog, int id) {
  plat::Rect r = plat::GetWindowRect(plat::GetDialogItem(dialog, id));
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
