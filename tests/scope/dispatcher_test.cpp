// The drive dispatcher with recording families in its table: which family
// every drive id reaches for every operation, the refusals, the goto road and
// what a goto leaves in front.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "skyview/chart_scope.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "records/preferences.h"
#include "scope/dispatcher.h"
#include "scope/alignment.h"
#include "scope/encoders.h"
#include "scope/lx200.h"
#include "scope/pointing_model.h"
#include "services/serial_port.h"
#include "shell/form_state.h"
#include "tests/scope/scope_fixture.h"

namespace {

std::vector<std::string> calls;
struct Results {
  int connect = 1, read = 1, goTo = 1, move = 1;
  double ra = 0, dec = 0;
} results;

const char* FamilyName(int f) {
  static const char* const names[] = {"Encoder", "Meade", "Magellan", "Nexstar8", "Nexstar",
                                      "ServoCat", "Takahashi", "SiderealTech", "SkyCommander"};
  return names[f];
}

template <int F>
struct Rec {
  static void Log(const std::string& op) { calls.push_back(std::string(FamilyName(F)) + "." + op); }
  static int Connect() { return Log("connect"), results.connect; }
  static int Disconnect() { return Log("disconnect"), 1; }
  static int Read(double* ra, double* dec) {
    Log("read");
    *ra = results.ra;
    *dec = results.dec;
    return results.read;
  }
  static int Axes(double* az, double* alt) {
    Log("axes");
    *az = results.ra;
    *alt = results.dec;
    return results.read;
  }
  static int Goto(double ra, double dec) {
    char text[64];
    std::snprintf(text, sizeof text, "goto %.4f %.4f", ra, dec);
    Log(text);
    return results.goTo;
  }
  static int Rate(int r) { return Log("rate " + std::to_string(r)), 1; }
  static int Move(int d) {
    Log("move " + std::to_string(d));
    if (!results.move) ShowInfo("No acknowledgement from telescope in Move.", "");
    return results.move;
  }
  static int Stop(int d) { return Log("stop " + std::to_string(d)), 1; }
  static int StopAll() { return Log("stopall"), 1; }
  static int StopNow() { return Log("stopnow"), 1; }
  static void Lst(double) { Log("lst"); }
};

// The real rows with every operation they have replaced by a recorder.
template <int F>
void Record(DriveFamily& row) {
  using R = Rec<F>;
  row.connect = R::Connect;
  row.disconnect = R::Disconnect;
  row.getRaDec = R::Read;
  if (row.getAxes) row.getAxes = R::Axes;
  if (row.gotoRaDec) row.gotoRaDec = R::Goto;
  if (row.setSlewRate) row.setSlewRate = R::Rate;
  if (row.move) row.move = R::Move;
  if (row.stopMove) row.stopMove = R::Stop;
  if (row.stopAll) row.stopAll = R::StopAll;
  if (row.stopWithoutReply) row.stopWithoutReply = R::StopNow;
  if (row.setLst) row.setLst = R::Lst;
}

class DispatcherTest : public ScopeTest {
 protected:
  void SetUp() override {
    ScopeTest::SetUp();
    std::memcpy(saved_, DriveFamilies, sizeof saved_);
    Record<0>(DriveFamilies[0]);
    Record<1>(DriveFamilies[1]);
    Record<2>(DriveFamilies[2]);
    Record<3>(DriveFamilies[3]);
    Record<4>(DriveFamilies[4]);
    Record<5>(DriveFamilies[5]);
    Record<6>(DriveFamilies[6]);
    Record<7>(DriveFamilies[7]);
    Record<8>(DriveFamilies[8]);
    calls.clear();
    results = {};
    ScopeTracking = 0;
    SetCurrentFormId(1000);
    // Messages go into the same record as the calls, in order.
    previous_ = SetInfoSink([this](std::string_view a, std::string_view b) {
      calls.push_back("!" + std::string(a));
      previous_(a, b);
    });
  }
  void TearDown() override {
    SetInfoSink(std::move(previous_));
    std::memcpy(DriveFamilies, saved_, sizeof saved_);
    ScopeTracking = 0;
    ScopeTest::TearDown();
  }
  // The recorder's and the message sink's record of one call.
  std::string Did() {
    std::string all;
    for (const std::string& c : calls) all += (all.empty() ? "" : ",") + c;
    calls.clear();
    info_->clear();
    return all;
  }
  DriveFamily saved_[kFamilyCount];
  InfoSink previous_;
};

// The family each drive id belongs to, written out from the drive list.
std::string FamilyOfId(int id) {
  switch (id) {
    case 1: case 3: case 4: case 11: case 12: case 16: case 21: return "Encoder";
    case 2: case 5: case 17: return "Meade";
    case 6: case 7: return "Magellan";
    case 8: return "Nexstar8";
    case 9: case 10: case 15: return "Nexstar";
    case 13: return "ServoCat";
    case 14: return "Takahashi";
    case 18: return "SiderealTech";
    case 19: return "SkyCommander";
    default: return "";
  }
}

}  // namespace

