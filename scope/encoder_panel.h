// The encoder information panel of the scope-control form: the box's counts
// and angles, and the push-to target's telescope angles once aligned.
#pragma once

#include <cstdint>

// Refresh periods of the encoder panel (ms), by row of the refresh popup.
inline constexpr int32_t kEncoderRefreshMs[9] = {125, 250, 500, 1000, 2000, 3000, 4000, 5000, 6000};

// The encoder information panel of the scope-control form, on the draw
// target. A reading that fails, or cannot be made (steps per turn of 0),
// shows "--" and stops the readings until the user acts: the panel then
// draws "--" without asking the box.
void DrawEncoderPanel();
// Says a failure of the panel's reading once (after the panel is drawn and
// saved); nothing when none waits.
void ReportEncoderPanelFailure();
// 1 while a failure of the panel's reading waits to be said.
int EncoderPanelFailureWaits();
// The user acted (an opening, a refresh rate): the panel reads again. New
// steps per turn do the same.
void ResumeEncoderPanel();
// Applies the refresh row chosen on the scope-control form.
void SetEncoderRefreshRate();
