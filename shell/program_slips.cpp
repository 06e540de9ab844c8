/*
 * Passes the slip's text on with its id as digits, or empty text for a negative id.
 */
#include "shell/program_slips.h"

#include <string>

#include "platform/core/diagnostics.h"

void ReportProgramSlip(std::string_view what, int id) {
  WriteDiagnostic(what, id >= 0 ? std::to_string(id) : std::string());
}
