// The GPS button of the Location form: one block of NMEA 0183 read from the
// receiver on GpsPort at 4800 baud, its position turned into the form's
// latitude and longitude texts ("dd:mm:ss N", "ddd:mm:ss E").
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

inline constexpr int kGpsBufferSize = 1024;
inline constexpr int kGpsReadTarget = 800;  // reading stops once this many bytes are in
inline constexpr int kGpsReadChunk = 80;
inline constexpr int kGpsMaxEmptyReads = 10;  // one more and the reading gives up
inline constexpr int kGpsScanWindow = 720;    // a '$' at or past this is not read
inline constexpr unsigned kGpsBaud = 4800;
inline constexpr size_t kGpsTextSize = 16;

// What a scan found. Position: a fix was read (from GGA, or else from the last
// RMC). NoFix: sentences were there but none held a fix. NoSentence: nothing
// valid. NoData: the receiver sent nothing. BadPosition: a sentence reported a
// fix whose coordinates are no place on the Earth (a wiring or format fault,
// not the sky). Cancelled: the user stopped the reading. NoPort: no GPS port
// is chosen in the preferences.
enum class GpsOutcome { Position, NoData, NoFix, NoSentence, BadPosition, Cancelled, NoPort };

struct GpsScan {
  GpsOutcome outcome = GpsOutcome::NoSentence;
  bool fromGga = false;  // the position came from a GGA sentence
  char latitude[kGpsTextSize] = {};
  char longitude[kGpsTextSize] = {};
  // BadPosition: the first such sentence's coordinate fields as received.
  char badFields[64] = {};
};

// Field k of a sentence given from just after its name (the comma there opens
// field 1): 1 when the field exists, ends with ',' or '*' inside the text and
// fits in out with its terminator; out is empty otherwise.
int NmeaField(std::string_view sentence, int k, char* out, size_t outSize);
// "ddmm.mmm" and "N"/"S" → "dd:mm:ss N", the seconds from the minutes'
// fraction, rounded. "dddmm.mmm" and "E"/"W" → "ddd:mm:ss E". Digits that are
// not an angle in range, or another hemisphere letter, give an empty text.
void FormatNmeaLatitude(char* out, size_t outSize, const char* digits, const char* hemisphere);
void FormatNmeaLongitude(char* out, size_t outSize, const char* digits, const char* hemisphere);

// Scans the sentences beginning in the first 720 bytes of a block: GGA and RMC
// from any talker, checksum checked when present, a sentence cut off by the
// end of the block dropped, no-fix sentences skipped. The first GGA with a fix
// ends the scan.
GpsScan ScanNmea(std::string_view block);

// Reads up to 800 bytes from the open port in reads of 80 and scans them:
// 1 when a GGA position was found. Either text may be filled from an RMC.
int GpsReadPosition(char* latitude, size_t latitudeSize, char* longitude, size_t longitudeSize);
// The whole reading on GpsPort: the outcome, and the texts when a position was
// found. Shows one message naming the cause when nothing was found (the
// serial layer reports its own failures; with no port chosen, where to choose
// one). cancelled, when given, is asked between the reads of the port: true
// ends the reading at once (Cancelled, nothing said), so that the caller's
// form can stay responsive.
GpsOutcome GpsReadSite(char* latitude, size_t latitudeSize, char* longitude, size_t longitudeSize,
                       const std::function<bool()>& cancelled = {});
// GpsReadSite, then a position's texts read into the current site (latitude
// with its sine and cosine; 'S' and 'E' negative). The site stays otherwise.
GpsOutcome GpsReadIntoSite(char* latitude, size_t latitudeSize, char* longitude, size_t longitudeSize);
