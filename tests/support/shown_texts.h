// Texts drawn on the screen that do not show there: drawn in the colour they
// stand on, or covered whole by a later drawing.
#pragma once

#include <string>
#include <vector>

#include "platform/dc.h"

// The texts (UTF-8) of `texts` drawn whole on the screen, 4 pixels or more
// each way, whose ink on the screen now is all of one colour. `checked`, when
// given, counts the texts looked at.
std::vector<std::string> TextsNotShown(const std::vector<plat::TextDraw>& texts, int* checked = nullptr);
