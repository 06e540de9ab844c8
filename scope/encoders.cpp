#include "scope/encoders.h"

void ResetEncoderSync() {}
