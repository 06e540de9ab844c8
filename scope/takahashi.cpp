#include "scope/takahashi.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "compute/number_text.h"
#include "compute/sidereal.h"
#include "platform/core/clock.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "services/serial_port.h"
#include "shell/device_utils.h"
#include "shell/messages.h"
#include "shell/text_buffer.h"

double TakahashiLst = 0;
uint8_t TakahashiInitDone = 0;
uint8_t TakahashiReportedSide = 0;
int32_t TakahashiRateSet = 0;
int32_t TakahashiPierSide = -1;

namespace {

constexpr uint32_t kTakahashiBaud = 19200;
// 8 data bits, even parity checked, RTS/CTS handshake.
constexpr int kLineFlags = 0xF6;
// The turn-over wait: a reading every 400 ms for about a minute.
constexpr int kTurnOverReadings = 150;
constexpr uint32_t kTurnOverPauseMs = 400;

void TakahashiTrace(const char* label, const char* text) {
  if (IsSerialTrace()) ShowInfo(label, text);
}

int SendText(const char* text, const char* label) {
  std::snprintf(txtBuffer, kTxtBufferSize, "%s", text);
  if (label) TakahashiTrace(label, txtBuffer);
  DropSerialInput();
  return WriteSerial(txtBuffer, static_cast<int>(std::strlen(txtBuffer)));
}

bool TakahashiDigits(const char* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i] < '0' || p[i] > '9') return false;
  return true;
}
int TakahashiTwo(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// Hours, minutes, seconds of a time with DegToDMS's half second, the hours
// wrapped into 0..23.
void SplitHours(double hours, int* h, int* m, int* s) {
  DegToDMS(hours, h, m, s);
  *h %= 24;
  if (*h < 0) *h += 24;
}

double TakahashiDeviceLst() {
  int y, mo, d, h, mi, s;
  GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
  return LocalSiderealTime(y, mo, d, h, mi, s, ObserverSite.Longitude, ObserverSite.GmtOffset);
}

}  // namespace

void FormatTakahashiLst(char* out, int outSize, double lstHours) {
  int h, m, s;
  SplitHours(lstHours, &h, &m, &s);
  std::snprintf(out, static_cast<size_t>(outSize), "T%02d%02d%02d\r\n", h, m, s);
}

void FormatTakahashiGoto(char* out, int outSize, double ra, double dec) {
  int h, m, s;
  SplitHours(ra, &h, &m, &s);
  int d, dm, ds;
  DegToDMS(std::fabs(dec), &d, &dm, &ds);
  const int tenths = ds / 6;
  if (dec == 0)
    std::snprintf(out, static_cast<size_t>(outSize), "P%02d%02d%02d 00000\r\n", h, m, s);
  else
    std::snprintf(out, static_cast<size_t>(outSize), "P%02d%02d%02d%c%02d%02d%d\r\n", h, m, s, dec > 0 ? '+' : '-',
                  d, dm, tenths);
}

void FormatTakahashiLatitude(char* out, int outSize, double latitude) {
  int d, m, s;
  DegToDMS(std::fabs(latitude), &d, &m, &s);
  std::snprintf(out, static_cast<size_t>(outSize), "I%c%02d%02d%d\r\n", latitude >= 0 ? '+' : '-', d, m, s / 6);
}

bool ParseTakahashiReply(const char* reply, int length, double* ra, double* dec, char* side) {
  if (!reply || length < 14) return false;
  if (!TakahashiDigits(reply + 1, 6) || !TakahashiDigits(reply + 8, 5)) return false;
  const char sign = reply[7];
  if (sign != '+' && sign != '-' && sign != ' ') return false;
  // A place outside the sky (minutes or seconds past 59, 24 h, beyond 90°)
  // is a damaged reply, not a position.
  if (TakahashiTwo(reply + 1) >= 24 || TakahashiTwo(reply + 3) >= 60 || TakahashiTwo(reply + 5) >= 60 || TakahashiTwo(reply + 10) >= 60) return false;
  const double v = TakahashiTwo(reply + 8) + TakahashiTwo(reply + 10) / 60.0 + (reply[12] - '0') * 6 / 3600.0;
  if (v > 90) return false;
  // The pier side: east, west, or turning over.
  if (reply[13] != 'E' && reply[13] != 'W' && reply[13] != 'F') return false;
  *ra = TakahashiTwo(reply + 1) + TakahashiTwo(reply + 3) / 60.0 + TakahashiTwo(reply + 5) / 3600.0;
  *dec = sign == '-' ? -v : v;
  *side = reply[13];
  return true;
}

void ResetTakahashiState() {
  TakahashiLst = 0;
  TakahashiInitDone = 0;
  TakahashiReportedSide = 0;
  TakahashiRateSet = 0;
  TakahashiPierSide = -1;
}

void TakahashiSetLst(double lstHours) { TakahashiLst = lstHours; }

int TakahashiSendLst() {
  TakahashiLst = TakahashiDeviceLst();
  char command[32];
  FormatTakahashiLst(command, sizeof command, TakahashiLst);
  return SendText(command, "QueryEQ:Send localSiderealTime");
}

