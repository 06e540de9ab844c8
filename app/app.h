// The program's start, message loop and end: single instance, main window,
// application start (settings, shared buffers, first state) and exit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window_id.h"
#include "platform/messages.h"
#include "platform/system.h"

// The main window's class and title are strings 3 and 1 of the resources.
// F12 stands in for the handheld's power key on a desktop keyboard.
inline constexpr int kPowerKeyStandIn = 123;

// Ctrl+Q gives command 1, Ctrl+A command 40003.
const plat::AcceleratorTable& AppAccelerators();

// Where the program keeps its user files, and whether the simulated mount
// answers for the LX200 family and the encoder boxes.
struct StartOptions {
  std::string userFolder;  // empty: no settings or lists are read or written
  bool noSimulation = false;
  // Not empty: the user folder cannot hold every file. It is said once at
  // the start, and the exit saves only what the folder can keep.
  std::string folderProblem;
  bool keepsSettings = true;  // the folder takes the settings file
  bool keepsLists = true;     // userlists takes tonight's list
  bool windowed = false;      // the run has a window on a display
  // Whether someone can answer a box once the run has quit: a window, or a
  // script with steps left. Then an exit save that failed is said in a box
  // too, not only on standard error.
  std::function<bool()> answersAfterQuit;
  // Said once at the start when not empty (the folder the program made, or
  // what other users may do in it).
  std::string folderNote;
  // Runs once as a quit begins (see CloseMainWindow), before any form
  // closes: the screen still shows what the user saw last.
  std::function<void()> ending;
  // The lock files of the folder and its places that the run no longer
  // holds at their names (see plat::SingleInstance::LockFilesLost).
  std::function<std::vector<std::string>()> lockFilesLost;
};
void SetStartOptions(const StartOptions& options);

// Shows ShowInfo's texts in a message box captioned "Information" once the
// main window exists.
void InstallMessageBoxSink();

// Start, loop, end: returns the quit code, or 0 when another copy runs.
int WinMain(int showCommand);
// 1 when the program runs, 0 when another copy was raised or the main
// window could not be made.
int InitInstance(int showCommand);
// The message loop until a quit, then the end of the main window; returns the
// quit code (1 when the user's files could not be saved).
int RunMainLoop();

// Registers the main window's class; true when it is registered.
bool RegisterMainClass(const char* className);
// The main window's creation hook; 0.
int OnMainWindowCreate(plat::WindowId window, const void* createParams);

int InitApplication();
// Saves the user's files (when not done yet) and frees what the start made;
// a failed save makes the exit status 1.
void ExitApplication();
// Saves what the exit keeps (the kept list, the exit date and time, the
// settings), once per run; a failure is said once (a box while the main window
// is up, and a line on standard error). False when something was not saved,
// and false, saving nothing, before the start has loaded the settings. What
// the start found the user folder cannot keep is not saved (the start said
// so) and gives no failure.
bool SaveUserFiles();
// A quit (the menu's Quit, closing the window, an end signal, the end of a
// script), from the main loop or any nested one: every loop ends, the user's
// files are saved at once, and no box waits for an answer from then on (its
// text goes to standard error). Once the loops have unwound, RunMainLoop
// closes the form in front (its values reach the records), saves the files
// again and destroys the main window; a save that failed is said in a box
// then when someone can answer it (StartOptions::answersAfterQuit).
void CloseMainWindow(plat::WindowId window);
void AllocStarBuffers();
void FreeStarBuffers();

intptr_t MainWndProc(plat::WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Opens the form of that id from the form table (command 9900).
plat::WindowId OpenForm(uint32_t formId);
// The title tab's menu: a menu bar over the form's top, its popups tracked
// until a command is chosen or the user taps elsewhere.
void TrackTitleMenu(plat::WindowId dialog);
// The menu bar of the title menu over the form's top, or 0 when refused.
plat::WindowId CreateMenuBar(plat::WindowId dialog);
// Menu 102 (three popups) on screens taller than 240 * scale, else 103 (four).
int MenuBarId();
// The menu-animation value the menu bar sets; kept in the program's memory.
int DisableMenuAnimation();
int MenuAnimationType();

// The main menu form.
intptr_t HomeFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
