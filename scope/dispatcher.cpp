#include "scope/dispatcher.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "skyview/chart_scope.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "compute/sidereal.h"
#include "compute/site_reduction.h"
#include "ephemeris/observer_altaz.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "scope/alignment.h"
#include "scope/connect_report.h"
#include "scope/encoders.h"
#include "scope/lx200.h"
#include "scope/nexstar.h"
#include "scope/pointing_model.h"
#include "scope/poll_guard.h"
#include "services/serial_port.h"
#include "scope/servocat.h"
#include "scope/siderealtech.h"
#include "scope/skycommander.h"
#include "scope/takahashi.h"
#include "shell/device_utils.h"
#include "shell/form_state.h"
#include "shell/forms.h"

namespace {

constexpr double kDispatcherRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.0174532925199433;
constexpr uint32_t kDispatcherSkyChartForm = 1900;
constexpr uint32_t kScopeControlForm = 2400;

struct Clock6 {
  int year, month, day, hour, minute, second;
};

Clock6 DeviceClock() {
  Clock6 c{};
  GetLocalDateTime(&c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second);
  return c;
}

double DeviceLst() {
  const Clock6 c = DeviceClock();
  return LocalSiderealTime(c.year, c.month, c.day, c.hour, c.minute, c.second, ObserverSite.Longitude,
                           ObserverSite.GmtOffset);
}

const DriveFamily* Family(int driveId) {
  const int f = DriveFamilyOf(driveId);
  return f < 0 ? nullptr : &DriveFamilies[f];
}

bool OwnAlignmentDone() { return Preferences.AlignMethod == 0 && IsAlignDone(); }

// An alt-azimuth reading to the sky, for the device clock's sidereal time.
void HorizonToSky(double az, double alt, double* ra, double* dec) {
  AltAzToRaDec(DeviceLst(), az * kDegToRad, alt * kDegToRad, ra, dec);
}

// SiderealTech stops everything with its one stop.
int SiderealTechStopAll() { return SiderealTechStop(0); }

// Axis readings of an alt-azimuth mount: azimuth [0, 360], altitude [-90, 90].
bool AxesOnTheSphere(double az, double alt) { return az >= 0 && az <= 360 && alt >= -90 && alt <= 90; }

constexpr char kOutsideTheSky[] = "The mount reported a place outside the sky";

// A reading's place is in the sky (on the horizon grid for axis readings);
// the encoder boxes' shaft angles are folded by their reader and are no
// place before the alignment.
bool ReadingInRange(const DriveFamily& f, bool axes, double first, double second) {
  if (f.encoderGoto) return true;
  return axes ? AxesOnTheSphere(first, second) : ScopePlaceInSky(first, second);
}

struct PollRecord {
  int failures = 0;      // failed polls in a row
  bool linkLost = false;  // the last failure closed the link
  bool stopped = false;  // a failure was said; no poll until the user acts
  bool waiting = false;  // a failure not yet said
  std::string reason1, reason2;
};
PollRecord polls;

// The link to the mount is open on the chosen port (a simulated mount or an
// encoder box keeps its own state: its connect is cheap).
bool MountLinkOpen() { return IsSerialPortOpen() && OpenSerialPortRow() == Preferences.ScopePort; }

// A family's connect; a failure is said in one box naming the port and why.
int Connect(const DriveFamily& f) {
  return ConnectSayingWhy(f.connect, f.name, f.encoderGoto ? "encoder box" : "mount");
}

}  // namespace

