// The program's own telescope services: the drive dispatcher and the
// alignment code behind the sky chart's seam (services/scope_seam.h).
#pragma once

// Puts the program's own services into ScopeSeam; the program's start calls it.
void ResetScopeSeam();
