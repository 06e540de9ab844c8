// The chart's telescope services before the program's start, and a test's
// own services put in and taken out again.
#include <gtest/gtest.h>

#include "records/preferences.h"
#include "services/scope_seam.h"
#include "tests/support/fake_mount.h"

namespace {

// The seam as it was before the test, back after it.
class ScopeSeamTable : public testing::Test {
 protected:
  void SetUp() override { ScopeSeam = NoTelescope; }
  void TearDown() override {
    ScopeSeam = was_;
    Preferences.ScopeDrive = driveWas_;
  }

 private:
  ScopeSeamRecord was_ = ScopeSeam;
  int32_t driveWas_ = Preferences.ScopeDrive;
};

void NoMoveView(const ScopeReading&) {}

// Every entry answers, as a program without a telescope: no drive, no link,
// no position (the places asked for left as they were), nothing aligned; a
// goto, a sync, a move or a poll failure does nothing and returns at once.
TEST_F(ScopeSeamTable, StartsAsNoTelescopeWithEveryEntryAnswering) {
  const ScopeSeamRecord& s = ScopeSeam;
  EXPECT_EQ(s.ScopeDriveId(), 0);
  EXPECT_EQ(s.ScopeConnect(), 0);
  EXPECT_EQ(s.ScopeDisconnect(), 0);
  double ra = 1.5, dec = -20;
  ScopeReading reading{ra, dec};
  EXPECT_EQ(s.ScopeGetPosition(&reading), 0);
  EXPECT_EQ(reading.ra, 1.5);
  EXPECT_EQ(s.ScopeGetRaDec(&ra, &dec), 0);
  EXPECT_EQ(ra, 1.5);
  EXPECT_EQ(dec, -20);
  EXPECT_EQ(s.ScopeSync(ra, dec, 3), 0);
  EXPECT_EQ(s.IsEncoderDrive(), 0);
  EXPECT_EQ(s.IsAlignDone(), 0);
  AlignStarRecord star{};
  EXPECT_EQ(s.EquatorialToTelescope(&star), 0);
  EXPECT_EQ(s.NStarAddChosenStar(&star, 10, 20), 0);
  EXPECT_EQ(s.ComputeNStarCorrection(1), 0);
  EXPECT_EQ(s.OpenScopeControl(1), 0);
  s.ScopeGoto(ra, dec, 3);
  s.ScopeSetSlewRate(0);
  s.SetScopeMoveByKey();
  for (const auto move : {s.ScopeMoveNorthWhileHeld, s.ScopeMoveSouthWhileHeld, s.ScopeMoveEastWhileHeld,
                          s.ScopeMoveWestWhileHeld})
    move(NoMoveView);
  s.SetScopeTarget(ra, -100);
  s.ResetSerialState();
  s.ReportScopePollFailure();
  EXPECT_TRUE(ScopeSeam == NoTelescope);
}

// A fake mount and the program's own services each stand in the seam for
// their time and leave the table they found: a fake mount inside the
// program's services leaves those.
TEST_F(ScopeSeamTable, TestServicesLeaveTheTableTheyFound) {
  Preferences.ScopeDrive = 3;
  {
    FakeMount mount;
    EXPECT_EQ(ScopeSeam.ScopeDriveId(), mount.drive);
  }
  EXPECT_TRUE(ScopeSeam == NoTelescope);
  {
    ProgramScopeServices services;
    EXPECT_FALSE(ScopeSeam == NoTelescope);
    EXPECT_EQ(ScopeSeam.ScopeDriveId(), 3);  // the drive the preferences name
    const ScopeSeamRecord program = ScopeSeam;
    {
      FakeMount mount;
      mount.drive = 7;
      EXPECT_EQ(ScopeSeam.ScopeDriveId(), 7);
    }
    EXPECT_TRUE(ScopeSeam == program);
  }
  EXPECT_TRUE(ScopeSeam == NoTelescope);
}

}  // namespace