DriveFamily DriveFamilies[kFamilyCount] = {
    {"Encoder", EncoderConnect, EncoderDisconnect, EncoderGetRaDec, EncoderGetAzAlt, EncoderGoto, nullptr,
     nullptr, nullptr, nullptr, nullptr, "Failed to get Encoder RA and Dec", "Failed to get Encoder Az and Alt",
     false, false, false, false, true},
    {"Meade", MeadeConnect, MeadeDisconnect, MeadeGetRaDec, nullptr, MeadeGotoRaDec, MeadeSetSlewRate, MeadeMove,
     MeadeStopMove, MeadeStopAll, nullptr, "Failed to get Meade RA and Dec.", nullptr, true, false, true, false,
     false},
    {"Magellan", MeadeConnect, MeadeDisconnect, MeadeGetRaDec, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, "Failed to get Meade RA and Dec.", nullptr, true, false, false, false, false},
    {"Nexstar 5&8", NexstarOpen, NexstarClose, NexstarGetRaDec, nullptr, NexstarGotoRaDec, nullptr, nullptr,
     nullptr, nullptr, nullptr, "Failed to get Celestron RA and Dec", nullptr, false, true, false, true, false},
    {"Celestron", NexstarOpen, NexstarClose, NexstarGetRaDec, nullptr, NexstarGotoRaDec, NexstarSetSlewRate,
     NexstarMove, StopSlew, NexstarStopGoto, nullptr, "Failed to get Celestron RA and Dec", nullptr, false, true,
     true, false, false, NexstarSendStop},
    {"ServoCat", ServoCatOpen, ServoCatClose, ServoCatGetRaDec, nullptr, ServoCatGotoRaDec, nullptr, nullptr,
     nullptr, nullptr, nullptr, "Failed to get Servocat RA and Dec", nullptr, false, false, false, true, false},
    {"Takahashi", TakahashiOpen, TakahashiClose, TakahashiGetRaDec, nullptr, TakahashiGotoRaDec,
     TakahashiSetSlewRate, TakahashiMove, TakahashiStopMove, TakahashiStopAll, TakahashiSetLst,
     "Failed to get Takahashi RA and Dec", nullptr, false, true, true, false, false},
    {"SiderealTech", SiderealTechOpen, SiderealTechClose, SiderealTechGetRaDec, SiderealTechGetAxes,
     SiderealTechGotoRaDec, SiderealTechSetSlewRate, SiderealTechMove, SiderealTechStop, SiderealTechStopAll, nullptr,
     "Failed to get SiderealTech RA and Dec", "Failed to get SiderealTech RA and Dec", false, false, true, false,
     false},
    {"SkyCommander", SkyCommanderOpen, SkyCommanderClose, SkyCommanderGetRaDec, nullptr, SkyCommanderGotoRaDec,
     nullptr, nullptr, nullptr, nullptr, nullptr, "Failed to get SkyCommander RA and Dec.", nullptr, false, false,
     false, false, false},
};

GotoTargetRecord LastGotoTarget;

int DriveFamilyOf(int driveId) {
  switch (driveId) {
    case 1: case 3: case 4: case 11: case 12: case 16: case 21: return kFamilyEncoder;
    case 2: case 5: case 17: return kFamilyLx200;
    case 6: case 7: return kFamilyMagellan;
    case 8: return kFamilyNexstar8;
    case 9: case 10: case 15: return kFamilyNexstar;
    case 13: return kFamilyServoCat;
    case 14: return kFamilyTakahashi;
    case 18: return kFamilySiderealTech;
    case 19: return kFamilySkyCommander;
    default: return -1;
  }
}

bool ScopePlaceInSky(double ra, double dec) { return ra >= 0 && ra < 24 && dec >= -90 && dec <= 90; }

int ScopeConnect() {
  ResumeScopePolling();
  const int id = Preferences.ScopeDrive;
  if (const DriveFamily* f = Family(id)) return Connect(*f);
  if (id == 0)
    ShowInfo("Sorry, no scope drive is selected", "");
  else if (id == 100 || id == 101)
    ShowInfo("Scope Connect not supported for the drive you selected", "");
  else
    ShowInfo("Unknown scope drive", "");
  return 0;
}

