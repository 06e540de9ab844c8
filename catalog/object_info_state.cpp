/*
 * Defines the one shared state record, starting from its in-class defaults.
 */
#include "catalog/object_info_state.h"

ObjectInfoStateRecord ObjectInfoState;
