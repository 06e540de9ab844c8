// Celestron NexStar and Ultima drives. Until their protocol is built these
// fail quietly.
#pragma once

int NexstarOpen();
int NexstarClose();
int NexstarGetRaDec(double* ra, double* dec);
int NexstarGotoRaDec(double ra, double dec);
int NexstarSetSlewRate(int rate);
int NexstarMove(int direction);
int StopSlew(int direction);
int NexstarStopGoto();
