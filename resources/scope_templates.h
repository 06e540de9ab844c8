// Templates and control ids of the polar assistant (2470), the camera
// control (5300) and the CCD assistant (1550).
#pragma once

#include "platform/dialog.h"

// Polar assistant.
inline constexpr int kCtlPolarTitle = 8032;
// These numbers do not follow the order on the screen; the items are laid out by the calls that
// build the form.
inline constexpr int kCtlPolarInfo = 2506;
inline constexpr int kCtlPolarMethod = 2472;
inline constexpr int kCtlPolarMethodList = 2473;
inline constexpr int kCtlPolarBack = 2471;
inline constexpr int kCtlPolarDate = 2495;
inline constexpr int kCtlPolarTime = 2497;
inline constexpr int kCtlPolarClock = 2505;

// Camera control.
inline constexpr int kCtlCameraTitle = 8000;
inline constexpr int kCtlCameraInfo = 5316;
// 138 and 139 are used again by the CCD assistant's headings. An id has to be unique only within
// its own form, so look it up through the right one.
inline constexpr int kCtlCameraSetupLabel = 138;
inline constexpr int kCtlCameraShots = 5303;
inline constexpr int kCtlCameraExposure = 5304;
inline constexpr int kCtlCameraDelay = 5305;
inline constexpr int kCtlCameraInfoLabel = 139;
inline constexpr int kCtlCameraIso = 5313;
// A plain list that holds its own rows, unlike kCtlCcdCameraList.
inline constexpr int kCtlCameraIsoList = 5314;
inline constexpr int kCtlCameraDate = 5306;
inline constexpr int kCtlCameraTime = 5312;
inline constexpr int kCtlCameraFilename = 5308;
// The one text field here that is taller than a line, at 40 design pixels.
inline constexpr int kCtlCameraDescription = 5309;
inline constexpr int kCtlCameraLog = 5317;
inline constexpr int kCtlCameraOk = 5315;
inline constexpr int kCtlCameraStart = 5301;
// Has the same rectangle as kCtlCameraStart; the separate ids let the form show one and hide the
// other.
inline constexpr int kCtlCameraStop = 5302;
inline constexpr int kCtlCameraClear = 5318;
inline constexpr int kCtlCameraSave = 5310;
inline constexpr int kCtlCameraDel = 5311;

// CCD assistant.
inline constexpr int kCtlCcdTitle = 8033;
inline constexpr int kCtlCcdCamera = 1551;
// An owner-drawn list without stored rows: the form supplies the row count and the drawing.
inline constexpr int kCtlCcdCameraList = 1552;
inline constexpr int kCtlCcdInfo = 1494;
inline constexpr int kCtlCcdChipLabel = 138;
inline constexpr int kCtlCcdChipWidth = 1554;
inline constexpr int kCtlCcdChipHeight = 1555;
inline constexpr int kCtlCcdPixelWidth = 1556;
inline constexpr int kCtlCcdPixelHeight = 1557;
inline constexpr int kCtlCcdScopeLabel = 139;
inline constexpr int kCtlCcdFocal = 1558;
inline constexpr int kCtlCcdOpticsLabel = 140;
inline constexpr int kCtlCcdFovWidth = 1559;
// Stands to the right of kCtlCcdFovWidth with an "x" between them, so the pair reads as width by
// height.
inline constexpr int kCtlCcdFovHeight = 1560;
inline constexpr int kCtlCcdFovDiagonal = 1561;
inline constexpr int kCtlCcdPixelFovWidth = 1562;
inline constexpr int kCtlCcdPixelFovHeight = 1563;
inline constexpr int kCtlCcdBack = 1553;
inline constexpr int kCtlCcdUpdate = 1564;

inline constexpr int kBmpBack = 5074;    // back arrow
inline constexpr int kBmpUpdate = 5148;  // diskette: compute, keep and show again

// Null for an id that is not one of the three.
const plat::DialogTemplate* ScopeFormTemplate(int formId);
// Builds all three templates if they do not exist yet, then registers them.
void RegisterScopeTemplates();
