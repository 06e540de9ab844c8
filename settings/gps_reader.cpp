/*
 * Collects a block of NMEA text from the serial port and gets the observer's position from it.
 * ReadBlock gathers the bytes, ScanNmea picks a sentence and cuts it into fields, and the format
 * functions turn those into degree texts, which GpsReadIntoSite parses for the site. ScanNmea
 * itself touches no port and depends on the block alone. GpsReadSite opens and closes the port
 * around its read, whereas GpsReadPosition needs it open already.
 */
#include "settings/gps_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/info.h"
#include "records/preferences.h"
#include "services/serial_port.h"
#include "services/location_site.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "ddmm.mmm" with degDigits degree digits: total whole seconds, or -1.
long NmeaSeconds(const char* digits, int degDigits, int maxDegrees) {
  const size_t length = std::strlen(digits);
  // This makes m[0] and m[1] below real characters and m[2] at worst the terminator.
  if (length < static_cast<size_t>(degDigits) + 2) return -1;
  int degrees = 0;
  for (int i = 0; i < degDigits; ++i) {
    if (!IsDigit(digits[i])) return -1;
    degrees = degrees * 10 + (digits[i] - '0');
  }
  // Minutes: two digits, then an optional fraction.
  const char* m = digits + degDigits;
  if (!IsDigit(m[0]) || !IsDigit(m[1])) return -1;
  double minutes = (m[0] - '0') * 10 + (m[1] - '0');
  if (m[2] != '\0') {
    if (m[2] != '.') return -1;
    double scale = 0.1;
    for (const char* p = m + 3; *p; ++p, scale /= 10) {
      if (!IsDigit(*p)) return -1;
      minutes += (*p - '0') * scale;
    }
  }
  if (minutes >= 60) return -1;
  // Rounding the total, not the seconds alone, lets a carry run through: "4859.999" has 3599.94
  // seconds of minutes, rounds to 3600 and comes out as 49:00:00.
  const long total = degrees * 3600L + std::lround(minutes * 60);
  // The limit itself is allowed: "9000.000" gives 324000 and passes, "9000.010" rounds to 324001
  // and is refused.
  return total > maxDegrees * 3600L ? -1 : total;
}

void FormatNmeaAngle(char* out, size_t outSize, const char* digits, const char* hemisphere, int degDigits,
                     int maxDegrees, const char* letters) {
  if (!out || outSize == 0) return;
  out[0] = '\0';
  if (!digits || !hemisphere) return;
  // Blanks and tabs before the letter are skipped; only its first character counts.
  while (*hemisphere == ' ' || *hemisphere == '\t') ++hemisphere;
  const char letter = *hemisphere;
  if (letter == '\0' || (letter != letters[0] && letter != letters[1])) return;
  const long total = NmeaSeconds(digits, degDigits, maxDegrees);
  if (total < 0) return;
  // Degrees are padded to the width they had in the sentence, so "01131.000" with E becomes
  // "011:31:00 E".
  const int n = std::snprintf(out, outSize, "%0*ld:%02ld:%02ld %c", degDigits, total / 3600, total / 60 % 60,
                              total % 60, letter);
  // A text cut short could pass for another position, so one that does not fit is emptied.
  if (n < 0 || static_cast<size_t>(n) >= outSize) out[0] = '\0';
}

// The sentence from its '$' to just before '*', CR or LF. Empty when it is cut
// off by the end of the block or by another '$', or its checksum is wrong.
std::string_view SentenceAt(std::string_view block, size_t start) {
  // The checksum is the XOR of the characters between '$' and '*', neither included.
  uint8_t sum = 0;
  for (size_t i = start + 1; i < block.size(); ++i) {
    const char c = block[i];
    if (c == '*') {
      if (i + 2 >= block.size()) return {};  // checksum cut off
      const int high = HexValue(block[i + 1]), low = HexValue(block[i + 2]);
      if (high < 0 || low < 0 || ((high << 4) | low) != sum) return {};
      return block.substr(start + 1, i - start - 1);
    }
    // A sentence that ends without '*' carries no checksum and is accepted untested.
    if (c == '\r' || c == '\n') return block.substr(start + 1, i - start - 1);
    if (c == '$' || c == '\0') return {};
    sum ^= static_cast<uint8_t>(c);
  }
  return {};
}

