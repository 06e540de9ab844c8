// The program's numbers with a fixed meaning: form and dialog ids, menu and
// string resources, commands, control ids, bitmap ids and catalogue codes.
// Every layer above the platform names them from here; the values are part
// of the program (list files and settings store some of them), so a value
// never changes.
#pragma once

#include <cstdint>

// --- forms: the full-screen dialogs that GotoForm opens
inline constexpr uint32_t kFormObjectInfo = 112;
inline constexpr uint32_t kFormListManager = 1050;
inline constexpr uint32_t kFormLocation = 1200;
inline constexpr uint32_t kFormTwoStar = 1300;
inline constexpr uint32_t kFormPreference6 = 1337;
inline constexpr uint32_t kFormPreference1 = 1400;
inline constexpr uint32_t kFormPreference2 = 1430;
inline constexpr uint32_t kFormPreference3 = 1450;
inline constexpr uint32_t kFormPreference5 = 1476;
inline constexpr uint32_t kFormCcdAssistant = 1550;
inline constexpr uint32_t kFormLocationList = 1600;
inline constexpr uint32_t kFormPreference4 = 1620;
inline constexpr uint32_t kFormSelectionCriteria = 1700;
inline constexpr uint32_t kFormNightTripper = 1800;
inline constexpr uint32_t kFormSkyChart = 1900;
inline constexpr uint32_t kFormImageViewer = 1940;
inline constexpr uint32_t kFormMainMenu = 1950;  // the first screen and the end of every way back
inline constexpr uint32_t kFormNStar = 2100;
inline constexpr uint32_t kFormFinder = 2350;
inline constexpr uint32_t kFormScopeControl = 2400;
inline constexpr uint32_t kFormTwilight = 2410;
inline constexpr uint32_t kFormDayNight = 2423;
inline constexpr uint32_t kFormPlanetAssistant = 2450;
inline constexpr uint32_t kFormPlanet = 2460;  // Jupiter, Saturn or Mars, chosen before it opens
inline constexpr uint32_t kFormPolarAssistant = 2470;
inline constexpr uint32_t kFormOrbitAssistant = 2550;
inline constexpr uint32_t kFormObserverLog = 2600;
inline constexpr uint32_t kFormEclipseAssistant = 2700;
inline constexpr uint32_t kFormSatellitesAssistant = 2800;
inline constexpr uint32_t kFormCompassChart = 2830;
inline constexpr uint32_t kFormDateTime = 5200;
inline constexpr uint32_t kFormCameraControl = 5300;
inline constexpr uint32_t kFormMoonAssistant = 6000;
inline constexpr uint32_t kFormMoonMap = 6020;

// --- modal dialogs run over a form
inline constexpr int kDialogEditField = 135;
inline constexpr int kDialogNightMode = 1999;
inline constexpr int kDialogImportMemo = 2900;
inline constexpr int kDialogPositionInput = 2950;

// --- menu bars of the title menu and the string table
inline constexpr int kMenuPortrait = 102;   // three popups
inline constexpr int kMenuLandscape = 103;  // four: "Devices" has a popup of its own
inline constexpr int kStringTitle = 1;
inline constexpr int kStringVersion = 2;    // the about box and --version
inline constexpr int kStringClassName = 3;  // the main window's class
inline constexpr int kStringTools = 104;
inline constexpr int kStringAssistants = 40006;
inline constexpr int kStringSettings = 40010;
inline constexpr int kStringDevices = 40018;

