// The monkey's scripts: from one seed, the options of a headless run (screen,
// clock, user folder, mount) and about `events` steps of random input, biased
// toward the title menu, the controls of the forms' templates and the main
// menu's board, so that every form is reached.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace monkey {

struct Rect {
  int x, y, cx, cy;  // pixels of the 240 x 320 design screen
};

// The places worth tapping: every control of every registered dialog
// template and the main menu's board, in design pixels.
std::vector<Rect> ControlPlaces();

struct RunPlan {
  uint64_t seed = 0;
  int scale = 1;              // 1: 240 x 320; 2: --screen 480x640
  std::string clock;          // --clock value
  bool filledHome = false;    // a copy of the filled user folder, else an empty one
  int drive = 0;              // the scope drive set in the settings (0: none)
  std::string mountsim;       // mountsim's arguments (protocol and line faults); "" for the simulated mount
  std::vector<std::string> lines;  // the script's steps

  // The options of the program's run, after --headless --home --script.
  std::string ProgramOptions() const;
  // The whole script: a header of comment lines giving the run, then the steps.
  std::string Text() const;
};

// The same seed gives the same plan; `events` counts the steps drawn.
RunPlan MakeRun(uint64_t seed, int events, const std::vector<Rect>& places);

}  // namespace monkey