bool Talker(std::string_view s) {
  static constexpr const char* kTalkers[] = {"GP", "GN", "GL", "GA", "BD"};
  for (const char* t : kTalkers)
    if (s.substr(0, 2) == t) return true;
  return false;
}

enum class Kind { Other, Gga, Rmc };

Kind SentenceKind(std::string_view s) {
  // The length test comes first because it covers s[5] here and the substr(5) ScanNmea makes on an
  // accepted sentence.
  if (s.size() < 6 || !Talker(s) || s[5] != ',') return Kind::Other;
  const std::string_view name = s.substr(2, 3);
  if (name == "GGA") return Kind::Gga;
  if (name == "RMC") return Kind::Rmc;
  return Kind::Other;
}

std::string ReadBlock(const std::function<bool()>& cancelled = {}, bool* wasCancelled = nullptr) {
  // A full chunk may still be asked for when count is kGpsReadTarget - 1, so kGpsBufferSize must
  // be at least kGpsReadTarget + kGpsReadChunk - 1.
  std::string block(kGpsBufferSize, '\0');
  // Empty reads are counted over the whole block and not reset when bytes arrive, which bounds the
  // waiting on a receiver that sends in dribbles.
  int count = 0, empty = 0;
  while (count < kGpsReadTarget) {
    // Asked before each read, so a cancel takes effect once the read in progress returns; the
    // bytes gathered so far are still handed back.
    if (cancelled && cancelled()) {
      if (wasCancelled) *wasCancelled = true;
      break;
    }
    const int got = ReadSerial(block.data() + count, kGpsReadChunk);
    if (got > 0) {
      count += got;
      continue;
    }
    // A hung-up device was closed by the serial layer, which said so.
    if (!IsSerialPortOpen() || ++empty > kGpsMaxEmptyReads) break;
  }
  block.resize(static_cast<size_t>(count));
  return block;
}

}  // namespace

int NmeaField(std::string_view sentence, int k, char* out, size_t outSize) {
  if (!out || outSize == 0) return 0;
  out[0] = '\0';
  if (k < 1) return 0;
  size_t i = 0;
  int commas = 0;
  // Field k starts after the k-th comma; '*' ends the sentence's fields.
  while (commas < k) {
    if (i >= sentence.size() || sentence[i] == '*') return 0;
    if (sentence[i] == ',') ++commas;
    ++i;
  }
  // For ",123519,4807.038,N" and k = 2 the walk stops here at the '4', just past the second comma.
  const size_t start = i;
  while (i < sentence.size() && sentence[i] != ',' && sentence[i] != '*') ++i;
  if (i >= sentence.size()) return 0;  // cut off
  const size_t length = i - start;
  // A field too long for out is refused rather than cut, since a shortened number would be a
  // different one.
  if (length >= outSize) return 0;
  std::memcpy(out, sentence.data() + start, length);
  out[length] = '\0';
  // An empty field also counts as found: 1 with an empty text, which ScanNmea relies on for a
  // blank fix quality.
  return 1;
}

void FormatNmeaLatitude(char* out, size_t outSize, const char* digits, const char* hemisphere) {
  FormatNmeaAngle(out, outSize, digits, hemisphere, 2, 90, "NS");
}

void FormatNmeaLongitude(char* out, size_t outSize, const char* digits, const char* hemisphere) {
  FormatNmeaAngle(out, outSize, digits, hemisphere, 3, 180, "EW");
}

