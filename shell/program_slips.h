// Slips of the program itself (a control id that the form lacks, a form
// opened over one still open): nothing the user did or can mend, so they go
// to standard error for the developer, never into a box.
#pragma once

#include <string_view>

// Writes "orvinelle: WHAT ID" (the id left out when negative) to standard error.
void ReportProgramSlip(std::string_view what, int id = -1);
