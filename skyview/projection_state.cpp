/*
 * Defines the shared projection state, which starts equatorial with no date.
 */
#include "skyview/projection_state.h"

ProjectionStateRecord ProjectionState;
