/*
 * Defines the single PlanetAssistant record, which starts from the header's default values.
 */
#include "assistants/planet_assistant_state.h"

PlanetAssistantState PlanetAssistant;
