/*
 * Defines the shared criteria record, zeroed so its rows start at none.
 */
#include "records/selection_criteria.h"

SelectionCriteriaRecord SelectionCriteria{};
