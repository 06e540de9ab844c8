// A form window with child controls of plain classes on the headless
// window system, at display scale 1 unless a test changes it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/harness.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "shell/display_scale.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/support/info_recorder.h"

// Whether the control id is registered on the open form.
bool IsControlIdRegistered(int32_t id);

struct FormMessage {
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
  plat::WindowId window;
};

class ControlsTest : public ::testing::Test {
 protected:
  explicit ControlsTest(const plat::HarnessOptions& options = {});
  ~ControlsTest() override;

  // A child of the form; className "child" (erases white) or a control class ("button" ...).
  plat::WindowId AddChild(int id, plat::Rect rect, const std::string& className = "child",
                          const std::string& text = "");
  // Runs until every scripted step is delivered and nothing is waiting.
  void Settle();
  std::vector<FormMessage> Received(uint32_t message) const;
  std::string OutputPath(const std::string& name) const;
  // The modal dialog on top, or 0.
  static plat::WindowId TopDialog();
  // Screen centre of a control of a dialog.
  static plat::Point CentreOf(plat::WindowId dialog, int id);

  plat::Harness h;
  // Runs when the form receives a command or a program message.
  std::function<void(uint32_t, uintptr_t)> onMessage;
  InfoRecorder info;
  plat::WindowId form = 0;
  std::vector<FormMessage> received;
};
