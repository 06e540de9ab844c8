// A connect to a mount or an encoder box that fails says so in one box: the
// driver's conclusion ("Fail to open Meade connection"), then the reason on
// the port: it could not be opened (and the system's reason), the line
// dropped, no answer, or an answer not of the protocol. The messages the
// connect raises meanwhile are held back; a connect that succeeds lets them
// through as they came (one that fails without a word stays silent).
#pragma once

#include <string>

#include "platform/geometry.h"
#include "platform/messages.h"

// family: the drive family's name, for a driver that concludes nothing;
// device: what answers ("mount", "encoder box"). The connect's result.
int ConnectSayingWhy(int (*connect)(), const char* family, const char* device);

// While a connect opens its port and waits for the device (3.5 s for a
// device to settle, then its answer): one line over the bottom of the open
// form, "Asking the mount on /dev/ttyUSB0 ...", shown at once (the loop shows
// the screen only between messages). When the object ends, that part of the
// form is drawn again. Nothing without an open form or a device path.
class AskingDeviceNotice {
 public:
  AskingDeviceNotice(const char* device, const std::string& path);
  ~AskingDeviceNotice();
  AskingDeviceNotice(const AskingDeviceNotice&) = delete;
  AskingDeviceNotice& operator=(const AskingDeviceNotice&) = delete;

 private:
  plat::WindowId window_ = 0;
  plat::Rect band_{};
};