TEST_F(DispatcherTest, EveryIdReachesItsFamilyOrIsRefused) {
  const std::set<int> manual{2, 5, 17, 9, 10, 15, 14, 18};
  std::vector<int> ids;
  for (int id = 0; id <= 22; ++id) ids.push_back(id);
  ids.insert(ids.end(), {99, 100, 101, 102});
  for (int id : ids) {
    Preferences.ScopeDrive = id;
    const std::string f = FamilyOfId(id);
    const bool refusedId = id == 100 || id == 101;
    const bool known = !f.empty();
    SCOPED_TRACE("drive " + std::to_string(id));

    ScopeConnect();
    EXPECT_EQ(Did(), known       ? f + ".connect"
                     : id == 0   ? "!Sorry, no scope drive is selected"
                     : refusedId ? "!Scope Connect not supported for the drive you selected"
                                 : "!Unknown scope drive");
    ScopeDisconnect();
    EXPECT_EQ(Did(), known ? f + ".disconnect"
                     : (id == 0 || refusedId) ? "!Disconnect scope not supported"
                                              : "!Unknown scope drive.");

    ScopeSetSlewRate(2);
    ScopeStartMove(3);
    ScopeStopMove(1);
    ScopeStopAll();
    if (manual.count(id))
      EXPECT_EQ(Did(), f + ".rate 2," + f + ".move 3," + f + ".stop 1," + f + ".stopall");
    else if (known || id == 0 || refusedId)
      EXPECT_EQ(Did(), "");
    else
      EXPECT_EQ(Did(), "!Unknown scope drive.,!Unknown scope drive,!Unknown scope drive.,!Unknown scope drive.");

    double ra = 5, dec = 5;
    const int read = ScopeGetRaDec(&ra, &dec);
    const std::string lst = f == "Takahashi" ? f + ".lst," : "";
    const bool keeps = f == "Takahashi" || f == "Nexstar" || f == "Nexstar8";
    if (known) {
      EXPECT_EQ(read, 1);
      EXPECT_EQ(Did(), lst + f + ".connect," + f + ".read" + (keeps ? "" : "," + f + ".disconnect"));
    } else {
      EXPECT_EQ(read, 0);
      EXPECT_EQ(Did(), id == 0     ? "!No drive is selected in Preference"
                       : id == 100 ? "!Read not yet implemented for PowerFlex"
                       : id == 101 ? "!Read not yet implemented for Dynastar"
                                   : "");
      EXPECT_EQ(ra, 0);
      EXPECT_EQ(dec, 0);
    }

    const int position = ScopeGetPosition(&ra, &dec);
    EXPECT_EQ(position, known ? 1 : 0);
    if (known)
      EXPECT_EQ(Did(), f + ".connect," + f + ".read");
    else if (id == 0)
      EXPECT_EQ(Did(), "");  // polled often: nothing read, nothing said
    else
      EXPECT_EQ(Did(), "");  // a poll says nothing itself: its failure is reported once
  }
}

