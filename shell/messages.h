// Messages to the user: the information box behind ShowInfo, questions,
// notices with a caption of their own and the system's last error. Narrow
// texts are Windows-1252; captions and notices are UTF-8. Inside a paint a
// box waits until the paint has ended and a question answers No; once the
// program is ending, boxes go to standard error (plat::MessageBox).
#pragma once

#include <string_view>

#include "platform/core/info.h"

inline constexpr int kMessageMaxText = 511;

// "text1\ntext2" (null counts as empty, the whole cut to 511 characters)
// under "Information" with OK, no owner; afterwards the active form has the
// focus. False before the main window exists (nothing shown).
[[nodiscard]] bool ShowInfoBox(const char* text1, const char* text2);
// Makes ShowInfoBox the sink of ShowInfo, so every ShowInfo shows the box;
// before the main window exists the texts go to `early` (if given) instead.
void InstallInfoBox(InfoSink early = {});

// The same text in a box owned by the active form with Yes and No. 1 when
// the answer was No, and also when no box could be shown (an unasked
// question never counts as a Yes); 0 for Yes.
int AskYesNo(const char* text1, const char* text2);

// A box owned by the active window, OK only; the focus returns to it.
// 1 when shown, 0 without an active window or when no box could be made.
int ShowMessage(std::string_view text, std::string_view caption);
// The system's text for the last error (errno) under "Error".
void ShowLastError();
