// Pictures of a dialog with every control kind and of a message box, in day
// and night colours, written for a person to look at; the test checks that
// the night picture holds no daylight colour.
#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/syscolor.h"
#include "tests/platform_dialogs/rig.h"
#include "tests/platform_dialogs/sample_dialog.h"

using namespace plat;

namespace {

// Red on black, as night mode draws.
void NightColours() {
  // Black goes into every entry first, so a colour the lists below don't name ends up black and
  // not as a leftover day colour; the loops after this one overwrite it and must stay after it.
  for (int i = 0; i < syscolor::kCount; ++i) SetSysColor(i, kBlack);
  for (int i : {syscolor::kWindowText, syscolor::kMenuText, syscolor::kButtonText, syscolor::kStaticText,
                syscolor::kCaptionText, syscolor::kWindowFrame, syscolor::kHighlightText})
    SetSysColor(i, Rgb(255, 0, 0));
  for (int i : {syscolor::kButtonFace, syscolor::kScrollBar, syscolor::kMenu}) SetSysColor(i, Rgb(48, 0, 0));
  for (int i : {syscolor::kHighlight, syscolor::kActiveCaption}) SetSysColor(i, Rgb(120, 0, 0));
  for (int i : {syscolor::kButtonShadow, syscolor::kGrayText}) SetSysColor(i, Rgb(128, 0, 0));
}

// Scans every pixel of the screen and stops at the first whose green or blue exceeds 8. Red is not
// looked at, so Rgb(48, 0, 0) and plain black both pass, while a white or grey of 9 or more fails.
bool OnlyReds() {
  const Surface& s = Screen();
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const Color c = ToColor(s.get(x, y));
      if (GreenOf(c) > 8 || BlueOf(c) > 8) return false;
    }
  return true;
}

TEST(Screenshots, DialogWithEveryControlInDayAndNightColours) {
  for (bool night : {false, true}) {
    sample::Seen seen;
    Rig rig;
    // Set before the dialog is created, so that nothing of it is drawn in day colours first.
    if (night) NightColours();
    WindowId d = CreateDialog(sample::kTemplate, 0, sample::Recorder(seen));
    MoveWindow(d, Screen().bounds(), true);  // as a form does: the menu-bar allowance added back
    SetButtonCheck(GetDialogItem(d, sample::kGrid), ctl::kChecked);
    SetButtonCheck(GetDialogItem(d, sample::kLines), ctl::kIndeterminate);
    SetButtonCheck(GetDialogItem(d, sample::kNight), ctl::kChecked);
    WindowId list = GetDialogItem(d, sample::kList);
    ListViewSetSelected(list, 2, true);
    ListViewSetMark(list, 2);
    SetFocus(GetDialogItem(d, sample::kEdit));
    rig.Settle();
    const std::string path = OutputPath(night ? "dialog_night.png" : "dialog_day.png");
    std::string error;
    EXPECT_TRUE(rig.h.SaveScreenshot(path, &error)) << error;
    // The day picture is only saved, since its colours may rightly hold green and blue.
    if (night) {
      EXPECT_TRUE(OnlyReds());
    }
  }
}

TEST(Screenshots, MessageBoxInDayAndNightColours) {
  for (bool night : {false, true}) {
    Rig rig;
    if (night) NightColours();
    std::string path = OutputPath(night ? "msgbox_night.png" : "msgbox_day.png");
    bool saved = false, reds = false;
    // Installed before MessageBox, which waits for an answer: the handler has to take the picture
    // and close the box from inside that wait.
    rig.h.OnIdle([&] {
      // False until the box is up, and again once a picture is saved, so Return is not sent twice.
      if (saved || !FindWindow("#messagebox", "Information")) return false;
      saved = rig.h.SaveScreenshot(path);
      // Measured before Return is sent, while the box is still on the screen.
      reds = OnlyReds();
      // Sent even if saving failed, so the box still closes and the check on saved reports the
      // failure.
      rig.in().Key(key::kReturn);
      return true;
    });
    MessageBox(0,
               "Can't open file.\n/home/observer/.local/share/orvinelle/userlists/Messier objects for a "
               "spring evening.lst",
               "Information", mb::kYesNo);
    EXPECT_TRUE(saved);
    if (night) {
      EXPECT_TRUE(reds);
    }
  }
}

}  // namespace