TEST_F(DispatcherTest, GotoRoutesByFamilyAndOpensTheScopeControlFormOnlyForDrivesWithMoves) {
  Preferences.AlignMethod = 1;  // no alignment message on the way
  struct Case {
    int id;
    int gotoResult;
    std::string did;
    bool opensControl;
  } cases[] = {
      {5, 0, "Meade.connect,Meade.goto 6.0000 10.0000", true},
      {5, 1, "Meade.connect,Meade.goto 6.0000 10.0000,!Goto failed,Meade.disconnect", false},
      {17, -1, "Meade.connect,Meade.goto 6.0000 10.0000,!Goto failed,Meade.disconnect", false},
      {9, 1, "Nexstar.connect,Nexstar.goto 6.0000 10.0000", true},
      {9, 0, "Nexstar.connect,Nexstar.goto 6.0000 10.0000,!Goto failed,Nexstar.disconnect", false},
      {8, 1, "Nexstar8.connect,Nexstar8.goto 6.0000 10.0000,Nexstar8.disconnect", false},
      {13, 1, "ServoCat.connect,ServoCat.goto 6.0000 10.0000,ServoCat.disconnect", false},
      {13, 0, "ServoCat.connect,ServoCat.goto 6.0000 10.0000,!Goto failed,ServoCat.disconnect", false},
      {14, 1, "Takahashi.lst,Takahashi.connect,Takahashi.goto 6.0000 10.0000", true},
      {18, 1, "SiderealTech.connect,SiderealTech.goto 6.0000 10.0000", true},
      {19, 1, "SkyCommander.connect,SkyCommander.goto 6.0000 10.0000", false},
      {19, 0, "SkyCommander.connect,SkyCommander.goto 6.0000 10.0000,!Goto failed,SkyCommander.disconnect",
       false},
      {3, 1, "Encoder.goto 6.0000 10.0000", false},
      {100, 1, "!Goto not yet implemented for PowerFlex", false},
      {101, 1, "!Goto not yet implemented for Dynastar", false},
      {20, 1, "!Unknown scope drive: 20", false},
  };
  for (const Case& c : cases) {
    Preferences.ScopeDrive = c.id;
    results.goTo = c.gotoResult;
    SetCurrentFormId(1000);
    ScopeGoto(6.0, 10.0, -1);
    EXPECT_EQ(Did(), c.did) << c.id;
    EXPECT_EQ(GetCurrentFormId(), c.opensControl ? 2400u : 1000u) << c.id;
  }
  // A failed connect stops the goto.
  Preferences.ScopeDrive = 5;
  results.connect = 0;
  ScopeGoto(6.0, 10.0, -1);
  EXPECT_EQ(Did(), "Meade.connect");

  // The chart that follows the scope stays in front.
  results.connect = 1;
  results.goTo = 0;
  SetCurrentFormId(1900);
  ScopeTracking = 1;
  ScopeGoto(6.0, 10.0, -1);
  EXPECT_EQ(Did(), "Meade.connect,Meade.goto 6.0000 10.0000");
  EXPECT_EQ(GetCurrentFormId(), 1900u);
}

