/*
 * Defines the global SelectionCriteria record, value-initialised by its empty braces.
 */
#include "catalog/records/selection_criteria.h"

SelectionCriteriaRecord SelectionCriteria{};