// --- commands: menu choices and accelerators to the main window, and the
// form mechanism's own commands and message
inline constexpr int kCmdOk = 1;  // a form's OK, also Ctrl+Q
inline constexpr int kCmdPreferences = 1001;
inline constexpr int kCmdLocation = 1002;
inline constexpr int kCmdSkyChart = 1003;
inline constexpr int kCmdNightTripper = 1004;
inline constexpr int kCmdTwoStar = 1005;
inline constexpr int kCmdNStar = 1006;
inline constexpr int kCmdObjectInfo = 1007;
inline constexpr int kCmdMoon = 1008;
inline constexpr int kCmdJupiter = 1009;
inline constexpr int kCmdSaturn = 1010;
inline constexpr int kCmdWizard = 1011;  // the main menu form
inline constexpr int kCmdChecklist = 1012;
inline constexpr int kCmdScopeControl = 1013;
inline constexpr int kCmdFinder = 1014;
inline constexpr int kCmdAbout = 1016;
inline constexpr int kCmdPlanets = 1017;
inline constexpr int kCmdPolarAlignment = 1019;
inline constexpr int kCmdCcd = 1020;
inline constexpr int kCmdTwilight = 1022;
inline constexpr int kCmdObserverLog = 1023;
inline constexpr int kCmdDayNight = 1024;
inline constexpr int kCmdDateTime = 1025;  // the date and time form by id; no menu offers it
inline constexpr int kCmdCameraControl = 1026;
inline constexpr int kCmdMars = 1027;
inline constexpr int kCmdComets = 1028;
inline constexpr int kCmdEclipses = 1029;
inline constexpr int kCmdSatellites = 1032;
inline constexpr int kCmdImportMemo = 1033;
inline constexpr int kCmdExportMemo = 1034;
inline constexpr int kCmdQuit = 1035;
inline constexpr int kCmdNightMode = 1036;
inline constexpr int kCmdCtrlA = 40003;  // no window handles it
inline constexpr int kCmdCompassChart = 40015;
inline constexpr uint32_t kMsgFieldTapped = 9500;  // to a form; wparam: the field id
inline constexpr int kCmdCloseForm = 9502;         // to a form: close yourself
inline constexpr int kCmdOpenForm = 9900;          // to the main window; lparam: the form id

// --- controls of the main menu form: its title tab, help and clock buttons,
// and the board
inline constexpr int kCtlMainMenuTitle = 8001;
inline constexpr int kCtlMainMenuInfo = 5089;
inline constexpr int kCtlMainMenuDate = 5146;
inline constexpr int kCtlMainMenuComet = 5018;
inline constexpr int kCtlMainMenuPlanet = 5023;
inline constexpr int kCtlMainMenuGalaxy = 5024;
inline constexpr int kCtlMainMenuNebula = 5025;
inline constexpr int kCtlMainMenuCluster = 5027;
inline constexpr int kCtlMainMenuBright = 5028;
inline constexpr int kCtlMainMenuFind = 5049;
inline constexpr int kCtlMainMenuPlanets = 5050;
inline constexpr int kCtlMainMenuJupiter = 5051;
inline constexpr int kCtlMainMenuSaturn = 5052;
inline constexpr int kCtlMainMenuLog = 5053;
inline constexpr int kCtlMainMenuScope = 5054;
inline constexpr int kCtlMainMenuMessier = 5058;
inline constexpr int kCtlMainMenuCaldwell = 5059;
inline constexpr int kCtlMainMenuTonight = 5060;
inline constexpr int kCtlMainMenuSky = 5080;
inline constexpr int kCtlMainMenuMoon = 5081;
inline constexpr int kCtlMainMenuUserObjects = 5111;
inline constexpr int kCtlMainMenuCamera = 5115;

// --- controls of the modal dialogs (OK and Cancel are the window system's 1 and 2)
inline constexpr int kCtlEditFieldLabel = 136;
inline constexpr int kCtlEditFieldText = 137;
inline constexpr int kCtlNightModeCurrent = 136;  // "Current Mode: <...> mode"
inline constexpr int kCtlNightModeDark = 138;
inline constexpr int kCtlNightModeMedium = 139;
inline constexpr int kCtlNightModeBright = 140;
inline constexpr int kCtlNightModeTitle = 141;
inline constexpr int kCtlNightModeColors2003 = 142;
inline constexpr int kCtlNightModeColors2005 = 143;
// "Off" is a level button of its own: Cancel (Escape, closing) keeps the level.
inline constexpr int kCtlNightModeOff = 144;
inline constexpr int kCtlPositionTitle = 8016;
inline constexpr int kCtlPositionFirstLabel = 2951;  // "RA", or "Az" for horizontal input
inline constexpr int kCtlPositionFirst = 2952;
inline constexpr int kCtlPositionSecondLabel = 2953;  // "Dec", or "Alt"
inline constexpr int kCtlPositionSecond = 2954;
inline constexpr int kCtlPositionOk = 2955;
inline constexpr int kCtlPositionCancel = 2956;
inline constexpr int kCtlPositionName = 2957;

