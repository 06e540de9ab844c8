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
  const plat::WindowId form = OpenFormWindow;
  CloseForm(0);
  EXPECT_FALSE(plat::IsWindow(form));
  EXPECT_EQ(OpenFormWindow, 0u);
  EXPECT_TRUE(info_.messages().empty());
}

TEST_F(CloseFormTest, ForgottenControlsAreListedOnce) {
  RegisterControlId(1234);
  CloseForm(0);
  ASSERT_EQ(info_.messages().size(), 1u);
  EXPECT_EQ(info_.messages()[0].text1, "1234 ");
  EXPECT_EQ(ControlRegistry.count, 0);
  CloseForm(0);
  EXPECT_EQ(info_.messages().size(), 1u);
}

TEST_F(CloseFormTest, AListLongerThanTheBufferIsCut) {
  for (int i = 0; i < 100; ++i) RegisterControlId(100000 + i);
  CloseForm(0);
  ASSERT_EQ(info_.messages().size(), 1u);
  const std::string& text = info_.messages()[0].text1;
  EXPECT_LT(text.size(), 256u);
  EXPECT_EQ(text.substr(0, 14), "100000 100001 ");
  EXPECT_EQ(text.back(), ' ');
  EXPECT_EQ(ControlRegistry.count, 0);
}

}  // namespace
