// The ServoCat drive (13) at 9600 baud: a carriage return asks for the
// position ("HH.hhh sDD.ddd", 14 bytes); "gHH.hhh sDD.ddd" goes there, with
// no line end and no reply. Right ascension in hours, declination in degrees.
#pragma once

#include <cstdint>

// The last goto command or position reply.
extern char ServoCatBuffer[44];

// Opens the port and asks for the position: 1 when a position reply came.
int ServoCatOpen();
int ServoCatClose();
int ServoCatGetRaDec(double* ra, double* dec);
int ServoCatGotoRaDec(double ra, double dec);

// The goto text, thousandths truncated; a declination of 0 takes "-".
void FormatServoCatGoto(char* out, int outSize, double ra, double dec);
// The 14-byte reply; false when shorter, a field is no decimal number, or
// the place is outside the sky (RA outside [0, 24) h, Dec outside [-90, 90]°).
bool ParseServoCatReply(const char* reply, int length, double* ra, double* dec);
// Opens the port at baud for a drive that has no greeting: a position read
// by readPosition shows it is there. 1 then; otherwise the box says
// "Fail to open DRIVE connection" and the port is closed.
int OpenByPosition(uint32_t baud, const char* drive, int (*readPosition)(double* ra, double* dec));
// A decimal number filling n bytes ("05.250", "-12.500", " 5.5"): blanks
// before, an optional sign, digits with at most one point. Shared by the
// small protocols' replies.
bool IsDecimalField(const char* text, int n);