GpsScan ScanNmea(std::string_view block) {
  GpsScan scan;
  if (block.empty()) {
    scan.outcome = GpsOutcome::NoData;
    return scan;
  }
  bool sawSentence = false, badFix = false;
  // Only the '$' has to lie inside the window; SentenceAt gets the whole block, so the sentence
  // may run on past it.
  const size_t window = std::min(block.size(), static_cast<size_t>(kGpsScanWindow));
  for (size_t i = 0; i < window; ++i) {
    if (block[i] != '$') continue;
    const std::string_view s = SentenceAt(block, i);
    const Kind kind = SentenceKind(s);
    if (kind == Kind::Other) continue;
    sawSentence = true;
    // The fields after the name, with a closing ',' so the last one is whole.
    char fields[96];
    const std::string_view body = s.substr(5);
    if (body.size() + 2 > sizeof fields) continue;
    std::memcpy(fields, body.data(), body.size());
    fields[body.size()] = ',';
    const std::string_view f(fields, body.size() + 1);
    char lat[16], ns[4], lon[16], ew[4], state[4];
    // GGA runs time, latitude, N/S, longitude, E/W, quality; RMC puts its status second, ahead of
    // the latitude, which moves the coordinates on by one.
    const int first = kind == Kind::Gga ? 2 : 3;
    const int stateField = kind == Kind::Gga ? 6 : 2;
    if (!NmeaField(f, stateField, state, sizeof state)) continue;
    // GGA: fix quality 0 or empty is no fix. RMC: status 'V' is a warning.
    if (kind == Kind::Gga ? (state[0] == '\0' || state[0] == '0') : state[0] != 'A') continue;
    // A fix from here on: coordinates that cannot be read are the receiver's
    // fault, said as such, never taken for a missing fix.
    const bool whole = NmeaField(f, first, lat, sizeof lat) && NmeaField(f, first + 1, ns, sizeof ns) &&
                        NmeaField(f, first + 2, lon, sizeof lon) && NmeaField(f, first + 3, ew, sizeof ew);
    char latText[kGpsTextSize] = "", lonText[kGpsTextSize] = "";
    if (whole) {
      FormatNmeaLatitude(latText, sizeof latText, lat, ns);
      FormatNmeaLongitude(lonText, sizeof lonText, lon, ew);
    }
    if (!latText[0] || !lonText[0]) {
      // Only the first unreadable fix is kept for the message; the scan goes on, as a later
      // sentence may be good.
      if (!badFix) {
        badFix = true;
        // The four coordinate fields as sent, each cut to 12 bytes.
        std::string shown;
        size_t at = 0;
        // Leaves at just past the comma before the latitude, counting the comma that f begins
        // with.
        for (int comma = 0; at < f.size() && comma < first; ++at)
          if (f[at] == ',') ++comma;
        for (int k = 0; k < 4 && at < f.size(); ++k) {
          // find gives npos when no comma is left, and the cap at f.size() turns that into the end
          // of the text.
          const size_t end = std::min(f.find(',', at), f.size());
          if (k) shown += ',';
          shown += std::string(f.substr(at, std::min<size_t>(end - at, 12)));
          at = end + 1;
        }
        std::snprintf(scan.badFields, sizeof scan.badFields, "%s", shown.c_str());
      }
      continue;
    }
    std::snprintf(scan.latitude, sizeof scan.latitude, "%s", latText);
    std::snprintf(scan.longitude, sizeof scan.longitude, "%s", lonText);
    scan.outcome = GpsOutcome::Position;
    // GGA ends the scan at once. An RMC position is kept while the scan goes on, so a later GGA
    // replaces it, and so does a later RMC.
    if (kind == Kind::Gga) {
      scan.fromGga = true;
      return scan;
    }
  }
  if (scan.outcome != GpsOutcome::Position)
    scan.outcome = badFix ? GpsOutcome::BadPosition : sawSentence ? GpsOutcome::NoFix : GpsOutcome::NoSentence;
  // A bad fix noted earlier is forgotten once another sentence gave a position.
  if (scan.outcome != GpsOutcome::BadPosition) scan.badFields[0] = '\0';
  return scan;
}