int ScopeDisconnect() {
  const int id = Preferences.ScopeDrive;
  if (const DriveFamily* f = Family(id)) return f->disconnect();
  if (id == 0 || id == 100 || id == 101)
    ShowInfo("Disconnect scope not supported", "");
  else
    ShowInfo("Unknown scope drive.", "");
  return 0;
}

int ScopeGetRaDec(double* ra, double* dec) {
  *ra = 0;
  *dec = 0;
  const int id = Preferences.ScopeDrive;
  const DriveFamily* f = Family(id);
  if (!f) {
    if (id == 0) ShowInfo("No drive is selected in Preference", "");
    if (id == 100) ShowInfo("Read not yet implemented for PowerFlex", "");
    if (id == 101) ShowInfo("Read not yet implemented for Dynastar", "");
    return 0;
  }
  if (f->setLst) f->setLst(DeviceLst());
  const int connected = Connect(*f);
  if (f->keepsLinkAfterRead) {
    if (!connected) {
      f->disconnect();
      return 0;
    }
    int read = f->getRaDec(ra, dec);
    if (read && !ReadingInRange(*f, false, *ra, *dec)) {
      read = 0;
      ShowInfo(f->readFailed, kOutsideTheSky);
    } else if (!read) {
      ShowInfo(f->readFailed, "");
    }
    return read;
  }
  int result = connected;
  if (connected) {
    if (Preferences.MountType == 0 || !f->getAxes) {
      result = f->getRaDec(ra, dec);
      if (result && !ReadingInRange(*f, false, *ra, *dec)) {
        result = 0;
        ShowInfo(f->readFailed, kOutsideTheSky);
      } else if (!result) {
        ShowInfo(f->readFailed, "");
      }
    } else if (Preferences.MountType == 1 || !f->encoderGoto) {
      result = f->getAxes(ra, dec);
      if (result && !ReadingInRange(*f, true, *ra, *dec)) {
        result = 0;
        ShowInfo(f->readAxesFailed, kOutsideTheSky);
      } else if (!result) {
        ShowInfo(f->readAxesFailed, "");
      }
    }
    // An encoder box on a mount of another type reads nothing.
  }
  f->disconnect();
  return result;
}

int ScopePollPosition(double* ra, double* dec) {
  const int id = Preferences.ScopeDrive;
  // No drive: nothing to read, and nothing to say at every polls.
  if (id == 0) return 0;
  if (PollUnderWay() || polls.stopped) return -1;
  const DriveFamily* f = Family(id);
  int read = 0;
  std::string reason1, reason2;
  {
    PollBracket bracket;
    if (!f) {
      ShowInfo(id == 100 || id == 101 ? "Get position not supported" : "Unknown scope drive", "");
    } else if (MountLinkOpen() || Connect(*f)) {
      if (f->getAxes && Preferences.MountType == 1) {
        read = f->getAxes(ra, dec) == 1;
        if (read && !ReadingInRange(*f, true, *ra, *dec)) {
          read = 0;
          ShowInfo(f->readAxesFailed, kOutsideTheSky);
        }
        if (read && !OwnAlignmentDone()) HorizonToSky(*ra, *dec, ra, dec);
      } else {
        read = f->getRaDec(ra, dec) == 1;
        if (read && !ReadingInRange(*f, false, *ra, *dec)) {
          read = 0;
          ShowInfo(f->readFailed, kOutsideTheSky);
        }
      }
      if (!read && bracket.text1().empty()) ShowInfo(f->readFailed, "");
    }
    reason1 = bracket.text1();
    reason2 = bracket.text2();
  }
  if (!read) {
    ++polls.failures;
    polls.linkLost = !SimulationFlag && !MountLinkOpen();
    polls.waiting = true;
    polls.reason1 = reason1;
    polls.reason2 = reason2;
    return 0;
  }
  polls.failures = 0;
  polls.waiting = false;
  if (OwnAlignmentDone()) {
    // Telescope readings to the sky.
    const double first = Preferences.MountType == 0 ? *ra * 15 : *ra;
    const Clock6 c = DeviceClock();
    const double time = (c.hour + c.minute / 60.0 + c.second / 3600.0) * 15;
    TelescopeToEquatorial(time, first, *dec, ra, dec);
  }
  return 1;
}

