/*
 * Runs a driver's connect with its messages held back, then either replays them or condenses a
 * failure into one box with a conclusion and a reason. The reason comes from the serial layer's
 * record of the link, not from the driver. A separate notice object paints a waiting line on the
 * active form for as long as it lives.
 */
#include "scope/connect_report.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/core/info.h"
#include "platform/system.h"
#include "platform/window.h"
#include "services/serial_port.h"
#include "shell/control_blocks.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "shell/form_state.h"

namespace {

struct Said {
  std::string text1, text2;
};

// What the port layer says of the line itself: the reason names it.
bool OfTheLine(const std::string& text) {
  // These texts are matched exactly, apart from the last, which is matched by its beginning; a
  // reworded port message would be taken for a driver's conclusion.
  return text == "Can't open serial port" || text == "Can't set serial port parameters" ||
         text == "The serial device was disconnected" || text.rfind("No communication port is selected", 0) == 0;
}

// The tests run from the earliest cause to the latest. A port that did not open has also sent and
// received nothing, so testing the counts first would hide the real reason.
std::string Reason(const char* device) {
  const SerialLinkRecord& l = SerialLinkSinceOpen();
  const std::string on = std::string(device) + " on " + l.path;
  if (!l.openFailure.empty()) return l.openFailure;
  if (l.hungUp) return "The serial device " + l.path + " was disconnected";
  if (l.written == 0) return "Nothing could be sent to the " + on;
  if (l.received == 0) return "No answer from the " + on;
  return "Unexpected answer from the " + on;
}

}  // namespace

int ConnectSayingWhy(int (*connect)(), const char* family, const char* device) {
  std::vector<Said> held;
  InfoSink previous = SetInfoSink([&held](std::string_view a, std::string_view b) {
    held.push_back({std::string(a), std::string(b)});
  });
  const int connected = connect();
  // The old sink must be back before any ShowInfo below, or the messages would land in held again,
  // growing the vector while the loop walks it.
  SetInfoSink(std::move(previous));
  if (connected) {
    for (const Said& s : held) ShowInfo(s.text1, s.text2);
    return connected;
  }
  // A failed connect lets the port go (also a kept connection's): other
  // programs may open it, and the next try opens it afresh.
  const std::string reason = Reason(device);
  // The reason is built before this call because the close forgets what the link saw.
  CloseSerialPortNow();
  if (held.empty()) return connected;
  // The driver's last word that is not of the line is its conclusion.
  std::string conclusion = std::string("Fail to open ") + family + " connection";
  for (const Said& s : held)
    if (!OfTheLine(s.text1)) conclusion = s.text1;
  ShowInfo(conclusion, reason);
  return connected;
}

AskingDeviceNotice::AskingDeviceNotice(const char* device, const std::string& path) {
  const plat::WindowId form = GetActiveForm();
  // On this return window_ stays 0, which tells the destructor that there is nothing to repaint.
  if (!form || !plat::IsWindowVisible(form) || path.empty()) return;
  window_ = form;
  const plat::Rect client = plat::GetClientRect(form);
  const int height = ScaledY(16);
  band_ = plat::Rect::FromSize(0, client.height() - height, client.width(), height);
  const std::string text = std::string("Asking the ") + device + " on " + path + " ...";
  {
    DrawWindowScope scope(form, plat::GetDC(form));
    DrawColoursScope colours(SchemeForeground(), SchemeBackground());
    const int previousFont = FontSet(0);
    const Rect band = Rect::FromEdges(band_);
    FillRectangle(&band, 0);
    SetForeColor(SchemeForeground());
    DrawLine(band.x, band.y, band.x + band.width - 1, band.y);
    DrawTextAtCurrentFont(text.c_str(), static_cast<int>(text.size()), ScaledX(4), band.y + ScaledY(2));
    FontSet(previousFont);
  }
  plat::ShowScreenNow();
}

AskingDeviceNotice::~AskingDeviceNotice() {
  // The form may have gone while the connect waited, so the handle is checked again; only the
  // covered band is repainted.
  if (window_ && plat::IsWindow(window_)) plat::InvalidateRect(window_, &band_, true);
}