int GpsReadPosition(char* latitude, size_t latitudeSize, char* longitude, size_t longitudeSize) {
  const GpsScan scan = ScanNmea(ReadBlock());
  if (latitude && latitudeSize) std::snprintf(latitude, latitudeSize, "%s", scan.latitude);
  if (longitude && longitudeSize) std::snprintf(longitude, longitudeSize, "%s", scan.longitude);
  // A position from RMC fills both texts but still returns 0; only GGA gives 1.
  return scan.fromGga ? 1 : 0;
}

GpsOutcome GpsReadSite(char* latitude, size_t latitudeSize, char* longitude, size_t longitudeSize,
                       const std::function<bool()>& cancelled) {
  // Emptied before anything can fail, so the texts hold something only when the outcome is
  // Position.
  if (latitude && latitudeSize) latitude[0] = '\0';
  if (longitude && longitudeSize) longitude[0] = '\0';
  if (Preferences.GpsPort <= 0) {
    ShowInfo("No GPS port is chosen.",
             "Choose the receiver's port in the GPS Port row of Preference 1/6 "
             "(Settings > Preferences in the title menu).");
    return GpsOutcome::NoPort;
  }
  ResetSerialState();
  GpsScan scan;
  // readFailed starts true so that a port that does not open takes the same way out as one lost
  // while reading.
  bool readFailed = true, wasCancelled = false;
  if (OpenSerialPort(Preferences.GpsPort, kGpsBaud)) {
    scan = ScanNmea(ReadBlock(cancelled, &wasCancelled));
    // This must be worked out before CloseSerialPort, after which a closed port would no longer
    // mean a lost device. A position read before the device went away still counts.
    readFailed = !IsSerialPortOpen() && scan.outcome != GpsOutcome::Position;
  }
  CloseSerialPort();
  // Cancelling wins over any result, even a position already scanned, and shows no message.
  if (wasCancelled) return GpsOutcome::Cancelled;
  if (readFailed) return GpsOutcome::NoData;  // the serial layer said why
  switch (scan.outcome) {
    case GpsOutcome::Position:
      if (latitude && latitudeSize) std::snprintf(latitude, latitudeSize, "%s", scan.latitude);
      if (longitude && longitudeSize) std::snprintf(longitude, longitudeSize, "%s", scan.longitude);
      break;
    case GpsOutcome::NoData: ShowInfo("No data from the GPS receiver.", "Check the port and its speed (4800 baud)."); break;
    case GpsOutcome::NoFix: ShowInfo("The GPS receiver has no fix yet.", "Try again in the open sky."); break;
    case GpsOutcome::NoSentence:
      ShowInfo("No valid position sentence from the GPS receiver.", "It should send GGA or RMC at 4800 baud.");
      break;
    case GpsOutcome::BadPosition: {
      char text[160];
      std::snprintf(text, sizeof text, "Its fix reads \"%s\". Check the receiver's NMEA output settings.",
                    scan.badFields);
      ShowInfo("The GPS receiver sent a position that is no place on the Earth.", text);
      break;
    }
    case GpsOutcome::Cancelled:
    case GpsOutcome::NoPort: break;
  }
  return scan.outcome;
}

GpsOutcome GpsReadIntoSite(char* latitude, size_t latitudeSize, char* longitude, size_t longitudeSize) {
  char lat[kGpsTextSize], lon[kGpsTextSize];
  const GpsOutcome outcome = GpsReadSite(lat, sizeof lat, lon, sizeof lon);
  if (latitude && latitudeSize) std::snprintf(latitude, latitudeSize, "%s", lat);
  if (longitude && longitudeSize) std::snprintf(longitude, longitudeSize, "%s", lon);
  double latDeg = 0, lonDeg = 0;
  // The site changes only when both texts parse. Its own GmtOffset is passed back in, because the
  // scan yields no time zone.
  if (outcome == GpsOutcome::Position && ParseSiteLatitude(lat, &latDeg) && ParseSiteLongitude(lon, &lonDeg))
    SetObserverLocation(lonDeg, latDeg, ObserverSite.GmtOffset);
  return outcome;
}
