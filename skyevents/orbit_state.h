// What the comet and minor-planet assistant shows when it opens next: the
// record of the comet file and the page. Other forms choose them before they
// open the assistant.
#pragma once

#include <cstdint>

extern int32_t OrbitCometIndex;  // comet-file record; -1 asks for a new comet; 0 at start
extern int32_t OrbitPage;        // 0 Ephemeris, 1 3D View, 2 Sky View, 3 Data; 0 at start

void SetOrbitComet(int32_t index);
void SetOrbitPage(int32_t page);
