/*
 * Defines the main window's id, 0 until it is set.
 */
#include "app/main_window_id.h"

plat::WindowId MainWindow = 0;
