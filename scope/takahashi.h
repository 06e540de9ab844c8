// The Takahashi drive (14): CR LF ended text at 19200 baud, 8E1 with parity
// checking and RTS/CTS. The mount is told the local sidereal time, the
// latitude and, once per run, which pier side it stands on at the zenith.
// Right ascension in hours, declination in degrees; 1 success, 0 failure.
#pragma once

#include <cstdint>

// Run state, kept until the program ends.
extern double TakahashiLst;            // hours, sent with the next goto
extern uint8_t TakahashiInitDone;      // the first connection has synchronised
extern uint8_t TakahashiReportedSide;  // 'E', 'W' or 'F' (turning over)
extern int32_t TakahashiRateSet;       // 0 fast moves, 1 slow
extern int32_t TakahashiPierSide;      // -1 not asked, 0 east, 1 west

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
// The device clock's sidereal time to the mount ("Thhmmss").
int TakahashiSendLst();
// Zenith synchronisation with the side the user named ('E' or 'W'). Fails
// when the mount does not leave 'F' within about a minute of readings.
int TakahashiZenithSync(char side);

// "Thhmmss\r\n"; the hours wrap to 00 when the half second carries to 24.
void FormatTakahashiLst(char* out, int outSize, double lstHours);
// "Phhmmss" then "+ddmmt", "-ddmmt" or " 00000", then CR LF (15 bytes).
void FormatTakahashiGoto(char* out, int outSize, double ra, double dec);
// "I+ddmmt\r\n" with the seconds rounded before the tenths are taken.
void FormatTakahashiLatitude(char* out, int outSize, double latitude);
// The 17-byte position reply; false when it is shorter than its fields or a
// field is no number. side gets byte 13.
bool ParseTakahashiReply(const char* reply, int length, double* ra, double* dec, char* side);
// Forgets the run state (tests).
void ResetTakahashiState();