int TakahashiOpen() {
  if (!OpenSerialPort(Preferences.ScopePort, kTakahashiBaud)) {
    ShowInfo("Fail to open serial connection", "");
    return 0;
  }
  TakahashiTrace("Connect:SetFlags activate even parity", "");
  // The port says why the line could not be set up (a pulled line, a
  // setting refused); the connect concludes.
  if (!SetSerialFlags(kLineFlags)) {
    ShowInfo("Fail to open Takahashi connection.", "");
    return 0;
  }
  bool recognised = false;
  if (SendText("v\r\n", "Connect:Send")) {
    const int got = ReadSerial(txtBuffer, 30);
    if (got > 0) {
      txtBuffer[got] = '\0';
      TakahashiTrace("Connect:Receive", txtBuffer);
    }
    recognised = got > 10 && txtBuffer[0] == 'v';
    // The first connection synchronises once a Takahashi answered, even
    // with a short version; a silent line or another device's bytes are no
    // reason to ask the user to point the telescope.
    if (got > 0 && txtBuffer[0] == 'v' && !TakahashiInitDone) {
      TakahashiSendLst();
      char latitude[32];
      FormatTakahashiLatitude(latitude, sizeof latitude, ObserverSite.Latitude);
      SendText(latitude, "Connect:Send latitude");
      if (TakahashiPierSide == -1)
        TakahashiPierSide = AskYesNo(
            "Please, point your telescope to zenith and press Yes if it is placed at the East side, else press No.",
            "");
      TakahashiZenithSync(TakahashiPierSide == 0 ? 'E' : 'W');
      TakahashiInitDone = 1;
    }
  }
  if (recognised) return 1;
  ShowInfo("Fail to open Takahashi connection.", "");
  CloseSerialPort();
  return 0;
}

int TakahashiClose() {
  CloseSerialPort();
  return 1;
}

int TakahashiZenithSync(char side) {
  if (!TakahashiSendLst()) return 0;
  if (!SendText("Z\r\n", "Connect:Send zenith cmd ")) return 0;
  double ra = 0, dec = 0;
  if (!TakahashiGetRaDec(&ra, &dec)) return 0;
  if (TakahashiReportedSide != 'F' && TakahashiReportedSide != side) {
    if (!SendText("PT\r\n", "Connect:Send flip side ")) return 0;
  }
  for (int i = 0; TakahashiReportedSide == 'F'; ++i) {
    if (i == kTurnOverReadings) {
      ShowInfo("The Takahashi mount did not finish turning over.", "Zenith synchronisation failed.");
      return 0;
    }
    plat::GetClock().Sleep(kTurnOverPauseMs);
    if (!TakahashiGetRaDec(&ra, &dec)) return 0;
  }
  if (!TakahashiSendLst()) return 0;
  return SendText("Z\r\n", "Connect:Send zenith cmd ");
}

int TakahashiGetRaDec(double* ra, double* dec) {
  *ra = 0;
  *dec = 0;
  if (!SendText("E\r\n", "QueryEQ:Send")) return 0;
  const int got = ReadSerial(txtBuffer, 17);
  txtBuffer[got < 0 ? 0 : got] = '\0';
  TakahashiTrace("QueryEQ:Receive position", txtBuffer);
  if (got <= 0) return 0;
  double r = 0, d = 0;
  char side = 0;
  if (!ParseTakahashiReply(txtBuffer, got, &r, &d, &side)) return 0;
  TakahashiReportedSide = static_cast<uint8_t>(side);
  *ra = r;
  *dec = d;
  return 1;
}

int TakahashiGotoRaDec(double ra, double dec) {
  char command[32];
  FormatTakahashiLst(command, sizeof command, TakahashiLst);
  SendText(command, "GotoEQ:send local sidereal time");
  FormatTakahashiGoto(command, sizeof command, ra, dec);
  SendText(command, "GotoEQ:send position");
  char answer[4] = {};
  if (ReadSerial(answer, 4) < 4) {
    ShowInfo("No response from Takahashi", "");
    return 0;
  }
  switch (answer[1]) {
    case '2': ShowInfo("Takahashi\nWrong ra in Goto.", ""); return 0;
    case '3': ShowInfo("Takahashi\nWrong dec in Goto.", ""); return 0;
    case '4': ShowInfo("Takahashi\nToo many digits in Goto.", ""); return 0;
    default: return 1;
  }
}

int TakahashiSetSlewRate(int rate) {
  TakahashiRateSet = rate == 3 ? 1 : 0;
  return rate >= 0 && rate <= 3 ? 1 : 0;
}

int TakahashiMove(int direction) {
  static const int bits[] = {0x08, 0x10, 0x02, 0x04};
  if (direction < 0 || direction > 3) return 0;
  const char letter = static_cast<char>(0x40 | bits[direction] | (TakahashiRateSet == 0 ? 0x01 : 0));
  const char command[5] = {'M', letter, '\r', '\n', '\0'};
  return SendText(command, nullptr);
}

int TakahashiStopMove(int) { return SendText("M@\r\n", nullptr); }

int TakahashiStopAll() {
  if (!SendText("PS\r\n", nullptr)) return 0;
  return SendText("s\r\n", nullptr);
}
