/*
 * The setters store any value unchecked, so callers keep the ranges.
 */
#include "skyevents/orbit_state.h"

int32_t OrbitCometIndex = 0;
int32_t OrbitPage = 0;

void SetOrbitComet(int32_t index) { OrbitCometIndex = index; }
void SetOrbitPage(int32_t page) { OrbitPage = page; }
