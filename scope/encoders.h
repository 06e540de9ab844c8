// The encoder boxes (BBox, SkyWizard, Ouranos, Dave Ek, NGC-Max, Intelliscope,
// AAM Skyvector). Until their protocol is built these fail quietly.
#pragma once

int EncoderConnect();
int EncoderDisconnect();
// Right ascension hours and declination degrees (equatorial mount).
int EncoderGetRaDec(double* ra, double* dec);
// Azimuth and altitude degrees (alt-azimuth mount).
int EncoderGetAzAlt(double* az, double* alt);
// Stores the push-to target and opens the scope-control form connected.
int EncoderGoto(double ra, double dec);
// The push-to target of the encoder boxes (hours, degrees).
void SetScopeTarget(double ra, double dec);
int IsEncoderDrive(int drive);
// Forgets the encoders' synchronisation (a new drive or resolution).
void ResetEncoderSync();
