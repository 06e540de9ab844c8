// The encoder boxes.
#pragma once

// Forgets the encoders' synchronisation with the sky.
void ResetEncoderSync();
