// The menu bars of the title menu and the program's strings.
#pragma once

#include "platform/menu.h"

// Menu 102: three popups, for screens taller than 240 scaled pixels; menu
// 103: four popups (a "Devices" popup of its own), for landscape screens.
// An unknown id gives an empty menu.
plat::Menu MenuResource(int id);

// The string table: 1 the window title, 2 the program's name and version
// (the about box's and --version's), 3 the main window's class name, and
// the menu bar's titles 104, 40006, 40010, 40018. "" for an unknown id.
const char* LoadResourceString(int id);
