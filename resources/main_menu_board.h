// The main menu's board: every button with its bitmap, its caption, its place
// on the form's template and what a tap on it does. The template, the icon
// set-up, the layout and the command handler of the main menu all read this
// one table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "resources/ids.h"

// What a button does; the main menu's command handler carries it out.
enum class BoardAction : uint8_t {
  kHelp,         // the help box; the one button shown from the start, drawn
                 // keyed and kept at the right edge of a wider screen
  kDateTime,     // the date and time entry, then the summary again
  kSelect,       // tonight's visible objects of `select` on the sky chart
  kSelectStars,  // the default stars loaded, then as kSelect
  kSky,          // `form` (the sky chart) when the list holds an entry, else as kSelectStars
  kForm,         // GotoForm(form)
  kJupiter,      // `form` (the planet form) for Jupiter
  kSaturn,       // `form` (the planet form) for Saturn
  kScope,        // the scope control, once a drive is chosen
  kFinder,       // the finder, called from the main menu
};

// The criteria a selection presets.
struct BoardSelection {
  int classFilter = 0;  // 0 all, 1 globular clusters, 3 galaxies, 4 nebulae, 7 planets
  int catalogCode = kCatNone;
  int typeIndex = 0;  // 0 any, 2 globular cluster, 27 planet
};

struct BoardButton {
  int id;
  int bitmap;
  std::string_view caption;  // under the bitmap, never seen
  int x, y, cx, cy;          // dialog units
  BoardAction action;
  BoardSelection select{};
  uint32_t form = 0;
};

// The help and clock buttons, then the board. The summary's ten lines run
// from y = 114 to 241 pixels between the board's columns: the clock sits left
// of its time lines (below the site line) and the bottom row below the last
// line, so no button covers a line.
inline constexpr std::array<BoardButton, 21> kMainMenuBoard{{
    {kCtlMainMenuInfo, kBmpInfo, "Inf", 124, 1, 10, 10, BoardAction::kHelp},
    {kCtlMainMenuDate, kBmpClock, "", 39, 79, 10, 10, BoardAction::kDateTime},
    {kCtlMainMenuPlanet, kBmpBoardPlanet, "Planet", 1, 39, 17, 17, BoardAction::kSelect, {7, kCatPlanet, 27}},
    {kCtlMainMenuGalaxy, kBmpBoardGalaxy, "Galaxy", 24, 39, 17, 17, BoardAction::kSelect, {3, kCatNone, 0}},
    {kCtlMainMenuNebula, kBmpBoardNebula, "Nebula", 47, 39, 17, 17, BoardAction::kSelect, {4, kCatNone, 0}},
    {kCtlMainMenuCluster, kBmpBoardCluster, "Cluster", 70, 39, 17, 17, BoardAction::kSelect, {1, kCatNone, 2}},
    {kCtlMainMenuComet, kBmpBoardComet, "Comet", 93, 39, 17, 17, BoardAction::kSelect, {0, kCatComet, 0}},
    {kCtlMainMenuBright, kBmpBoardBright, "Bright", 115, 39, 17, 17, BoardAction::kSelectStars,
     {0, kCatBrightStars, 0}},
    {kCtlMainMenuMoon, kBmpBoardMoon, "Moon", 115, 59, 17, 17, BoardAction::kForm, {}, kFormMoonAssistant},
    {kCtlMainMenuJupiter, kBmpBoardJupiter, "Jup", 115, 79, 17, 17, BoardAction::kJupiter, {}, kFormPlanet},
    {kCtlMainMenuSaturn, kBmpBoardSaturn, "Sat", 115, 99, 17, 17, BoardAction::kSaturn, {}, kFormPlanet},
    {kCtlMainMenuPlanets, kBmpBoardPlanets, "Plan", 115, 119, 17, 17, BoardAction::kForm, {}, kFormPlanetAssistant},
    {kCtlMainMenuSky, kBmpBoardSky, "Sky", 1, 59, 17, 17, BoardAction::kSky, {0, kCatNone, 0}, kFormSkyChart},
    {kCtlMainMenuLog, kBmpBoardLog, "Log", 1, 79, 17, 17, BoardAction::kForm, {}, kFormObserverLog},
    {kCtlMainMenuScope, kBmpBoardScope, "Scope", 1, 99, 17, 17, BoardAction::kScope},
    {kCtlMainMenuCamera, kBmpBoardCamera, "Camera", 1, 119, 17, 17, BoardAction::kForm, {}, kFormCameraControl},
    {kCtlMainMenuFind, kBmpBoardFind, "Find", 1, 150, 17, 17, BoardAction::kFinder},
    {kCtlMainMenuUserObjects, kBmpBoardUserObjects, "UObj", 47, 150, 17, 17, BoardAction::kSelect, {0, kCatUser, 0}},
    {kCtlMainMenuTonight, kBmpBoardTonight, "NT", 70, 150, 17, 17, BoardAction::kForm, {}, kFormNightTripper},
    {kCtlMainMenuMessier, kBmpBoardMessier, "M", 93, 150, 17, 17, BoardAction::kSelect, {0, kCatMessier, 0}},
    {kCtlMainMenuCaldwell, kBmpBoardCaldwell, "C", 115, 150, 17, 17, BoardAction::kSelect, {0, kCatCaldwell, 0}},
}};

// The row of a board button; null for any other id.
constexpr const BoardButton* FindBoardButton(int id) {
  for (const BoardButton& b : kMainMenuBoard)
    if (b.id == id) return &b;
  return nullptr;
}
