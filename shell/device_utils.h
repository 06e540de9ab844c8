// The device's clock, cursor and keys as the forms see them.
#pragma once

#include <cstdint>

// The device's local date and time, that of the observer's site: the
// system's UT plus the site's GMT offset, or a set clock's time as it stands.
// Month 1-12, day 1-31, hour 0-23.
void GetLocalDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second);

// With a nonzero flag, shows the wait cursor; HideWaitCursor puts the arrow
// back (it does not restore an earlier cursor). The argument is not used.
void ShowWaitCursor(int flag);
void HideWaitCursor(int unused);

// 0x8000 while the key is held at the moment of the call, else 0.
int IsKeyDown(uint16_t virtualKey);

// Keeps the device from switching itself off during long work. A desktop
// has no such timer of ours to reset: nothing outside the program changes.
void ResetIdleTimer();
