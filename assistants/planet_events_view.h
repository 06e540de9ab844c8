// The Events view of the planet assistant: the search on the first drawing,
// the list's owner-drawn rows and the detail band under it.
#pragma once

#include <cstdint>

#include "shell/rect.h"

// What the view asks of the form it sits on: the date and time fields shown
// again once the detail band took an event's date, and the view's labels,
// popups and list shown.
struct PlanetEventsFormHooks {
  void (*showDateTime)();
  void (*showEventControls)();
};

// Searches when the list is empty, sorts it for the filter, sets the row
// count of the event list and draws the detail band. Once a search dropped
// events, says once that the list holds the first 100.
void PlanetEventsSearch(const PlanetEventsFormHooks& form);
// Sorts for PlanetAssistant.eventFilter and sets the event list's row count.
void SortPlanetEvents();
// Row `row` of the event list at (rect->x, rect->y).
void DrawPlanetEventRow(int16_t row, Rect* rect, int selected);
// The detail band: the selected event's date becomes the assistant's, and
// the Sun and the event's bodies are listed with their rise, transit and set.
void PlanetEventDetail(const PlanetEventsFormHooks& form);
// The text of a row (without its icons) for event e.
void PlanetEventRowText(const struct PlanetEvent& e, char* out, int size);
