// A form window with child controls of plain classes on the headless
// window system, at display scale 1 unless a test changes it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/harness.h"
#include "platform/window.h"
#include "settings/records/preferences.h"
#include "shell/display_scale.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/support/info_recorder.h"

// Whether the control id is registered on the open form.
bool IsControlIdRegistered(int32_t id);

struct FormMessage {
  uint32_t message;
  uintptr_t wparam;
};

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest();
  ~ControlsTest() override;

  // A child of the form; className "child" (erases white) or "button" (clicks on release inside).
  plat::WindowId AddChild(int id, plat::Rect rect, const std::string& className = "child",
                          const std::string& text = "");
  // Runs until every scripted step is delivered and nothing is waiting.
  void Settle();
  std::vector<FormMessage> Received(uint32_t message) const;
  std::string OutputPath(const std::string& name) const;

  plat::Harness h;
  InfoRecorder info;
  plat::WindowId form = 0;
  std::vector<FormMessage> received;
};
