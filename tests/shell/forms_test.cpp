/*
 * Checks what closing a form does with its window and with control ids still in the global
 * registry. Each test opens a real window as OpenFormWindow, registers ids and calls CloseForm;
 * between them they look at the window, standard error and the recorded messages.
 */
#include "shell/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/harness.h"
#include "platform/window.h"
#include "shell/form_state.h"
#include "tests/support/info_recorder.h"

namespace {

class CloseFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterWindowClass({"F", plat::DefWindowProc, plat::kWhite});
    OpenFormWindow = plat::CreateWindow({"F", "", plat::style::kVisible, {0, 0, 240, 320}});
    // The registry is global, so an id left by another test would be reported here as forgotten.
    ControlRegistry.count = 0;
  }
  void TearDown() override {
    OpenFormWindow = 0;
    ControlRegistry.count = 0;
  }
  plat::Harness harness_;
  InfoRecorder info_;
};

TEST_F(CloseFormTest, AFormThatFreedEverythingShowsNothing) {
  RegisterControlId(1234);
  UnregisterControlId(1234);
  // CloseForm sets OpenFormWindow to 0, so the id is copied first to ask about the window
  // afterwards.
  const plat::WindowId form = OpenFormWindow;
  CloseForm(0);
  EXPECT_FALSE(plat::IsWindow(form));
  EXPECT_EQ(OpenFormWindow, 0u);
  EXPECT_TRUE(info_.messages().empty());
}

// A control a form forgot to free is the program's slip: each id on standard
// error once, never a box.
TEST_F(CloseFormTest, ForgottenControlsAreToldToTheDeveloperOnce) {
  RegisterControlId(1234);
  RegisterControlId(100001);
  ::testing::internal::CaptureStderr();
  CloseForm(0);
  CloseForm(0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "orvinelle: a control still registered when its form closed: 1234\n"
            "orvinelle: a control still registered when its form closed: 100001\n");
  EXPECT_TRUE(info_.messages().empty());
  EXPECT_EQ(ControlRegistry.count, 0);
}

}  // namespace