// While the program shows a time set by hand, a goto on a drive that opens
// no form (Nexstar 8, ServoCat, SkyCommander) says that it goes to the place
// now, naming the program's date and time, as the scope-control form says it
// for the others; with the time following the clock, or a failed goto, it
// says nothing.
TEST_F(DispatcherTest, GotoThatOpensNoFormSaysItGoesToThePlaceNow) {
  Preferences.AlignMethod = 1;  // no alignment message on the way
  const plat::DateTime t = clock_.LocalTime();
  for (const int byHand : {0, 1}) {
    Preferences.TimeUpdate = byHand;
    int y = t.year, mo = t.month, d = t.day, h = t.hour, mi = t.minute;
    if (byHand) AddMinutes(&y, &mo, &d, &h, &mi, -90);
    SetCurrentDateTime(y, mo, d, h, mi, 0);
    char note[64];
    std::snprintf(note, sizeof note, ",!Its place now, not at %02d/%02d/%02d %02d:%02d", mo, d, y % 100, h, mi);
    const struct {
      int id, gotoResult;
      std::string did;
      bool said;
    } cases[] = {
        {8, 1, "Nexstar8.connect,Nexstar8.goto 6.0000 10.0000,Nexstar8.disconnect", true},
        {13, 1, "ServoCat.connect,ServoCat.goto 6.0000 10.0000,ServoCat.disconnect", true},
        {19, 1, "SkyCommander.connect,SkyCommander.goto 6.0000 10.0000", true},
        {19, 0, "SkyCommander.connect,SkyCommander.goto 6.0000 10.0000,!Goto failed,SkyCommander.disconnect",
         false},
        {5, 0, "Meade.connect,Meade.goto 6.0000 10.0000", false},  // the form says it
    };
    for (const auto& c : cases) {
      Preferences.ScopeDrive = c.id;
      results.goTo = c.gotoResult;
      SetCurrentFormId(1000);
      ScopeGoto(6.0, 10.0, -1);
      EXPECT_EQ(Did(), c.did + (byHand && c.said ? note : "")) << c.id << (byHand ? " by hand" : "");
      EXPECT_EQ(std::string(LastGotoTarget.note), c.id == 5 && byHand ? std::string(note + 2) : std::string())
          << c.id;
      LastGotoTarget = {};
    }
  }
}

TEST_F(DispatcherTest, GotoWithoutADriveShowsThePositionsAndTheAlignmentIsAskedFor) {
  Preferences.ScopeDrive = 0;
  Preferences.RaFormat = 1;
  Preferences.DecFormat = 1;
  ScopeGoto(6.5, -10.25, -1);
  ASSERT_EQ(info_->messages().size(), 2u);
  EXPECT_EQ(info_->messages()[0].text1, "Please first perform the 2-star alignment");
  const std::string sky = info_->messages()[1].text1, scope = info_->messages()[1].text2;
  EXPECT_EQ(sky.rfind("Sky position:\nRa:06:30:00\nDec:-10:15:00\nAzt:", 0), 0u) << sky;
  EXPECT_EQ(scope, "Scope Position:\nRa:06:30:00\nDec:-10:15:00");
  EXPECT_EQ(calls.size(), 2u);  // the two messages, nothing sent
  Did();
  Preferences.MountType = 1;
  Preferences.ScopeDrive = 6;
  ScopeGoto(6.5, -10.25, -1);
  ASSERT_EQ(info_->messages().size(), 2u);
  EXPECT_EQ(info_->messages()[1].text2, "Scope Position:\nAzt:97:30:00\nAlt:-10:15:00");
  // Still sent, unconverted, when the alignment is missing.
  Did();
  Preferences.ScopeDrive = 5;
  results.goTo = 0;
  ScopeGoto(6.5, -10.25, -1);
  EXPECT_EQ(Did(), "!Please first perform the 2-star alignment,Meade.connect,Meade.goto 6.5000 -10.2500");
}

