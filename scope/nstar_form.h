// The N-star alignment form (2100, "   N-Star   "): a list of up to 20 stars,
// each with its sky place, the telescope's reading and the position the
// alignment predicts; Calc fits the mount errors (own alignment) or the
// pointing model (External). The list lives in AlignStarBuffer for the run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/messages.h"
#include "scope/alignment.h"

extern int32_t NStarCount;        // 0..20
extern int32_t NStarSelectedRow;  // -1 at start
extern int32_t NStarAddPending;   // 1 while Add waits for a chart choice, else -1
extern int32_t NStarScaleRows[2];

// The 20 records of AlignStarBuffer (allocated here when the start did not).
AlignStarRecord* NStarStars();

// Adds a star whose first word, name, Ra, Dec (degrees) and tag the caller
// filled, read by the telescope at (measuredHor, measuredElv) degrees; takes
// the time and the prediction. 1, or 0 when refused.
int NStarAddChosenStar(AlignStarRecord* star, double measuredHor, double measuredElv);
// 1 when a fit was made; 0 when the list is too short; -1 when no correction
// could be fitted (said; the previous correction stays).
int ComputeNStarCorrection(int fromChart);

void NStarAdd();
void NStarSync();
void NStarCalc();
void NStarDelete();
void NStarRefresh();
// The list into nstar_stars.txt in the user folder, written whole.
bool NStarSaveList();
// The list from that file when every line is good; otherwise the bad line is
// named, the list stays and the file is moved aside as ".bad".
bool NStarLoadList();
std::string NStarFilePath();

intptr_t NStarFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