int ScopeGetPosition(double* ra, double* dec) { return ScopePollPosition(ra, dec) == 1 ? 1 : 0; }

uint8_t ScopeReadingFrame() {
  const DriveFamily* f = Family(Preferences.ScopeDrive);
  return f ? f->readingFrame : static_cast<uint8_t>(kFrameOfDate);
}

bool ScopePollGivesUp() { return polls.waiting && (polls.linkLost || polls.failures >= kScopePollTries); }

void ReportScopePollFailure() {
  if (!polls.waiting || polls.stopped) return;
  polls.waiting = false;
  polls.stopped = true;
  // What the line saw, before the close below forgets it.
  const SerialLinkRecord line = SerialLinkSinceOpen();
  if (const DriveFamily* f = Family(Preferences.ScopeDrive)) {
    PollBracket quiet;  // closing says nothing more
    f->disconnect();
  }
  const std::string path = SerialPortPath(Preferences.ScopePort);
  const std::string port = path.empty() ? std::string("no port") : path;
  // The box is headed by what failed: the port that could not be opened,
  // the device that went away, else the mount that did not answer.
  if (!line.openFailure.empty()) {
    const size_t colon = line.openFailure.find(": ");
    if (colon == std::string::npos)
      ShowPollBox(line.openFailure, "");
    else
      ShowPollBox(line.openFailure.substr(0, colon), line.openFailure.substr(colon + 2));
    return;
  }
  if (line.hungUp && !line.path.empty()) {
    ShowPollBox("The serial device " + line.path + " was disconnected", "");
    return;
  }
  const std::string text1 = "No answer from the mount on " + port;
  std::string reason = polls.reason1;
  // A failed connect's reason may say the headline again.
  if (!polls.reason2.empty() && polls.reason2 != path && polls.reason2 != text1)
    reason += (reason.empty() ? "" : "\n") + polls.reason2;
  ShowPollBox(text1, reason);
}

void ResumeScopePolling() {
  polls = PollRecord{};
}

int ScopePollingStopped() { return polls.stopped ? 1 : 0; }