// Horizon readings of an alt-azimuth encoder mount turn into the sky for the
// device clock and the site: the zenith is at the latitude on the meridian,
// the north point of the horizon 90 degrees minus the latitude, 12 h away.
TEST_F(DispatcherTest, AltAzimuthReadingsAreTurnedIntoTheSky) {
  ObserverSite.Latitude = 48.1f;
  ObserverSite.Longitude = 1.8f;
  ObserverSite.GmtOffset = 60;
  Preferences.ScopeDrive = 3;
  Preferences.MountType = 1;
  const plat::DateTime t = clock_.LocalTime();
  const double lst = LocalSiderealTime(t.year, t.month, t.day, t.hour, t.minute, t.second, 1.8f, 60);
  struct Case {
    double az, alt, ra, dec;
  } cases[] = {
      {0, 90, lst, 48.1},
      {0, 0, std::fmod(lst + 12, 24), 90 - 48.1},
      {180, 90 - 48.1, lst, 0},
  };
  for (const Case& c : cases) {
    results.ra = c.az;
    results.dec = c.alt;
    double ra = 0, dec = 0;
    ASSERT_EQ(ScopeGetPosition(&ra, &dec), 1);
    EXPECT_NEAR(std::fmod(ra - c.ra + 36, 24) - 12, 0, 1e-4) << c.az << " " << c.alt;
    EXPECT_NEAR(dec, c.dec, 1e-4) << c.az << " " << c.alt;
    EXPECT_EQ(Did(), "Encoder.connect,Encoder.axes");
  }
  // ScopeGetRaDec hands the horizon reading back as it is.
  double ra = 0, dec = 0;
  results.ra = 123;
  results.dec = 45;
  EXPECT_EQ(ScopeGetRaDec(&ra, &dec), 1);
  EXPECT_EQ(ra, 123);
  EXPECT_EQ(Did(), "Encoder.connect,Encoder.axes,Encoder.disconnect");
  results.read = 0;
  EXPECT_EQ(ScopeGetRaDec(&ra, &dec), 0);
  EXPECT_EQ(Did(), "Encoder.connect,Encoder.axes,!Failed to get Encoder Az and Alt,Encoder.disconnect");
  ObserverSite = {};
}

TEST_F(DispatcherTest, FailedReadingsAreSaidAndLinksThatStayOpenCloseOnAFailedConnect) {
  struct Case {
    int id, connect, read;
    std::string did;
  } cases[] = {
      {5, 1, 0, "Meade.connect,Meade.read,!Failed to get Meade RA and Dec.,Meade.disconnect"},
      {5, 0, 1, "Meade.connect,Meade.disconnect"},
      {9, 0, 1, "Nexstar.connect,Nexstar.disconnect"},
      {9, 1, 0, "Nexstar.connect,Nexstar.read,!Failed to get Celestron RA and Dec"},
      {14, 1, 0, "Takahashi.lst,Takahashi.connect,Takahashi.read,!Failed to get Takahashi RA and Dec"},
      {13, 1, 0, "ServoCat.connect,ServoCat.read,!Failed to get Servocat RA and Dec,ServoCat.disconnect"},
      {18, 1, 0,
       "SiderealTech.connect,SiderealTech.read,!Failed to get SiderealTech RA and Dec,SiderealTech.disconnect"},
      {19, 1, 0,
       "SkyCommander.connect,SkyCommander.read,!Failed to get SkyCommander RA and Dec.,SkyCommander.disconnect"},
      {1, 1, 0, "Encoder.connect,Encoder.read,!Failed to get Encoder RA and Dec,Encoder.disconnect"},
  };
  for (const Case& c : cases) {
    Preferences.ScopeDrive = c.id;
    results.connect = c.connect;
    results.read = c.read;
    double ra, dec;
    ScopeGetRaDec(&ra, &dec);
    EXPECT_EQ(Did(), c.did) << c.id;
  }
}

TEST_F(DispatcherTest, OpenScopeControlConnectsFirstWhenAsked) {
  Preferences.ScopeDrive = 5;
  results.connect = 0;
  EXPECT_EQ(OpenScopeControl(1), 0);
  EXPECT_EQ(GetCurrentFormId(), 1000u);
  results.connect = 1;
  EXPECT_EQ(OpenScopeControl(1), 1);
  EXPECT_EQ(GetCurrentFormId(), 2400u);
  SetCurrentFormId(1000);
  Did();
  EXPECT_EQ(OpenScopeControl(0), 1);
  EXPECT_EQ(Did(), "");
  EXPECT_EQ(GetCurrentFormId(), 2400u);
}

