// A script at 240 x 320 that writes an observer note on M1 ("Seen low").
#pragma once

// The Messier button (M1 selected), back to the main menu, the observer
// log, a new note, its comment, OK, save.
inline constexpr char kNoteOnM1[] =
    "tap 178 258\nwait 1000\ntap 4 7\nwait 500\ntap 15 140\nwait 300\ntap 42 307\nwait 300\ntap 100 230\n"
    "type Seen low\ntap 35 188\nwait 200\ntap 225 307\nwait 300\nquit\n";
