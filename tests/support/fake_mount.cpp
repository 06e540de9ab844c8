/*
 * Fills ScopeSeam with captureless lambdas that reach the one live FakeMount through its static
 * pointer. Calls that act on the mount are logged through Record, while the plain queries for
 * drive, encoder and alignment just return the test's fields. Position reads draw on the scripted
 * answers. The header's initializer saves the table before the constructor body overwrites it, so
 * nested holders of ScopeSeam must end in reverse order of creation.
 */
#include "tests/support/fake_mount.h"

#include "scope/alignment.h"
#include "scope/scope_services.h"
#include "services/scope_seam.h"
#include "shell/compat.h"

FakeMount* FakeMount::active = nullptr;

namespace {

FakeMount& M() { return *FakeMount::active; }
void Record(const char* name, double a = 0, double b = 0, int mode = 0) { M().calls.push_back({name, a, b, mode}); }

// The read is logged even when it fails. The front answer is dropped only while another follows
// it: answers A, B give A, B, B, B. An empty script or an answer with ok false returns 0 and
// leaves the outputs untouched.
int Read(const char* name, double* ra, double* dec, uint8_t* frame = nullptr) {
  Record(name);
  FakeMount& m = M();
  if (m.positions.empty()) return 0;
  const FakeMount::Answer answer = m.positions.front();
  if (m.positions.size() > 1) m.positions.pop_front();
  if (!answer.ok) return 0;
  *ra = answer.ra;
  *dec = answer.dec;
  if (frame) *frame = answer.frame;
  return 1;
}

// Returns only once ArrowKeyDown reports the key up; reads of true, true, false add 2 to
// heldReads. The direction is logged as the call's mode: 0 north, 1 south, 2 east, 3 west.
void Move(const char* name, int direction) {
  Record(name, 0, 0, direction);
  while (ArrowKeyDown()) ++M().heldReads;
}

}  // namespace

FakeMount::FakeMount() {
  active = this;
  ScopeSeam.ScopeGoto = [](double ra, double dec, int mode) { Record("ScopeGoto", ra, dec, mode); };
  ScopeSeam.ScopeConnect = [] {
    Record("ScopeConnect");
    return M().connects ? 1 : 0;
  };
  ScopeSeam.ScopeDisconnect = [] {
    Record("ScopeDisconnect");
    return 1;
  };
  ScopeSeam.ScopeGetPosition = [](ScopeReading* r) { return Read("ScopeGetPosition", &r->ra, &r->dec, &r->frame); };
  ScopeSeam.ScopeGetRaDec = [](double* ra, double* dec) { return Read("ScopeGetRaDec", ra, dec); };
  ScopeSeam.ScopeSync = [](double ra, double dec, int mode) {
    Record("ScopeSync", ra, dec, mode);
    return 1;
  };
  ScopeSeam.ScopeSetSlewRate = [](int rate) { Record("ScopeSetSlewRate", 0, 0, rate); };
  ScopeSeam.SetScopeMoveByKey = [] { Record("SetScopeMoveByKey"); };
  ScopeSeam.ScopeMoveNorthWhileHeld = [](ScopeMoveView) { Move("ScopeMove", 0); };
  ScopeSeam.ScopeMoveSouthWhileHeld = [](ScopeMoveView) { Move("ScopeMove", 1); };
  ScopeSeam.ScopeMoveEastWhileHeld = [](ScopeMoveView) { Move("ScopeMove", 2); };
  ScopeSeam.ScopeMoveWestWhileHeld = [](ScopeMoveView) { Move("ScopeMove", 3); };
  ScopeSeam.SetScopeTarget = [](double ra, double dec) { Record("SetScopeTarget", ra, dec); };
  ScopeSeam.IsEncoderDrive = [] { return M().encoder ? 1 : 0; };
  ScopeSeam.IsAlignDone = [] { return M().alignDone ? 1 : 0; };
  ScopeSeam.EquatorialToTelescope = [](AlignStarRecord* star) {
    Record("EquatorialToTelescope", star->Ra, star->Dec);
    star->CHor = 1.0;
    star->CElv = 0.5;
    return 1;
  };
  ScopeSeam.NStarAddChosenStar = [](AlignStarRecord* star, double hor, double elv) {
    Record("NStarAddChosenStar", hor, elv, star->source);
    M().lastStar = *star;
    return 1;
  };
  ScopeSeam.ComputeNStarCorrection = [](int fromChart) {
    Record("ComputeNStarCorrection", 0, 0, fromChart);
    return 1;
  };
  ScopeSeam.ResetSerialState = [] { Record("ResetSerialState"); };
  ScopeSeam.ScopeDriveId = [] { return M().drive; };
  ScopeSeam.OpenScopeControl = [](int connect) {
    Record("OpenScopeControl", 0, 0, connect);
    return 1;
  };
  ScopeSeam.ReportScopePollFailure = [] { Record("ReportScopePollFailure"); };
}

// The table goes back before the pointer is cleared, because the lambdas dereference active.
FakeMount::~FakeMount() {
  ScopeSeam = was_;
  active = nullptr;
}

// The copy is taken before the reset; the other way round, the destructor would restore the reset
// table.
ProgramScopeServices::ProgramScopeServices() : was_(ScopeSeam) { ResetScopeSeam(); }

std::vector<FakeMountCall> FakeMount::Named(const std::string& name) const {
  std::vector<FakeMountCall> out;
  for (const FakeMountCall& c : calls)
    if (c.name == name) out.push_back(c);
  return out;
}
