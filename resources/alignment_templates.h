// Templates and control ids of the two-star alignment (1300) and the N-star
// alignment (2100).
#pragma once

#include "platform/dialog.h"

// Two-star alignment.
inline constexpr int kCtlTwoStarTitle = 8003;
inline constexpr int kCtlTwoStarInfo = 1323;
// Starts hidden in the template.
inline constexpr int kCtlTwoStarRefTime = 1301;
inline constexpr int kCtlTwoStarSetTime = 1302;    // no control sends it
inline constexpr int kCtlTwoStarOpenNStar = 1322;  // no control sends it
// The 1 and 2 in these names are the star rows. The layout picks them from arrays by index, not by
// adding to an id, so the values need not be consecutive.
inline constexpr int kCtlTwoStarChoose1 = 1303;
inline constexpr int kCtlTwoStarChoose2 = 1304;
inline constexpr int kCtlTwoStarTime1 = 1305;
inline constexpr int kCtlTwoStarTime2 = 1306;
inline constexpr int kCtlTwoStarRa1 = 1307;
inline constexpr int kCtlTwoStarRa2 = 1308;
inline constexpr int kCtlTwoStarDec1 = 1309;
inline constexpr int kCtlTwoStarDec2 = 1310;
inline constexpr int kCtlTwoStarRead1 = 1311;
inline constexpr int kCtlTwoStarRead2 = 1312;
inline constexpr int kCtlTwoStarElv1 = 1313;
inline constexpr int kCtlTwoStarElv2 = 1314;
// Of the two scope values, hor stands under the caption that starts as "Scope RA" and elv under
// "Scope Dec".
inline constexpr int kCtlTwoStarHor1 = 1315;
inline constexpr int kCtlTwoStarHor2 = 1316;
inline constexpr int kCtlTwoStarHorCaption = 1317;
inline constexpr int kCtlTwoStarElvCaption = 1318;
inline constexpr int kCtlTwoStarOk = 1319;
inline constexpr int kCtlTwoStarClear = 1320;
inline constexpr int kCtlTwoStarAlign = 1321;

// N-star alignment.
inline constexpr int kCtlNStarTitle = 8015;
inline constexpr int kCtlNStarInfo = 2122;
inline constexpr int kCtlNStarAdd = 2102;
inline constexpr int kCtlNStarDel = 2110;
inline constexpr int kCtlNStarList = 2101;
// The criteria form's vision label is also 138, so an id identifies a control only together with
// its form.
inline constexpr int kCtlNStarLabel = 138;
inline constexpr int kCtlNStarObsRa = 2103;
inline constexpr int kCtlNStarObsDec = 2104;
// The true and calculated rows hold hor and elv pairs, while the observed row above them holds RA
// and Dec.
inline constexpr int kCtlNStarTrueHor = 2105;
inline constexpr int kCtlNStarTrueElv = 2106;
inline constexpr int kCtlNStarCalcHor = 2107;
inline constexpr int kCtlNStarCalcElv = 2108;
inline constexpr int kCtlNStarMeanError = 2112;
// Trigger of a popup; its list, hidden at first, has the next id.
inline constexpr int kCtlNStarScale1 = 2118;
inline constexpr int kCtlNStarScale1List = 2119;
inline constexpr int kCtlNStarScale2 = 2120;
inline constexpr int kCtlNStarScale2List = 2121;
inline constexpr int kCtlNStarOk = 2116;
inline constexpr int kCtlNStarSync = 2109;
inline constexpr int kCtlNStarCalc = 2111;
inline constexpr int kCtlNStarSave = 2123;
inline constexpr int kCtlNStarLoad = 2124;

// Null for an id that is not one of the two.
const plat::DialogTemplate* AlignmentFormTemplate(int formId);
// Builds either template if it does not exist yet, and registers the two-star one first.
void RegisterAlignmentTemplates();
