// The program's one message sink. Computation reports problems here and never
// draws; the shell installs the message box once the main window exists, tests
// install a recorder. Before a sink is installed nothing is shown.
#pragma once

#include <functional>
#include <string_view>

using InfoSink = std::function<void(std::string_view text1, std::string_view text2)>;

// Installs the sink (an empty function removes it) and returns the previous one.
InfoSink SetInfoSink(InfoSink sink);

// Shows two texts joined by a line break, captioned "Information", with OK.
void ShowInfo(std::string_view text1, std::string_view text2);

// A problem with a file of the user: written to standard error as
// "orvinelle: TEXT1 TEXT2" and shown as ShowInfo shows it.
void ShowFileProblem(std::string_view text1, std::string_view text2);
