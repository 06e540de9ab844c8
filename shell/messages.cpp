#include "shell/messages.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/system.h"
#include "platform/window.h"
#include "shell/control_blocks.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/nesting.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"

namespace {

std::string InfoText(std::string_view text1, std::string_view text2) {
  std::string narrow;
  narrow.reserve(text1.size() + text2.size() + 1);
  narrow.append(text1).append("\n").append(text2);
  if (narrow.size() > static_cast<size_t>(kMessageMaxText)) narrow.resize(kMessageMaxText);
  return WidenText(narrow);
}

void FocusActiveForm() {
  if (plat::WindowId form = GetActiveForm(); plat::IsWindow(form)) plat::SetFocus(form);
}

// A box over the form being drawn leaves nothing of itself behind: what the
// form shows is kept before the box and put back as soon as it is answered,
// before the form draws on or keeps its picture (which would keep the box).
class FormUnderBox {
 public:
  FormUnderBox() {
    const plat::WindowId form = GetActiveForm();
    // Only a form in front, drawn on its own window: under a dialog or a
    // menu what shows is not the form's.
    if (!plat::IsWindow(form) || plat::GetActiveWindow() != form || DrawTarget.window != form ||
        !DrawTarget.current || DrawTarget.current->bitmap || !DrawTarget.dc)
      return;
    // Through the form's own context: a list's row drawn last leaves the
    // draw target on the list's origin, which the restore would not use.
    RefreshDrawWindow(form, false);
    const plat::Rect client = plat::GetClientRect(form);
    const Rect area{0, 0, client.width(), client.height()};
    picture_ = SaveBits(&area);
    if (!picture_) return;
    form_ = form;
    // What waits to be painted is not on the picture: it is painted again
    // after it (the box's loop paints it meanwhile).
    if (!plat::GetUpdateRect(form, &pending_)) pending_ = {};
  }
  ~FormUnderBox() {
    if (!picture_) return;
    // The box's loop may have closed the form or drawn elsewhere.
    if (!plat::IsWindow(form_) || DrawTarget.window != form_ || !DrawTarget.dc) {
      DeleteOffscreen(picture_);
      return;
    }
    RefreshDrawWindow(form_, false);
    RestoreBits(picture_, 0, 0);
    if (!pending_.empty()) plat::InvalidateRect(form_, &pending_, false);
    for (plat::WindowId c : plat::GetChildren(form_)) {
      plat::InvalidateRect(c, nullptr, false);
      plat::UpdateWindow(c);
    }
  }
  FormUnderBox(const FormUnderBox&) = delete;
  FormUnderBox& operator=(const FormUnderBox&) = delete;

 private:
  plat::WindowId form_ = 0;
  OffscreenWindow* picture_ = nullptr;
  plat::Rect pending_{};
};

int BoxOverForm(plat::WindowId owner, std::string_view text, std::string_view caption, uint32_t type) {
  // Inside a paint the box waits for the paint to end (plat::MessageBox):
  // nothing is covered now.
  if (plat::DrawingUnderWay() || plat::QuitPosted()) return plat::MessageBox(owner, text, caption, type);
  FormUnderBox under;
  return plat::MessageBox(owner, text, caption, type);
}

// False when no box could be shown.
[[nodiscard]] bool InfoBox(std::string_view text1, std::string_view text2) {
  if (!plat::IsWindow(plat::GetMainWindow())) return false;
  const int result = BoxOverForm(0, InfoText(text1, text2), "Information", plat::mb::kOk);
  FocusActiveForm();
  return result >= 0;
}

}  // namespace

bool ShowInfoBox(const char* text1, const char* text2) { return InfoBox(text1 ? text1 : "", text2 ? text2 : ""); }

void InstallInfoBox(InfoSink early) {
  SetInfoSink([early = std::move(early)](std::string_view text1, std::string_view text2) {
    if (!InfoBox(text1, text2) && early) early(text1, text2);
  });
}

int AskYesNo(const char* text1, const char* text2) {
  if (!plat::IsWindow(plat::GetMainWindow())) return 1;
  int answer = BoxOverForm(GetActiveForm(), InfoText(text1 ? text1 : "", text2 ? text2 : ""), "Information",
                           plat::mb::kYesNo);
  FocusActiveForm();
  return answer == plat::kIdYes ? 0 : 1;
}

int ShowMessage(std::string_view text, std::string_view caption) {
  plat::WindowId owner = plat::GetActiveWindow();
  if (!plat::IsWindow(owner)) return 0;
  const int result = plat::MessageBox(owner, text, caption, plat::mb::kOk);
  plat::SetFocus(owner);
  return result < 0 ? 0 : 1;
}

void ShowLastError() {
  int code = errno;
  plat::MessageBox(0, std::strerror(code), "Error", plat::mb::kOk);
}