// The real LX200 family through the dispatcher: a goto answered "1" says the
// mount's reason, then "Goto failed", and closes the link.
TEST_F(ScopeTest, AMeadeGotoBelowTheHorizonFailsAndClosesTheLink) {
  AnswerAsMount();
  mount_.options().gotoAnswer = '1';
  Preferences.ScopeDrive = 5;
  Preferences.AlignMethod = 1;
  SetCurrentFormId(1000);
  ScopeGoto(6.0, 10.0, -1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Object is below horizon in Goto.", "Goto failed"}));
  EXPECT_EQ(IsSerialPortOpen(), 0);
  EXPECT_EQ(GetCurrentFormId(), 1000u);
  // Silence to ":MS#" is no success either.
  info_->clear();
  NewFake();
  AnswerAsMount();
  fake_->SetResponder([this](std::string_view w) { return w == ":MS#" ? std::string() : mount_.Feed(w); });
  ScopeGoto(6.0, 10.0, -1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"No answer from the mount to #:MS#", "Goto failed"}));
  EXPECT_EQ(GetCurrentFormId(), 1000u);
  // Drive 20 reads nothing and says nothing.
  info_->clear();
  Preferences.ScopeDrive = 20;
  double ra = 1, dec = 1;
  EXPECT_EQ(ScopeGetRaDec(&ra, &dec), 0);
  EXPECT_TRUE(info_->messages().empty());
}

// The alignment's part of the goto road and of the read-back, for a mount
// whose axes are the equatorial frame turned by 30 degrees (equatorial), or
// the frame itself counted the other way round (alt-azimuth).
class AlignedGotoTest : public DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    ClearAlignDone();
    for (double& z : MountErrorTerms) z = 0;
    ClearPointingModel();
  }
  void TearDown() override {
    ClearAlignDone();
    ClearPointingModel();
    DispatcherTest::TearDown();
  }
  void Align(int mountType) {
    Preferences.MountType = mountType;
    AlignStarRecord s1, s2;
    s1.Time = 300, s1.Ra = 80, s1.Dec = 20;
    s2.Time = 300, s2.Ra = 200, s2.Dec = -10;
    for (AlignStarRecord* s : {&s1, &s2}) {
      s->Hor = mountType == 0 ? s->Ra + 30 : 360 - s->Ra;
      s->Elv = s->Dec;
    }
    ASSERT_EQ(InitAlignMatrix("20:00:00", &s1, &s2), 1);
    Did();
  }
  // The hours and degrees of the last goto sent.
  static bool Sent(const std::string& calls, double* ra, double* dec) {
    const size_t at = calls.rfind("goto ");
    return at != std::string::npos && std::sscanf(calls.c_str() + at, "goto %lf %lf", ra, dec) == 2;
  }
};

TEST_F(AlignedGotoTest, TheAlignmentInForceCorrectsTheGoto) {
  constexpr double kK = 1.002737909350795;
  // The fake clock reads 21:00:00, 15 degrees of time after T0.
  struct Case {
    int method, mountType, drive;
    bool aligned;
    double ra, dec;  // hours and degrees sent
    const char* message;
  } const cases[] = {
      {0, 0, 5, false, 6.5, 10, "!Please first perform the 2-star alignment"},
      {0, 0, 5, true, 8.5, 10, nullptr},
      {0, 1, 5, true, (360 - 97.5 + 15 * kK) / 15, 10, nullptr},
      // An encoder box gets the push-to target unconverted.
      {0, 0, 3, true, 6.5, 10, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mountType) + " " + std::to_string(c.drive));
    Preferences.AlignMethod = c.method;
    Preferences.ScopeDrive = c.drive;
    Preferences.MountType = c.mountType;
    ClearAlignDone();
    if (c.aligned) Align(c.mountType);
    ScopeTarget = {};
    results.goTo = 0;
    ScopeGoto(6.5, 10, -1);
    const std::string did = Did();
    double ra = 0, dec = 0;
    ASSERT_TRUE(Sent(did, &ra, &dec)) << did;
    EXPECT_NEAR(ra, c.ra, 1e-4) << did;
    EXPECT_NEAR(dec, c.dec, 1e-4) << did;
    EXPECT_EQ(did.rfind(c.message ? c.message : "", 0), 0u) << did;
    if (c.drive == 3) {
      EXPECT_EQ(ScopeTarget.TargetRa, 6.5);
      EXPECT_EQ(ScopeTarget.TargetDec, 10);
    }
  }
}

