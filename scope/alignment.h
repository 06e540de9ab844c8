// The telescope alignment kept between runs.
#pragma once

// When no alignment is active and a two-star alignment was stored less than
// half a day ago, offers to restore it; No forgets it.
void AskRestoreAlignment();
