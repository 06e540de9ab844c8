#include "scope/servocat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "compute/number_text.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "scope/serial_port.h"
#include "shell/device_utils.h"

char ServoCatBuffer[44];

namespace {
constexpr uint32_t kBaud = 9600;
constexpr int kReplyLength = 14;
}  // namespace

bool IsDecimalField(const char* text, int n) {
  int i = 0;
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  int digits = 0, points = 0;
  for (; i < n; ++i) {
    if (text[i] >= '0' && text[i] <= '9')
      ++digits;
    else if (text[i] == '.' && points == 0)
      ++points;
    else
      return false;
  }
  return digits > 0;
}

void FormatServoCatGoto(char* out, int outSize, double ra, double dec) {
  const double a = std::fabs(dec);
  const int hours = static_cast<int>(ra);
  const int raThousandths = static_cast<int>((ra - hours) * 1000);
  const int degrees = static_cast<int>(a);
  const int decThousandths = static_cast<int>((a - degrees) * 1000);
  std::snprintf(out, static_cast<size_t>(outSize), "g%02d.%03d %c%02d.%03d", hours, raThousandths, dec > 0 ? '+' : '-',
                degrees, decThousandths);
}

bool ParseServoCatReply(const char* reply, int length, double* ra, double* dec) {
  if (!reply || length < kReplyLength) return false;
  if (!IsDecimalField(reply, 6) || !IsDecimalField(reply + 7, 7)) return false;
  char field[16];
  std::snprintf(field, sizeof field, "%.6s", reply);
  *ra = StrToDouble(field);
  std::snprintf(field, sizeof field, "%.7s", reply + 7);
  *dec = StrToDouble(field);
  return true;
}

int ServoCatOpen() {
  ShowWaitCursor(1);
  const int opened = OpenSerialPort(Preferences.ScopePort, kBaud);
  HideWaitCursor(0);
  if (!opened) {
    ShowInfo("Fail to open serial connection", "");
    return 0;
  }
  return 1;
}

int ServoCatClose() {
  CloseSerialPort();
  return 1;
}

int ServoCatGetRaDec(double* ra, double* dec) {
  DropSerialInput();
  if (!WriteSerial("\r", 1)) {
    ShowInfo("Fail to send string", ServoCatBuffer);
    return 0;
  }
  std::memset(ServoCatBuffer, 0, sizeof ServoCatBuffer);
  const int got = ReadSerial(ServoCatBuffer, kReplyLength);
  return ParseServoCatReply(ServoCatBuffer, got, ra, dec) ? 1 : 0;
}

int ServoCatGotoRaDec(double ra, double dec) {
  FormatServoCatGoto(ServoCatBuffer, sizeof ServoCatBuffer, ra, dec);
  if (IsSerialTrace()) ShowInfo("GotoEQ:Set ra and dec", ServoCatBuffer);
  DropSerialInput();
  if (!WriteSerial(ServoCatBuffer, static_cast<int>(std::strlen(ServoCatBuffer)))) {
    ShowInfo("Fail to send string", ServoCatBuffer);
    return 0;
  }
  return 1;
}
