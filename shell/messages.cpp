#include "shell/messages.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/system.h"
#include "platform/window.h"
#include "shell/control_blocks.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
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

// False when no box could be shown.
[[nodiscard]] bool InfoBox(std::string_view text1, std::string_view text2) {
  if (!plat::IsWindow(plat::GetMainWindow())) return false;
  const int result = plat::MessageBox(0, InfoText(text1, text2), "Information", plat::mb::kOk);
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
  int answer = plat::MessageBox(GetActiveForm(), InfoText(text1 ? text1 : "", text2 ? text2 : ""), "Information",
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

void ShowPlainMessage(std::string_view text, std::string_view caption) {
  plat::MessageBox(0, WidenText(text), WidenText(caption), plat::mb::kOk);
}

void ShowLastError() {
  int code = errno;
  plat::MessageBox(0, std::strerror(code), "Error", plat::mb::kOk);
}