// External: a 0.1 degree correction of the first axis moves the target by
// 24 seconds of time; the own matrix plays no part.
TEST_F(AlignedGotoTest, ExternalAppliesThePointingModel) {
  Align(0);
  Preferences.AlignMethod = 1;
  Preferences.ScopeDrive = 5;
  PointingTermCount = 7;
  PointingCoefficients[0] = 0.1 * M_PI / 180;
  results.goTo = 0;
  ScopeGoto(6.5, 10, -1);
  double ra = 0, dec = 0;
  const std::string did = Did();
  ASSERT_TRUE(Sent(did, &ra, &dec)) << did;
  EXPECT_NEAR((ra - 6.5) * 3600, 24, 0.5);
  EXPECT_NEAR(dec, 10, 1e-4);
}

// Readings on the open link become sky positions only under the own
// alignment; the single reading of ScopeGetRaDec stays a telescope reading.
TEST_F(AlignedGotoTest, ReadBackIsConvertedOnlyUnderTheOwnAlignment) {
  Align(0);
  Preferences.ScopeDrive = 5;
  results.ra = 8.5;
  results.dec = 10;
  for (int method : {0, 1}) {
    Preferences.AlignMethod = method;
    double ra = 0, dec = 0;
    ASSERT_EQ(ScopeGetPosition(&ra, &dec), 1);
    EXPECT_NEAR(ra, method == 0 ? 6.5 : 8.5, 1e-9) << method;
    EXPECT_NEAR(dec, 10, 1e-9) << method;
    ASSERT_EQ(ScopeGetRaDec(&ra, &dec), 1);
    EXPECT_EQ(ra, 8.5) << method;
  }
}

namespace {

// Every family but the encoder boxes (whose shaft angles the reader folds):
// a reading of a place outside the sky is a failed reading, for the
// connected reading and for the poll alike; the edges of the sky are read.
TEST_F(DispatcherTest, PlacesOutsideTheSkyAreFailedReadingsForEveryFamily) {
  struct Place {
    double ra, dec;
    bool inSky;
  } places[] = {
      {25, 10, false},      {24, 0, false},  {-0.01, 0, false}, {5, -100, false},
      {5, 95, false},       {5, 90.001, false}, {23.9999, 90, true}, {0, -90, true},
  };
  for (int id : {5, 6, 8, 10, 13, 14, 18, 19}) {
    for (const Place& p : places) {
      SCOPED_TRACE(std::to_string(id) + " " + std::to_string(p.ra) + " " + std::to_string(p.dec));
      Preferences.ScopeDrive = id;
      results.ra = p.ra;
      results.dec = p.dec;
      double ra = -1, dec = -1;
      info_->clear();
      EXPECT_EQ(ScopeGetRaDec(&ra, &dec), p.inSky ? 1 : 0);
      if (!p.inSky) {
        ASSERT_EQ(info_->messages().size(), 1u);
        EXPECT_EQ(info_->messages()[0].text2, "The mount reported a place outside the sky");
      }
      ResumeScopePolling();
      EXPECT_EQ(ScopePollPosition(&ra, &dec), p.inSky ? 1 : 0);
      if (p.inSky) {
        EXPECT_EQ(ra, p.ra);
        EXPECT_EQ(dec, p.dec);
      }
      calls.clear();
    }
  }
  EXPECT_TRUE(ScopePlaceInSky(0, 0));
  EXPECT_FALSE(ScopePlaceInSky(std::nan(""), 0));
}

// A poll on the open link does not connect again; a failed poll says
// nothing itself. The timer gives up after three failures in a row, or at
// once when the link went; the failure is said once, naming the port, and
// no poll starts (also not from inside that box) until the user acts.
TEST_F(DispatcherTest, FailedPollsAreSaidOnceAndStopThePollsUntilTheUserActs) {
  Preferences.ScopeDrive = 5;
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);
  double ra = 0, dec = 0;
  EXPECT_EQ(ScopePollPosition(&ra, &dec), 1);
  EXPECT_EQ(Did(), "Meade.read");
  results.read = 0;
  for (int i = 1; i <= kScopePollTries; ++i) {
    EXPECT_EQ(ScopePollPosition(&ra, &dec), 0) << i;
    EXPECT_EQ(ScopePollGivesUp(), i == kScopePollTries) << i;
    EXPECT_EQ(Did(), "Meade.read") << i;
  }
  // A poll tried from inside the box is not made.
  int nested = 99;
  InfoSink outer = SetInfoSink([&](std::string_view a, std::string_view b) {
    double r = 0, d = 0;
    nested = ScopePollPosition(&r, &d);
    calls.push_back("!" + std::string(a) + "|" + std::string(b));
  });
  ReportScopePollFailure();
  EXPECT_EQ(nested, -1);
  EXPECT_EQ(Did(), "Meade.disconnect,!No answer from the mount on /dev/ttyUSB0|Failed to get Meade RA and Dec.");
  ReportScopePollFailure();
  EXPECT_EQ(Did(), "");
  SetInfoSink(std::move(outer));
  EXPECT_EQ(ScopePollingStopped(), 1);
  EXPECT_EQ(ScopePollPosition(&ra, &dec), -1);
  EXPECT_EQ(ScopeGetPosition(&ra, &dec), 0);
  EXPECT_EQ(Did(), "");
  // The user acts (a connect does too).
  results.read = 1;
  ResumeScopePolling();
  EXPECT_EQ(ScopePollPosition(&ra, &dec), 1);
  EXPECT_EQ(Did(), "Meade.read");

