// The two-star alignment form (1300, "2-StarAlignment"): the two working star
// records, the reference time and the kept alignment's restore. The N-star
// form passes these to the mount-error fit.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "scope/alignment.h"

extern AlignStarRecord WorkingStar1, WorkingStar2;
// "%02d:%02d:%02d", empty at start.
extern char ReferenceTimeText[9];
// The field the next chart choice fills: 1307 (star 1) or 1308 (star 2).
extern int32_t PickTargetField;
// 1 while a choice on the sky chart is pending, else -1.
extern int32_t StarPickPending;
// 1 until the first restore question of the run.
extern int32_t RestorePending;

// ReferenceTimeText from the device clock, shown in the hidden field.
void SetReferenceTimeNow();
// Forgets both stars (names stay), the alignment and the encoder sync.
void ClearTwoStarForm();
// The reference time and the ten star fields into the records.
void ReadTwoStarFields();
// Align: the matrix from the fields; on success the pair is kept in the
// settings with the time and the form returns. 1, or 0 after the messages.
int ComputeTwoStarAlignment();
// With no drive the star's own position stands in for the telescope;
// otherwise the drive is read. A failed read keeps the star's readings.
void ReadStar1Scope();
void ReadStar2Scope();
void ChooseStar1();
void ChooseStar2();
// Takes a pending chart choice and shows both stars.
void TwoStarFormFill();
// Once a run, when no alignment is active and one was kept less than half a
// day ago: offers it back. Yes restores it, No forgets it.
void AskRestoreAlignment();
// The kept pair back into the working records and the matrix; 1, or 0 after
// one box: "Fail to compute align matrix", or why the readings align nothing.
int RestoreTwoStarAlignment();

intptr_t TwoStarFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