namespace {

// What a goto hands the drive: the place reduced by the mode at the device
// clock (the moment the mount moves), and the mount's place for it through
// the pointing model or the program's own two-star alignment (an encoder box
// and a missing alignment take the reduced place as it is).
struct MountPlace {
  double skyRa, skyDec, altitude, azimuth;  // reduced: hours, degrees
  double ra, dec;                           // for the mount
};
MountPlace PlaceForMount(double ra, double dec, int mode, const DriveFamily* f) {
  const Clock6 c = DeviceClock();
  MountPlace p{ra, dec, 0, 0, 0, 0};
  ApparentAltAz(ra, dec, &p.skyRa, &p.skyDec, &p.altitude, &p.azimuth, mode, c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  p.ra = p.skyRa;
  p.dec = p.skyDec;
  if (Preferences.AlignMethod == 1) {
    double raDeg = p.ra * 15;
    ApplyPointingModel(&raDeg, &p.dec, DeviceLst());
    p.ra = raDeg / 15;
  } else if (IsAlignDone() && !(f && f->encoderGoto)) {
    char timeText[16];
    std::snprintf(timeText, sizeof timeText, "%02d:%02d:%02d", c.hour, c.minute, c.second);
    AlignStarRecord star;
    star.Time = HMSStrToDeg(timeText);
    star.Ra = p.ra * 15;
    star.Dec = p.dec;
    EquatorialToTelescope(&star);
    const double turn = 2 * std::numbers::pi;
    if (Preferences.MountType == 1) star.CHor = turn - star.CHor;
    ApplyMountErrors(&star.CElv, &star.CHor);
    if (Preferences.MountType == 1) star.CHor = turn - star.CHor;
    p.ra = star.CHor * kDispatcherRadToDeg / 15;
    p.dec = star.CElv * kDispatcherRadToDeg;
  }
  return p;
}

}  // namespace

int ScopeSync(double ra, double dec, int mode) {
  const MountPlace p = PlaceForMount(ra, dec, mode, Family(Preferences.ScopeDrive));
  return MeadeSyncRaDec(p.ra, p.dec);
}

void GotoMomentNote(char* out, size_t outSize) {
  if (outSize == 0) return;
  out[0] = 0;
  const Clock6 c = DeviceClock();
  if (Preferences.TimeUpdate == 0 || CurrentYear == 0 ||
      (c.year == CurrentYear && c.month == CurrentMonth && c.day == CurrentDay && c.hour == CurrentHour &&
       c.minute == CurrentMinute))
    return;
  char date[16];
  DateToStrShort(date, CurrentDay, CurrentMonth, CurrentYear, sizeof date);
  std::snprintf(out, outSize, "Its place now, not at %s %02d:%02d", date, CurrentHour, CurrentMinute);
}

void ScopeGoto(double ra, double dec, int mode) {
  const int id = Preferences.ScopeDrive;
  const DriveFamily* f = Family(id);
  const MountPlace p = PlaceForMount(ra, dec, mode, f);
  const double gotoRa = p.ra, gotoDec = p.dec, altitude = p.altitude, azimuth = p.azimuth;
  GotoTargetRecord target{p.skyRa, p.skyDec, true};
  GotoMomentNote(target.note, sizeof target.note);
  if (Preferences.AlignMethod != 1) {
    if (!IsAlignDone())
      ShowInfo("Please first perform the 2-star alignment", "");
    else if (f && f->encoderGoto)
      SetScopeTarget(gotoRa, gotoDec);
  }

  int result = 0;
  if (id == 0 || (f && !f->gotoRaDec)) {
    char raText[64], decText[64], azText[64], altText[64], sky[400], scope[200];
    HMSToStr(raText, ra, sizeof raText);
    DMSToStr(decText, dec, sizeof decText);
    DMSToStr(azText, azimuth, sizeof azText);
    DMSToStr(altText, altitude, sizeof altText);
    std::snprintf(sky, sizeof sky, "Sky position:\nRa:%s\nDec:%s\nAzt:%s\nAlt:%s\n%s%s", raText, decText, azText,
                  altText, target.note, *target.note ? "\n" : "");
    if (Preferences.MountType == 1) {
      DMSToStr(raText, gotoRa * 15, sizeof raText);
      DMSToStr(decText, gotoDec, sizeof decText);
      std::snprintf(scope, sizeof scope, "Scope Position:\nAzt:%s\nAlt:%s", raText, decText);
    } else {
      HMSToStr(raText, gotoRa, sizeof raText);
      DMSToStr(decText, gotoDec, sizeof decText);
      std::snprintf(scope, sizeof scope, "Scope Position:\nRa:%s\nDec:%s", raText, decText);
    }
    ShowInfo(sky, scope);
  } else if (f && f->encoderGoto) {
    f->gotoRaDec(gotoRa, gotoDec);
  } else if (f) {
    if (f->setLst) f->setLst(DeviceLst());
    if (Connect(*f)) {
      const int answer = f->gotoRaDec(gotoRa, gotoDec);
      const bool good = f->gotoZeroIsSuccess ? answer == 0 : answer != 0;
      if (!good) ShowInfo("Goto failed", "");
      if (!good || f->closeAfterGoto) f->disconnect();
      if (good && f->gotoOpensControl) result = 1;
      // No form shows the target of this drive's goto: the note is said here.
      if (good && !f->gotoOpensControl && *target.note) ShowInfo(target.note, "");
    }
  } else if (id == 100) {
    ShowInfo("Goto not yet implemented for PowerFlex", "");
  } else if (id == 101) {
    ShowInfo("Goto not yet implemented for Dynastar", "");
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "Unknown scope drive: %d", id);
    ShowInfo(text, "");
  }

