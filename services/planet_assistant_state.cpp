/*
 * Holds the program's one PlanetAssistant record, starting from its default values.
 */
#include "services/planet_assistant_state.h"

PlanetAssistantState PlanetAssistant;
