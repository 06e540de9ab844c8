#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "platform/dialog.h"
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
