// The telescope's serial connection: whether it stays open, and closing it.
#pragma once

// Whether the serial connection stays open once opened.
void SetPersistentConnection(int on);
int PersistentConnection();
// Closes the serial port when it is open and not persistent.
void CloseSerialPort();
