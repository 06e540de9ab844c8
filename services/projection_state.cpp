/*
 * Holds the program's one ProjectionState record, starting from its default values.
 */
#include "services/projection_state.h"

ProjectionStateRecord ProjectionState;
