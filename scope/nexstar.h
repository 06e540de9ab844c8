// Celestron hand controllers: drive 8 "Nexstar 5&8" (binary positions),
// 9 "NexStar old GT", 10 "NexStarGPS,GT,CGE" and 15 "Ultima2000" (positions
// as hex text "RRRR,DDDD#"). Angles travel as 16-bit fractions of a turn.
// Right ascension in hours, declination in degrees; 1 success, 0 failure.
#pragma once

#include <cstdint>

// The rate value the next move sends (9, 7, 4 or 2); 9 at start.
extern int32_t NexstarRateValue;

int NexstarOpen();
int NexstarClose();
int NexstarGetRaDec(double* ra, double* dec);
int NexstarGotoRaDec(double ra, double dec);
int NexstarSetSlewRate(int rate);
int NexstarMove(int direction);
int StopSlew(int direction);
int NexstarStopGoto();
// The stop of a closing form: the moves and the goto are stopped, and no
// acknowledgement is waited for. 1 when the bytes were written.
int NexstarSendStop();

// Two characters as a hex byte; a character that is no hex digit counts 0.
int HexPairToInt(const char* pair);
// Degrees to the 16-bit fraction of a turn, truncated and wrapped into a
// turn (360° and 24 h travel as 0).
uint16_t NexstarEncodeAngle(double degrees);
double NexstarDecodeRa(uint16_t value);
// The declination axis reading folded into -90..90, continuous through the
// pole crossings: 0x4000 +90°, 0x6000 +45°, 0x9000 -22.5°, 0xE000 -45°.
double NexstarDecodeDec(uint16_t value);
// "RRRR,DDDD#" (10 bytes, more may follow); false for any other shape.
bool ParseNexstarHexReply(const char* reply, int length, double* ra, double* dec);
// Four bytes, RA then Dec, high byte first; false when fewer arrived.
bool ParseNexstarBinaryReply(const uint8_t* reply, int length, double* ra, double* dec);
// The goto command of drives 9, 10 and 15 ("R4000,2000" for 6 h +45°).
void FormatNexstarGoto(char* out, int outSize, double ra, double dec);
