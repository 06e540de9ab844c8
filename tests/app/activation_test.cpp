#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "platform/dialog.h"
#include "platform/instance.h"
#include "platform/core/info.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "app/app.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/app/app_fixture.h"

namespace {

TEST_F(AppTest, ActivationClosesAndReopensTheCatalogues) {
  Start();
  ASSERT_TRUE(ObjectSlot.File);
  const plat::WindowId form = OpenFormWindow;
  plat::SendMessage(form, plat::msg::kActivate, 0);
  EXPECT_FALSE(ObjectSlot.File);
  plat::MoveWindow(form, {0, 0, 240, 200}, false);  // as another program might leave it
  plat::SendMessage(form, plat::msg::kActivate, 1);
  EXPECT_TRUE(ObjectSlot.File);
  EXPECT_EQ(plat::GetWindowRect(form), (plat::Rect{0, 0, 240, 226})) << "refitted by the menu-bar allowance";
  EXPECT_EQ(plat::GetFocus(), form);
}

// Another program in front and back again, as the window reports it: the
// form's deactivation closes the catalogue files and its activation reopens
// them; so does a second start raising this copy while it is away.
TEST_F(AppTest, TheDesktopFocusClosesAndReopensTheCatalogues) {
  Start();
  const plat::WindowId form = OpenFormWindow;
  ASSERT_TRUE(ObjectSlot.File);
  for (const bool raised : {false, true}) {
    harness_->input().FocusOut();
    Settle();
    EXPECT_FALSE(ObjectSlot.File) << raised;
    if (raised)
      plat::RaiseMainWindow();
    else
      harness_->input().FocusIn();
    Settle();
    EXPECT_TRUE(ObjectSlot.File) << raised;
    EXPECT_EQ(plat::GetActiveWindow(), form) << raised;
    EXPECT_EQ(plat::GetFocus(), form) << raised;
  }
}

TEST_F(AppTest, AJustOpenedFormIgnoresActivation) {
  Start();
  GotoForm(1400);
  harness_->RunUntil([] { return OpenFormWindow != 0; });  // created, not yet painted
  ASSERT_TRUE(ObjectSlot.File);
  plat::SendMessage(OpenFormWindow, plat::msg::kActivate, 0);
  EXPECT_TRUE(ObjectSlot.File);
}

TEST_F(AppTest, ShowInfoUsesTheInformationBox) {
  Start();
  std::vector<std::string> shown;
  plat::SetMessageBoxScript([&](std::string_view text, std::string_view caption, uint32_t) {
    shown.push_back(std::string(caption) + "|" + std::string(text));
    return plat::kIdOk;
  });
  InstallMessageBoxSink();
  ShowInfo("first", "second");
  plat::SetMessageBoxScript({});
  EXPECT_EQ(shown, std::vector<std::string>{"Information|first\nsecond"});
}

}  // namespace
