// The Takahashi drive. Until its protocol is built these fail quietly.
#pragma once

// The local sidereal time (hours) the next connect and goto use.
void TakahashiSetLst(double lstHours);
int TakahashiOpen();
int TakahashiClose();
int TakahashiGetRaDec(double* ra, double* dec);
int TakahashiGotoRaDec(double ra, double dec);
int TakahashiSetSlewRate(int rate);
int TakahashiMove(int direction);
int TakahashiStopMove(int direction);
int TakahashiStopAll();
