// The chart forms: the sky chart and the compass chart.
#pragma once

#include <cstdint>

#include "platform/messages.h"

intptr_t SkyChartFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t CompassChartFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