  // The link gone: connected again, and said at once when that fails.
  CloseSerialPort();
  results.read = 0;
  EXPECT_EQ(ScopePollPosition(&ra, &dec), 0);
  EXPECT_EQ(Did(), "Meade.connect,Meade.read");
  EXPECT_TRUE(ScopePollGivesUp());
  ReportScopePollFailure();
  EXPECT_EQ(ScopePollingStopped(), 1);
  EXPECT_EQ(ScopeConnect(), 1);
  EXPECT_EQ(ScopePollingStopped(), 0);
  Did();
}

// The stop of a closing form or program: the family's stop that reads no
// reply (else its stop, which reads none), only on an open link, and
// nothing said. A held key's move the mount did not take is a failed poll
// that gives up at once and is said once, with the driver's reason.
TEST_F(DispatcherTest, AClosingStopWaitsForNothingAndAFailedMoveIsSaidOnce) {
  struct Case {
    int drive;
    const char* stop;
  } cases[] = {{5, "Meade.stopall"}, {10, "Nexstar.stopnow"}, {14, "Takahashi.stopall"},
               {18, "SiderealTech.stopall"}, {13, ""}, {8, ""}, {4, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drive);
    Preferences.ScopeDrive = c.drive;
    CloseSerialPortNow();
    ScopeStopWithoutWaiting();
    EXPECT_EQ(Did(), "") << "no link, no stop";
    ASSERT_EQ(OpenSerialPort(1, 9600), 1);
    ScopeStopWithoutWaiting();
    EXPECT_EQ(Did(), c.stop);
  }
  Preferences.ScopeDrive = 0;
  ScopeStopWithoutWaiting();
  EXPECT_EQ(Did(), "");

  Preferences.ScopeDrive = 10;
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);
  ResumeScopePolling();
  results.move = 0;
  EXPECT_EQ(ScopeStartMove(0), 0);
  EXPECT_EQ(Did(), "Nexstar.move 0") << "the driver's word held back";
  EXPECT_TRUE(ScopePollGivesUp());
  ReportScopePollFailure();
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text2, "No acknowledgement from telescope in Move.");
  EXPECT_EQ(Did(), "Nexstar.disconnect,!No answer from the mount on /dev/ttyUSB0");
  ReportScopePollFailure();
  EXPECT_EQ(Did(), "");
  results.move = 1;
  ResumeScopePolling();
  EXPECT_EQ(ScopeStartMove(0), 1);
  EXPECT_FALSE(ScopePollGivesUp());
  Did();
}

}  // namespace
