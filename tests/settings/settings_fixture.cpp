/*
 * Drives the settings forms by posting messages to the program's windows and letting the harness
 * run its loop. Choose and Type settle before they return, so a test can read the form at once,
 * while Post and PostChoice only queue a command and leave running the loop to the caller. Type
 * and Select answer windows that open meanwhile through an idle callback, installed beforehand and
 * cleared afterwards.
 */
#include "tests/settings/settings_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "platform/core/files.h"
#include "platform/dialog.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"
#include "services/datetime_form.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"

namespace {
// The top-level window holding control `id`, other than the open form.
plat::WindowId DialogWith(int id) {
  for (plat::WindowId w : plat::GetTopLevelWindows())
    if (w != OpenFormWindow && plat::GetDialogItem(w, id)) return w;
  return 0;
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const DateMoment& m) {
  return out << m.year << "-" << m.month << "-" << m.day << " " << m.hour << ":" << m.minute << ":" << m.second;
}

void SettingsTest::SetUp() {
  ProgramTest::SetUp();
  SetDateTimeLocal();
}

void SettingsTest::StartBare(plat::HarnessOptions options) {
  std::filesystem::create_directories(home_ / "program");
  plat::SetProgramFolder((home_ / "program").string() + "/");
  StartQuietly(options);
}

void SettingsTest::OpenForm(uint32_t formId) {
  GotoForm(formId);
  ASSERT_TRUE(RunUntilForm(formId)) << formId;
  Settle();
}

void SettingsTest::Post(plat::WindowId dialog, int id, int code) {
  plat::PostMessage(dialog, plat::msg::kCommand, plat::MakeCommandParam(id, code));
}

void SettingsTest::PostChoice(plat::WindowId dialog, int trigger, int list, int row) {
  // SetListSelection takes no dialog, so the one meant is made active first; the row is set before
  // the trigger's command is queued.
  SetActiveForm(dialog);
  SetListSelection(list, row);
  Post(dialog, trigger, list);
}

void SettingsTest::Choose(int trigger, int list, int row) {
  PostChoice(OpenFormWindow, trigger, list, row);
  Settle();
}

void SettingsTest::Type(int fieldId, const std::string& text) {
  bool typed = false;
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
  // The callback holds references to this function's locals, so it is removed before they go out
  // of scope.
  harness_->OnIdle({});
  Settle();
  EXPECT_TRUE(typed) << fieldId;
}

std::string SettingsTest::FieldText(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }

int SettingsTest::ListMark(int listId) const {
  return plat::ListViewMark(plat::GetDialogItem(OpenFormWindow, listId));
}

// SelectDateTime returns only when the date form is finished, so the idle callback works in two
// steps: step 0 runs act, and step 1 posts finish once no input is pending. An open text entry is
// answered first and does not count as a step, so act may open one and still have it confirmed
// before the form closes.
SettingsTest::Moment SettingsTest::Select(Moment in, const std::function<void(plat::WindowId)>& act, int finish) {
  int step = 0;
  harness_->OnIdle([&] {
    if (const plat::WindowId entry = DialogWith(kCtlEditFieldText)) {
      plat::SetDialogItemText(entry, kCtlEditFieldText, entryText);
      Post(entry, plat::kIdOk);
      return true;
    }
    const plat::WindowId form = DialogWith(kCtlDateZone);
    if (!form || step > 1 || harness_->input().pendingSteps() > 0) return false;
    if (step++ == 0) {
      SetActiveForm(form);
      if (act) act(form);
    } else {
      Post(form, finish);
    }
    return true;
  });
  Moment out = in;
  SelectDateTime(&out.year, &out.month, &out.day, &out.hour, &out.minute, &out.second);
  harness_->OnIdle({});
  EXPECT_EQ(step, 2) << "the date form ran and was finished";
  return out;
}
