// The serial port name list that the port popups show; row 0 is no port.
#pragma once

#include <cstddef>

int SerialPortCount();
// The row's text as the popups show it; "" for a row outside the list.
void GetSerialPortName(int index, char* dest, size_t destSize);
// Builds the list again; the number of rows.
int BuildPortList();
