// The SkyCommander drive (19) at 9600 baud: a carriage return asks for the
// position (16 bytes, decimal hours and degrees); "L0 HH.hhh ±DD.ddd\n" goes
// there and is acknowledged with "A".
#pragma once

// Opens the port and asks for the position: 1 when a position reply came.
int SkyCommanderOpen();
int SkyCommanderClose();
int SkyCommanderGetRaDec(double* ra, double* dec);
int SkyCommanderGotoRaDec(double ra, double dec);

// The goto text; the leading "0" is chosen on the rounded value, so 9.9996
// goes out as "10.000".
void FormatSkyCommanderGoto(char* out, int outSize, double ra, double dec);
// The 16-byte reply: RA in bytes 0..6, Dec in bytes 8..15; false when
// shorter, a field is no number, or the place is outside the sky.
bool ParseSkyCommanderReply(const char* reply, int length, double* ra, double* dec);
