// The planet assistants: the planet of the planet form and its page, their
// buffers, and the dialog procedures of the two planet forms.
#pragma once

#include <cstdint>

#include "assistants/jupiter_moons.h"     // FreeMoonViewBuffers
#include "assistants/planet_assistant.h"  // PlanetAssistantFormProc
#include "assistants/planet_events.h"     // FreePlanetEvents
#include "assistants/planet_form.h"       // PlanetFormProc, SelectJupiterForm, ...
#include "platform/messages.h"
