/*
 * Works the program's forms through window messages and the harness, and lets the program settle
 * before a test looks at the outcome. Type is the involved case: its tap brings up a text entry,
 * which an idle callback finds, fills and confirms while the harness runs.
 */
#include "tests/scope/scope_forms_fixture.h"

#include <filesystem>

#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"

namespace {
plat::WindowId DialogWith(int id) {
  // The open form itself is passed over, so only another window holding the item counts.
  for (plat::WindowId w : plat::GetTopLevelWindows())
    if (w != OpenFormWindow && plat::GetDialogItem(w, id)) return w;
  return 0;
}
void Post(plat::WindowId dialog, int id, int code = 0) {
  plat::PostMessage(dialog, plat::msg::kCommand, plat::MakeCommandParam(id, code));
}
}  // namespace

void ScopeFormTest::OpenForm(uint32_t formId) {
  GotoForm(formId);
  ASSERT_TRUE(RunUntilForm(formId)) << formId;
  Settle();
}

void ScopeFormTest::Type(int fieldId, const std::string& text) {
  bool typed = false;
  // Set before the tap is posted, so it is ready when the entry appears; typed keeps it to one
  // entry.
  harness_->OnIdle([&] {
    const plat::WindowId entry = DialogWith(kCtlEditFieldText);
    if (typed || !entry) return false;
    typed = true;
    plat::SetDialogItemText(entry, kCtlEditFieldText, text);
    Post(entry, plat::kIdOk);
    return true;
  });
  plat::PostMessage(OpenFormWindow, kMsgFieldTapped, static_cast<uintptr_t>(fieldId));
  harness_->RunUntil([&] { return typed; });
  // The callback holds references to this call's locals, so it must go before Type returns.
  harness_->OnIdle({});
  Settle();
  EXPECT_TRUE(typed) << fieldId;
}

void ScopeFormTest::Choose(int trigger, int list, int row) {
  SetActiveForm(OpenFormWindow);
  SetListSelection(list, row);
  Post(OpenFormWindow, trigger, list);
  Settle();
}

std::string ScopeFormTest::FieldText(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }

void ScopeFormTest::Shot(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "scope";
  std::filesystem::create_directories(dir);
  std::string error;
  EXPECT_TRUE(harness_->SaveScreenshot((dir / name).string(), &error)) << error;
}
