#include "scope/encoders.h"

int EncoderConnect() { return 0; }
int EncoderDisconnect() { return 0; }
int EncoderGetRaDec(double*, double*) { return 0; }
int EncoderGetAzAlt(double*, double*) { return 0; }
int EncoderGoto(double, double) { return 0; }
void SetScopeTarget(double, double) {}
int IsEncoderDrive(int drive) {
  switch (drive) {
    case 1: case 3: case 4: case 11: case 12: case 16: case 21: return 1;
    default: return 0;
  }
}
void ResetEncoderSync() {}
