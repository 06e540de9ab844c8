#include "scope/servocat.h"

int ServoCatOpen() { return 0; }
int ServoCatClose() { return 0; }
int ServoCatGetRaDec(double*, double*) { return 0; }
int ServoCatGotoRaDec(double, double) { return 0; }

int SiderealTechOpen() { return 0; }
int SiderealTechClose() { return 0; }
int SiderealTechGetRaDec(double*, double*) { return 0; }
int SiderealTechGetAxes(double*, double*) { return 0; }
int SiderealTechGotoRaDec(double, double) { return 0; }
int SiderealTechSetSlewRate(int) { return 0; }
int SiderealTechMove(int) { return 0; }
int SiderealTechStop(int) { return 0; }

int SkyCommanderOpen() { return 0; }
int SkyCommanderClose() { return 0; }
int SkyCommanderGetRaDec(double*, double*) { return 0; }
int SkyCommanderGotoRaDec(double, double) { return 0; }
