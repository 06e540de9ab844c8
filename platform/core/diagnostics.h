// Lines for the terminal the program was started from, and the program's own
// errors. Every line on standard error has one form: "orvinelle: TEXT".
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Writes "orvinelle: TEXT1 TEXT2" (TEXT2 left out when empty) as one line.
// Control characters in the texts are written as escapes ("\x1b", "\x0a",
// "\u009b"): a file name, a link's target or a record another user wrote
// never sends the terminal a sequence nor starts a line of its own.
// A write that fails (standard error closed, its pipe gone) is ignored.
void WriteDiagnostic(std::string_view text1, std::string_view text2 = {});
// text as WriteDiagnostic writes it: C0 controls and DEL as "\xHH", the C1
// controls of UTF-8 (U+0080 to U+009F) as "\u00HH", a byte 0x80 to 0x9F of
// no valid UTF-8 sequence as "\xHH"; a line break stays one, the next line
// indented. Valid UTF-8 text and other bytes are kept.
std::string EscapedControls(std::string_view text);

// Opens /dev/null on each of descriptors 0 to 2 that is closed (a start with
// `<&- 2>&-`): otherwise the next file opened takes that number, and lines
// meant for standard error are written into it.
void OpenClosedStandardStreams();

// An error of the program itself that no user action explains, such as a
// question asked while a form draws. A strict run (ORVINELLE_STRICT set in
// the environment, as CTest runs the tests) writes
// "orvinelle: program error: WHAT" and aborts; any other run writes the line
// and goes on, the caller taking its safe way out.
void ProgramError(std::string_view what);

// Tests that provoke such an error on purpose see it here instead (an empty
// function puts the default back); returns the previous handler.
using ProgramErrorHandler = std::function<void(std::string_view what)>;
ProgramErrorHandler SetProgramErrorHandler(ProgramErrorHandler handler);
