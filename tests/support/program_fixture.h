// Runs the whole program in-process on the headless window system: a fresh
// user folder per test, the program's global records reset around each run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/harness.h"
#include "tests/support/info_recorder.h"
#include "tests/support/serial_patience.h"

// Every global record of the program as the loader leaves it, the catalogue
// files closed: a fresh process for the next start (tests and benchmarks).
void ResetProgramRecords();

// A folder of this process's own (mode 0700) under the temporary folder, for
// the user folders of in-process starts: run as root, the start makes no
// user folder in a folder others may write in, such as /tmp. Removed when
// the process ends.
const std::filesystem::path& TestHomesFolder();

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh process: every global record as the loader leaves it, the
  // catalogue files closed.
  static void ResetProgramState();
  // Starts the program and runs until the main menu form is open.
  void Start(plat::HarnessOptions options = {}, bool noSimulation = false);
  // Starts, runs until nothing is left to do and forgets what the start said
  // (such as the catalogue files it missed).
  void StartQuietly(plat::HarnessOptions options = {});
  // Quits with the menu's Quit and runs the loop to its end; the exit code.
  int Quit();
  // Runs the loop until a new form of that id is open and painted (false
  // when it never opens).
  bool RunUntilForm(uint32_t formId);
  // Runs the program's own loop; at the first idle moment where done()
  // holds, quits as the menu's Quit does. Returns the exit code.
  int RunProgramUntil(const std::function<bool()>& done);
  // Runs the loop until nothing is left to do, the scripted input included;
  // the probe runs at every idle moment.
  void Settle(const std::function<void()>& probe = {});
  // A key held down for `reads` reads of its state, as the runner's `hold`
  // holds it; then Settle. What a failure should say of the hold.
  std::string HoldKey(int key, int reads);
  // A command to the main window, as the menus send it.
  void Command(int command);
  // A command to the open form, as its control sends it; then Settle.
  void Press(int controlId);
  // A control of the open form.
  plat::WindowId Control(int id) const;
  // The window other than the open form that holds that control (a modal
  // dialog over it), or 0.
  static plat::WindowId DialogHolding(int controlId);
  // A scripted tap in the middle of a control of the open form; then Settle.
  void Tap(int id);
  // The chart's Position input opened by one of its two buttons: its two
  // fields as it opens, then its Cancel. Fails the test when it never opens.
  std::pair<std::string, std::string> PositionInput(int button);
  // Opens a popup's list with a tap on its trigger; each step runs at the
  // next idle moment while the list is open, after the input the step
  // before queued. The number of steps run.
  size_t InOpenPopup(plat::WindowId trigger, const std::vector<std::function<void()>>& steps);

  // A popup of the open form opened with the pen, and a row of its list
  // (-1: the marked row) chosen with the pen, or with the arrow keys and
  // Return; then Settle. False when the list never showed or stayed open.
  bool ChooseInPopup(int triggerId, int listId, int row, bool keys = false);
  std::string Title() const;
  // True when ShowInfo was called with that first text.
  bool Said(const std::string& text) const;
  // Real information boxes until the next start, each answered with Return
  // as it comes up; their texts are kept in boxes_.
  void AnswerRealBoxes();

  std::filesystem::path home_;  // the user folder
  std::unique_ptr<plat::Harness> harness_;
  std::unique_ptr<InfoRecorder> info_;
  std::vector<InfoRecorder::Message> boxes_;  // shown by AnswerRealBoxes
  // A mount or receiver on a pseudo-terminal is a simulator's thread.
  SerialPatience serialPatience_;
};