// --- controls of the eclipse form 2700
inline constexpr int kCtlEclipseTitle = 8028;
inline constexpr int kCtlEclipseHelp = 2701;
inline constexpr int kCtlEclipseView = 2702;      // popup trigger
inline constexpr int kCtlEclipseViewList = 2703;  // popup list
inline constexpr int kCtlEclipseList = 2704;
inline constexpr int kCtlEclipseBack = 2705;
inline constexpr int kCtlEclipseToList = 2706;
inline constexpr int kCtlEclipseToInfo = 2707;
inline constexpr int kCtlEclipseYear = 2708;
inline constexpr int kCtlEclipseClock = 2709;
inline constexpr int kCtlEclipseTimeLabel = 2711;
inline constexpr int kCtlEclipseTime = 2712;
inline constexpr int kCtlEclipseSetTime = 2713;
inline constexpr int kCtlEclipsePlaceLabel = 2714;
inline constexpr int kCtlEclipseLatitude = 2715;
inline constexpr int kCtlEclipseLongitude = 2716;
inline constexpr int kCtlEclipseSetPlace = 2717;
inline constexpr int kCtlEclipseToMap = 2721;
inline constexpr int kCtlEclipseMapToInfo = 2724;

// --- bitmaps (resources/bitmaps/<id>.png; MANIFEST.md describes each)
inline constexpr int kBmpClock = 120;
inline constexpr int kBmpPopupArrowDay = 124;    // blue triangle on white
inline constexpr int kBmpPopupArrowNight = 126;  // red triangle on black
inline constexpr int kBmpMoonLit = 3993;
inline constexpr int kBmpMoonEarthshine = 3994;
inline constexpr int kBmpBodies18 = 3999;  // solar-system bodies, 18 x 18 cells
inline constexpr int kBmpSun = 4049;
inline constexpr int kBmpChartSymbolsWhite = 4109;  // for a white chart
inline constexpr int kBmpChartSymbolsDark = 4110;   // for a black or blue chart
inline constexpr int kBmpBodies29 = 4111;           // solar-system bodies, 29 x 29 cells
inline constexpr int kBmpInfo = 5076;
inline constexpr int kBmpBoardComet = 5019;
inline constexpr int kBmpBoardGalaxy = 5031;
inline constexpr int kBmpBoardCluster = 5033;
inline constexpr int kBmpBoardNebula = 5035;
inline constexpr int kBmpBoardPlanet = 5037;
inline constexpr int kBmpBoardBright = 5039;
inline constexpr int kBmpBoardMessier = 5062;
inline constexpr int kBmpBoardCaldwell = 5064;
inline constexpr int kBmpBoardTonight = 5066;
inline constexpr int kBmpBoardSky = 5078;
inline constexpr int kBmpBoardMoon = 5082;
inline constexpr int kBmpBoardScope = 5100;
inline constexpr int kBmpBoardJupiter = 5101;
inline constexpr int kBmpBoardSaturn = 5102;
inline constexpr int kBmpBoardLog = 5104;
inline constexpr int kBmpBoardFind = 5105;
inline constexpr int kBmpBoardPlanets = 5106;
inline constexpr int kBmpBoardUserObjects = 5110;
inline constexpr int kBmpBoardCamera = 5114;
// 14 pictures through a lunation, 6050 to 6063 (6057 full), then the full
// and the new Moon of the summary.
inline constexpr int kBmpMoonLunation = 6050;
inline constexpr int kBmpMoonFull = 6064;
inline constexpr int kBmpMoonNew = 6065;

// --- catalogue codes: rows of the catalogue code table (0 to 67) that the
// program names
enum CatalogCodeId : int {
  kCatNone = 0,
  kCatAbell = 1,
  kCatCaldwell = 9,
  kCatComet = 12,  // comets and asteroids
  kCatConstellation = 13,
  kCatHerschel = 25,
  kCatHipparcos = 26,
  kCatHr = 28,
  kCatIc = 29,
  kCatMaffei = 36,
  kCatMessier = 40,
  kCatMeteorShower = 41,
  kCatNgc = 42,
  kCatPlanet = 45,  // the solar-system bodies
  kCatBestNgc = 49,
  kCatBrightStars = 54,
  kCatTycho = 60,
  kCatUser = 63,  // the user's own objects
};
