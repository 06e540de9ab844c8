// Pictures of the six preference pages and of the date and time form, at the
// design size and at 192 dpi, by day and at night, written to the build
// folder to be looked at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "compute/calendar.h"
#include "platform/harness.h"
#include "platform/system.h"
#include "platform/text.h"
#include "records/preferences.h"
#include "services/datetime_form.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "platform/dialog.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/program_fixture.h"
#include "tests/support/joined.h"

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
      Preferences.ScopePort = 1;  // "COM1: /dev/ttyUSB0"
      const std::string suffix = Joined("_", std::to_string(size.width), night ? "_night" : "_day", ".png");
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

// The calendar's day numbers over their Moon pictures read at every night
// level and by day, at both sizes: the pixels of a number's strokes border on
// pixels far from the text's colour (toward the back colour), whatever the
// phase under it. December 2026 holds every phase, its full Moon on the 24th.
TEST_F(SettingsShots, DayNumbersReadOverEveryPhase) {
  struct Size {
    int width, height, dpi;
  };
  const auto luminance = [](plat::Pixel p) { return 30 * ((p >> 10) & 31) + 59 * ((p >> 5) & 31) + 11 * (p & 31); };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    for (int night : {0, 1, 2, 3}) {
      const std::string tag = std::to_string(size.width) + "_night" + std::to_string(night);
      SCOPED_TRACE(tag);
      StartQuietly({size.width, size.height, size.dpi});
      Preferences.NightMode = night;
      ApplyNightColors(night);
      SetCurrentDateTime(2026, 12, 1, 21, 30, 0);
      DrawnTexts texts;
      GotoForm(kFormDateTime);
      ASSERT_TRUE(RunUntilForm(kFormDateTime));
      Settle();
      Shot("datetime_days_" + tag + ".png");
      const int text = luminance(plat::ToPixel(night ? plat::Rgb(GetNightRedLevel(), 0, 0) : GetForeColor()));
      const int contrast = std::abs(luminance(plat::ToPixel(GetBackColor())) - text);
      const plat::Surface& screen = plat::Screen();
      // The calendar: below the date popups, above the time fields, left of the lists.
      const plat::Rect calendar{0, size.height * 46 / 320,
                                plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, kCtlDateHoursAm)).left,
                                size.height * 262 / 320};
      for (int day = 1; day <= 31; ++day) {
        char name[4];
        std::snprintf(name, sizeof name, "%02d", day);
        plat::Rect area{};
        for (const plat::TextDraw& t : texts.draws())
          if (plat::U32ToUtf8(t.text) == name && plat::Intersect(t.ink, calendar) == t.ink)
            area = plat::Union(area, t.ink);
        ASSERT_FALSE(area.empty()) << name;
        int strokes = 0, bordered = 0;
        for (int y = area.top; y < area.bottom; ++y)
          for (int x = area.left; x < area.right; ++x) {
            if (std::abs(luminance(screen.get(x, y)) - text) * 4 > contrast) continue;
            ++strokes;
            bool apart = false;
            for (int dy = -1; dy <= 1 && !apart; ++dy)
              for (int dx = -1; dx <= 1 && !apart; ++dx)
                apart = std::abs(luminance(screen.get(x + dx, y + dy)) - text) * 4 >= 3 * contrast;
            bordered += apart;
          }
        // A third or more of the strokes' pixels border on the back colour
        // (a number lost in its disc has none).
        EXPECT_GT(strokes, 0) << name;
        EXPECT_GE(3 * bordered, strokes) << name << ": " << bordered << " of " << strokes;
      }
      ApplyNightColors(0);
      Preferences.NightMode = 0;
      Quit();
    }
  }
}
