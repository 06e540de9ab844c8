#include "scope/servocat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "compute/number_text.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "services/serial_port.h"
#include "shell/device_utils.h"

char ServoCatBuffer[44];

namespace {
constexpr uint32_t kServocatBaud = 9600;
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

namespace {

// Whole thousandths of a non-negative value, cut, not rounded; the value is
// first taken to the nearest millionth so that one binary cannot hold
// exactly (1.001) keeps its last digit.
long long Thousandths(double value) { return std::llround(value * 1e6) / 1000; }

}  // namespace

void FormatServoCatGoto(char* out, int outSize, double ra, double dec) {
  double hours = std::fmod(ra, 24.0);
  if (hours < 0) hours += 24.0;
  // A time cut to 24.000 h is 00.000.
  const long long r = Thousandths(hours) % 24000;
  const long long d = Thousandths(std::fabs(dec));
  std::snprintf(out, static_cast<size_t>(outSize), "g%02lld.%03lld %c%02lld.%03lld", r / 1000, r % 1000,
                dec > 0 ? '+' : '-', d / 1000, d % 1000);
}

bool ParseServoCatReply(const char* reply, int length, double* ra, double* dec) {
  if (!reply || length < kReplyLength) return false;
  if (!IsDecimalField(reply, 6) || !IsDecimalField(reply + 7, 7)) return false;
  char field[16];
  std::snprintf(field, sizeof field, "%.6s", reply);
  const double r = StrToDouble(field);
  std::snprintf(field, sizeof field, "%.7s", reply + 7);
  const double d = StrToDouble(field);
  if (!(r >= 0 && r < 24 && d >= -90 && d <= 90)) return false;
  *ra = r;
  *dec = d;
  return true;
}

int OpenByPosition(uint32_t baud, const char* drive, int (*readPosition)(double* ra, double* dec)) {
  ShowWaitCursor(1);
  const int opened = OpenSerialPort(Preferences.ScopePort, baud);
  HideWaitCursor(0);
  if (!opened) {
    ShowInfo("Fail to open serial connection", "");
    return 0;
  }
  double ra = 0, dec = 0;
  if (readPosition(&ra, &dec)) return 1;
  ShowInfo(std::string("Fail to open ") + drive + " connection", "");
  CloseSerialPort();
  return 0;
}

int ServoCatOpen() { return OpenByPosition(kServocatBaud, "ServoCat", ServoCatGetRaDec); }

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
