// The encoder boxes (digital setting circles): AAM Skyvector (drive 1), BBox
// (3), Dave Ek (4), NGC-Max (11), Ouranos (12), Intelliscope (16) and a
// SkyWizard box (21). They report two shaft counts and have no motors: the
// counts become axis angles through the steps per turn of the settings and
// the offsets of a sync; a goto only stores the push-to target. While
// SimulationFlag is on no port is used and the counts are simulated.
#pragma once

#include <cstddef>
#include <cstdint>

struct EncoderStateRecord {
  int32_t Connected = 0;
  int32_t Initialised = 0;  // the box had its initialisation (or needs none)
  int32_t AltOffset = 0;    // counts subtracted from the altitude count
  int32_t AzOffset = 0;
  int32_t SimAzCount = 0;
  int32_t SimAltCount = 0;
};
extern EncoderStateRecord EncoderState;

// The push-to target; TargetDec -100 means none.
struct ScopeTargetRecord {
  double TargetRa = 0;   // hours
  double TargetDec = 0;  // degrees
};
extern ScopeTargetRecord ScopeTarget;
inline constexpr double kNoTargetDec = -100;

// 1 for the encoder drive ids; the one-argument form asks about any id.
int IsEncoderDrive();
int IsEncoderDrive(int drive);
// Opens and initialises the box; Connected.
int EncoderConnect();
// 1 when the port was closed, 0 while simulated.
int EncoderDisconnect();
// 1 when the box may be read (Dave Ek asks the box).
int EncoderStatusOk();
// Azimuth (or right-ascension axis) angle in [0, 360) and altitude (or
// declination) angle in (-180, 180], degrees, with the raw counts. 1 read.
int EncoderGetAzAlt(double* az, double* alt, int32_t* azCount, int32_t* altCount);
int EncoderGetAzAlt(double* az, double* alt);
// As EncoderGetAzAlt with the first angle in hours.
int EncoderGetRaDec(double* ra, double* dec, int32_t* azCount, int32_t* altCount);
int EncoderGetRaDec(double* ra, double* dec);
// Forgets the sync: the next connect initialises the box again.
void ResetEncoderSync();
// Puts back a sync kept in the settings. The box counts as initialised; the
// next reading opens the port.
int RestoreEncoderSync(int32_t altOffset, int32_t azOffset);
// Makes the current reading equal the target (degrees); a sync holds until
// ResetEncoderSync.
int SyncEncoders(double* targetAz, double* targetAlt);
void SetScopeTarget(double ra, double dec);

// The box replies. The 13-byte layout: azimuth count in bytes 0-5, a
// separator, altitude count in bytes 7-12, each an optional sign and digits
// (leading blanks allowed). False for a shorter reply or other bytes.
bool ParseEncoderText(const char* reply, size_t size, int32_t* azCount, int32_t* altCount);
// Dave Ek's four bytes: altitude then azimuth, 16-bit little-endian.
bool ParseDaveEkReply(const uint8_t* reply, size_t size, int32_t* azCount, int32_t* altCount);
// A count to an angle in degrees: steps per turn (negative reverses), the
// sync offset; the altitude folds into (-180, 180], the azimuth into [0, 360).
double EncoderAltitude(int32_t count, int32_t steps, int32_t offset);
double EncoderAzimuth(int32_t count, int32_t steps, int32_t offset);
