// The selection criteria form (1700 "Choose Selection Criteria"): what
// tonight's list should hold (vision, object, date and time), and the three
// list buttons that make a new list, add to it or remove from it, each
// returning to the NightTripper form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/messages.h"

// Reads a date field in the order of the program's date format (month, day,
// year for the system formats 1-3, else day, month, year): three numbers
// between "/", blanks around them allowed, forming a calendar date of years
// 1-9999. 1 when it reads; otherwise 0 and the outputs are untouched.
int ReadCriteriaDate(const char* text, int* day, int* month, int* year);
// "Please check the date: mm/dd/yyyy" in the order of the program's date format.
void CriteriaDateMessage(char* out, size_t size);

// Copies the open form's choices, date and time into the selection criteria
// (and the date and time into the program's); recomputes the sidereal time
// and the limits. 1 when the date read, else 0 with the criteria's date 0.
int ReadSelectionCriteria();
// The three list buttons. Each first checks the date field: when it does not
// read, it says so and returns 0 with the list and the form unchanged.
// N: a new list of the matching objects.
int NewSelectionList();
// +: the matching objects not yet listed, after the list's entries.
int AddToSelectionList();
// -: the matching entries removed; an empty list keeps the form open (0).
int RemoveFromSelectionList();

intptr_t SelectionCriteriaFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
