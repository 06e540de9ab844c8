/*
 * Defines the one global ProjectionState object, which lives until the program ends.
 */
#include "chart/projection_state.h"

ProjectionStateRecord ProjectionState;
