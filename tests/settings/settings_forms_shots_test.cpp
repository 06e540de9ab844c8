// Pictures of the six preference pages and of the date and time form, at the
// design size and at 192 dpi, by day and at night, written to the build
// folder to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "compute/calendar.h"
#include "platform/harness.h"
#include "records/preferences.h"
#include "settings/datetime_form.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "platform/dialog.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"
#include "tests/support/program_fixture.h"

namespace {

class SettingsShots : public ProgramTest {
 protected:
  void Shot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "settings";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(harness_->SaveScreenshot((dir / name).string(), &error)) << error;
  }
};

TEST_F(SettingsShots, PagesAndDateFormAtTwoSizesByDayAndNight) {
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    for (int night : {0, 2}) {
      plat::HarnessOptions options;
      options.width = size.width;
      options.height = size.height;
      options.dpi = size.dpi;
      StartQuietly(options);
      Preferences.NightMode = night;
      ApplyNightColors(night);
      Preferences.ScopeDrive = 11;  // NGC-Max: the encoder fields show
      Preferences.EncoderAzSteps = 4000;
      const std::string suffix =
          "_" + std::to_string(size.width) + (night ? "_night" : "_day") + ".png";
      for (uint32_t form : {1400u, 1430u, 1450u, 1620u, 1476u, 1337u}) {
        GotoForm(form);
        ASSERT_TRUE(RunUntilForm(form)) << form;
        Settle();
        Shot("pref_" + std::to_string(form) + suffix);
      }
      for (int zone : {0, 1}) {
        zone ? SetDateTimeUT() : SetDateTimeLocal();
        SetCurrentDateTime(2007, 4, 1, 21, 35, 0);
        GotoForm(kFormDateTime);
        ASSERT_TRUE(RunUntilForm(kFormDateTime));
        Settle();
        Shot(std::string("datetime_") + (zone ? "ut" : "local") + suffix);
      }
      SetDateTimeLocal();
      GotoForm(kFormLocation);
      ASSERT_TRUE(RunUntilForm(kFormLocation));
      Settle();
      Shot("location" + suffix);
      // The full map as it opens: the site's place written and marked.
      plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlLocMap));
      Settle();
      Shot("location_map" + suffix);
      ApplyNightColors(0);
      Quit();
    }
  }
}

// Owner-drawn rows: the port popup's names and the View popup's icons.
TEST_F(SettingsShots, OpenPopupsDrawTheirRows) {
  StartQuietly();
  struct Case {
    uint32_t form;
    int trigger;
    const char* name;
  };
  for (const Case c : {Case{1400, 1407, "popup_port.png"}, Case{1620, 1672, "popup_view.png"},
                       Case{kFormDateTime, 5229, "popup_day.png"}}) {
    GotoForm(c.form);
    ASSERT_TRUE(RunUntilForm(c.form));
    Settle();
    const plat::WindowId trigger = plat::GetDialogItem(OpenFormWindow, c.trigger);
    const plat::Rect r = plat::GetWindowRect(trigger);
    bool shot = false;
    harness_->OnIdle([&] {
      if (shot || !PopupIsOpen(trigger) || harness_->input().pendingSteps() > 0) return false;
      shot = true;
      Shot(c.name);
      harness_->input().Tap(2, 318);
      return true;
    });
    harness_->input().Tap(r.left + r.width() / 2, r.top + r.height() / 2);
    harness_->RunUntil([&] { return shot && !PopupIsOpen(trigger); });
    harness_->OnIdle({});
    EXPECT_TRUE(shot) << c.name;
    Settle();
  }
}

}  // namespace
