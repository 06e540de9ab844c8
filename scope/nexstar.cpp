#include "scope/nexstar.h"

int NexstarOpen() { return 0; }
int NexstarClose() { return 0; }
int NexstarGetRaDec(double*, double*) { return 0; }
int NexstarGotoRaDec(double, double) { return 0; }
int NexstarSetSlewRate(int) { return 0; }
int NexstarMove(int) { return 0; }
int StopSlew(int) { return 0; }
int NexstarStopGoto() { return 0; }
