#include "scope/dispatcher.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "chart/chart_scope.h"
#include "compute/angle_format.h"
#include "compute/sidereal.h"
#include "compute/site_reduction.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "scope/encoders.h"
#include "scope/lx200.h"
#include "scope/nexstar.h"
#include "scope/pointing_model.h"
#include "scope/servocat.h"
#include "scope/siderealtech.h"
#include "scope/skycommander.h"
#include "scope/takahashi.h"
#include "shell/device_utils.h"
#include "shell/form_state.h"
#include "shell/forms.h"

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.0174532925199433;
constexpr uint32_t kSkyChartForm = 1900;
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
     true, false, false},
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

int ScopeConnect() {
  const int id = Preferences.ScopeDrive;
  if (const DriveFamily* f = Family(id)) return f->connect();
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
  const int connected = f->connect();
  if (f->keepsLinkAfterRead) {
    if (!connected) {
      f->disconnect();
      return 0;
    }
    const int read = f->getRaDec(ra, dec);
    if (!read) ShowInfo(f->readFailed, "");
    return read;
  }
  int result = connected;
  if (connected) {
    if (Preferences.MountType == 0 || !f->getAxes) {
      result = f->getRaDec(ra, dec);
      if (!result) ShowInfo(f->readFailed, "");
    } else if (Preferences.MountType == 1 || !f->encoderGoto) {
      result = f->getAxes(ra, dec);
      if (!result) ShowInfo(f->readAxesFailed, "");
    }
    // An encoder box on a mount of another type reads nothing.
  }
  f->disconnect();
  return result;
}

int ScopeGetPosition(double* ra, double* dec) {
  const int id = Preferences.ScopeDrive;
  // No drive: nothing to read, and nothing to say at every poll.
  if (id == 0) return 0;
  ScopeConnect();
  const DriveFamily* f = Family(id);
  if (!f) {
    if (id == 100 || id == 101)
      ShowInfo("Get position not supported", " ");
    else
      ShowInfo("Unkown scope drive", "");
    return 0;
  }
  int read = 0;
  if (f->getAxes && Preferences.MountType == 1) {
    read = f->getAxes(ra, dec);
    if (read == 1 && !OwnAlignmentDone()) HorizonToSky(*ra, *dec, ra, dec);
  } else {
    read = f->getRaDec(ra, dec);
  }
  if (OwnAlignmentDone()) {
    // Telescope readings to the sky.
    const double first = Preferences.MountType == 0 ? *ra * 15 : *ra;
    const Clock6 c = DeviceClock();
    const double time = (c.hour + c.minute / 60.0 + c.second / 3600.0) * 15;
    TelescopeToEquatorial(time, first, *dec, ra, dec);
  }
  return read == 1 ? 1 : 0;
}

void ScopeGoto(double ra, double dec, int mode) {
  const Clock6 c = DeviceClock();
  double gotoRa = ra, gotoDec = dec, altitude = 0, azimuth = 0;
  ApparentAltAz(ra, dec, &gotoRa, &gotoDec, &altitude, &azimuth, mode, c.year, c.month, c.day, c.hour, c.minute,
                c.second);
  const int id = Preferences.ScopeDrive;
  const DriveFamily* f = Family(id);
  if (Preferences.AlignMethod == 1) {
    double raDeg = gotoRa * 15;
    ApplyPointingModel(&raDeg, &gotoDec, DeviceLst());
    gotoRa = raDeg / 15;
  } else if (!IsAlignDone()) {
    ShowInfo("Please first perform the 2-star alignment", "");
  } else if (f && f->encoderGoto) {
    SetScopeTarget(gotoRa, gotoDec);
  } else {
    char timeText[16];
    std::snprintf(timeText, sizeof timeText, "%02d:%02d:%02d", c.hour, c.minute, c.second);
    AlignStarRecord star;
    star.Time = HMSStrToDeg(timeText);
    star.Ra = gotoRa * 15;
    star.Dec = gotoDec;
    EquatorialToTelescope(&star);
    const double turn = 2 * std::numbers::pi;
    if (Preferences.MountType == 1) star.CHor = turn - star.CHor;
    ApplyMountErrors(&star.CElv, &star.CHor);
    if (Preferences.MountType == 1) star.CHor = turn - star.CHor;
    gotoRa = star.CHor * kRadToDeg / 15;
    gotoDec = star.CElv * kRadToDeg;
  }

  int result = 0;
  if (id == 0 || (f && !f->gotoRaDec)) {
    char raText[64], decText[64], azText[64], altText[64], sky[300], scope[200];
    HMSToStr(raText, ra, sizeof raText);
    DMSToStr(decText, dec, sizeof decText);
    DMSToStr(azText, azimuth, sizeof azText);
    DMSToStr(altText, altitude, sizeof altText);
    std::snprintf(sky, sizeof sky, "Sky position:\nRa:%s\nDec:%s\nAzt:%s\nAlt:%s\n", raText, decText, azText,
                  altText);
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
    if (f->connect()) {
      const int answer = f->gotoRaDec(gotoRa, gotoDec);
      const bool good = f->gotoZeroIsSuccess ? answer == 0 : answer != 0;
      if (!good) ShowInfo("Goto failed", "");
      if (!good || f->closeAfterGoto) f->disconnect();
      if (good && f->gotoOpensControl) result = 1;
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
  if (GetCurrentFormId() == kSkyChartForm && ScopeTracking) return;
  if (result == 1) OpenScopeControl(0);
}

namespace {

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
void ScopeStartMove(int direction) {
  Manual([direction](const DriveFamily& f) { if (f.move) f.move(direction); }, "Unknown scope drive");
}
void ScopeStopMove(int direction) {
  Manual([direction](const DriveFamily& f) { if (f.stopMove) f.stopMove(direction); }, "Unknown scope drive.");
}
void ScopeStopAll() {
  Manual([](const DriveFamily& f) { if (f.stopAll) f.stopAll(); }, "Unknown scope drive.");
}

int OpenScopeControl(int connect) {
  if (connect && !ScopeConnect()) return 0;
  GotoForm(kScopeControlForm);
  return 1;
}
