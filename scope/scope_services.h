// Telescope services the start-up and form layer call: the serial connection
// and the telescope forms.
#pragma once

#include <cstdint>

#include "platform/messages.h"

// Whether the serial connection stays open once opened.
void SetPersistentConnection(int on);
int PersistentConnection();
// Closes the serial port when it is open and not persistent.
void CloseSerialPort();
// Marks the scope-control form open, connects when asked, goes to form 2400.
// 0 when the connection failed.
int OpenScopeControl(int connect);
// When no alignment is active and a two-star alignment was stored less than
// half a day ago, offers to restore it; No forgets it.
void AskRestoreAlignment();

intptr_t TwoStarFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t CCDAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t NStarFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t ScopeControlFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t PolarAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t CameraControlFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
