#include "scope/takahashi.h"

void TakahashiSetLst(double) {}
int TakahashiOpen() { return 0; }
int TakahashiClose() { return 0; }
int TakahashiGetRaDec(double*, double*) { return 0; }
int TakahashiGotoRaDec(double, double) { return 0; }
int TakahashiSetSlewRate(int) { return 0; }
int TakahashiMove(int) { return 0; }
int TakahashiStopMove(int) { return 0; }
int TakahashiStopAll() { return 0; }
