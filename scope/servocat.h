// The ServoCat, SiderealTech and SkyCommander drives. Until their protocols
// are built these fail quietly.
#pragma once

int ServoCatOpen();
int ServoCatClose();
int ServoCatGetRaDec(double* ra, double* dec);
int ServoCatGotoRaDec(double ra, double dec);

int SiderealTechOpen();
int SiderealTechClose();
int SiderealTechGetRaDec(double* ra, double* dec);
// Azimuth and altitude axis readings, degrees (alt-azimuth mount).
int SiderealTechGetAxes(double* az, double* alt);
int SiderealTechGotoRaDec(double ra, double dec);
int SiderealTechSetSlewRate(int rate);
int SiderealTechMove(int direction);
int SiderealTechStop(int direction);

int SkyCommanderOpen();
int SkyCommanderClose();
int SkyCommanderGetRaDec(double* ra, double* dec);
int SkyCommanderGotoRaDec(double ra, double dec);