  // The chart that follows the scope stays in front.
  if (GetCurrentFormId() == kDispatcherSkyChartForm && ScopeTracking) return;
  if (result == 1) {
    LastGotoTarget = target;
    OpenScopeControl(0);
  }
}

namespace {

// A held key's move or stop: the driver's words are held back, and a
// command the mount did not take is kept as a failed poll that gives up at
// once (the first failure's reason is kept). 1 when taken or nothing to do.
int HeldKeyCommand(int (*command)(int), int direction) {
  if (!command) return 1;
  int done = 0;
  std::string reason1, reason2;
  {
    PollBracket bracket;
    done = command(direction);
    reason1 = bracket.text1();
    reason2 = bracket.text2();
  }
  if (done) return 1;
  if (!polls.waiting) {
    polls.reason1 = reason1;
    polls.reason2 = reason2;
  }
  polls.failures = kScopePollTries;
  polls.linkLost = polls.linkLost || (!SimulationFlag && !MountLinkOpen());
  polls.waiting = true;
  return 0;
}

// The manual operations: the families that have them; the others do nothing;
// an id that is no drive is refused.
template <typename Op>
void Manual(Op op, const char* refusal) {
  const int id = Preferences.ScopeDrive;
  if (const DriveFamily* f = Family(id)) {
    op(*f);
    return;
  }
  if (id == 0 || id == 100 || id == 101) return;
  ShowInfo(refusal, "");
}

}  // namespace

void ScopeSetSlewRate(int rate) {
  Manual([rate](const DriveFamily& f) { if (f.setSlewRate) f.setSlewRate(rate); }, "Unknown scope drive.");
}
int ScopeStartMove(int direction) {
  int done = 1;
  Manual([direction, &done](const DriveFamily& f) { done = HeldKeyCommand(f.move, direction); },
         "Unknown scope drive");
  return done;
}
int ScopeStopMove(int direction) {
  int done = 1;
  Manual([direction, &done](const DriveFamily& f) { done = HeldKeyCommand(f.stopMove, direction); },
         "Unknown scope drive.");
  return done;
}
void ScopeStopAll() {
  Manual([](const DriveFamily& f) { if (f.stopAll) f.stopAll(); }, "Unknown scope drive.");
}

void ScopeStopWithoutWaiting() {
  const DriveFamily* f = Family(Preferences.ScopeDrive);
  if (!f) return;
  int (*stop)() = f->stopWithoutReply ? f->stopWithoutReply : f->stopAll;
  // The simulated mount stops in memory; a real one only on a link that is
  // open: a closing program opens no port.
  if (!stop || (!SimulationFlag && !MountLinkOpen())) return;
  InfoSink previous = SetInfoSink([](std::string_view, std::string_view) {});
  stop();
  SetInfoSink(std::move(previous));
}

int OpenScopeControl(int connect) {
  if (connect) {
    // A connect that opens the port waits on the device: the form says so
    // before the wait.
    const DriveFamily* f = Family(Preferences.ScopeDrive);
    const bool simulated = SimulationFlag && f && (f->connect == MeadeConnect || f->connect == EncoderConnect);
    std::optional<AskingDeviceNotice> notice;
    if (f && !simulated && !MountLinkOpen())
      notice.emplace(f->encoderGoto ? "encoder box" : "mount", SerialPortPath(Preferences.ScopePort));
    if (!ScopeConnect()) return 0;
  }
  GotoForm(kScopeControlForm);
  return 1;
}

int EncoderGoto(double ra, double dec) {
  SetScopeTarget(ra, dec);
  OpenScopeControl(1);
  return 1;
}
