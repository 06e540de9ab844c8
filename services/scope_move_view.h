// What a held move shows: the scope-control form and the sky chart each pass
// their own drawing of the positions read while the mount moves.
#pragma once

// Draws a position of the scope read during a held move (hours, degrees).
using ScopeMoveView = void (*)(double raHours, double decDeg);
