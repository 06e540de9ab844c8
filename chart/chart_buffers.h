// The sky chart's surfaces and its cached star sprites; each release is safe
// when nothing is held. Nothing is held yet.
#pragma once

void FreeChartBuffers();
// The next star drawn loads the sprites again, in the night level's colours.
void FreeStarSprites();
