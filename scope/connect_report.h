// A connect to a mount or an encoder box that fails says so in one box: the
// driver's conclusion ("Fail to open Meade connection"), then the reason on
// the port: it could not be opened (and the system's reason), the line
// dropped, no answer, or an answer not of the protocol. The messages the
// connect raises meanwhile are held back; a connect that succeeds lets them
// through as they came (one that fails without a word stays silent).
#pragma once

// family: the drive family's name, for a driver that concludes nothing;
// device: what answers ("mount", "encoder box"). The connect's result.
int ConnectSayingWhy(int (*connect)(), const char* family, const char* device);
