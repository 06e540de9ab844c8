#include "scope/skycommander.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "compute/number_text.h"
#include "platform/core/info.h"
#include "services/serial_port.h"
#include "scope/servocat.h"
#include "shell/text_buffer.h"

namespace {

constexpr uint32_t kSkycommanderBaud = 9600;
constexpr int kSkycommanderReplyLength = 16;

void SkycommanderTrace(const char* label, const char* text) {
  if (IsSerialTrace()) ShowInfo(label, text);
}

// Three decimals with at least two integer digits.
void TwoDigits(char* out, size_t outSize, double value) {
  char digits[32];
  DoubleToStr(digits, value, 3, sizeof digits);
  const char* point = std::strchr(digits, '.');
  const bool oneDigit = point && point - digits == 1;
  std::snprintf(out, outSize, "%s%s", oneDigit ? "0" : "", digits);
}

}  // namespace

void FormatSkyCommanderGoto(char* out, int outSize, double ra, double dec) {
  char raText[40], decText[40];
  double hours = std::fmod(ra, 24.0);
  if (hours < 0) hours += 24.0;
  TwoDigits(raText, sizeof raText, hours);
  // A time rounded up to 24.000 h is 00.000.
  if (std::strcmp(raText, "24.000") == 0) std::snprintf(raText, sizeof raText, "00.000");
  TwoDigits(decText, sizeof decText, std::fabs(dec));
  std::snprintf(out, static_cast<size_t>(outSize), "L0 %s %c%s\n", raText, dec < 0 ? '-' : '+', decText);
}

bool ParseSkyCommanderReply(const char* reply, int length, double* ra, double* dec) {
  // A cut reply would lose digits of the declination.
  if (!reply || length < kSkycommanderReplyLength) return false;
  const int decLength = kSkycommanderReplyLength - 8;
  if (!IsDecimalField(reply, 7) || !IsDecimalField(reply + 8, decLength)) return false;
  char field[32];
  std::snprintf(field, sizeof field, "%.7s", reply);
  const double r = StrToDouble(field);
  std::snprintf(field, sizeof field, "%.*s", decLength, reply + 8);
  const double d = StrToDouble(field);
  if (!(r >= 0 && r < 24 && d >= -90 && d <= 90)) return false;
  *ra = r;
  *dec = d;
  return true;
}

int SkyCommanderOpen() { return OpenByPosition(kSkycommanderBaud, "SkyCommander", SkyCommanderGetRaDec); }

int SkyCommanderClose() {
  CloseSerialPort();
  return 1;
}

int SkyCommanderGetRaDec(double* ra, double* dec) {
  SkycommanderTrace("Query Position", "\\n");
  DropSerialInput();
  if (!WriteSerial("\r", 1)) {
    CloseSerialPort();
    return 0;
  }
  const int got = ReadSerial(txtBuffer, kSkycommanderReplyLength);
  txtBuffer[got < 0 ? 0 : got] = '\0';
  SkycommanderTrace("Receive :", txtBuffer);
  if (got <= 0) return 0;
  return ParseSkyCommanderReply(txtBuffer, got, ra, dec) ? 1 : 0;
}

int SkyCommanderGotoRaDec(double ra, double dec) {
  FormatSkyCommanderGoto(txtBuffer, kTxtBufferSize, ra, dec);
  SkycommanderTrace("GotoEQ:Set ra", txtBuffer);
  DropSerialInput();
  if (!WriteSerial(txtBuffer, static_cast<int>(std::strlen(txtBuffer)))) {
    ShowInfo("Fail to send string", txtBuffer);
    return 0;
  }
  char c = 0;
  if (ReadSerial(&c, 1) == 1 && c == 'A') return 1;
  ShowInfo("Fail to get SkyCommander ack for ra & dec set.", "");
  return 0;
}
